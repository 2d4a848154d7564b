// Temporary: the first state until the title screen exists; it runs at the fixed step and
// clears the screen each frame, so the window, its loop and the device can be seen working.
#pragma once

#include "MainCode/TStepLoop.h"
#include "platform/d3d8.h"

class TStandInLoop : public TStepLoop {
public:
    explicit TStandInLoop(TGameWnd* window);
    ~TStandInLoop() override;

    unsigned Ticks() const { return ticks_; }

    // One frame of a single colour: skipped while the device is lost or being reset.
    static void ClearFrame(TD3D8* device, D3DCOLOR color);

private:
    int Tick();
    void Paint();

    unsigned ticks_ = 0;
};
