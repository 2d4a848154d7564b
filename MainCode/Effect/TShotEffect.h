// The visible body of a projectile: a chain of bullets whose head a mover supplied by the
// caster moves, while every other bullet takes the place of the one ahead of it, drawing a
// fading trail. After its lifetime (or forever) the head hides and the trail runs into it.
#pragma once

#include <memory>
#include <vector>

#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Effect/TShotBullet.h"
#include "MainCode/Effect/TSmashEffect.h"

class THitVolume;

class TShotEffect : public TEffect {
public:
    ~TShotEffect() override;
    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    // Takes ownership; a null mover is refused (the one held stays).
    virtual void SetMover(TFrameMover* mover);
    // Takes the handle's mover (the handle is left empty); an empty handle leaves the shot
    // without one.
    void SetMover(TFrameMoverHandle& handle);

    // Scale and colour of the first end burst, colour of the second: only the bursting shots
    // have them.
    virtual void SetEndScale(const D3DXVECTOR3&) {}
    virtual void SetEndColor(const RGBA&) {}
    virtual void SetEndColor2(const RGBA&) {}
    // The attack the shot launches for its owner where it ends (0 none): only the bursting
    // shots have one.
    virtual void SetEndAttack(std::uint16_t) {}
    // The attack that rides on the shot; only the hitting shots keep it.
    virtual void SetAttack(const TCountedPtr<THitVolume>&) {}
    // Appends an end burst: spawned where the head is when the flight ends, in the order they
    // were added, at the offset along the head's axes (null arguments: no offset, unit scale,
    // white). A clone starts without any.
    virtual void AddEndEffect(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale, const RGBA* colour) {
        endEffects_.Add(effectId, offset, scale, colour);
    }
    const TEndEffects& GetEndEffects() const { return endEffects_; }
    // The first bullet's frame (null for a shot without bullets).
    TFrame8* GetLeadFrame() { return GetBulletCount() ? GetBullet(0)->GetFrame() : nullptr; }
    TCountedPtr<TFrame8> GetLeadFrameHandle() {
        return GetBulletCount() ? GetBullet(0)->GetFrameHandle() : TCountedPtr<TFrame8>();
    }

    // Every bullet faces the direction (up (0, 1, 0)).
    void OrientBullets(const D3DXVECTOR3& direction) {
        for (std::size_t i = 0; i < GetBulletCount(); ++i) GetBullet(i)->GetFrame()->SetDirection(direction, D3DXVECTOR3(0, 1, 0));
    }
    // Every bullet turns about the axis in its own axes.
    void RollBullets(float ax, float ay, float az, float angle) {
        for (std::size_t i = 0; i < GetBulletCount(); ++i) GetBullet(i)->GetFrame()->Rotate(D3DXVECTOR3(ax, ay, az), angle, true);
    }

    virtual std::size_t GetBulletCount() const = 0;
    virtual TShotBullet* GetBullet(std::size_t i) = 0;
    int GetLifetime() const { return lifetime_; }
    void SetLifetime(int lifetime) { lifetime_ = lifetime; }
    bool IsFinishing() const { return finishing_; }
    TFrameMover* GetMover() const { return mover_.get(); }

protected:
    TShotEffect(int lifetime, unsigned bulletCount, bool hideAtStart);
    TShotEffect(const TShotEffect& prototype);

    // Whether the flight goes on this tick (the hitting shots watch their attack).
    virtual bool KeepsFlying() { return true; }
    // When the flight ends, before the head hides: the end bursts.
    virtual void OnFinish() { SpawnEndEffects(); }
    // On the last tick of the drain.
    virtual void OnDrained() {}

    // Spawns the end bursts at the head.
    void SpawnEndEffects();

    TFieldScene* scene_ = nullptr;
    TFrame8* sceneFrame_ = nullptr;
    TFrame8* cameraFrame_ = nullptr;
    TEndEffects endEffects_;

private:
    void MoveHead();

    std::unique_ptr<TFrameMover> mover_;
    int lifetime_;
    int drain_;
    bool finishing_ = false;
    bool hideAtStart_;
};

// A shot of one bullet kind.
template <class Bullet>
class TBulletShot : public TShotEffect {
public:
    // textureOrMesh: "pack.ptx/entry" for the textured kinds, a mesh file for the mesh kinds.
    TBulletShot(const std::string& textureOrMesh, int lifetime, unsigned bulletCount, bool hideAtStart,
                const D3DXVECTOR3* scale)
        : TShotEffect(lifetime, bulletCount, hideAtStart) {
        bullets_.reserve(bulletCount);
        for (unsigned i = 0; i < bulletCount; ++i) bullets_.emplace_back(textureOrMesh, scale);
    }
    TBulletShot(const TBulletShot& prototype) : TShotEffect(prototype), bullets_(prototype.bullets_) {}

    std::size_t GetBulletCount() const override { return bullets_.size(); }
    TShotBullet* GetBullet(std::size_t i) override { return &bullets_[i]; }

private:
    std::vector<Bullet> bullets_;
};

#define KV_SHOT_CLASS(Name, Bullet)                                   \
    class Name : public TBulletShot<Bullet> {                         \
    public:                                                           \
        using TBulletShot<Bullet>::TBulletShot;                       \
        Name(const Name& prototype) = default;                        \
        TEffect* Clone() const override { return new Name(*this); } \
    }

KV_SHOT_CLASS(TAddShot, TAddBullet);
KV_SHOT_CLASS(TAlphaShot, TAlphaBullet);
KV_SHOT_CLASS(TAddAnimShot, TAddAnimBullet);
KV_SHOT_CLASS(TAlphaAnimShot, TAlphaAnimBullet);
KV_SHOT_CLASS(TMeshShot, TMeshBullet);
KV_SHOT_CLASS(TDropShot, TDropBullet);
