/*
 * Adds hit volumes and follow-ups to shots. THitShot ties a shot to the hit volume it carries and
 * takes its owner id from that volume. TDropFollowUpShot spawns a follow-up where its first bullet
 * ends and hands its end effects to it when it is a mesh effect. TBurstShot spawns up to two
 * effects at the first bullet, sets off its end effects and launches the owner's attack with a
 * sound. The templates are built only for the listed shot classes.
 */
#include "MainCode/Effect/THitShot.h"

#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/THitVolume.h"

template <class Plain>
void THitShot<Plain>::SetHitVolume(const TCountedPtr<THitVolume>& volume) {
    // A null volume is ignored, so the previous volume and owner id stay.
    if (!volume) return;
    hitVolume_ = volume;
    ownerId_ = volume->GetOwnerId();
}

template <class Plain>
bool THitShot<Plain>::CheckHit() {
    // With no volume the check reports true. An inactive volume is dropped once with false, and
    // later calls then find no volume and report true.
    if (!hitVolume_ || hitVolume_->IsActive()) return true;
    hitVolume_ = TCountedPtr<THitVolume>();
    return false;
}

template <class Plain>
void THitShot<Plain>::OnDrained() {
    // Deactivates the carried volume, if any, when the shot drains.
    if (hitVolume_) hitVolume_->Deactivate();
}

template class THitShot<TAddShot>;
template class THitShot<TAlphaShot>;
template class THitShot<TAddAnimShot>;
template class THitShot<TAlphaAnimShot>;
template class THitShot<TMeshShot>;
template class THitShot<TDropShot>;

TDropFollowUpShot::TDropFollowUpShot(const std::string& mesh, int followUpId, int lifetime, unsigned bulletCount,
                                     bool hideAtStart, const D3DXVECTOR3* scale)
    : TDropHitShot(mesh, lifetime, bulletCount, hideAtStart, scale), followUpId_(followUpId) {}

TDropFollowUpShot::TDropFollowUpShot(const TDropFollowUpShot& prototype)
    : TDropHitShot(prototype), followUpId_(prototype.followUpId_) {}

void TDropFollowUpShot::OnFinish() {
    TEffectManager* manager = scene_ ? scene_->GetEffectManager() : nullptr;
    // With no manager or no bullets, nothing is spawned and no end effects go off.
    if (!manager || GetBulletCount() == 0) return;
    TShotBullet* head = GetBullet(0);
    D3DXVECTOR3 position;
    head->GetPosition(&position);
    // The follow-up points along the head bullet frame's world axis 3 and is placed in the scene
    // frame.
    const D3DXVECTOR3 direction = effect_util::WorldAxis(head->GetFrame(), 3);
    TEffect* spawned = manager->Spawn(followUpId_, &position, &direction, scene_->GetSceneFrame(), scene_,
                                      effect_util::kWhite, &effect_util::kUnitScale);
    if (auto* mesh = dynamic_cast<TMeshEffect*>(spawned)) {
        // The mesh carries the owner id taken from the hit volume, and the end effects are handed
        // to it rather than spawned here.
        mesh->SetOwnerId(ownerId_);
        endEffects_.HandTo(mesh);
    } else {
        // Without a mesh to hand them to, the bursts still go off where the drop ends.
        SpawnEndEffects();
    }
}

template <class HitBase>
TBurstShot<HitBase>::TBurstShot(const std::string& texture, int spawnIdA, int spawnIdB, int lifetime,
                                unsigned bulletCount, bool hideAtStart, int soundId, std::uint16_t attackId,
                                const D3DXVECTOR3* attackOffset, const D3DXVECTOR3* scale)
    : HitBase(texture, lifetime, bulletCount, hideAtStart, scale),
      spawnIdA_(spawnIdA),
      spawnIdB_(spawnIdB),
      soundId_(soundId),
      attackId_(attackId),
      attackOffset_(attackOffset ? *attackOffset : D3DXVECTOR3()) {}

template <class HitBase>
TBurstShot<HitBase>::TBurstShot(const TBurstShot& prototype)
    : HitBase(prototype),
      spawnIdA_(prototype.spawnIdA_),
      spawnIdB_(prototype.spawnIdB_),
      soundId_(prototype.soundId_),
      attackId_(prototype.attackId_),
      attackOffset_(prototype.attackOffset_) {}

template <class HitBase>
void TBurstShot<HitBase>::OnFinish() {
    TFieldScene* scene = this->scene_;
    // With no scene or no bullets, neither the spawns, the end effects nor the attack happen.
    if (!scene || this->GetBulletCount() == 0) return;
    D3DXVECTOR3 position;
    this->GetBullet(0)->GetPosition(&position);
    const D3DXVECTOR3 forward(0, 0, 1);
    if (TEffectManager* manager = scene->GetEffectManager()) {
        // -1 leaves a slot empty. Slot A uses colourA_ and scaleA_; slot B uses colourB_ and a
        // unit scale.
        if (spawnIdA_ != -1)
            manager->Spawn(spawnIdA_, &position, &forward, scene->GetSceneFrame(), scene, colourA_, &scaleA_);
        if (spawnIdB_ != -1)
            manager->Spawn(spawnIdB_, &position, &forward, scene->GetSceneFrame(), scene, colourB_,
                           &effect_util::kUnitScale);
    }
    // The end effects go off even when the scene has no manager.
    this->SpawnEndEffects();
    // An attack id of 0 means no attack and no sound.
    if (attackId_ == 0) return;
    if (TEffectCharacter* owner = FindEffectCharacter(scene, this->ownerId_)) {
        // The attack is placed at the first bullet's position plus the offset, passed with the
        // owner's reference frame. For example, a bullet at (1,0,2) with offset (0,1,0) gives
        // (1,1,2).
        const D3DXVECTOR3 at = position + attackOffset_;
        // The shot does not keep the new volume; it is released when the function returns.
        TCountedPtr<THitVolume> volume;
        owner->LaunchAttack(volume, attackId_, owner->GetReferenceFrame(), &at);
        // The sound plays only when the owner is found.
        if (soundId_ != -1) owner->PlaySe(soundId_);
    }
}

template class TBurstShot<TAddHitShot>;
template class TBurstShot<TAlphaAnimHitShot>;
