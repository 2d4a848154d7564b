// Temporary: the quit prompt until the menus' yes/no prompt exists. A ends the game, B goes
// back to the state below; it refuses a prompt over itself.
#pragma once

#include "MainCode/TStepLoop.h"

class TStandInYesNoLoop : public TStepLoop {
public:
    // Mode 1 came from Escape, 0 from F4.
    TStandInYesNoLoop(TGameWnd* window, int mode);
    ~TStandInYesNoLoop() override;

    bool AllowsQuitPrompt() override { return false; }
    int GetMode() const { return mode_; }

private:
    int Tick();
    void Paint();

    int mode_;
};
