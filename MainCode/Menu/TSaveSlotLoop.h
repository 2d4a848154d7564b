// What the save and load screen and the menu's save page share: the 100 save slots in 20
// pages of 5 rows, each row a window with the slot's text, the title and page windows, the
// row under the cursor bright and the others faded.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TSaveSlotLoop : public TStepLoop {
public:
    static constexpr int kRows = 5;
    static constexpr int kPages = 20;

    // Inspection.
    int GetRow() const { return row_; }
    int GetPage() const { return page_; }
    // What the slot's text builder answered for the row (its status code).
    int GetRowStatus(int row) const { return status_[row]; }
    const TText8& GetRowText(int row) const { return *rowTexts_[row]; }

protected:
    // The rows stand above the screen, ready to drop in; row 0 is under the cursor.
    explicit TSaveSlotLoop(TGameWnd* window);
    ~TSaveSlotLoop() override = 0;

    // The page line and the five rows' texts of the current page.
    void WriteSlotRows(bool showForeign, int chapter);
    // One step of the rows' fades toward the cursor's row.
    void UpdateHighlights();
    // Every row's x from one position to another over 10 steps.
    void AimRows(int from, int to);
    // The row windows, the title and page windows (in the blend mode set), then the texts
    // added.
    void DrawSlotRows();
    int Slot() const { return page_ * kRows + row_; }

    std::array<int, kRows> status_{};
    int row_ = 0;
    int page_ = 0;
    std::array<TLerpInt, kRows> rowY_;
    std::array<TLerpInt, kRows> rowX_;
    std::array<TLerpFloat, kRows> rowAlpha_;
    std::array<TLerpFloat, kRows> rowBright_;
    TLerpInt titleX_;
    TLerpInt pageX_;
    TSprite8 titleWindow_;
    TText8 titleText_;
    TSprite8 pageWindow_;
    TText8 pageText_;
    std::array<TSprite8, kRows> rowWindows_;
    std::array<std::unique_ptr<TText8>, kRows> rowTexts_;
};
