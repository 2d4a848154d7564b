#include "MainCode/TStandInLoop.h"

TStandInLoop::TStandInLoop(TGameWnd* window) : TStepLoop(window) {
    SetUpdateHandler(&TStandInLoop::Tick);
    SetDrawHandler(&TStandInLoop::Paint);
}

TStandInLoop::~TStandInLoop() = default;

int TStandInLoop::Tick() {
    ++ticks_;
    return kContinue;
}

void TStandInLoop::Paint() {}
