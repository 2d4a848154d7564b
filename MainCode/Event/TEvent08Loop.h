// Event 508: the hero and the heroine face each other before the village gate. During the
// eighth motion the picture freezes for five seconds: the music stops, a crash and a rumble
// sound, and the picture shows in inverted colours; then the actors move on. While the scene
// fades to black the doors move; then the chapter moves on to event 511.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent08Loop : public TPairEventLoop {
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

    // True while the picture is drawn inverted.
    bool IsInverting() const;
    unsigned GetFlashCount() const { return flashCount_; }
    const TFrame8* GetDoors() const { return doorFrame_.Get(); }

private:
    // One tick of the freeze; false when the freeze is over or has not begun.
    bool Freeze();

    TSprite8* Cover() override;
    void FadedIn() override;
    TMotionTick MotionTick() override;
    void ScriptEnded() override;
    void FadingOut() override;
    bool SkipStep() override;
    void End() override;

    TCountedPtr<TFrame8> doorFrame_;
    TSprite8 flashSprite_;
    unsigned flashCount_ = 0;
};
