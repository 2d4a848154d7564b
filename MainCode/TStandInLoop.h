// Temporary: the first state until the title screen exists; it runs at the fixed step and
// does nothing, so the window and its loop can be seen working.
#pragma once

#include "MainCode/TStepLoop.h"

class TStandInLoop : public TStepLoop {
public:
    explicit TStandInLoop(TGameWnd* window);
    ~TStandInLoop() override;

    unsigned Ticks() const { return ticks_; }

private:
    int Tick();
    void Paint();

    unsigned ticks_ = 0;
};
