// The skill page of the menu: the HUD's skill gauge slides in and picks one of the member's
// five skill slots; a list of the learned skills usable with the weapon then fills it, or
// "はずす" empties it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TListCursor.h"
#include "MainCode/Menu/TMenuListPage.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TMenuTopLoop;
class TSkillGauge;

class TSkillLoop : public TMenuListPage {
public:
    static constexpr int kSlots = 5;

    TSkillLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TSkillLoop() override;

    // Inspection.
    int GetSlot() const;
    const std::deque<std::int32_t>& GetList() const { return list_; }
    bool IsInSlots() const { return step_ == static_cast<UpdateHandler>(&TSkillLoop::StepSlotChoice); }
    bool IsInList() const { return step_ == static_cast<UpdateHandler>(&TSkillLoop::StepListChoice); }
    bool IsInEmpty() const { return step_ == static_cast<UpdateHandler>(&TSkillLoop::StepEmptyList); }

private:
    // The gauge's slot icons from the member's record; its frame and icons dimmed to the
    // brightness but the chosen slot's icon.
    void SetSlotIcon(int slot, std::int32_t skillId);
    void TintGauge();
    int StepSlideIn();
    int StepSlotChoice();
    int StepListSlideIn();
    int StepListChoice();
    int StepEmptyList();
    int StepListSlideOut();
    int StepClose();
    void Commit();
    void RefreshList();
    void RefreshRows() override;
    void Describe(std::int32_t id);
    void DescribeByGauge();
    void DescribeByList() override;
    std::int32_t Member() const;
    void DrawPage();

    // The host's gauge, null without a host.
    TSkillGauge* gauge_;
    TListCursor cursor_;
    int selectionAtOpen_ = 0;
    TLerpInt gaugeX_, gaugeY_, listX_, listY_, titleX_, titleY_, infoX_, infoY_;
    TLerpFloat gaugeBright_;
    TSprite8 listWindow_, titleWindow_, infoWindow_, infoPicture_;
    TText8 title_;
    TText8 empty_;
    std::array<TText8*, 3> info_{};
    std::deque<std::int32_t> list_;
};
