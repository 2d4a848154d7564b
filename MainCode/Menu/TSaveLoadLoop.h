// The list of the 100 save slots, 20 pages of 5 rows, in three modes: load (from the title),
// save (after the chapter's last event) and carry-over (a save of an earlier chapter taken
// over from the chapter-start screen).
#pragma once

#include <memory>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TSaveLoadLoop : public TStepLoop {
public:
    enum Mode { kLoad = 0, kSave = 1, kCarryOver = 2 };
    static constexpr int kRows = 5;
    static constexpr int kPages = 20;

    static TLoop* CreateLoad(TGameWnd* window);
    static TLoop* CreateSave(TGameWnd* window);
    static TLoop* CreateCarryOver(TGameWnd* window, int chapter);

    TSaveLoadLoop(TGameWnd* window, int mode, int chapter);
    ~TSaveLoadLoop() override;

    int GetMode() const { return mode_; }
    int GetChapter() const { return chapter_; }
    int GetRow() const { return row_; }
    int GetPage() const { return page_; }
    int GetRowStatus(int row) const { return status_[row]; }
    int GetWriteResult() const { return writeResult_; }
    bool IsSelecting() const;
    bool IsAsking() const;
    const TText8& GetRowText(int row) const { return *rowTexts_[row]; }

private:
    int Tick();
    void DrawScreen();

    int StepDimIn();
    int StepSlideIn();
    int StepSelectLoad();
    int StepSelectSave();
    int StepPageOutLeft();
    int StepPageOutRight();
    int StepPageIn();
    int StepSlideOut();
    int StepDimOut();
    int StepLeaveToTitle();
    int StepConfirmDimIn();
    int StepConfirmIn();
    int StepConfirm();
    int StepConfirmOut();
    int StepConfirmDimOut();
    int StepWriteOut();
    int StepWriteIn();

    // The moves shared by both select steps: true when one of them acted this tick.
    bool Navigate();
    void SetSelectStep();
    void RefreshPage();
    void UpdateHighlights();
    void AimRowsLeft(bool out);
    void AimRowsRight(bool out);
    void ResetRowX();
    // Advances the rows' x in a cascade; true when the last row is at its end.
    bool CascadeRowX();
    int Slot() const { return page_ * kRows + row_; }
    void PlaySe(unsigned id);

    TRepeatWord repeat_;
    int status_[kRows] = {};
    int mode_;
    int chapter_;
    int writeResult_ = 0;
    int row_ = 0;
    int page_ = 0;
    TLerpInt rowY_[kRows];
    TLerpInt rowX_[kRows];
    TLerpFloat rowAlpha_[kRows];
    TLerpFloat rowBright_[kRows];
    TLerpInt titleX_;
    TLerpInt pageX_;
    TSprite8 titleWindow_;
    TText8 titleText_;
    TSprite8 pageWindow_;
    TText8 pageText_;
    TSprite8 rowWindows_[kRows];
    std::unique_ptr<TText8> rowTexts_[kRows];
    TLerpFloat dim_;
    TSprite8 dimCover_;
    TSprite8 background_;
    int choice_ = 1;
    TSprite8 questionSame_;
    TSprite8 questionOther_;
    TSprite8 question_;
    TSprite8 choicePicture_;
    TSprite8 cursorPicture_;
    TIntCycle wobble_;
    TLerpInt questionX_;
    TLerpInt questionY_;
    TLerpInt choiceX_;
    TLerpInt choiceY_;
    TLerpFloat questionDim_;
    TSprite8 questionCover_;
    TSoundSet sounds_;
};
