/*
 * Runs a state's update handler at a fixed rate from the millisecond clock, one input poll per
 * tick, catching up on late ticks and drawing once after them.
 */
#include "MainCode/TStepLoop.h"

#include <cmath>

#include "MainCode/TInput.h"
#include "platform/win32.h"

void TStepTimer::Init(unsigned rate, TStepLoop* loopOwner) {
    last = static_cast<double>(timeGetTime());
    elapsed = 0.0;
    interval = 1000.0 / rate;
    owner = loopOwner;
}

TStepLoop::TStepLoop(TGameWnd* window) : TLoop(window) { timer_.Init(60, this); }

TStepLoop::~TStepLoop() = default;

int TStepLoop::Update() {
    const double now = static_cast<double>(timeGetTime());
    // After the wrap the time since the last tick is lost, so no catch-up ticks run for it.
    if (now < timer_.last) timer_.last = static_cast<double>(timeGetTime());  // the clock wrapped
    timer_.elapsed = std::fabs(static_cast<double>(timeGetTime()) - timer_.last);
    // Less than one tick due: no poll, no update and no draw this pass.
    if (timer_.elapsed < timer_.interval) return kContinue;

    int result = kContinue;
    int quit = 0;
    do {
        // Example at 60 ticks a second: 40 ms elapsed runs two ticks (40, 23.3, 6.7) and the 6.7
        // ms left carry over, because last advances by whole intervals.
        timer_.elapsed -= timer_.interval;
        if (input_) input_->Poll();
        result = (this->*update_)();
        // A finished state returns at once, skipping the later catch-up ticks and the draw.
        if (result & kFinished) return result | quit;
        // A quit asked for by an earlier catch-up tick must survive the later ticks.
        quit |= result & kQuit;
        timer_.last += timer_.interval;
    } while (timer_.elapsed >= timer_.interval);
    if (draw_) (this->*draw_)();
    return result | quit;
}

void TStepLoop::Draw() {
    if (draw_) (this->*draw_)();
}

void TStepLoop::Start() {
    TLoop::Start();
    // Time spent stopped would otherwise arrive as a burst of catch-up ticks.
    timer_.last = static_cast<double>(timeGetTime());
}

// step_ must be set before this runs as the update handler.
int TStepLoop::CallStep() { return (this->*step_)(); }
