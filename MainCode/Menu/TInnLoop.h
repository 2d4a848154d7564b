// A night at the inn: the party is healed at once, the picture fades to black while the field
// music sinks, the inn's jingle plays, then picture and music come back. It costs nothing.
#pragma once

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TFieldLoop;
class TSoundFade;

class TInnLoop : public TStepLoop {
public:
    static constexpr unsigned kJingle = 16;

    TInnLoop(TGameWnd* window, TFieldLoop* host);
    ~TInnLoop() override;

    // Inspection.
    int GetJingleTicks() const { return jingleTicks_; }
    bool IsPlayingJingle() const { return step_ == static_cast<UpdateHandler>(&TInnLoop::StepJingle); }
    const TScreenFade& GetFade() const { return fade_; }

private:
    int StepFadeOut();
    int StepJingle();
    int StepFadeIn();
    void DrawFade();

    TScreenFade fade_;
    TCountedPtr<TSoundFade> musicFade_;
    TSprite8 background_;
    int jingleTicks_ = 0;
    TSoundSet music_;
    TFieldLoop* host_;
    int fieldMusic_ = -1;
};
