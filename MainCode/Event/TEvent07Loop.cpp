/*
 * Builds event 507 on TPairEventLoop, overriding its hooks so that a sway of the camera target
 * runs from late in the motions through the fade-out, with the camera re-aimed during the script
 * and the fade-out, and ending into event 508.
 */
#include "MainCode/Event/TEvent07Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

constexpr D3DCOLOR kWhite = 0x00FFFFFF;

}  // namespace

TEvent07Loop::TEvent07Loop(TGameWnd* window) : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks) {
    stage_.Setup(true, 25.0f, 30.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 1.08f, -2.746f),
                 D3DXVECTOR3(0.0f, 0.5f, 0.32f), 60.0f);
    // The scene comes out of the white that the one before it left.
    stage_.overlay.SetColor(0xFF000000 | kWhite, -1);
    fadeInColour_ = kWhite;
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event07_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event07_heroine.tob", "Sela", "SelaFrame", true);
    redFrame_ = event::AddActor(scene, "event06/event07_red.tob", "Red", "RedFrame", true);
    redFrame_->SetPositionXYZ(0.0f, 0.0f, 0.8f);
    mapFrame_ = event::AddMap(scene, "map06/d07_11.msh");
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    cast_.third = redFrame_->FindMesh("Red", false);
    Begin(window, "06.qksc/Event06_07");
}

TEvent07Loop::~TEvent07Loop() = default;

bool TEvent07Loop::IsSwaying() const {
    // Swaying starts when nextMotion reaches 8, during motion 7, and stays on through the hold,
    // script and fade-out steps.
    return (IsStep(&TEvent07Loop::RunStep) && cast_.nextMotion >= kSwayFrom) || IsStep(&TEvent07Loop::Hold) ||
           IsStep(&TEvent07Loop::RunScript) || IsStep(&TEvent07Loop::FadeOut);
}

void TEvent07Loop::BeforeSkipCheck() {
    // The sway moves the target frame by one step per call while swaying.
    if (IsSwaying()) sway_.Step(stage_.targetFrame.Get());
}

// The view keeps swaying to the end, so the camera follows its target.
void TEvent07Loop::RunningScript() { stage_.AimCamera(); }

void TEvent07Loop::FadingOut() { stage_.AimCamera(); }

void TEvent07Loop::End() { event::EndIntoEvent(window_, kNextEvent, kMusic); }
