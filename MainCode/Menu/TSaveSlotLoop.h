// What the save and load screen and the menu's save page share: the 100 save slots in 20
// pages of 5 rows, each row a window with the slot's text, the title and page windows, the
// row under the cursor bright and the others faded; the list sliding in and out, the cursor
// and the page turns; loading from a slot, writing into one, and the question asked before a
// slot that holds a save is written over. The two differ in their sounds, in what loading,
// writing and leaving the list do, and in one tick of their slides.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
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
    // What the last write into a slot answered (0 written).
    int GetWriteResult() const { return writeResult_; }
    // The cursor moves over the rows of a page.
    bool IsSelecting() const;
    // The question is on the screen, from its dim coming in to its dim gone.
    bool IsAsking() const;
    // The question waits for its answer.
    bool IsAnswering() const;

protected:
    // When a slide counts as over: on the tick that brings it to its end, or on the tick
    // after, when it stands there already.
    enum class Settle { kOnArrival, kTickAfter };

    // The rows stand above the screen, ready to drop in; row 0 is under the cursor. rows is
    // when the rows' slides in and the page turns are over, questionDim when the question's
    // dim has come in.
    TSaveSlotLoop(TGameWnd* window, Settle rows, Settle questionDim);
    ~TSaveSlotLoop() override = 0;

    // What each screen does its own way.
    // The screen's sounds (the menu's own or the screen's set).
    virtual void PlayPageSe(unsigned id) = 0;
    // Writing (true) or loading (false): which select step the list runs.
    virtual bool SavesSlots() const = 0;
    // The page line and the rows' texts of the current page (WriteSlotRows).
    virtual void RefreshPage() = 0;
    // A on a row that holds a save of the loading list, its sound played by the screen; the
    // screen ends after it.
    virtual void LoadSlot() = 0;
    // The game written into Slot(); the result (0 written).
    virtual int WriteSlot() = 0;
    // Where the screen goes once the list has slid out.
    virtual void LeaveList() = 0;

    // The update handler: the held directions' repeat, then the step.
    int UpdateRepeat();
    bool Pressed(std::uint32_t mask) const;
    // Pressed, or held long enough to repeat.
    bool Direction(std::uint32_t mask) const;

    // The steps of the list, from its slide in to its slide out.
    int StepListSlideIn();
    int StepSaveSelect();
    int StepLoadSelect();
    int StepPageOut();
    int StepPageIn();
    int StepListSlideOut();
    int StepQuestionDimIn();
    int StepQuestionIn();
    int StepQuestion();
    int StepQuestionOut();
    int StepQuestionDimOut();
    int StepWriteOut();
    int StepWriteIn();
    void SetSelectStep();

    // The page line and the five rows' texts of the current page.
    void WriteSlotRows(bool showForeign, int chapter);
    // The row windows, the title and page windows (in the blend mode set), then the texts
    // added.
    void DrawSlotRows();
    // The cover, the question and the answers with their cursor (blend mode 1).
    void DrawQuestion();
    int Slot() const { return page_ * kRows + row_; }
    // The screen's title ("セーブ", "ロード", ...).
    TText8& TitleText() { return titleText_; }

private:
    // UP, DOWN and the page turns of both select steps, and B out of the list; true when one
    // acted.
    bool Navigate();
    // While a row is chosen, every tick: one step of the rows' fades toward the cursor's row,
    // and the question (with its wobble, places and dim) set back off screen.
    void StepHighlightsAndHideQuestion();
    void HideQuestion();
    // Every row's x from one position to another over 10 steps.
    void AimRows(int from, int to);
    // One tick of the rows' x; true once the page turn's slide is over.
    bool CascadeRowX();
    bool RowsSettled(menu::Cascade c) const;
    // One step of the written row's slide out or back in; true once it is at its end.
    bool SlideWrittenRow();
    // A failed write shows in the row of the slot.
    void ShowWriteFailure();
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

    Settle rowsSettle_;
    Settle questionDimSettle_;
    TRepeatWord repeat_;
    int writeResult_ = 0;
    // Where the rows of a turned page come in from: the other side from the one the old page
    // went out to.
    int pageInFrom_ = 64;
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
