// Event 502: the hero and the heroine talk in front of three villagers, who repeat their one
// motion while the pair's motions pace the script; then the game goes on on the field.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent02Loop : public TStepLoop {
public:
    static constexpr int kMusic = 77;
    static constexpr int kLastMotion = 1;
    static constexpr unsigned kHoldTicks = 100;
    static constexpr int kVillagers = 3;

    explicit TEvent02Loop(TGameWnd* window);
    ~TEvent02Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent02Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent02Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent02Loop::RunScript); }
    bool IsSkipping() const { return IsStep(&TEvent02Loop::SkipOut); }
    int GetNextMotion() const { return IsStep(&TEvent02Loop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }

private:
    bool IsStep(int (TEvent02Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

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
    TCountedPtr<TFrame8> villagerFrames_[kVillagers];
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;
};
