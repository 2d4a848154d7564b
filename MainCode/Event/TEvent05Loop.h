// Event 505: the hero, the heroine and "Red" play twenty-four motions together before the boss
// map; then the game goes on on the field.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent05Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 79;
    static constexpr int kLastMotion = 24;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent05Loop(TGameWnd* window);
    ~TEvent05Loop() override;

private:
    TCountedPtr<TFrame8> redFrame_;
};
