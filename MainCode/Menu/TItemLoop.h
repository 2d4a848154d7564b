// The item page of the menu: the ring of quick-use items as the HUD shows it; turn it to a
// place and choose a usable item to put its whole stack there, or "はずす" to take it out.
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

class TItemLoop : public TMenuListPage {
public:
    static constexpr int kPlaces = 8;

    TItemLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TItemLoop() override;

    // Inspection.
    int GetRingCursor() const { return ringCursor_; }
    const TListCursor& GetCursor() const { return list_; }
    // The item ids of the list, 0 for "はずす".
    std::deque<std::int32_t> GetListIds() const;
    bool IsInRing() const { return step_ == static_cast<UpdateHandler>(&TItemLoop::StepRing); }
    bool IsInList() const { return step_ == static_cast<UpdateHandler>(&TItemLoop::StepList); }
    bool IsInEmpty() const { return step_ == static_cast<UpdateHandler>(&TItemLoop::StepEmptyList); }
    float GetPlaceAngle(int place) const { return placeAngle_[place].Value(); }

private:
    int StepOpen();
    int StepRing();
    int StepTurn();
    int StepListOpen();
    int StepList();
    int StepEmptyList();
    int StepListClose();
    int StepClose();
    void TurnRing(float turn);
    void TintRing();
    void LoadPlaceIcon(int place);
    void RefreshRingCounts();
    void RefreshRows() override;
    void ShowDescription(std::int32_t id);
    void DescribeByRing();
    void DescribeByList() override;
    void DrawPage();

    int ringCursor_ = 0;
    TListCursor list_;
    TLerpInt ringX_, ringY_, cursorX_, cursorY_, listX_, listY_, titleX_, titleY_, nameX_, nameY_, infoX_, infoY_;
    TLerpFloat ringAngle_;
    TLerpFloat ringBright_;
    std::array<TLerpFloat, kPlaces> placeAngle_;
    std::array<TLerpFloat, kPlaces> placeBright_;
    TSprite8 ring_, ringCursorPicture_, listWindow_, titleWindow_, infoWindow_, itemPicture_,
        nameWindow_;
    TText8 name_;
    TText8 title_;
    TText8 empty_;
    std::array<TText8*, 3> info_{};
    std::array<TSprite8, kPlaces> placeIcons_;
    std::array<TSprite8, kPlaces * 2> digits_;
    TItemStack remove_{};
    std::deque<TItemStack*> list_items_;
};
