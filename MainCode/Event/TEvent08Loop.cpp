#include "MainCode/Event/TEvent08Loop.h"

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

TEvent08Loop::TEvent08Loop(TGameWnd* window) : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks) {
    stage_.fade.Set(1.0f, 0.0f, kFadeInSteps, 0);
    flashSprite_.SetColor(0xFFFFFFFF, -1);
    // The inverting blend turns what is drawn below the white into its negative.
    coverBlend_ = 4;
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
    Begin(window, "06.qksc/Event06_08");
}

TEvent08Loop::~TEvent08Loop() = default;

bool TEvent08Loop::IsInverting() const {
    return IsStep(&TEvent08Loop::RunStep) && cast_.nextMotion == kFreezeStep && flashCount_ >= kSilenceAt &&
           flashCount_ < kResumeAt;
}

TSprite8* TEvent08Loop::Cover() { return IsInverting() ? &flashSprite_ : nullptr; }

// The fade-out that follows the motions is a long one.
void TEvent08Loop::FadedIn() { stage_.fade.Set(1.0f, 0.0f, kFadeOutSteps, 0); }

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

// The actors stand still through the freeze; the script and its window go on.
TPairEventLoop::TMotionTick TEvent08Loop::MotionTick() { return Freeze() ? TMotionTick::kStandStill : TMotionTick::kGo; }

void TEvent08Loop::ScriptEnded() {
    cast_.holdCount = 0;
    // The fade-out runs the whole way from clear to black while the doors move.
    stage_.fade.Set(1.0f, 0.0f, kFadeOutSteps, kFadeOutSteps);
}

void TEvent08Loop::FadingOut() { doorFrame_->SetAnimationTime(doorFrame_->GetAnimationTime() + kDoorSpeed); }

bool TEvent08Loop::SkipStep() {
    if (!TPairEventLoop::SkipStep()) return false;
    // A skip during the freeze leaves nothing paused or looping.
    if (TSoundCache* music = event::Cache(2)) music->Stop(kMusic);
    if (TSoundCache* effects = event::Cache(0)) {
        effects->Stop(kSeCrash);
        effects->Stop(kSeRumble);
    }
    return true;
}

void TEvent08Loop::End() { event::EndIntoEvent(window_, kNextEvent, kMusic); }
