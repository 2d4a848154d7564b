#include "MainCode/Event/TEvent01Loop.h"

#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TEvent01Loop::TEvent01Loop(TGameWnd* window) : TStepLoop(window) {
    SetStep(&TEvent01Loop::FadeIn);
    stage_.Setup(true, 30.0f, 35.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 0.380762f, -4.194755f),
                 D3DXVECTOR3(0.0f, 1.5f, 0.1f));
    heroFrame_ = event::AddActor(stage_.scene.Get(), "event06/event02_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(stage_.scene.Get(), "event06/event02_heroine.tob", "Sela", "SelaFrame", true);
    mapFrame_ = event::AddMap(stage_.scene.Get(), "map06/d08_00.msh");
    mapFrame_->Translate(0.0f, 0.0f, -10.0f, true);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    event::StartSceneScript(window, input_, "06.qksc/Event06_01");
    event::RestartMusic(kMusic);
    SetUpdateHandler(&TEvent01Loop::CheckSkip);
    SetDrawHandler(&TEvent01Loop::DrawScene);
}

TEvent01Loop::~TEvent01Loop() = default;

int TEvent01Loop::CheckSkip() {
    if (!IsStep(&TEvent01Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent01Loop::SkipOut);
    }
    return CallStep();
}

void TEvent01Loop::DrawScene() {
    stage_.Draw(IsStep(&TEvent01Loop::FadeIn) || IsStep(&TEvent01Loop::FadeOut) || IsStep(&TEvent01Loop::SkipOut) ||
                IsStep(&TEvent01Loop::Finish));
}

int TEvent01Loop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep()) return kContinue;
    cast_.Start(0);
    SetStep(&TEvent01Loop::RunStep);
    return kContinue;
}

int TEvent01Loop::RunStep() {
    if (cast_.Handshake(stage_) && cast_.nextMotion > kLastMotion) SetStep(&TEvent01Loop::Hold);
    return kContinue;
}

int TEvent01Loop::Hold() {
    if (cast_.Hold(stage_, kHoldTicks)) SetStep(&TEvent01Loop::RunScript);
    return kContinue;
}

int TEvent01Loop::RunScript() {
    if (event::ScriptEnded()) SetStep(&TEvent01Loop::FadeOut);
    return kContinue;
}

int TEvent01Loop::FadeOut() {
    if (!stage_.FadeOutStep()) SetStep(&TEvent01Loop::Finish);
    return kContinue;
}

int TEvent01Loop::Finish() {
    event::EndIntoField(window_, "06.qkms/d08_00", D3DXVECTOR3(0.0f, 0.0f, 10.0f), D3DXVECTOR3(0.0f, 0.0f, -1.0f));
    return kFinished;
}

int TEvent01Loop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TEvent01Loop::Finish);
    return kContinue;
}
