// Event 502: the hero and the heroine talk in front of three villagers, who repeat their one
// motion while the pair's motions pace the script; then the game goes on on the field.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent02Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 77;
    static constexpr int kLastMotion = 1;
    static constexpr unsigned kHoldTicks = 100;
    static constexpr int kVillagers = 3;

    explicit TEvent02Loop(TGameWnd* window);
    ~TEvent02Loop() override;

private:
    TCountedPtr<TFrame8> villagerFrames_[kVillagers];
};
