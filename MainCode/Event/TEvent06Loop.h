// Event 506: the hero, the heroine and "Red" before the boss; the view sways, a white flash
// covers the screen, and under it the stage gives way to the boss's map and "RedMob" seen
// wider; then the game goes on on one of the boss maps.
#pragma once

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TEvent06Loop : public TStepLoop {
public:
    static constexpr int kMusic = 80;
    static constexpr int kLastMotion = 15;
    // The motion during which the white covers the screen and the stage is swapped, and the
    // last one "Red" plays.
    static constexpr int kFlashMotion = 7;
    static constexpr float kFlashTime = 3.0f;
    static constexpr int kFlashSteps = 30;
    static constexpr unsigned kHoldTicks = 100;
    static constexpr int kBossFlag = 1012;

    explicit TEvent06Loop(TGameWnd* window);
    ~TEvent06Loop() override;

    bool IsFadingIn() const { return IsStep(&TEvent06Loop::FadeIn); }
    bool IsHolding() const { return IsStep(&TEvent06Loop::Hold); }
    bool IsSkipping() const { return IsStep(&TEvent06Loop::SkipOut); }
    // The motion the next handshake starts, 0 outside the motion steps.
    int GetNextMotion() const;
    // True once the boss's map is in its place.
    bool IsSwapped() const;
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }
    TMesh8* GetMob() const { return mobMesh_; }
    const TSprite8& GetFlashSprite() const { return flashSprite_; }
    const event::TSway& GetSway() const { return sway_; }

private:
    bool IsStep(int (TEvent06Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }
    bool IsFlashing() const;
    void ShadeFlash();
    void SwapStage();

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
    TCountedPtr<TFrame8> mapFrame_;
    TCountedPtr<TFrame8> bossMapFrame_;
    TCountedPtr<TFrame8> heroFrame_;
    TCountedPtr<TFrame8> heroineFrame_;
    TCountedPtr<TFrame8> redFrame_;
    TCountedPtr<TFrame8> mobFrame_;
    TMesh8* mobMesh_ = nullptr;
    TSprite8 flashSprite_;
    TLerpFloat flash_;
    event::TSway sway_{0.35f, 0.45f, 0.12f};
    event::TActorCast cast_;
};
