/*
 * Builds event 506 and hooks into TPairEventLoop's per-tick motion check to stage a white flash.
 * The boss map and "RedMob", which the stage swaps in later, are loaded up front and parked at a
 * height of kOutOfSight. MotionTick raises the flash while motion 7 plays, calls SwapStage under
 * the full white and then lowers the flash. Cover gives the flash sprite to the drawing only in
 * those stretches, and End picks the boss map the field goes on on from a game flag.
 */
#include "MainCode/Event/TEvent06Loop.h"

#include "MainCode/Data/TGameData.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

// Parking height for frames that are not yet, or no longer, shown; IsSwapped compares against this
// exact value.
constexpr float kOutOfSight = 10000.0f;

}  // namespace

TEvent06Loop::TEvent06Loop(TGameWnd* window) : TPairEventLoop(window, kMusic, kLastMotion, kHoldTicks) {
    flashSprite_.SetColor(0x00FFFFFF, -1);
    // The flash alpha starts at index 0 of 30 steps from 0 to 1, and the sprite starts fully
    // transparent.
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
    // "Red" holds the last frame of its last motion once it is out of sight.
    cast_.third = redFrame_->FindMesh("Red", false);
    cast_.thirdLastMotion = kFlashMotion;
    // "RedMob" repeats its motion from the second handshake to the last, stepped after "Red".
    mobMesh_ = mobFrame_->FindMesh("RedMob", false);
    cast_.extras.push_back({mobMesh_, true, 2, kLastMotion});
    Begin(window, "06.qksc/Event06_06");
}

TEvent06Loop::~TEvent06Loop() = default;

bool TEvent06Loop::IsSwapped() const {
    D3DXVECTOR3 at;
    bossMapFrame_->GetPosition(&at);
    // Only SwapStage moves the boss map off the parking height, to y = 0.
    return at.y != kOutOfSight;
}

// While motion 7 plays and while motion 8 waits for the white to go.
bool TEvent06Loop::IsFlashing() const {
    return IsStep(&TEvent06Loop::RunStep) &&
           (cast_.nextMotion == kFlashMotion + 1 || cast_.nextMotion == kFlashMotion + 2);
}

// The white covers the 3D picture, not the message window.
TSprite8* TEvent06Loop::Cover() { return IsFlashing() ? &flashSprite_ : nullptr; }

void TEvent06Loop::ShadeFlash() { flashSprite_.SetColor(event::WithAlpha(flash_.Value(), 0x00FFFFFF), -1); }

void TEvent06Loop::SwapStage() {
    // Pins the flash at its last step, full white, so the later StepBack fades it from there.
    flash_.Set(0.0f, 1.0f, kFlashSteps, kFlashSteps);
    mapFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    bossMapFrame_->SetPositionXYZ(0.0f, 0.0f, 0.0f);
    redFrame_->SetPositionXYZ(0.0f, kOutOfSight, 0.0f);
    mobFrame_->SetPositionXYZ(0.0f, 0.0f, 5.0f);
    stage_.cameraFrame->SetPositionXYZ(0.0f, 0.515687f, -2.922058f);
    stage_.targetFrame->SetPositionXYZ(0.0f, 1.6f, 2.12f);
    stage_.Project(30.0f, 60.0f);
}

TPairEventLoop::TMotionTick TEvent06Loop::MotionTick() {
    const int m = cast_.nextMotion;
    // The view sways while motions 6 and 7 play.
    if (m == kFlashMotion || m == kFlashMotion + 1) sway_.Step(stage_.targetFrame.Get());
    bool ready = true;
    // Once Red's animation time reaches 3.0 with nextMotion at 8, each tick steps the flash one of
    // its 30 steps and holds the next motion back; on the tick the index reaches 30, the stage is
    // swapped and that tick lets the motion go.
    if (m == kFlashMotion + 1 && cast_.third->GetAnimationTime() >= kFlashTime) {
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
        // With nextMotion at 9, the white steps back each tick, and the motion is only let go once
        // StepBack returns false at the start.
        ready = !flash_.StepBack();
        ShadeFlash();
    }
    return ready ? TMotionTick::kGo : TMotionTick::kNotYet;
}

void TEvent06Loop::End() {
    const TGameData* data = GetGameData();
    // Without game data the flag counts as unset, and the first boss map is used.
    const bool second = data && data->GetFlag(kBossFlag) != 0;
    event::EndIntoField(window_, second ? "06.qkms/d07_11boss2" : "06.qkms/d07_11boss", D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                        D3DXVECTOR3(0.0f, 0.0f, -1.0f));
}
