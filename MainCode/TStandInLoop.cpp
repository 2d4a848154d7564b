#include "MainCode/TStandInLoop.h"

#include "pro_common/code/dx/dx8/3d/TD3D8.h"

TStandInLoop::TStandInLoop(TGameWnd* window) : TStepLoop(window) {
    SetUpdateHandler(&TStandInLoop::Tick);
    SetDrawHandler(&TStandInLoop::Paint);
}

TStandInLoop::~TStandInLoop() = default;

int TStandInLoop::Tick() {
    // Counts ticks, not frames: one Update may run several catch-up ticks before a single Paint.
    ++ticks_;
    return kContinue;
}

void TStandInLoop::Paint() { ClearFrame(device_, D3DCOLOR_XRGB(0x10, 0x18, 0x30)); }

void TStandInLoop::ClearFrame(TD3D8* device, D3DCOLOR color) {
    // A lost or resetting device drops the whole frame; ticks go on counting regardless.
    if (!device || !device->CheckLostDevice()) return;
    device->Clear(color, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    device->BeginScene();
    device->EndScene();
    device->Present();
}
