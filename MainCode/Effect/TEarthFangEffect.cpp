/*
 * Drives the earth fang. Start resets the follow-up schedule. Each tick spawns at most one
 * scheduled follow-up effect at a point offset along the root's axes. Once the effect is no longer
 * alive, it spawns the end effect in the owner's name, hands the stored end effects to it if it is
 * a smash effect, and plays the sound.
 */
#include "MainCode/Effect/TEarthFangEffect.h"

#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"

TEarthFangEffect::TEarthFangEffect(const std::string& modelName, int endId)
    : TFollowUpBranch(modelName, 2.0f, 0.3f, 11.0f, 0.3f), endId_(endId) {}

TEarthFangEffect::TEarthFangEffect(const TEarthFangEffect& prototype)
    : TFollowUpBranch(prototype), endId_(prototype.endId_) {}

void TEarthFangEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                             TFrame8* parent, TFieldScene* scene, const float colour[4]) {
    TFollowUpBranch::Start(serial, position, direction, parent, scene, colour);
    nextPoint_ = 0;
}

void TEarthFangEffect::AddFollowUpPoint(float time, const D3DXVECTOR3* offset) {
    pointOffsets_.push_back(offset ? *offset : D3DXVECTOR3());
    pointTimes_.push_back(time);
}

void TEarthFangEffect::AddEndEffect(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale,
                                    const RGBA* colour) {
    endEffects_.Add(effectId, offset, scale, colour);
}

void TEarthFangEffect::OnTick() {
    TEffectCharacter* owner = FindOwner();
    SoundInWindow(1 < time_ && time_ < 1.5f, owner, 506);
    TFrame8* root = GetRoot().Get();
    // Only the next point is tested, so times must be added in rising order, and two points due in
    // the same tick spawn on consecutive ticks.
    if (followUpId_ != -1 && nextPoint_ < pointTimes_.size() && pointTimes_[nextPoint_] < time_ && manager_) {
        const D3DXVECTOR3 position = effect_util::OffsetAlongAxes(root, pointOffsets_[nextPoint_]);
        const D3DXVECTOR3 direction = effect_util::WorldAxis(root, 3);
        manager_->Spawn(followUpId_, &position, &direction, root->GetParent(), scene_, effect_util::kWhite,
                        &effect_util::kUnitScale);
        ++nextPoint_;
    }
    if (IsAlive()) return;
    TEffect* spawned = SpawnInOwnersName(endId_, effect_util::WorldAxis(root, 3), owner);
    // dynamic_cast gives null for a null spawn or for another effect type, and then the end
    // effects are not handed on.
    if (auto* mesh = dynamic_cast<TSmashEffect*>(spawned)) endEffects_.HandTo(mesh);
    if (owner) owner->PlaySe(506);
}
