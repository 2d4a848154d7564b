// What moves a projectile's bullets once per tick: its head in a straight drift, pinned to a
// point of another frame (with or without jitter), along a cubic Bezier curve (whose end may
// follow a character), or around a circle that follows a frame; every trailing bullet takes
// the place of the bullet ahead of it. The shot owns its mover.
#pragma once

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TFieldScene;
class TShotBullet;

class TFrameMover {
public:
    virtual ~TFrameMover() = default;
    // The aiming kinds turn the host's frame toward the target frame (in space).
    virtual void Aim(TShotBullet* host, TFrame8* space, TFrame8* target);
    // One tick of the head bullet's motion.
    virtual void Update(TShotBullet* host, TFrame8* space, TFrame8* target) = 0;
    // Puts a trailing bullet where the one ahead of it is.
    virtual void Follow(TShotBullet* host, TShotBullet* leader);

protected:
    static void LookAt(TShotBullet* host, TFrame8* space, TFrame8* target);
};

// A new mover on its way to the shot that takes it.
class TFrameMoverHandle {
public:
    explicit TFrameMoverHandle(TFrameMover* mover = nullptr) : mover_(mover) {}
    ~TFrameMoverHandle() { delete mover_; }
    TFrameMoverHandle(const TFrameMoverHandle&) = delete;
    TFrameMoverHandle& operator=(const TFrameMoverHandle&) = delete;
    bool Owns() const { return mover_ != nullptr; }
    TFrameMover* Get() const { return mover_; }
    // The receiver owns the mover from now on; the handle is empty.
    TFrameMover* Release() {
        TFrameMover* m = mover_;
        mover_ = nullptr;
        return m;
    }

private:
    TFrameMover* mover_;
};

// Straight on: a positive speed moves against the direction.
class TDriftMover : public TFrameMover {
public:
    TDriftMover(const D3DXVECTOR3& start, const D3DXVECTOR3& direction, float speed, float speedStep);
    void Aim(TShotBullet*, TFrame8*, TFrame8*) override {}
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;
    const D3DXVECTOR3& GetPosition() const { return position_; }

protected:
    float speed_;
    float speedStep_;
    D3DXVECTOR3 direction_;
    D3DXVECTOR3 position_;
};

class TAimedDriftMover : public TDriftMover {
public:
    using TDriftMover::TDriftMover;
    void Aim(TShotBullet* host, TFrame8* space, TFrame8* target) override { LookAt(host, space, target); }
};

// Holds the host on a point given in another frame's space.
class TPinMover : public TFrameMover {
public:
    TPinMover(TFrame8* space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset);
    // Keeps the space frame alive as long as the mover, so the host never follows a frame that
    // its owner has freed.
    TPinMover(const TCountedPtr<TFrame8>& space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset);
    void Aim(TShotBullet* host, TFrame8* space, TFrame8* target) override { LookAt(host, space, target); }
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;
    // The leader's place plus the offset.
    void Follow(TShotBullet* host, TShotBullet* leader) override;

protected:
    void PlaceAt(TShotBullet* host, const D3DXVECTOR3& point) const;

    D3DXVECTOR3 point_;
    D3DXVECTOR3 offset_;
    TFrame8* space_;
    TCountedPtr<TFrame8> spaceHandle_;
};

// Pinned, shivering around the point by draws of the game-wide generator.
class TJitterMover : public TPinMover {
public:
    TJitterMover(TFrame8* space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset,
                 const D3DXVECTOR3& jitterDivisors);
    TJitterMover(const TCountedPtr<TFrame8>& space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset,
                 const D3DXVECTOR3& jitterDivisors);
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;

protected:
    D3DXVECTOR3 divisors_;
};

// A jitter pin that keeps its space frame alive, so a trail can outlive the projectile it sat on.
class TJitterPinMover : public TJitterMover {
public:
    using TJitterMover::TJitterMover;
    TJitterPinMover(TFrame8*, const D3DXVECTOR3&, const D3DXVECTOR3&, const D3DXVECTOR3&) = delete;
};

// Along a cubic curve from P0 to P3 whose two middle points are one control point; t runs on
// past 1 while the shot lives.
class TBezierMover : public TFrameMover {
public:
    // The control point is given in the horizontal axes of the line from start to end (side,
    // up, forward).
    TBezierMover(float step, const D3DXVECTOR3& control, const D3DXVECTOR3& start, const D3DXVECTOR3& end);
    void Aim(TShotBullet*, TFrame8*, TFrame8*) override {}
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;
    float GetT() const { return t_; }
    const D3DXVECTOR3& GetPoint(int i) const { return p_[i]; }

protected:
    float t_ = 0;
    float step_;
    D3DXVECTOR3 p_[4];
};

class TAimedBezierMover : public TBezierMover {
public:
    using TBezierMover::TBezierMover;
    void Aim(TShotBullet* host, TFrame8* space, TFrame8* target) override { LookAt(host, space, target); }
};

// A curve whose end follows a character, looked up by its object id every tick, until t
// passes the homing limit; a character that is gone leaves the end where it was.
class THomingBezierMover : public TBezierMover {
public:
    THomingBezierMover(float step, float homingLimit, float heightOffset, const D3DXVECTOR3& control,
                       const D3DXVECTOR3& start, int targetId, TFieldScene* scene);
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;

protected:
    TFieldScene* scene_;
    int targetId_;
    float homingLimit_;
    float heightOffset_;
};

// A homing curve that heals the character it reaches, every tick from t past 0.98 on.
class THealingBezierMover : public THomingBezierMover {
public:
    using THomingBezierMover::THomingBezierMover;
    void SetHealAmount(int amount) { healAmount_ = amount; }
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;

private:
    int healAmount_ = 0;
};

// Around a horizontal circle whose radius grows to a maximum.
class TOrbitMover : public TFrameMover {
public:
    TOrbitMover(const D3DXVECTOR3& centre, float startAngle, float startRadius, float degreesPerTick,
                float radiusStep, float maxRadius);
    void Aim(TShotBullet* host, TFrame8* space, TFrame8* target) override { LookAt(host, space, target); }
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;
    float GetRadius() const { return radius_; }

protected:
    // Turns and grows one tick; the point on the circle.
    D3DXVECTOR3 Step();

    D3DXVECTOR3 centre_;
    float radiusStep_;
    float radius_;
    float angularSpeed_;
    float angle_;
    float maxRadius_;
};

// The circle rides on a frame (kept alive by the mover), its centre above the frame's origin.
class TOrbitFollowMover : public TOrbitMover {
public:
    TOrbitFollowMover(const D3DXVECTOR3& centre, float startAngle, float startRadius, float degreesPerTick,
                      float radiusStep, float maxRadius, const TCountedPtr<TFrame8>& followed,
                      const D3DXVECTOR3& followOffset);
    void Update(TShotBullet* host, TFrame8* space, TFrame8* target) override;
    void Follow(TShotBullet* host, TShotBullet* leader) override;

private:
    D3DXVECTOR3 followOffset_;
    TCountedPtr<TFrame8> followed_;
};
