#include "MainCode/Field/TCamera.h"

#include "MainCode/Field/CreateFrame.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"

namespace {

// The look-at mode of cameras: the plain aim of plus z with the world's up.
constexpr int kCameraLookMode = 12;
constexpr float kLookAbove = 1.0f;

}  // namespace

TCamera::TCamera(int kind, TFrame8* root, TFrame8* target, TCamera8* engineCamera)
    : kind_(kind), frame_(CreateFrame("TCamera")), root_(root), target_(target), engineCamera_(engineCamera) {
    root_->AddChild(frame_);
}

TCamera::~TCamera() = default;

D3DXVECTOR3 TCamera::CameraPosition() const {
    D3DXVECTOR3 p;
    frame_->GetPosition(&p);
    return p;
}

D3DXVECTOR3 TCamera::TargetPosition() const {
    D3DXVECTOR3 p;
    target_->GetPosition(&p);
    return p;
}

void TCamera::TurnToward(const D3DXVECTOR3& point) { frame_->LookAtPoint(root_, point, kCameraLookMode); }

void TCamera::Place(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, int steps) {
    StopShake();
    frame_->SetPosition(eye);
    target_->SetPosition(target);
    for (int i = 0; i < steps; ++i) {
        UpdateMode();
        LookAtTarget();
    }
    UpdateSky();
}

void TCamera::Update() {
    StepShake();
    UpdateMode();
    LookAtTarget();
    UpdateSky();
}

void TCamera::LookAtTarget() {
    TurnToward(TargetPosition() + D3DXVECTOR3(0, kLookAbove, 0));
    if (engineCamera_) engineCamera_->SetViewFrame(frame_.Get());
}

void TCamera::StopShake() { shakeIdle_ = true; }

void TCamera::StartShake(int cycles, int ticksPerStep, float amplitude, int axes) {
    if (!shakeIdle_) return;
    shakeIdle_ = false;
    cycleCounter_ = 0;
    tickCounter_ = 0;
    shakeCycles_ = cycles;
    ticksPerStep_ = ticksPerStep;
    for (int i = 0; i < 4; ++i) {
        const float a = (i % 2 == 0) ? -amplitude : amplitude;
        shakeOffsets_[i] = D3DXVECTOR3((axes & 1) ? a : 0, (axes & 2) ? a : 0, (axes & 4) ? a : 0);
    }
}

void TCamera::UpdateMode() {}

void TCamera::StepShake() {
    if (shakeCycles_ == 0) return;
    ++tickCounter_;
    if (tickCounter_ == 1) {
        // The offsets alternate; the positive one serves every caller.
        const D3DXVECTOR3& o = shakeOffsets_[1];
        target_->Translate(o.x, o.y, o.z, false);
    }
    if (tickCounter_ >= ticksPerStep_) {
        tickCounter_ = 0;
        ++cycleCounter_;
    }
    if (cycleCounter_ >= shakeCycles_) {
        shakeIdle_ = true;
        shakeCycles_ = 0;
        cycleCounter_ = 0;
        ticksPerStep_ = 0;
        tickCounter_ = 0;
    }
}

void TCamera::UpdateSky() {
    if (!skyFrame_) return;
}
