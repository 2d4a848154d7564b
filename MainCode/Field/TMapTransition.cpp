/*
 * Runs a map change in two phases chosen by the handler_ member pointer. FadeOut grows the colour
 * cover and steps the music fades, and when the cover reaches its full count it switches to FadeIn
 * and builds the next map. FadeIn shrinks the cover and returns 1 once the cover and the music are
 * done. Draw clears the screen, draws the host's scene frame, then draws the cover on top.
 */
#include "MainCode/Field/TMapTransition.h"

#include "MainCode/Field/TMapData.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"

namespace {

// Packs an RGB colour and an alpha into the four floats the screen fade takes; the fade runs from
// alpha 0 to alpha 1 of the same colour.
struct Rgba {
    Rgba(const float colour[3], float alpha) : v{colour[0], colour[1], colour[2], alpha} {}
    float v[4];
};

}  // namespace

TMapTransition::TMapTransition(const TMapExit& exit, const float colour[3], int ticks)
    : TMapHolder(exit), fade_(ticks, Rgba(colour, 0.0f).v, Rgba(colour, 1.0f).v, "") {
    // The new track starts looping here, at the lowest volume TMapHolder set, so the fade-in
    // raises a sound that is already playing.
    if (fadeIn_ && fadeInSound_) {
        fadeInSound_->SetLoop(true);
        fadeInSound_->Play();
    }
}

TMapTransition::~TMapTransition() = default;

int TMapTransition::FadeOut() {
    StepMusicFadeOut();
    StepMusicFadeIn();
    fade_.StepForward();
    // The next map is built in the very tick the cover becomes complete.
    if (fade_.GetStep() == fade_.GetStepCount()) {
        handler_ = &TMapTransition::FadeIn;
        ChangeMap();
    }
    // Returns 0 all the way through, so the change never finishes while fading out.
    return 0;
}

int TMapTransition::FadeIn() {
    const bool outDone = StepMusicFadeOut();
    const bool inDone = StepMusicFadeIn();
    const bool covered = fade_.StepBack();
    // Returns 1 only when StepBack returns false and both music fades report done; a fade-in still
    // running after the cover is gone keeps returning 0.
    return !covered && outDone && inDone ? 1 : 0;
}

void TMapTransition::Draw() {
    if (!device_ || !device_->CheckLostDevice()) return;
    // Uses the old map's clear colour until the switch and the next map's afterwards.
    const D3DCOLOR clear = IsFadingOut() ? leavingClear_ : nextClear_;
    device_->Clear(clear, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    if (FAILED(device_->BeginScene())) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    if (sceneFrame_ && engineCamera_) sceneFrame_->Draw(engineCamera_, &identity);
    TRenderPresetManager8::FlushAll();
    TSprite8::SetBlendMode(1);
    // The cover spans a fixed 640 by 480 area and is drawn after FlushAll, so it lies over the
    // scene.
    fade_.Draw(0, 0, 640, 480);
    device_->EndScene();
    device_->Present();
}
