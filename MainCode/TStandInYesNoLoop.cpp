#include "MainCode/TStandInYesNoLoop.h"

#include "MainCode/TInput.h"
#include "MainCode/TStandInLoop.h"

TStandInYesNoLoop::TStandInYesNoLoop(TGameWnd* window, int mode) : TStepLoop(window), mode_(mode) {
    SetUpdateHandler(&TStandInYesNoLoop::Tick);
    SetDrawHandler(&TStandInYesNoLoop::Paint);
}

TStandInYesNoLoop::~TStandInYesNoLoop() = default;

int TStandInYesNoLoop::Tick() {
    // Without an input object the prompt can never close by itself.
    if (!input_) return kContinue;
    // A is tested before B, so pressing both on one tick quits.
    if (input_->IsPressed(TInput::kA)) return kQuit;
    if (input_->IsPressed(TInput::kB)) return kFinished;
    return kContinue;
}

void TStandInYesNoLoop::Paint() { TStandInLoop::ClearFrame(device_, D3DCOLOR_XRGB(0x40, 0x10, 0x10)); }
