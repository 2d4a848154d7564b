/*
 * Builds a character's model frame and ground shadow, hooks both into a field scene and keeps the
 * contact state the collision world reports. The constructors create the shadow and load the
 * model. Attach adds both frames to the scene root, registers the character with the collision
 * world and keeps the scene's links. SetGroundState stores the contacts and calls the virtual
 * reactions; ApplyGravity and UpdateShadow move the body and lay the shadow along the ground.
 */
#include "MainCode/Character/TCharacter.h"

#include <cmath>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFieldScene.h"

namespace {

std::string& ModelFolder() {
    // Shared by every character and read by each LoadModel, so SetFolder affects only models
    // loaded afterwards.
    static std::string folder = "char06/";
    return folder;
}

constexpr float kShadowLift = 0.01f;

}  // namespace

// The fall-speed limit is half the size: size 2 allows a vertical speed of at most 1.
TCharacter::TCharacter(int kind, float size, float shadowSize, bool shadowShown, bool pushable, float gravity,
                       const std::string& name)
    : TFrameObject(kind),
      shadowShown_(shadowShown),
      shadowSize_(shadowSize),
      shadowFrame_(BuildShadow(shadowSize)),
      size_(size),
      fallSpeedLimit_(size * 0.5f),
      pushable_(pushable),
      gravity_(gravity),
      currentGravity_(gravity) {
    LoadModel(name);
}

TCharacter::TCharacter(const TCharacter& templ)
    : TFrameObject(templ.GetKind()),
      shadowShown_(templ.shadowShown_),
      shadowSize_(templ.shadowSize_),
      shadowFrame_(templ.shadowFrame_->Clone(nullptr)),
      size_(templ.size_),
      fallSpeedLimit_(templ.fallSpeedLimit_),
      pushable_(templ.pushable_),
      gravity_(templ.currentGravity_),
      currentGravity_(templ.currentGravity_) {
    LoadModel(templ.frame_->GetName());
}

TCharacter::~TCharacter() = default;

void TCharacter::LoadModel(const std::string& name) {
    frame_ = CreateFrame(name);
    TMesh8 model = TMesh8::Load(ModelFolder() + name + ".tob");
    model.SetName(name);
    model.SetMaterialPreset(kModelPreset, -1);
    frame_->AddMesh(model);
    // model_ is looked up in frame_ by name after AddMesh, so it points at the mesh the frame
    // holds and not at the local.
    model_ = frame_->FindMesh(name, false);
}

TCountedPtr<TFrame8> TCharacter::BuildShadow(float shadowSize) {
    TCountedPtr<TFrame8> frame = CreateFrame("shadow");
    TMesh8 mesh = TMesh8::Load("effect/shadow01_mesh.msh");
    mesh.SetName("shadow");
    mesh.SetMaterialPreset(kShadowPreset, -1);
    // A y scale of 0 flattens the mesh onto the x-z plane.
    mesh.ScaleVertices(D3DXVECTOR3(shadowSize, 0, shadowSize));
    frame->AddMesh(mesh);
    return frame;
}

void TCharacter::SetShadowVisible(bool shown) {
    shadowShown_ = shown;
    shadowFrame_->SetMaterialPreset(shown ? kShadowPreset : kHiddenPreset, false, false);
}

void TCharacter::Attach(TFieldScene* scene) {
    TFrame8* root = scene->GetSceneFrame();
    SetReferenceFrame(root);
    root->AddChild(frame_);
    root->AddChild(shadowFrame_);
    collisionWorld_ = scene->GetCollisionWorld();
    collisionWorld_->AddBody(this);
    effectManager_ = scene->GetEffectManager();
    camera_ = scene->GetCamera();
    scene_ = scene;
    // The ground starts at the character's own height with an upward normal until the collision
    // world reports.
    groundHeight_ = GetPosition().y;
    groundNormal_ = D3DXVECTOR3(0, 1, 0);
    SetShadowVisible(shadowShown_);
    shadowFrame_->SetDirection(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
    shadowFrame_->SetPosition(GetPosition());
    // kShadowLift raises the shadow slightly above the ground it marks.
    shadowFrame_->Translate(0, kShadowLift, 0, true);
}

void TCharacter::Detach() {
    // Only a character that was attached is removed from a collision world.
    if (collisionWorld_) collisionWorld_->RemoveBody(GetObjectId());
    frame_->Detach();
    shadowFrame_->Detach();
}

void TCharacter::OnTouchWall() {}

void TCharacter::OnTouchCeiling() {
    // Only upward or zero speed is stopped, so a character that is already falling keeps its
    // speed.
    if (velocity_.y >= 0) velocity_.y = 0;
}

void TCharacter::OnTouchGround() { velocity_.y = 0; }

void TCharacter::ApplyGravity() {
    velocity_.y += currentGravity_;
    // Example: with limit 1, vy -0.9 plus gravity -0.4 gives -1.3, which is clamped to -1 with its
    // sign kept.
    if (std::fabs(velocity_.y) > fallSpeedLimit_) velocity_.y = std::copysign(fallSpeedLimit_, velocity_.y);
    Move(velocity_.x, velocity_.y, velocity_.z);
}

void TCharacter::UpdateShadow() {
    // For flat ground n (0,1,0) the cross products give t (0,0,-1) and u (-1,0,0); rows u, n and
    // t, plus the position at ground height plus the lift, form the matrix.
    const D3DXVECTOR3 n = groundNormal_;
    const D3DXVECTOR3 x(1, 0, 0);
    D3DXVECTOR3 t, u;
    D3DXVec3Cross(&t, &n, &x);
    D3DXVec3Normalize(&t, &t);
    D3DXVec3Cross(&u, &n, &t);
    D3DXVec3Normalize(&u, &u);
    const D3DXVECTOR3 p = GetPosition();
    shadowFrame_->SetMatrix(D3DXMATRIX(u.x, u.y, u.z, 0, n.x, n.y, n.z, 0, t.x, t.y, t.z, 0, p.x,
                                       groundHeight_ + kShadowLift, p.z, 1));
}

void TCharacter::PlaySe(int) {}

void TCharacter::PlayVoice(int) {}

void TCharacter::SetControlMode(int mode) { controlMode_ = mode; }

void TCharacter::GetGroundState(float* groundHeight, bool* groundFound, bool* wallContact, bool* groundContact,
                                bool* ceilingContact, D3DXVECTOR3* groundNormal) const {
    *groundHeight = groundHeight_;
    *groundFound = groundFound_;
    *wallContact = wallContact_;
    *groundContact = groundContact_;
    *ceilingContact = ceilingContact_;
    *groundNormal = groundNormal_;
}

void TCharacter::SetGroundState(float groundHeight, bool groundFound, bool wallContact, bool groundContact,
                                bool ceilingContact, const D3DXVECTOR3& normal) {
    groundHeight_ = groundHeight;
    groundFound_ = groundFound;
    wallContact_ = wallContact;
    ceilingContact_ = ceilingContact;
    groundNormal_ = normal;
    groundContact_ = groundContact;
    // A contact while IsAirborne is true is dropped before the reactions, so OnTouchGround and the
    // gravity reset are skipped.
    if (IsAirborne()) groundContact_ = false;
    if (wallContact_) OnTouchWall();
    if (ceilingContact_) OnTouchCeiling();
    if (groundContact_) {
        // A landing restores the base gravity that SetCurrentGravity may have changed.
        currentGravity_ = gravity_;
        OnTouchGround();
    }
}

void TCharacter::SetFolder(const std::string& folder) { ModelFolder() = folder; }

const std::string& TCharacter::GetFolder() { return ModelFolder(); }
