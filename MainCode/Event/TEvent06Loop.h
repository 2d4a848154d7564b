// Event 506: the hero, the heroine and "Red" before the boss; the view sways, a white flash
// covers the screen, and under it the stage gives way to the boss's map and "RedMob" seen
// wider; then the game goes on on one of the boss maps.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent06Loop : public TPairEventLoop {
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

    // True once the boss's map is in its place.
    bool IsSwapped() const;
    TMesh8* GetMob() const { return mobMesh_; }
    const TSprite8& GetFlashSprite() const { return flashSprite_; }
    const event::TSway& GetSway() const { return sway_; }

private:
    bool IsFlashing() const;
    void ShadeFlash();
    void SwapStage();

    TSprite8* Cover() override;
    TMotionTick MotionTick() override;
    void End() override;

    TCountedPtr<TFrame8> bossMapFrame_;
    TCountedPtr<TFrame8> redFrame_;
    TCountedPtr<TFrame8> mobFrame_;
    TMesh8* mobMesh_ = nullptr;
    TSprite8 flashSprite_;
    TLerpFloat flash_;
    event::TSway sway_{0.35f, 0.45f, 0.12f};
};
