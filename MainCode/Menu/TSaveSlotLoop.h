// What the save and load screen and the menu's save page share: the 100 save slots in 20
// pages of 5 rows, each row a window with the slot's text, the title and page windows, the
// row under the cursor bright and the others faded; and the question asked before a slot
// that holds a save is written over.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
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
    // The answer under the question's cursor: 0 yes, 1 no.
    int GetQuestionChoice() const { return choice_; }
    // The question picture shown: true for a save of another chapter.
    bool AsksForeign() const { return foreign_; }

protected:
    // The rows stand above the screen, ready to drop in; row 0 is under the cursor.
    explicit TSaveSlotLoop(TGameWnd* window);
    ~TSaveSlotLoop() override = 0;

    // The page line and the five rows' texts of the current page.
    void WriteSlotRows(bool showForeign, int chapter);
    // While a row is chosen, every tick: one step of the rows' fades toward the cursor's row,
    // and the question (with its wobble, places and dim) set back off screen.
    void StepHighlightsAndHideQuestion();
    void HideQuestion();
    // Every row's x from one position to another over 10 steps.
    void AimRows(int from, int to);
    // The row windows, the title and page windows (in the blend mode set), then the texts
    // added.
    void DrawSlotRows();
    int Slot() const { return page_ * kRows + row_; }
    // A failed write shows in the row of the slot.
    void ShowWriteFailure();

    // The screen's sounds (the menu's own or the screen's set).
    virtual void PlayPageSe(unsigned id) = 0;
    // The question, once the cover has dimmed: yes under the cursor, the picture for a save of
    // this chapter or of another, and its windows aimed to slide in.
    void AimQuestion();
    // One step of the question and the answers sliding in; true once they are in.
    bool SlideQuestionIn();
    // One tick of the answer: UP and DOWN swap yes and no; A answers what is under the cursor,
    // B answers no; true once answered.
    bool AnswerQuestion();
    // One step back; true once the question is out.
    bool SlideQuestionOut();
    // The cover, the question and the answers with their cursor (blend mode 1).
    void DrawQuestion();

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

    int choice_ = 1;
    bool foreign_ = false;
    TSprite8 questionSame_;
    TSprite8 questionOther_;
    TSprite8 question_;
    TSprite8 answerPicture_;
    TSprite8 cursorPicture_;
    TIntCycle wobble_;
    TLerpInt questionX_, questionY_, answerX_, answerY_;
    TLerpFloat questionDim_;
    TSprite8 questionCover_;
};
