/*
 * Runs sphere-shaped attack volumes. The base class hangs a "Hit" frame under the parent and tests
 * each target in turn: is it a fighter, is it unblinking, is it absent from the hit list, and does
 * its sphere overlap. The three subclasses differ only in how a hit is recorded and when Update
 * ends them. The caller runs TestTarget for each candidate and Update repeatedly; a false from
 * Update, or state_ set to 0 by Deactivate, OnEvent or SetState, means the volume has ended.
 * TestTarget adds one hitList_ entry per victim, and AgeHitList removes entries whose delay
 * reaches 0, after which that target can be hit again.
 */
#include "MainCode/Field/THitVolume.h"

#include <algorithm>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFieldScene.h"

THitVolume::THitVolume(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int reHitDelay, int hitFlags,
                       int element, int statusBits, int weaponKind, int cancelMask, int power, float damageFactor,
                       float radius, float motionRate, float knockDivisor, float launchSpeed, int attackerCode)
    : hitFrame_(CreateFrame("Hit")),
      ownerId_(ownerId),
      reHitDelay_(reHitDelay),
      hitFlags_(hitFlags),
      element_(element),
      statusBits_(statusBits),
      weaponKind_(weaponKind),
      cancelMask_(cancelMask),
      power_(power),
      damageFactor_(damageFactor),
      radius_(radius),
      motionRate_(motionRate),
      knockDivisor_(knockDivisor),
      launchSpeed_(launchSpeed),
      attackerCode_(attackerCode),
      parent_(parent) {
    // Without a parent the frame stays unattached. A position, when given, is set on the hit frame
    // itself.
    if (parent_) parent_->AddChild(hitFrame_);
    if (position) hitFrame_->SetPosition(*position);
}

THitVolume::~THitVolume() = default;

bool THitVolume::Update() {
    // Aging runs before the state is read, so a volume already ended by Deactivate ages once more
    // and then reports false.
    AgeHitList();
    return state_ != 0;
}

void THitVolume::OnEvent(int mask) {
    // Any shared bit ends the volume. A cancel mask of 0b0100 with an event mask of 0b0110
    // deactivates it; an event mask of 0b0010 does not; a cancel mask of 0 never does.
    if (mask & cancelMask_) Deactivate();
}

void THitVolume::Deactivate() {
    state_ = 0;
    // Only the frame leaves the scene; the volume object lives on until its owner drops it.
    hitFrame_->Detach();
}

void THitVolume::AgeHitList() {
    // Only counting entries lose one per update. Non-counting ones keep their delay, and one
    // stored with -1 is never erased, so that target stays barred for the volume's life.
    for (HitEntry& e : hitList_) e.delay -= e.counting ? 1 : 0;
    // The erase follows the decrement, so an entry added with delay 3 is gone after the third
    // update, and that target can be hit on the next pass.
    std::erase_if(hitList_, [](const HitEntry& e) { return e.delay == 0; });
}

bool THitVolume::WasHit(TCharacter* target) const {
    // Matches by object id, not by pointer, with a linear scan.
    const int id = target->GetObjectId();
    return std::any_of(hitList_.begin(), hitList_.end(), [id](const HitEntry& e) { return e.targetId == id; });
}

bool THitVolume::Overlaps(TCharacter* target) const {
    D3DXVECTOR3 centre = target->GetPosition();
    // The target's size serves both as the height of its centre above its position and as its
    // radius.
    centre.y += target->GetSize();
    D3DXVECTOR3 hit;
    hitFrame_->GetWorldPosition(&hit);
    const D3DXVECTOR3 d = centre - hit;
    // A strict sphere test. A target of size 0.5 at the origin has its centre at (0, 0.5, 0). A
    // hit frame at (0, 0.5, 0.9) with radius 0.5 is 0.9 away, under 1.0, so it overlaps; at
    // exactly 1.0 it would not.
    return D3DXVec3Length(&d) < target->GetSize() + radius_;
}

bool THitVolume::OrientFrame(TFieldScene* scene, TFrame8* frame, TFrame8* space, bool useVolumeFrame) const {
    const TFrame8* source = hitFrame_.Get();
    if (!useVolumeFrame && scene) {
        // The owner's frame is used only while the scene still finds the owner by id; otherwise
        // the hit frame stays the source.
        if (TCharacter* owner = scene->FindCharacter(ownerId_)) source = owner->GetFramePtr();
    }
    D3DXVECTOR3 where;
    // When the source's place in frame cannot be found, nothing turns and true is returned.
    if (!source->GetPositionIn(frame, &where)) return true;
    // Models look along minus z: a source at negative z stands in front.
    const bool inFront = where.z < 0;
    frame->LookAtFrame(space, source, 4);
    if (inFront) frame->Rotate(D3DXVECTOR3(0, 1, 0), D3DX_PI, true);
    return inFront;
}

