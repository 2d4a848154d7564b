// Event 501: the hero and the heroine play their motions in front of the map, paced by the
// scene's script, then the game goes on on the field.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent01Loop : public TStepLoop {
public:
    static constexpr int kMusic = 76;
    static constexpr int kLastMotion = 4;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent01Loop(TGameWnd* window);
    ~TEvent01Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent01Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent01Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent01Loop::RunScript); }
    bool IsFadingOut() const { return IsStep(&TEvent01Loop::FadeOut); }
    bool IsSkipping() const { return IsStep(&TEvent01Loop::SkipOut); }
    // The motion the next handshake starts, 0 outside the motion steps.
    int GetNextMotion() const { return IsStep(&TEvent01Loop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    TMesh8* GetHero() const { return cast_.hero; }
    TMesh8* GetHeroine() const { return cast_.heroine; }

private:
    bool IsStep(int (TEvent01Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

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
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;
};
