// What every event scene with a script shares: the cancel button held cuts the scene short,
// its picture goes to black and its music fades out, and then the scene ends exactly as it
// would have ended when watched. A scene says how its picture and music go out and where it
// ends; the ending never skips and stands apart.
#pragma once

#include "MainCode/TStepLoop.h"

class TEventLoop : public TStepLoop {
public:
    ~TEventLoop() override;

    bool IsSkipping() const { return IsStep(&TEventLoop::SkipOut); }

protected:
    TEventLoop(TGameWnd* window, int music);

    template <class T>
    bool IsStep(int (T::*step)()) const {
        return step_ == static_cast<UpdateHandler>(step);
    }

    // The update handler: the skip check, then the current step.
    int CheckSkip();
    int SkipOut();
    // The scene's last step: its ending, once, and the state is finished.
    int Finish();

    // Before the skip check, each tick.
    virtual void BeforeSkipCheck() {}
    // The picture and the music start going out.
    virtual void BeginSkip() = 0;
    // One tick of that; true once both are out.
    virtual bool SkipStep() = 0;
    // Queues what follows the scene.
    virtual void End() = 0;

    int music_;
};
