#include "MainCode/Event/TEvent01Loop.h"

#include "MainCode/Script/TScriptManager.h"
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
    heroMesh_ = heroFrame_->FindMesh("Orlo", false);
    heroineMesh_ = heroineFrame_->FindMesh("Sela", false);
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
    heroineMesh_->SetAnimation(0);
    heroMesh_->SetAnimation(0);
    nextMotion_ = 1;
    SetStep(&TEvent01Loop::RunStep);
    return kContinue;
}

bool TEvent01Loop::StepActors() {
    stage_.AimCamera();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->Step() % 2 != 0) scripts->UpdateObjects();
    heroMesh_->StepAnimation(false);
    return heroineMesh_->StepAnimation(false);
}

int TEvent01Loop::RunStep() {
    const bool playing = StepActors();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (playing || !scripts->GetWait()) return kContinue;
    heroineMesh_->SetAnimation(nextMotion_);
    heroMesh_->SetAnimation(nextMotion_);
    scripts->SetWait(false);
    if (nextMotion_ < kLastMotion) ++nextMotion_;
    else SetStep(&TEvent01Loop::Hold);
    return kContinue;
}

int TEvent01Loop::Hold() {
    const bool playing = StepActors();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (playing || !scripts->GetWait()) return kContinue;
    if (++holdCount_ > kHoldTicks) {
        scripts->SetWait(false);
        SetStep(&TEvent01Loop::RunScript);
    }
    return kContinue;
}

int TEvent01Loop::RunScript() {
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->Step() % 2 != 0) scripts->UpdateObjects();
    else SetStep(&TEvent01Loop::FadeOut);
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
