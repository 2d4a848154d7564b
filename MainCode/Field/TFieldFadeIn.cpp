/*
 * Draws the field's scene frame, standing still, under a 60-tick fade, and reports done when the
 * fade finishes.
 */
#include "MainCode/Field/TFieldFadeIn.h"

#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

// The clear colour comes from the scene when the host has one; otherwise it stays white.
TFieldFadeIn::TFieldFadeIn(TFieldLoop* host, int colourCode, int mode, int)
    : fade_(60, colourCode, mode), host_(host) {
    if (host_ && host_->GetFieldScene()) clearColour_ = host_->GetFieldScene()->GetClearColor();
}

TFieldFadeIn::~TFieldFadeIn() = default;

// Over once the fade has shown its end colour.
int TFieldFadeIn::Update() { return fade_.StepForward() ? 0 : 1; }

void TFieldFadeIn::Draw() {
    TD3D8* device = TD3D8::GetInstance();
    // Frames where the device check fails are skipped whole, with no Present.
    if (!device->CheckLostDevice()) return;
    device->Clear(clearColour_, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    if (FAILED(device->BeginScene())) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    if (host_ && host_->GetSceneFrame()) host_->GetSceneFrame()->Draw(host_->GetCamera(), &identity);
    TRenderPresetManager8::FlushAll();
    TSprite8::SetBlendMode(1);
    // The fade covers the 640 by 480 screen from its top-left corner.
    fade_.Draw(0, 0, 640, 480);
    device->EndScene();
    device->Present();
}
