// Events 503 and 504: the hero and the heroine before the golem, which repeats its one motion;
// the two events differ in their script and in the boss map the field goes on on.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent03Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 78;
    static constexpr int kLastMotion = 2;
    static constexpr unsigned kHoldTicks = 100;

    // Variant 0 is event 503, 1 event 504.
    TEvent03Loop(TGameWnd* window, int variant);
    ~TEvent03Loop() override;

    int GetVariant() const { return variant_; }

private:
    TCountedPtr<TFrame8> golemFrame_;
    int variant_;
};
