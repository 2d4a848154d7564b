#include "MainCode/Event/TEvent06Loop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

constexpr float kOutOfSight = 10000.0f;

}  // namespace

TEvent06Loop::TEvent06Loop(TGameWnd* window) : TStepLoop(window) {
    SetStep(&TEvent06Loop::FadeIn);
    flashSprite_.SetColor(0x00FFFFFF, -1);
    flash_.Set(0.0f, 1.0f, kFlashSteps, 0);
    stage_.Setup(true, 25.0f, 30.0f, 0x00000000, 30.0f, D3DXVECTOR3(0.0f, 1.907f, -3.15f),
                 D3DXVECTOR3(0.0f, 0.4f, 0.12f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event06_hero.tob", "Orlo", "OrloFrame", true);
    heroineFrame_ = event::AddActor(scene, "event06/event06_heroine.tob", "Sela", "SelaFrame", true);
    redFrame_ = event::AddActor(scene, "event06/event06_red.tob", "Red", "RedFrame", false);
    redFrame_->Translate(0.0f, 0.0f, 0.8f, true);
    mobFrame_ = event::AddActor(scene, "char06/red01.tob", "RedMob", "RedMobFrame", false);
    mobFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    mapFrame_ = event::AddMap(scene, "map06/d07_10.msh");
    mapFrame_->Translate(0.0f, -16.0f, -68.0f, true);
    bossMapFrame_ = event::AddMap(scene, "map06/d07_11.msh", "MapBossFrame");
    bossMapFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    TMesh8* red = redFrame_->FindMesh("Red", false);
    cast_.extras.push_back({red, false});
    cast_.third = red;
    mobMesh_ = mobFrame_->FindMesh("RedMob", false);
    event::StartSceneScript(window, input_, "06.qksc/Event06_06");
    event::RestartMusic(kMusic);
    SetUpdateHandler(&TEvent06Loop::CheckSkip);
    SetDrawHandler(&TEvent06Loop::DrawScene);
}

TEvent06Loop::~TEvent06Loop() = default;

int TEvent06Loop::GetNextMotion() const {
    if (IsStep(&TEvent06Loop::RunFirstStep) || IsStep(&TEvent06Loop::RunStep)) return cast_.nextMotion;
    return 0;
}

bool TEvent06Loop::IsSwapped() const {
    D3DXVECTOR3 at;
    bossMapFrame_->GetPosition(&at);
    return at.y != kOutOfSight;
}

// While motion 7 plays and while motion 8 waits for the white to go.
bool TEvent06Loop::IsFlashing() const {
    return IsStep(&TEvent06Loop::RunStep) &&
           (cast_.nextMotion == kFlashMotion + 1 || cast_.nextMotion == kFlashMotion + 2);
}

int TEvent06Loop::CheckSkip() {
    if (!IsStep(&TEvent06Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent06Loop::SkipOut);
    }
    return CallStep();
}

void TEvent06Loop::DrawScene() {
    stage_.Draw(IsStep(&TEvent06Loop::FadeIn) || IsStep(&TEvent06Loop::FadeOut) || IsStep(&TEvent06Loop::SkipOut) ||
                    IsStep(&TEvent06Loop::Finish),
                IsFlashing() ? &flashSprite_ : nullptr);
}

int TEvent06Loop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep()) return kContinue;
    cast_.Start(0);
    SetStep(&TEvent06Loop::RunFirstStep);
    return kContinue;
}

int TEvent06Loop::RunFirstStep() {
    if (cast_.Handshake(stage_)) SetStep(&TEvent06Loop::RunStep);
    return kContinue;
}

void TEvent06Loop::ShadeFlash() {
    flashSprite_.SetColor(static_cast<D3DCOLOR>(static_cast<int>(flash_.Value() * 255.0f) & 0xFF) << 24 | 0x00FFFFFF,
                          -1);
}

void TEvent06Loop::SwapStage() {
    flash_.Set(0.0f, 1.0f, kFlashSteps, kFlashSteps);
    mapFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    bossMapFrame_->SetPositionXYZ(0.0f, 0.0f, 0.0f);
    redFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    mobFrame_->SetPositionXYZ(0.0f, 0.0f, 5.0f);
    stage_.cameraFrame->SetPositionXYZ(0.0f, 0.515687f, -2.922058f);
    stage_.targetFrame->SetPositionXYZ(0.0f, 1.6f, 2.12f);
    stage_.Project(30.0f, 60.0f);
}

int TEvent06Loop::RunStep() {
    stage_.AimCamera();
    event::StepScript();
    const int m = cast_.nextMotion;
    // The view sways while motions 6 and 7 play.
    if (m == kFlashMotion || m == kFlashMotion + 1) sway_.Step(stage_.targetFrame.Get());
    bool ready = true;
    TMesh8* red = cast_.third;
    if (m == kFlashMotion + 1 && red->GetAnimationTime() >= kFlashTime) {
        flash_.Step();
        if (flash_.StepIndex() < flash_.Steps()) {
            ShadeFlash();
            ready = false;
        } else {
            // Under the full white, each tick until the next motion starts.
            SwapStage();
        }
    }
    if (m == kFlashMotion + 2) {
        ready = !flash_.StepBack();
        ShadeFlash();
    }
    // "Red" holds the last frame of its last motion once it is out of sight.
    if (red->GetAnimationIndex() <= kFlashMotion) red->StepAnimation(false);
    mobMesh_->StepAnimation(true);
    cast_.hero->StepAnimation(false);
    const bool playing = cast_.heroine->StepAnimation(false);
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (playing || !scripts->GetWait() || !ready) return kContinue;
    cast_.heroine->SetAnimation(m);
    cast_.hero->SetAnimation(m);
    if (m <= kFlashMotion) red->SetAnimation(m);
    scripts->SetWait(false);
    if (++cast_.nextMotion > kLastMotion) SetStep(&TEvent06Loop::Hold);
    return kContinue;
}

int TEvent06Loop::Hold() {
    if (cast_.Hold(stage_, kHoldTicks)) SetStep(&TEvent06Loop::RunScript);
    return kContinue;
}

int TEvent06Loop::RunScript() {
    if (event::ScriptEnded()) SetStep(&TEvent06Loop::FadeOut);
    return kContinue;
}

int TEvent06Loop::FadeOut() {
    if (!stage_.FadeOutStep()) SetStep(&TEvent06Loop::Finish);
    return kContinue;
}

int TEvent06Loop::Finish() {
    const TGameData* data = GetGameData();
    const bool second = data && data->GetFlag(kBossFlag) != 0;
    event::EndIntoField(window_, second ? "06.qkms/d07_11boss2" : "06.qkms/d07_11boss", D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                        D3DXVECTOR3(0.0f, 0.0f, -1.0f));
    return kFinished;
}

int TEvent06Loop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TEvent06Loop::Finish);
    return kContinue;
}
