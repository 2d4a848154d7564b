// Game over: the last picture of the field darkens, the game-over picture fades in with its
// music, and a press fades everything to black and goes to the title. It replaces the field:
// its caller queues it at the bottom of the stack.
#pragma once

#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TSoundFade;

class TDieLoop : public TStepLoop {
public:
    static constexpr unsigned kMusic = 10;

    // music: the field's music in the music cache (the caller took one more load of it), -1
    // when none.
    TDieLoop(TGameWnd* window, int music);
    ~TDieLoop() override;

    // Inspection.
    bool IsWaiting() const { return step_ == static_cast<UpdateHandler>(&TDieLoop::StepWait); }
    float GetCover() const { return coverAlpha_.Value(); }
    float GetPicture() const { return pictureAlpha_.Value(); }

private:
    int StepDarken();
    int StepShowPicture();
    int StepWait();
    int StepLeave();
    void DrawScreen();

    TSprite8 picture_;
    TLerpFloat pictureAlpha_;
    TSprite8 cover_;
    TLerpFloat coverAlpha_;
    TSprite8 background_;
    int music_;
    TCountedPtr<TSoundFade> fieldFade_;
    TCountedPtr<TSoundFade> dieFade_;
    TSoundSet dieMusic_;
};
