#include "MainCode/Event/TEventLoop.h"

#include "MainCode/Event/TEventStage.h"

TEventLoop::TEventLoop(TGameWnd* window, int music) : TStepLoop(window), music_(music) {}

TEventLoop::~TEventLoop() = default;

int TEventLoop::CheckSkip() {
    BeforeSkipCheck();
    // Once the skip has run its course the scene ends on the next tick: a button still held
    // then must not start the skip over, or the scene would stay black until it is let go.
    if (!IsStep(&TEventLoop::SkipOut) && !IsStep(&TEventLoop::Finish) && event::SkipHeld(input_)) {
        BeginSkip();
        SetStep(&TEventLoop::SkipOut);
    }
    return CallStep();
}

int TEventLoop::SkipOut() {
    if (SkipStep()) SetStep(&TEventLoop::Finish);
    return kContinue;
}

int TEventLoop::Finish() {
    End();
    return kFinished;
}
