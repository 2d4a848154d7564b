// Event 507: out of white, the hero, the heroine and "Red" play fourteen motions on the boss's
// map; from the eighth motion the view sways until the scene has faded to black, then the
// chapter moves on to event 508.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent07Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 80;
    static constexpr int kNextEvent = 508;
    static constexpr int kLastMotion = 14;
    static constexpr int kSwayFrom = 8;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent07Loop(TGameWnd* window);
    ~TEvent07Loop() override;

    const event::TSway& GetSway() const { return sway_; }

private:
    // From the moment motion 7 plays to the end of the fade-out.
    bool IsSwaying() const;

    void BeforeSkipCheck() override;
    void RunningScript() override;
    void FadingOut() override;
    void End() override;

    TCountedPtr<TFrame8> redFrame_;
    event::TSway sway_{0.45f, 0.55f, 0.32f};
};
