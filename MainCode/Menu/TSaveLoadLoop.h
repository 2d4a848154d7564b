// The list of the 100 save slots, 20 pages of 5 rows, in three modes: load (from the title),
// save (after the chapter's last event) and carry-over (a save of an earlier chapter taken
// over from the chapter-start screen).
#pragma once

#include <memory>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/Menu/TSaveSlotLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TSaveLoadLoop : public TSaveSlotLoop {
public:
    enum Mode { kLoad = 0, kSave = 1, kCarryOver = 2 };

    static TLoop* CreateLoad(TGameWnd* window);
    static TLoop* CreateSave(TGameWnd* window);
    static TLoop* CreateCarryOver(TGameWnd* window, int chapter);

    TSaveLoadLoop(TGameWnd* window, int mode, int chapter);
    ~TSaveLoadLoop() override;

    int GetMode() const { return mode_; }
    int GetChapter() const { return chapter_; }
    int GetWriteResult() const { return writeResult_; }
    bool IsSelecting() const;
    bool IsAsking() const;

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
    void AimRowsLeft(bool out);
    void AimRowsRight(bool out);
    void ResetRowX();
    // Advances the rows' x in a cascade; true when the last row is at its end.
    bool CascadeRowX();
    void PlaySe(unsigned id);
    void PlayPageSe(unsigned id) override { PlaySe(id); }

    TRepeatWord repeat_;
    int mode_;
    int chapter_;
    int writeResult_ = 0;
    TLerpFloat dim_;
    TSprite8 dimCover_;
    TSprite8 background_;
    TSoundSet sounds_;
};
