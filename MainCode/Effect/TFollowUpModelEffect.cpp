/*
 * Follow-up models keep the scene and its effect manager from Start and look their owner up by id
 * on every tick instead of holding it. They play a sound once per time window, and on a tick when
 * the timeline is no longer alive they spawn the follow-up id at their root in the owner's name.
 * TFollowUpBranch is built only for TModelEffect and TAddModelEffect. The two classes below differ
 * in fade timings, sound windows and the direction the follow-up gets.
 */
#include "MainCode/Effect/TFollowUpModelEffect.h"

#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"

template <class Base>
void TFollowUpBranch<Base>::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                                  TFrame8* parent, TFieldScene* scene, const float colour[4]) {
    Base::Start(serial, position, direction, parent, scene, colour);
    scene_ = scene;
    // With no scene the manager stays null, so SpawnInOwnersName then spawns nothing.
    manager_ = scene ? scene->GetEffectManager() : nullptr;
    // Cleared on every Start, so each run can play its first window sound.
    soundPlayed_ = false;
}

template <class Base>
TEffectCharacter* TFollowUpBranch<Base>::FindOwner() const {
    // ownerId_ starts at -2, for which the lookup gives null: an effect whose owner was never set
    // plays no sounds.
    return FindEffectCharacter(scene_, ownerId_);
}

template <class Base>
void TFollowUpBranch<Base>::SoundInWindow(bool inWindow, TEffectCharacter* owner, int soundId) {
    // With no owner the flag stays clear, so the sound still plays if the owner turns up while the
    // window lasts.
    if (!inWindow) {
        soundPlayed_ = false;
    } else if (!soundPlayed_ && owner) {
        soundPlayed_ = true;
        owner->PlaySe(soundId);
    }
}

template <class Base>
TEffect* TFollowUpBranch<Base>::SpawnInOwnersName(int effectId, const D3DXVECTOR3& direction,
                                                   TEffectCharacter* owner) {
    if (!manager_) return nullptr;
    TFrame8* root = this->GetRoot().Get();
    // The follow-up starts at the root's world position but is parented to the root's parent.
    const D3DXVECTOR3 position = effect_util::WorldPosition(root);
    TEffect* spawned = manager_->Spawn(effectId, &position, &direction, root->GetParent(), scene_,
                                       effect_util::kWhite, &effect_util::kUnitScale);
    // Only mesh effects carry an owner; without an owner they get -2, the same id as an unset
    // owner.
    if (auto* mesh = dynamic_cast<TMeshEffect*>(spawned)) mesh->SetOwnerId(owner ? owner->GetObjectId() : -2);
    return spawned;
}

template class TFollowUpBranch<TModelEffect>;
template class TFollowUpBranch<TAddModelEffect>;

TFollowUpModelEffect::TFollowUpModelEffect(const std::string& modelName, int followUpId)
    : TFollowUpBranch(modelName, 20.0f, 3.0f, 29.0f, 0.4f), followUpId_(followUpId) {}

TFollowUpModelEffect::TFollowUpModelEffect(const TFollowUpModelEffect& prototype)
    : TFollowUpBranch(prototype), followUpId_(prototype.followUpId_) {}

void TFollowUpModelEffect::OnTick() {
    TEffectCharacter* owner = FindOwner();
    // The window is exclusive at both ends. For example, time_ 2 plays 504, and time_ 3 does not
    // play it again.
    SoundInWindow(1 < time_ && time_ < 4, owner, 504);
    // What follows runs only on a tick when the timeline is no longer alive.
    if (IsAlive()) return;
    if (TEffect* spawned = SpawnInOwnersName(followUpId_, D3DXVECTOR3(0, 0, 1), owner)) {
        // Copying the root's matrix gives the follow-up this model's full placement and
        // orientation, not just the (0,0,1) direction it was spawned with.
        if (spawned->GetRoot()) spawned->GetRoot()->SetMatrix(GetRoot()->GetMatrix());
    }
    // 505 plays whenever the owner exists, even if nothing was spawned.
    if (owner) owner->PlaySe(505);
}

TAddFollowUpModelEffect::TAddFollowUpModelEffect(const std::string& modelName, int followUpId)
    : TFollowUpBranch(modelName, 2.0f, 0.2f, 5.0f, 0.2f), followUpId_(followUpId) {}

TAddFollowUpModelEffect::TAddFollowUpModelEffect(const std::string& modelName, int followUpId, int)
    : TFollowUpBranch(modelName, 1.0f, 0.1f, 2.0f, 0.1f), followUpId_(followUpId) {}

TAddFollowUpModelEffect::TAddFollowUpModelEffect(const TAddFollowUpModelEffect& prototype)
    : TFollowUpBranch(prototype), followUpId_(prototype.followUpId_) {}

void TAddFollowUpModelEffect::OnTick() {
    TEffectCharacter* owner = FindOwner();
    bool inWindow = false;
    // The windows are (1,1.5), (2,2.5), (3,3.5) and (4,4.5), and the gaps between them rearm the
    // sound, so 504 can play up to four times. For example, 1.2 plays, 1.7 rearms and 2.1 plays
    // again.
    for (float start = 1; start <= 4; start += 1) inWindow = inWindow || (start < time_ && time_ < start + 0.5f);
    SoundInWindow(inWindow, owner, 504);
    if (IsAlive()) return;
    // The follow-up points along the root's world axis 3 and gets no matrix copied.
    SpawnInOwnersName(followUpId_, effect_util::WorldAxis(GetRoot().Get(), 3), owner);
    if (owner) owner->PlaySe(504);
}
