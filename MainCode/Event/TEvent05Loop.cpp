#include "MainCode/Event/TEvent05Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TEvent05Loop::TEvent05Loop(TGameWnd* window) : TStepLoop(window) {
    SetStep(&TEvent05Loop::FadeIn);
    stage_.Setup(true, 25.0f, 30.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 1.907f, -3.15f),
                 D3DXVECTOR3(0.0f, 0.4f, 0.12f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event05_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event05_heroine.tob", "Sela", "SelaFrame", true);
    redFrame_ = event::AddActor(scene, "event06/event05_red.tob", "Red", "RedFrame", false);
    redFrame_->Translate(0.5f, 0.0f, 0.0f, true);
    mapFrame_ = event::AddMap(scene, "map06/d07_10.msh");
    mapFrame_->Translate(0.0f, -16.0f, -68.0f, true);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    // "Red" plays every motion with the pair; the heroine's motion still sets the pace.
    TMesh8* red = redFrame_->FindMesh("Red", false);
    cast_.extras.push_back({red, false});
    cast_.third = red;
    event::StartSceneScript(window, input_, "06.qksc/Event06_05");
    event::RestartMusic(kMusic);
    SetUpdateHandler(&TEvent05Loop::CheckSkip);
    SetDrawHandler(&TEvent05Loop::DrawScene);
}

TEvent05Loop::~TEvent05Loop() = default;

int TEvent05Loop::CheckSkip() {
    if (!IsStep(&TEvent05Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent05Loop::SkipOut);
    }
    return CallStep();
}

void TEvent05Loop::DrawScene() {
    stage_.Draw(IsStep(&TEvent05Loop::FadeIn) || IsStep(&TEvent05Loop::FadeOut) || IsStep(&TEvent05Loop::SkipOut) ||
                IsStep(&TEvent05Loop::Finish));
}

int TEvent05Loop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep()) return kContinue;
    cast_.Start(0);
    SetStep(&TEvent05Loop::RunStep);
    return kContinue;
}

int TEvent05Loop::RunStep() {
    if (cast_.Handshake(stage_) && cast_.nextMotion > kLastMotion) SetStep(&TEvent05Loop::Hold);
    return kContinue;
}

int TEvent05Loop::Hold() {
    if (cast_.Hold(stage_, kHoldTicks)) SetStep(&TEvent05Loop::RunScript);
    return kContinue;
}

int TEvent05Loop::RunScript() {
    if (event::ScriptEnded()) SetStep(&TEvent05Loop::FadeOut);
    return kContinue;
}

int TEvent05Loop::FadeOut() {
    if (!stage_.FadeOutStep()) SetStep(&TEvent05Loop::Finish);
    return kContinue;
}

int TEvent05Loop::Finish() {
    event::EndIntoField(window_, "06.qkms/d07_10boss", D3DXVECTOR3(0.0f, 16.0f, 64.0f), D3DXVECTOR3(0.0f, 0.0f, -1.0f));
    return kFinished;
}

int TEvent05Loop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TEvent05Loop::Finish);
    return kContinue;
}
