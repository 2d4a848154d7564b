/*
 * Builds a villager from its data record and handles being talked to. On attach it is placed,
 * given a random direction if the record gives none, and pointed along that direction. TryTalk
 * starts a talk when the scene's player presses confirm within reach and roughly facing the
 * villager. Villagers with facesTalker_ equal to 1 then switch to control mode 2, whose handler
 * also turns toward the player. EndTalk returns the villager to mode 0 and plain animation.
 */
#include "MainCode/Character/TVillager.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Field/TFieldScene.h"

TVillager::TVillager(const TVillagerData& record)
    : TCharacter(static_cast<int>(record.kind), record.size, record.shadowSize, record.shadowShown != 0,
                 record.pushable != 0, record.gravity, record.modelName),
      talkScript_(record.scriptEntry),
      position_(record.position),
      direction_(record.direction),
      spareWord_(record.spareWord),
      facesTalker_(record.facesTalker),
      spareFloat_(record.spareFloat) {}

TVillager::~TVillager() = default;

void TVillager::Attach(TFieldScene* scene) {
    // Position is set both before and after the base attach, so the record's position stands even
    // if attaching changes it.
    SetPosition(position_);
    TCharacter::Attach(scene);
    SetPosition(position_);
    // A zero vector means no direction was given. Both draws are non-negative, so the random
    // direction always has x and z of zero or more.
    if (direction_.x == 0.0f && direction_.y == 0.0f && direction_.z == 0.0f) {
        const float a = static_cast<float>(TRandom::Next());
        const float b = static_cast<float>(TRandom::Next());
        D3DXVECTOR3 random(a, 0.0f, b);
        D3DXVec3Normalize(&direction_, &random);
    }
    // Pointed as party members and enemies are: the frame's z axis along the direction, so the
    // model (which looks along minus z) faces the opposite way.
    GetFramePtr()->SetDirection(direction_, D3DXVECTOR3(0, 1, 0));
}

void TVillager::SetControlMode(int mode) {
    TCharacter::SetControlMode(mode);
    handler_ = mode == 2 ? &TVillager::AnimateFacingPlayer : &TVillager::Animate;
}

bool TVillager::TryTalk() {
    TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr;
    if (talking_ || !player || !player->IsConfirmTriggered()) return false;
    const D3DXVECTOR3 d = GetPosition() - player->GetPosition();
    const float distance = D3DXVec3Length(&d);
    // Reach runs between centres and allows both sizes plus kTalkReach. The negated comparison
    // also rejects NaN.
    if (!(distance < player->GetSize() + GetSize() + kTalkReach)) return false;
    D3DXVECTOR3 toVillager;
    D3DXVec3Normalize(&toVillager, &d);
    const D3DXVECTOR3 front = player->GetFrontVector();
    // Clamping keeps acos defined when rounding pushes the dot product just past plus or minus 1.
    if (std::acos(std::clamp(D3DXVec3Dot(&front, &toVillager), -1.0f, 1.0f)) > kTalkCone) return false;
    talking_ = true;
    if (facesTalker_ == 1) SetControlMode(2);
    return true;
}

void TVillager::EndTalk() {
    talking_ = false;
    SetControlMode(0);
}

void TVillager::Animate() {
    if (model_) model_->AdvanceAnimation(true, 1.0f);
}

void TVillager::AnimateFacingPlayer() {
    Animate();
    if (TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr) TurnToward(player);
}
