// The equipment page of the menu: a cursor on the weapon and the two accessories of the
// controlled member (the HUD's status gauge slides in to show them), then a list of the
// weapons or accessories carried. Equipping swaps the chosen piece with the worn one.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TListCursor.h"
#include "MainCode/Menu/TMenuListPage.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TMenuTopLoop;
class TStatusGauge;

class TEquipLoop : public TMenuListPage {
public:
    TEquipLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TEquipLoop() override;

    // Inspection.
    int GetSlot() const { return slot_; }
    int GetWeaponKind() const { return weaponKind_; }
    std::deque<std::int32_t> GetListIds() const;
    bool IsInSlots() const { return step_ == static_cast<UpdateHandler>(&TEquipLoop::StepSlot); }
    bool IsInList() const;
    bool IsInEmpty() const { return step_ == static_cast<UpdateHandler>(&TEquipLoop::StepEmptyList); }
    const std::string& GetAbpText(int slot) const { return abpLines_[slot]; }
    float GetAbpTint(int slot) const { return abpTint_[slot].Value(); }

private:
    int StepOpen();
    int StepSlot();
    int StepListOpen();
    int StepWeaponList() { return StepList(true); }
    int StepAccessoryList() { return StepList(false); }
    int StepList(bool weapons);
    int StepEmptyList();
    int StepListClose();
    int StepClose();
    void EquipWeapon();
    void EquipAccessory();
    std::int32_t WornIn(int slot) const;
    std::uint16_t PointsOf(std::int32_t id) const;
    void RefreshAbpText(int slot);
    void RefreshRows() override;
    void DescribeBySlot();
    void DescribeByList() override;
    void Describe(std::int32_t id);
    void ApplyTints();
    void Recapture();
    void StepTints(bool forward);
    void DrawPage();

    // The host's gauge, null without a host.
    TStatusGauge* gauge_;
    int weaponKind_ = 0;
    int slot_ = 0;
    TListCursor list_;
    TLerpInt gaugeX_, gaugeY_, listX_, listY_, titleX_, titleY_, infoX_, infoY_, nameX_, nameY_;
    TLerpFloat frameTint_, barsTint_, digitsTint_;
    std::array<TLerpFloat, 3> abpTint_;
    std::array<TLerpFloat, 3> iconTint_;
    TSprite8 listWindow_, titleWindow_, infoWindow_, slotCursor_, itemPicture_,
        nameWindow_;
    TText8 name_;
    TText8 title_;
    TText8 empty_;
    std::array<TText8*, 3> info_{};
    std::array<TText8*, 3> abp_{};
    std::array<std::string, 3> abpLines_;
    std::deque<TItemStack*> items_;
};
