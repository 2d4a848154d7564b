// The list of the 100 save slots, 20 pages of 5 rows, in three modes: load (from the title),
// save (after the chapter's last event) and carry-over (a save of an earlier chapter taken
// over from the chapter-start screen).
#pragma once

#include "MainCode/Menu/TSaveSlotLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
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

private:
    void DrawScreen();

    int StepDimIn();
    int StepDimOut();
    int StepLeaveToTitle();

    void PlaySe(unsigned id);
    void PlayPageSe(unsigned id) override { PlaySe(id); }
    bool SavesSlots() const override { return mode_ == kSave; }
    void RefreshPage() override;
    void LoadSlot() override;
    int WriteSlot() override;
    void LeaveList() override;

    int mode_;
    int chapter_;
    TLerpFloat dim_;
    TSprite8 dimCover_;
    TSprite8 background_;
    TSoundSet sounds_;
};
