#include "MainCode/Field/TCamera.h"

#include <cmath>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TSkyDome.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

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
    // An eye on the target itself (a start at a save point gives the one point for both)
    // has no direction to look along: it starts a step behind and above the target's facing
    // (the model looks along minus z) and settles from there.
    D3DXVECTOR3 start = eye;
    if (eye == target) {
        D3DXVECTOR3 back;
        target_->GetLocalAxis(&back, 3);
        back.y = 0;
        D3DXVec3Normalize(&back, &back);
        if (back == D3DXVECTOR3(0, 0, 0)) back = D3DXVECTOR3(0, 0, 1);
        start = eye + back + D3DXVECTOR3(0, 1, 0);
    }
    frame_->SetPosition(start);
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

void TCamera::CreateSky(float lookHeight, float skyHeight, float fadeNear, float fadeFar, std::uint32_t fogColour,
                        float uScale, float vScale, float uSpeed, float vSpeed, const std::string& texture) {
    const float k = GetViewScale();
    lookHeight_ = k * lookHeight;
    skyHeight_ = k * skyHeight;
    fadeNear_ = k * fadeNear;
    fadeFar_ = k * fadeFar;
    TMesh8 mesh = TMesh8::Load("sky/sky00_00.msh");
    mesh.SetName("Sky");
    mesh.SetMaterialPreset(kSkyPreset, -1);
    mesh.SetMaterialSortKey(0, -1);
    if (!texture.empty()) {
        if (TMaterial8* m = mesh.EditMaterial(0)) m->SetTexture(TTexture8::Load(texture));
    }
    skyDome_ = new TSkyDome(k * uScale, k * vScale, uSpeed, vSpeed, k * fadeNear, k * fadeFar, fogColour);
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(skyDome_));
    skyFrame_ = CreateFrame("SkyFrame");
    const TD3D8* d3d = TD3D8::GetInstance();
    const float w = engineCamera_ ? engineCamera_->GetFarPlaneWidth() : 1.0f;
    const float screenW = static_cast<float>(d3d->GetScreenWidth());
    const float screenH = static_cast<float>(d3d->GetScreenHeight());
    mesh.ScaleVertices(D3DXVECTOR3(w, 1, screenW > 0 ? w * screenH / screenW : w));
    root_->AddChild(skyFrame_);
    skyFrame_->AddMesh(mesh);
}

void TCamera::UpdateSky() {
    if (!skyFrame_) return;
    bool fogOn = false;
    float fogStart = 0, fogEnd = 0;
    D3DCOLOR fogColour = 0;
    TD3D8::GetInstance()->GetFog(&fogOn, &fogStart, &fogEnd, &fogColour);
    float dist = fogEnd;
    if (engineCamera_ && !(fogEnd < engineCamera_->GetFar())) dist = engineCamera_->GetFar();
    const D3DXVECTOR3 c = CameraPosition();
    D3DXVECTOR3 z, y;
    frame_->GetLocalAxis(&z, 3);
    frame_->GetLocalAxis(&y, 2);
    D3DXVECTOR3 sky = c + z * dist;
    if (!(sky.y > 0)) {
        // Slide up the camera's own up axis to the height 0; a level up axis (the camera
        // looking straight up or down) never gets there, so the sky drops straight onto it.
        if (y.y != 0) {
            sky = sky + y * (-sky.y / y.y);
        } else {
            sky.y = 0;
        }
    }
    sky.y += skyHeight_;
    const D3DXVECTOR3 gap = sky - c;
    const float m = D3DXVec3Length(&gap);
    skyDome_->SetFadeRange(m - fadeNear_, m - fadeFar_);
    skyFrame_->SetPosition(sky);
    skyFrame_->LookAtPoint(root_, c + D3DXVECTOR3(0, lookHeight_, 0), kCameraLookMode);
}
