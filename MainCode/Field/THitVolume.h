// An attack on the field: a sphere riding a frame (the fighter's own, a weapon's or an
// effect's) that hits the fighters it overlaps while it lives. The launching fighter keeps it
// in its attack list and drops it once its update reports it ended.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TCharacter;
class TFieldScene;

class THitVolume {
public:
    // The volume's state: active while it can hit, inactive once ended.
    static constexpr int kActive = 2;
    static constexpr int kInactive = 0;

    // Hangs the frame "Hit" under the parent at the position.
    THitVolume(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int reHitDelay, int hitFlags, int element,
               int statusBits, int weaponKind, int cancelMask, int power, float damageFactor, float radius,
               float motionRate, float knockDivisor, float launchSpeed, int attackerCode);
    THitVolume(const THitVolume&) = delete;
    THitVolume& operator=(const THitVolume&) = delete;

    virtual void TestTarget(TCharacter* target) = 0;
    // False once the volume has ended.
    virtual bool Update();
    // A mask sharing a bit with the cancel mask ends the volume.
    virtual void OnEvent(int mask);
    // Ends the volume and takes its frame out of the scene.
    virtual void Deactivate();
    virtual ~THitVolume() = 0;
    virtual void AgeHitList();

    bool WasHit(TCharacter* target) const;
    bool Overlaps(TCharacter* target) const;
    // Turns frame (in space) toward the attack's source: the owner when the scene still holds
    // it, else (or with useVolumeFrame) the hit frame. True when the source stood in front
    // (the frame then faces it), and when its place cannot be known (nothing turns); false
    // for a source behind, which leaves the frame facing away from it.
    bool OrientFrame(TFieldScene* scene, TFrame8* frame, TFrame8* space, bool useVolumeFrame) const;

    bool IsActive() const { return state_ != kInactive; }
    int GetState() const { return state_; }
    // The effects that carry a volume end it with their own end.
    void SetState(int state) { state_ = state; }
    int GetOwnerId() const { return ownerId_; }
    TFrame8* GetHitFrame() const { return hitFrame_.Get(); }
    TFrame8* GetParentFrame() const { return parent_; }
    int GetReHitDelay() const { return reHitDelay_; }
    int GetHitFlags() const { return hitFlags_; }
    int GetElement() const { return element_; }
    int GetStatusBits() const { return statusBits_; }
    int GetWeaponKind() const { return weaponKind_; }
    int GetCancelMask() const { return cancelMask_; }
    int GetPower() const { return power_; }
    float GetDamageFactor() const { return damageFactor_; }
    float GetRadius() const { return radius_; }
    float GetMotionRate() const { return motionRate_; }
    float GetKnockDivisor() const { return knockDivisor_; }
    float GetLaunchSpeed() const { return launchSpeed_; }
    int GetAttackerCode() const { return attackerCode_; }
    bool IsAlreadyHit() const { return alreadyHit_; }

protected:
    struct HitEntry {
        int targetId;
        bool counting;
        int delay;
    };
    // The skips shared by every kind: a blinking fighter, a target already hit, one out of
    // reach. True when the target is to be hit.
    bool MayHit(TCharacter* target) const;
    // The victim receives the hit.
    static void Strike(TCharacter* target, THitVolume* volume);

    TCountedPtr<TFrame8> hitFrame_;
    int ownerId_;
    int state_ = kActive;
    int reHitDelay_;
    int hitFlags_, element_, statusBits_, weaponKind_, cancelMask_, power_;
    float damageFactor_, radius_, motionRate_, knockDivisor_, launchSpeed_;
    int attackerCode_;
    bool alreadyHit_ = false;
    std::vector<HitEntry> hitList_;
    TFrame8* parent_;
};

// Hits until its count is spent; a target may be hit again after the re-hit delay.
class THitVolumeCounted : public THitVolume {
public:
    THitVolumeCounted(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int maxHits, int reHitDelay,
                      int hitFlags, int element, int statusBits, int weaponKind, int cancelMask, int power,
                      float damageFactor, float radius, float motionRate, float knockDivisor, float launchSpeed,
                      int attackerCode);
    ~THitVolumeCounted() override;
    void TestTarget(TCharacter* target) override;
    bool Update() override;
    int GetHitsLeft() const { return hitsLeft_; }

protected:
    int hitsLeft_;
};

// Counted, and ends when its lifetime runs out as well.
class THitVolumeCountedTimed : public THitVolumeCounted {
public:
    THitVolumeCountedTimed(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int maxHits, int lifetime,
                           int reHitDelay, int hitFlags, int element, int statusBits, int weaponKind, int cancelMask,
                           int power, float damageFactor, float radius, float motionRate, float knockDivisor,
                           float launchSpeed, int attackerCode);
    ~THitVolumeCountedTimed() override;
    bool Update() override;
    int GetLifetimeLeft() const { return lifetimeLeft_; }

private:
    int lifetimeLeft_;
};

// Hits each target once for as long as it lives (a lifetime of 0 or less never runs out).
class THitVolumeTimed : public THitVolume {
public:
    THitVolumeTimed(int ownerId, TFrame8* parent, const D3DXVECTOR3* position, int lifetime, int hitFlags,
                    int element, int statusBits, int weaponKind, int cancelMask, int power, float damageFactor,
                    float radius, float motionRate, float knockDivisor, float launchSpeed, int attackerCode);
    ~THitVolumeTimed() override;
    void TestTarget(TCharacter* target) override;
    bool Update() override;
    void AgeHitList() override {}
    int GetLifetimeLeft() const { return lifetimeLeft_; }

private:
    int lifetimeLeft_;
};
