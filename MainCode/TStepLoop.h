// A game state run at a fixed step of 60 ticks a second: every Update runs as many whole
// ticks as the millisecond clock allows (one input poll each), then draws once.
#pragma once

#include "MainCode/TLoop.h"

class TStepLoop;

class TStepTimer {
public:
    void Init(unsigned rate, TStepLoop* owner);

    double last = 0.0;
    double elapsed = 0.0;
    double interval = 0.0;
    TStepLoop* owner = nullptr;
};

class TStepLoop : public TLoop {
public:
    using UpdateHandler = int (TStepLoop::*)();
    using DrawHandler = void (TStepLoop::*)();

    explicit TStepLoop(TGameWnd* window);
    ~TStepLoop() override = 0;

    int Update() override;
    void Draw() override;
    void Start() override;

    const TStepTimer& GetTimer() const { return timer_; }

protected:
    // Handlers are member functions of the derived state, swapped as it moves from step to step.
    template <class T>
    void SetUpdateHandler(int (T::*handler)()) {
        update_ = static_cast<UpdateHandler>(handler);
    }
    template <class T>
    void SetDrawHandler(void (T::*handler)()) {
        draw_ = static_cast<DrawHandler>(handler);
    }
    template <class T>
    void SetStep(int (T::*step)()) {
        step_ = static_cast<UpdateHandler>(step);
    }

    // An update handler that runs the current step, so that a phase change is one assignment.
    int CallStep();

    TStepTimer timer_;
    UpdateHandler update_ = nullptr;
    DrawHandler draw_ = nullptr;
    UpdateHandler step_ = nullptr;
};
