// Events 503 and 504: the hero and the heroine before the golem, which repeats its one motion;
// the two events differ in their script and in the boss map the field goes on on.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent03Loop : public TStepLoop {
public:
    static constexpr int kMusic = 78;
    static constexpr int kLastMotion = 2;
    static constexpr unsigned kHoldTicks = 100;

    // Variant 0 is event 503, 1 event 504.
    TEvent03Loop(TGameWnd* window, int variant);
    ~TEvent03Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent03Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent03Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent03Loop::RunScript); }
    bool IsSkipping() const { return IsStep(&TEvent03Loop::SkipOut); }
    int GetNextMotion() const { return IsStep(&TEvent03Loop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }
    int GetVariant() const { return variant_; }

private:
    bool IsStep(int (TEvent03Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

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
    TCountedPtr<TFrame8> golemFrame_;
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;
    int variant_;
};
