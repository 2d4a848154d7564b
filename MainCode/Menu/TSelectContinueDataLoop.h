// The chapter-start screen, opened over the title by its new-game entry: one row starts the
// chapter afresh, the others take over a save of an earlier chapter through the save screen
// in carry-over mode.
#pragma once

#include <memory>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TSelectContinueDataLoop : public TStepLoop {
public:
    static constexpr int kMaxRows = 6;

    static TLoop* Create(TGameWnd* window, int chapter);
    TSelectContinueDataLoop(TGameWnd* window, int chapter);
    ~TSelectContinueDataLoop() override;

    int GetCursor() const { return cursor_; }
    int GetRowCount() const { return rows_; }
    int GetRowY(int row) const { return rowY_[row].Value(); }
    bool IsSelecting() const;
    const TText8& GetRowText(int row) const { return *texts_[row]; }

private:
    int Tick();
    void DrawRows();
    int StepDimIn();
    int StepSlideIn();
    int StepSelect();
    int StepSlideOut();
    int StepDimOut();
    void UpdateHighlights();
    void ResetRowX();
    void PlaySe(unsigned id);

    TRepeatWord repeat_;
    int chapter_;
    int rows_;
    int cursor_ = 0;
    int action_ = 0;
    TLerpInt rowY_[kMaxRows];
    TLerpInt rowX_[kMaxRows];
    TLerpFloat rowAlpha_[kMaxRows];
    TLerpFloat rowBright_[kMaxRows];
    TSprite8 windows_[kMaxRows];
    std::unique_ptr<TText8> texts_[kMaxRows];
    TSprite8 cover_;
    TLerpFloat dim_;
    TSprite8 background_;
    TSoundSet sounds_;
};
