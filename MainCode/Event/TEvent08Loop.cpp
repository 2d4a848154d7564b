#include "MainCode/Event/TEvent08Loop.h"

#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {

const D3DXVECTOR3 kUp(0.0f, 1.0f, 0.0f);

// The scene's music, or null when the music table or its file lacks it.
TCountedPtr<TSound8> Music() {
    TSoundCache* music = event::Cache(2);
    return music ? music->GetSound(TEvent08Loop::kMusic) : TCountedPtr<TSound8>();
}

}  // namespace

TEvent08Loop::TEvent08Loop(TGameWnd* window) : TStepLoop(window) {
    SetStep(&TEvent08Loop::FadeIn);
    stage_.fade.Set(1.0f, 0.0f, kFadeInSteps, 0);
    flashSprite_.SetColor(0xFFFFFFFF, -1);
    stage_.Setup(false, 100.0f, 200.0f, 0xFFFFFFFF, 50.0f, D3DXVECTOR3(-0.947f, 1.056f, 7.7544f),
                 D3DXVECTOR3(0.0f, 0.6f, 10.2f));
    TFrame8* scene = stage_.scene.Get();
    heroFrame_ = event::AddActor(scene, "event06/event08_hero.tob", "Orlo", "OrloFrame", true);
    heroFrame_->Translate(-0.5f, 0.0f, 10.0f, true);
    heroFrame_->Rotate(kUp, -1.7453293f, true);
    heroineFrame_ = event::AddActor(scene, "event06/event08_heroine.tob", "Sela", "SelaFrame", true);
    heroineFrame_->Translate(0.5f, 0.0f, 10.3f, true);
    heroineFrame_->Rotate(kUp, 1.0471976f, true);
    mapFrame_ = event::AddMap(scene, "event06/d06_01forEvent.msh");
    mapFrame_->Translate(0.0f, 0.0f, -168.0f, true);
    doorFrame_ = event::AddDoors(scene);
    cast_.hero = heroFrame_->FindMesh("Orlo", false);
    cast_.heroine = heroineFrame_->FindMesh("Sela", false);
    event::StartSceneScript(window, input_, "06.qksc/Event06_08");
    event::RestartMusic(kMusic);
    SetUpdateHandler(&TEvent08Loop::CheckSkip);
    SetDrawHandler(&TEvent08Loop::DrawScene);
}

TEvent08Loop::~TEvent08Loop() = default;

int TEvent08Loop::GetNextMotion() const {
    if (IsStep(&TEvent08Loop::RunFirstStep) || IsStep(&TEvent08Loop::RunStep)) return cast_.nextMotion;
    return 0;
}

bool TEvent08Loop::IsInverting() const {
    return IsStep(&TEvent08Loop::RunStep) && cast_.nextMotion == kFreezeStep && flashCount_ >= kSilenceAt &&
           flashCount_ < kResumeAt;
}

int TEvent08Loop::CheckSkip() {
    if (!IsStep(&TEvent08Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent08Loop::SkipOut);
    }
    return CallStep();
}

void TEvent08Loop::DrawScene() {
    // The inverting blend turns what is drawn below the white into its negative.
    stage_.Draw(IsStep(&TEvent08Loop::FadeIn) || IsStep(&TEvent08Loop::FadeOut) || IsStep(&TEvent08Loop::SkipOut) ||
                    IsStep(&TEvent08Loop::Finish),
                IsInverting() ? &flashSprite_ : nullptr, 4);
}

int TEvent08Loop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep()) return kContinue;
    stage_.fade.Set(1.0f, 0.0f, kFadeOutSteps, 0);
    cast_.Start(0);
    SetStep(&TEvent08Loop::RunFirstStep);
    return kContinue;
}

int TEvent08Loop::RunFirstStep() {
    if (cast_.Handshake(stage_)) SetStep(&TEvent08Loop::RunStep);
    return kContinue;
}

bool TEvent08Loop::Freeze() {
    if (cast_.nextMotion != kFreezeStep || flashCount_ > kResumeAt ||
        !(cast_.heroine->GetAnimationTime() > kFreezeTime))
        return false;
    ++flashCount_;
    TSoundCache* effects = event::Cache(0);
    // A sound missing from the tables leaves the freeze silent, never a call through nothing.
    if (flashCount_ == kSilenceAt) {
        if (TCountedPtr<TSound8> music = Music()) music->Stop(false);
        if (effects) {
            effects->Restart(kSeCrash);
            effects->PlayLoop(kSeRumble);
        }
    } else if (flashCount_ == kResumeAt) {
        if (TCountedPtr<TSound8> music = Music()) music->Play();
        if (effects) effects->Stop(kSeRumble);
    }
    return true;
}

int TEvent08Loop::RunStep() {
    stage_.AimCamera();
    event::StepScript();
    // The actors stand still through the freeze; the script and its window go on.
    if (Freeze()) return kContinue;
    const bool playing = cast_.Step();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (playing || !scripts->GetWait()) return kContinue;
    cast_.Start(cast_.nextMotion);
    scripts->SetWait(false);
    if (++cast_.nextMotion > kLastMotion) SetStep(&TEvent08Loop::Hold);
    return kContinue;
}

int TEvent08Loop::Hold() {
    if (cast_.Hold(stage_, kHoldTicks)) SetStep(&TEvent08Loop::RunScript);
    return kContinue;
}

int TEvent08Loop::RunScript() {
    if (!event::ScriptEnded()) return kContinue;
    cast_.holdCount = 0;
    // The fade-out runs the whole way from clear to black while the doors move.
    stage_.fade.Set(1.0f, 0.0f, kFadeOutSteps, kFadeOutSteps);
    SetStep(&TEvent08Loop::FadeOut);
    return kContinue;
}

int TEvent08Loop::FadeOut() {
    const bool running = stage_.musicFade && stage_.musicFade->Step();
    doorFrame_->SetAnimationTime(doorFrame_->GetAnimationTime() + kDoorSpeed);
    if (!stage_.FadeOutStep() && !running) SetStep(&TEvent08Loop::Finish);
    return kContinue;
}

int TEvent08Loop::Finish() {
    event::EndIntoEvent(window_, kNextEvent, kMusic);
    return kFinished;
}

int TEvent08Loop::SkipOut() {
    if (!stage_.SkipStep()) return kContinue;
    // A skip during the freeze leaves nothing paused or looping.
    if (TSoundCache* music = event::Cache(2)) music->Stop(kMusic);
    if (TSoundCache* effects = event::Cache(0)) {
        effects->Stop(kSeCrash);
        effects->Stop(kSeRumble);
    }
    SetStep(&TEvent08Loop::Finish);
    return kContinue;
}
