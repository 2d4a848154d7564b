// Event 505: the hero, the heroine and "Red" play twenty-four motions together before the boss
// map; then the game goes on on the field.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent05Loop : public TStepLoop {
public:
    static constexpr int kMusic = 79;
    static constexpr int kLastMotion = 24;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent05Loop(TGameWnd* window);
    ~TEvent05Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent05Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent05Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent05Loop::RunScript); }
    bool IsSkipping() const { return IsStep(&TEvent05Loop::SkipOut); }
    int GetNextMotion() const { return IsStep(&TEvent05Loop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }

private:
    bool IsStep(int (TEvent05Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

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
};
