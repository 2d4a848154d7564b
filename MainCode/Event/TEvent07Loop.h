// Event 507: out of white, the hero, the heroine and "Red" play fourteen motions on the boss's
// map; from the eighth motion the view sways until the scene has faded to black, then the
// chapter moves on to event 508.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent07Loop : public TStepLoop {
public:
    static constexpr int kMusic = 80;
    static constexpr int kNextEvent = 508;
    static constexpr int kLastMotion = 14;
    static constexpr int kSwayFrom = 8;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent07Loop(TGameWnd* window);
    ~TEvent07Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent07Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent07Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent07Loop::RunScript); }
    bool IsFadingOut() const { return IsStep(&TEvent07Loop::FadeOut); }
    bool IsSkipping() const { return IsStep(&TEvent07Loop::SkipOut); }
    int GetNextMotion() const { return IsStep(&TEvent07Loop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }
    const event::TSway& GetSway() const { return sway_; }

private:
    bool IsStep(int (TEvent07Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }
    // From the moment motion 7 plays to the end of the fade-out.
    bool IsSwaying() const;

    int CheckSkip();
    void DrawScene();
    int FadeIn();
    int RunStep();
    int Hold();
    int RunScript();
    int FadeOut();
    int Finish();
    int SkipOut();

    event::TEventStage stage_;
    TCountedPtr<TFrame8> heroFrame_;
    TCountedPtr<TFrame8> heroineFrame_;
    TCountedPtr<TFrame8> redFrame_;
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;
    event::TSway sway_{0.45f, 0.55f, 0.32f};
};
