#include "MainCode/Event/TEvent07Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

constexpr D3DCOLOR kWhite = 0x00FFFFFF;

}  // namespace

TEvent07Loop::TEvent07Loop(TGameWnd* window) : TStepLoop(window) {
    SetStep(&TEvent07Loop::FadeIn);
    stage_.Setup(true, 25.0f, 30.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 1.08f, -2.746f),
                 D3DXVECTOR3(0.0f, 0.5f, 0.32f), 60.0f);
    stage_.overlay.SetColor(0xFF000000 | kWhite, -1);
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event07_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event07_heroine.tob", "Sela", "SelaFrame", true);
    redFrame_ = event::AddActor(scene, "event06/event07_red.tob", "Red", "RedFrame", true);
    redFrame_->SetPositionXYZ(0.0f, 0.0f, 0.8f);
    mapFrame_ = event::AddMap(scene, "map06/d07_11.msh");
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    TMesh8* red = redFrame_->FindMesh("Red", false);
    cast_.extras.push_back({red, false});
    cast_.third = red;
    event::StartSceneScript(window, input_, "06.qksc/Event06_07");
    event::RestartMusic(kMusic);
    SetUpdateHandler(&TEvent07Loop::CheckSkip);
    SetDrawHandler(&TEvent07Loop::DrawScene);
}

TEvent07Loop::~TEvent07Loop() = default;

bool TEvent07Loop::IsSwaying() const {
    return (IsStep(&TEvent07Loop::RunStep) && cast_.nextMotion >= kSwayFrom) || IsStep(&TEvent07Loop::Hold) ||
           IsStep(&TEvent07Loop::RunScript) || IsStep(&TEvent07Loop::FadeOut);
}

int TEvent07Loop::CheckSkip() {
    if (IsSwaying()) sway_.Step(stage_.targetFrame.Get());
    if (!IsStep(&TEvent07Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent07Loop::SkipOut);
    }
    return CallStep();
}

void TEvent07Loop::DrawScene() {
    stage_.Draw(IsStep(&TEvent07Loop::FadeIn) || IsStep(&TEvent07Loop::FadeOut) || IsStep(&TEvent07Loop::SkipOut) ||
                IsStep(&TEvent07Loop::Finish));
}

int TEvent07Loop::FadeIn() {
    stage_.AimCamera();
    // The scene comes out of the white that the one before it left.
    if (stage_.FadeInStep(kWhite)) return kContinue;
    cast_.Start(0);
    SetStep(&TEvent07Loop::RunStep);
    return kContinue;
}

int TEvent07Loop::RunStep() {
    if (cast_.Handshake(stage_) && cast_.nextMotion > kLastMotion) SetStep(&TEvent07Loop::Hold);
    return kContinue;
}

int TEvent07Loop::Hold() {
    if (cast_.Hold(stage_, kHoldTicks)) SetStep(&TEvent07Loop::RunScript);
    return kContinue;
}

int TEvent07Loop::RunScript() {
    stage_.AimCamera();
    if (event::ScriptEnded()) SetStep(&TEvent07Loop::FadeOut);
    return kContinue;
}

int TEvent07Loop::FadeOut() {
    stage_.AimCamera();
    if (!stage_.FadeOutStep()) SetStep(&TEvent07Loop::Finish);
    return kContinue;
}

int TEvent07Loop::Finish() {
    event::EndIntoEvent(window_, kNextEvent, kMusic);
    return kFinished;
}

int TEvent07Loop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TEvent07Loop::Finish);
    return kContinue;
}