bool THitVolume::MayHit(TCharacter* target) const {
    // Only fighters can be hit; a blinking one is out of reach.
    const auto* fighter = dynamic_cast<const TFighter*>(target);
    // The cheap checks come first. Overlaps, which needs the world position, runs only for an
    // unblinking fighter not yet in the hit list.
    return fighter && fighter->GetBlinkDuration() == 0 && !WasHit(target) && Overlaps(target);
}

void THitVolume::Strike(TCharacter* target, THitVolume* volume) {
    // The static_cast holds only for targets that passed MayHit, which proved they are fighters.
    static_cast<TFighter*>(target)->ReceiveHit(volume);
}

THitVolumeCounted::THitVolumeCounted(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int maxHits,
                                     int reHitDelay, int hitFlags, int element, int statusBits, int weaponKind,
                                     int cancelMask, int power, float damageFactor, float radius, float motionRate,
                                     float knockDivisor, float launchSpeed, int attackerCode)
    : THitVolume(ownerId, parent, position, reHitDelay, hitFlags, element, statusBits, weaponKind, cancelMask, power,
                 damageFactor, radius, motionRate, knockDivisor, launchSpeed, attackerCode),
      hitsLeft_(maxHits) {}

THitVolumeCounted::~THitVolumeCounted() = default;

void THitVolumeCounted::TestTarget(TCharacter* target) {
    // The count is not looked at here: it ends the volume at its next update, so one pass
    // hits every target it meets.
    if (!MayHit(target)) return;
    // hitsLeft_ may go below 0. With one hit left and two targets met in one pass, both are struck
    // and the count ends at -1.
    --hitsLeft_;
    Strike(target, this);
    alreadyHit_ = true;
    // A reHitDelay of -1 stores a non-counting entry, so that target is never hit again by this
    // volume. Any other delay counts down in AgeHitList.
    hitList_.push_back({target->GetObjectId(), reHitDelay_ != -1, reHitDelay_});
}

bool THitVolumeCounted::Update() {
    // One pass may hit past the count.
    if (hitsLeft_ <= 0) {
        // Ending here skips AgeHitList for this update.
        state_ = 0;
        return false;
    }
    return THitVolume::Update();
}

THitVolumeCountedTimed::THitVolumeCountedTimed(int ownerId, TFrame8* parent, const D3DXVECTOR3* position,
                                               int maxHits, int lifetime, int reHitDelay, int hitFlags, int element,
                                               int statusBits, int weaponKind, int cancelMask, int power,
                                               float damageFactor, float radius, float motionRate,
                                               float knockDivisor, float launchSpeed, int attackerCode)
    : THitVolumeCounted(ownerId, parent, position, maxHits, reHitDelay, hitFlags, element, statusBits, weaponKind,
                        cancelMask, power, damageFactor, radius, motionRate, knockDivisor, launchSpeed, attackerCode),
      lifetimeLeft_(lifetime) {}

THitVolumeCountedTimed::~THitVolumeCountedTimed() = default;

bool THitVolumeCountedTimed::Update() {
    // The lifetime drops before the test. A lifetime of 1 ends at the first update; one of 0 or
    // less steps past 0 and never ends the volume, so only the hit count can.
    --lifetimeLeft_;
    if (lifetimeLeft_ == 0 || hitsLeft_ <= 0) {
        state_ = 0;
        return false;
    }
    return THitVolume::Update();
}

THitVolumeTimed::THitVolumeTimed(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int lifetime,
                                 int hitFlags, int element, int statusBits, int weaponKind, int cancelMask, int power,
                                 float damageFactor, float radius, float motionRate, float knockDivisor,
                                 float launchSpeed, int attackerCode)
    : THitVolume(ownerId, parent, position, -1, hitFlags, element, statusBits, weaponKind, cancelMask, power,
                 damageFactor, radius, motionRate, knockDivisor, launchSpeed, attackerCode),
      lifetimeLeft_(lifetime) {}

THitVolumeTimed::~THitVolumeTimed() = default;

void THitVolumeTimed::TestTarget(TCharacter* target) {
    if (!MayHit(target)) return;
    Strike(target, this);
    // Stored as non-counting with delay -1. This kind's AgeHitList does nothing, so entries are
    // never removed.
    hitList_.push_back({target->GetObjectId(), false, -1});
}

bool THitVolumeTimed::Update() {
    // A lifetime of 3 makes the third call return false.
    --lifetimeLeft_;
    if (lifetimeLeft_ == 0) {
        state_ = 0;
        return false;
    }
    return THitVolume::Update();
}
