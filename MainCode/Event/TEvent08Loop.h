// Event 508: the hero and the heroine face each other before the village gate. During the
// eighth motion the picture freezes for five seconds: the music stops, a crash and a rumble
// sound, and the picture shows in inverted colours; then the actors move on. While the scene
// fades to black the doors move; then the chapter moves on to event 511.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent08Loop : public TStepLoop {
public:
    static constexpr int kMusic = 81;
    static constexpr int kNextEvent = 511;
    static constexpr int kLastMotion = 15;
    static constexpr unsigned kHoldTicks = 100;
    // The freeze: it belongs to the step that waits for the end of motion 8.
    static constexpr int kFreezeStep = 9;
    static constexpr float kFreezeTime = 3.0f;
    static constexpr unsigned kSilenceAt = 121;
    static constexpr unsigned kResumeAt = 300;
    static constexpr unsigned kSeCrash = 651;
    static constexpr unsigned kSeRumble = 652;
    static constexpr int kFadeInSteps = 100;
    static constexpr int kFadeOutSteps = 300;
    static constexpr float kDoorSpeed = 0.01f;

    explicit TEvent08Loop(TGameWnd* window);
    ~TEvent08Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent08Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent08Loop::Hold); }
    bool IsRunningScript() const { return IsStep(&TEvent08Loop::RunScript); }
    bool IsFadingOut() const { return IsStep(&TEvent08Loop::FadeOut); }
    bool IsSkipping() const { return IsStep(&TEvent08Loop::SkipOut); }
    int GetNextMotion() const;
    // True while the picture is drawn inverted.
    bool IsInverting() const;
    unsigned GetFlashCount() const { return flashCount_; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }
    const TFrame8* GetDoors() const { return doorFrame_.Get(); }

private:
    bool IsStep(int (TEvent08Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }
    // One tick of the freeze; false when the freeze is over or has not begun.
    bool Freeze();

    int CheckSkip();
    void DrawScene();
    int FadeIn();
    int RunFirstStep();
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
    TCountedPtr<TFrame8> doorFrame_;
    TSprite8 flashSprite_;
    unsigned flashCount_ = 0;
    event::TActorCast cast_;
};
