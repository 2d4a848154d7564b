// The two shops that town scripts open: over the dimmed field a list of seven rows slides in
// with a gold window and an info window; choosing an item opens a quantity panel and a yes/no
// question. TBuyShopLoop sells the ids the script lists, TSellShopLoop buys back what the party
// carries. Both run the same steps; they differ in their list, prices and the trade.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TListCursor.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/Menu/TShopTrade.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TShopLoop : public TStepLoop {
public:
    ~TShopLoop() override;

    // Inspection.
    const std::vector<std::int32_t>& GetList() const { return ids_; }
    const TListCursor& GetCursor() const { return list_; }
    int GetQuantity() const { return quantity_.quantity; }
    int GetChoice() const { return choice_; }
    bool IsInList() const { return step_ == static_cast<UpdateHandler>(&TShopLoop::StepList); }
    bool IsInEmpty() const { return step_ == static_cast<UpdateHandler>(&TShopLoop::StepEmpty); }
    bool IsInQuantity() const { return step_ == static_cast<UpdateHandler>(&TShopLoop::StepQuantity); }
    bool IsInConfirm() const { return step_ == static_cast<UpdateHandler>(&TShopLoop::StepConfirm); }

protected:
    TShopLoop(TGameWnd* window, bool buying, std::vector<std::int32_t> ids);
    // Rows, info and gold once the list is in place.
    void Begin();

    const bool buying_;
    std::vector<std::int32_t> ids_;

private:
    int UpdateRepeat();
    int StepDimIn();
    int StepSlideIn();
    int StepSlideOut();
    int StepDimOut();
    int StepList();
    int StepEmpty();
    int StepOpenQuantity();
    int StepQuantity();
    int StepCloseQuantity();
    int StepOpenConfirm();
    int StepConfirm();
    int StepCloseConfirm();
    int StepCloseAll();
    // The list step, or the empty step when nothing is left to show.
    void BackToList();
    void StepQuantityPanel(bool forward);
    void PrepareQuantity();
    void Commit();

    std::uint32_t PriceOf(std::int32_t id) const;
    int CountOf(std::int32_t id) const;
    void WriteRows();
    void WriteInfo();
    void WriteGold();
    void WriteQuantity();
    void ColourList();
    bool Pressed(std::uint32_t mask) const;
    bool Direction(std::uint32_t mask) const;
    void PlaySe(unsigned id);
    void DrawShop();

    TListCursor list_;
    TShopQuantity quantity_;
    int choice_ = 0;
    TLerpInt listX_, listY_, goldX_, goldY_, infoX_, infoY_, quantityX_, quantityY_, ownedX_, ownedY_, yesNoX_, yesNoY_;
    TRepeatWord repeat_;
    TIntCycle listWobble_;
    TIntCycle yesNoWobble_;
    TLerpFloat dim_;
    TLerpFloat listGrey_;
    std::array<TLerpFloat, TListCursor::kRows> textGrey_;
    std::array<TLerpFloat, TListCursor::kRows> iconGrey_;
    TSprite8 listWindow_, goldWindow_, infoWindow_, quantityWindow_, ownedWindow_, listCursor_, upArrow_, downArrow_,
        yesNoCursor_, yesNoWindow_, infoPicture_, cover_, chosenIcon_;
    std::array<TSprite8, TListCursor::kRows> rowIcons_;
    std::array<TText8*, TListCursor::kRows> rows_{};
    std::array<TText8*, 3> info_{};
    TText8 bell_;
    TText8 quantityLine_;
    TText8 owned_;
    TText8 empty_;
    TSprite8 background_;
    TSoundSet sounds_;
};

class TBuyShopLoop : public TShopLoop {
public:
    TBuyShopLoop(TGameWnd* window, const std::vector<std::int32_t>& ids);
};

class TSellShopLoop : public TShopLoop {
public:
    explicit TSellShopLoop(TGameWnd* window);
};
