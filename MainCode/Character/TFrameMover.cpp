/*
 * Moves shot bullets once per tick: each Update sets the head bullet's frame from the mover's own
 * state (a drift position, a pinned point, a curve parameter or an orbit angle), while Follow puts
 * a trailing bullet at its leader's place, plus an offset for the pin and orbit-follow kinds. The
 * Bezier kinds advance t by step, then evaluate the curve. The homing kinds first move the curve's
 * end onto the character found by id, and the healing kind heals after the move. Both orbit kinds
 * share Step, which turns and grows the circle before any frame origin is added.
 */
#include "MainCode/Character/TFrameMover.h"

#include <cmath>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TShotBullet.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/VectorOps.h"

namespace {

// World up, used to build the side axis for both curve kinds.
const D3DXVECTOR3 kUp(0, 1, 0);

}  // namespace

void TFrameMover::Aim(TShotBullet*, TFrame8*, TFrame8*) {}

void TFrameMover::Follow(TShotBullet* host, TShotBullet* leader) {
    D3DXVECTOR3 p;
    host->SetPosition(leader->GetPosition(&p));
}

void TFrameMover::LookAt(TShotBullet* host, TFrame8* space, TFrame8* target) {
    // With no target, the host keeps its current orientation.
    if (target) host->GetFrame()->LookAtFrame(space, target, 12);
}

TDriftMover::TDriftMover(const D3DXVECTOR3& start, const D3DXVECTOR3& direction, float speed, float speedStep)
    : speed_(speed), speedStep_(speedStep), direction_(Normalised(direction)), position_(start) {}

void TDriftMover::Update(TShotBullet* host, TFrame8*, TFrame8*) {
    // Speed grows before the move: speed 2 with step 0.5 moves 2.5 on the first tick, then 3.
    speed_ += speedStep_;
    position_ += -speed_ * direction_;
    host->GetFrame()->SetPosition(position_);
}

TPinMover::TPinMover(TFrame8* space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset)
    : point_(point), offset_(offset), space_(space) {}

TPinMover::TPinMover(const TCountedPtr<TFrame8>& space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset)
    : point_(point), offset_(offset), space_(space.Get()), spaceHandle_(space) {}

// The point is read in space_'s coordinates; offset_ plays no part here, only in Follow.
void TPinMover::PlaceAt(TShotBullet* host, const D3DXVECTOR3& point) const {
    host->GetFrame()->SetWorldPositionIn(space_, point);
}

void TPinMover::Update(TShotBullet* host, TFrame8*, TFrame8*) { PlaceAt(host, point_); }

void TPinMover::Follow(TShotBullet* host, TShotBullet* leader) {
    D3DXVECTOR3 p;
    leader->GetPosition(&p);
    p += offset_;
    host->SetPosition(&p);
}

TJitterMover::TJitterMover(TFrame8* space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset,
                           const D3DXVECTOR3& jitterDivisors)
    : TPinMover(space, point, offset), divisors_(jitterDivisors) {}

TJitterMover::TJitterMover(const TCountedPtr<TFrame8>& space, const D3DXVECTOR3& point, const D3DXVECTOR3& offset,
                           const D3DXVECTOR3& jitterDivisors)
    : TPinMover(space, point, offset), divisors_(jitterDivisors) {}

void TJitterMover::Update(TShotBullet* host, TFrame8*, TFrame8*) {
    // The draws are taken x, y, z in turn: every caller shares the generator.
    const float jx = TRandom::JitterStep(divisors_.x);
    const float jy = TRandom::JitterStep(divisors_.y);
    const float jz = TRandom::JitterStep(divisors_.z);
    // The jitter is drawn fresh around point_ each tick and never accumulates, so the host shivers
    // in place rather than wandering.
    PlaceAt(host, point_ + D3DXVECTOR3(jx, jy, jz));
}

TBezierMover::TBezierMover(float step, const D3DXVECTOR3& control, const D3DXVECTOR3& start, const D3DXVECTOR3& end)
    : step_(step) {
    // For start (0,0,0) and end (0,0,10): f=(0,0,1), s=(1,0,0), u=(0,0,1), so control (2,3,5)
    // gives c=(2,3,5).
    const D3DXVECTOR3 f = Normalised(end - start);
    const D3DXVECTOR3 s = Normalised(D3DXVECTOR3(f.z, 0, -f.x));
    const D3DXVECTOR3 u = Normalised(D3DXVECTOR3(-s.z, 0, s.x));
    const D3DXVECTOR3 c = start + control.x * s + control.y * kUp + control.z * u;
    p_[0] = start;
    p_[1] = p_[2] = c;
    p_[3] = end;
}

void TBezierMover::Update(TShotBullet* host, TFrame8*, TFrame8*) {
    t_ += step_;
    const float t = t_, s = 1 - t_;
    // Cubic Bernstein form: at t=0.5 the point is 0.125·P0 + 0.75·c + 0.125·P3; past t=1 the curve
    // extrapolates beyond the end.
    const D3DXVECTOR3 p = s * s * s * p_[0] + 3 * t * s * s * p_[1] + 3 * t * t * s * p_[2] + t * t * t * p_[3];
    host->GetFrame()->SetPosition(p);
}

THomingBezierMover::THomingBezierMover(float step, float homingLimit, float heightOffset, const D3DXVECTOR3& control,
                                       const D3DXVECTOR3& start, int targetId, TFieldScene* scene)
    : TBezierMover(step, control, start, D3DXVECTOR3(0, 0, 0)),
      scene_(scene),
      targetId_(targetId),
      homingLimit_(homingLimit),
      heightOffset_(heightOffset) {
    const TCharacter* target = scene_ ? scene_->FindCharacter(targetId_) : nullptr;
    // The first end is raised by the target's size; later ticks raise it by heightOffset_ instead.
    p_[3] = target ? target->GetPosition() + D3DXVECTOR3(0, target->GetSize(), 0) : start;
    D3DXVECTOR3 d = p_[3] - start;
    // Without a target the curve has no line to follow: it loops out ahead along +z and
    // comes back to where it started.
    d = D3DXVec3Length(&d) > 0 ? Normalised(d) : D3DXVECTOR3(0, 0, 1);
    const D3DXVECTOR3 s = Normalised(Cross(kUp, d));
    const D3DXVECTOR3 u = Normalised(Cross(d, s));
    // Unlike the base, control.z runs along d, and u is perpendicular to d, so it matches world up
    // only when d is horizontal.
    p_[1] = p_[2] = start + control.x * s + control.y * u + control.z * d;
}

void THomingBezierMover::Update(TShotBullet* host, TFrame8* space, TFrame8* target) {
    // The target is looked up by id every tick: one that is gone is never steered toward.
    if (t_ < homingLimit_ && scene_) {
        if (const TCharacter* c = scene_->FindCharacter(targetId_))
            p_[3] = c->GetPosition() + D3DXVECTOR3(0, heightOffset_, 0);
    }
    TBezierMover::Update(host, space, target);
}

void THealingBezierMover::Update(TShotBullet* host, TFrame8* space, TFrame8* target) {
    THomingBezierMover::Update(host, space, target);
    // t_ has already been advanced by the update above, so healing starts on the first tick that
    // ends past 0.98. It repeats every tick after that, and characters that are not fighters are
    // skipped.
    if (t_ <= 0.98f || !scene_) return;
    if (auto* fighter = dynamic_cast<TFighter*>(scene_->FindCharacter(targetId_))) fighter->AddHp(healAmount_);
}

TOrbitMover::TOrbitMover(const D3DXVECTOR3& centre, float startAngle, float startRadius, float degreesPerTick,
                         float radiusStep, float maxRadius)
    : centre_(centre),
      radiusStep_(radiusStep),
      radius_(startRadius),
      angularSpeed_(degreesPerTick * 0.017453292f),
      angle_(startAngle),
      maxRadius_(maxRadius) {}

D3DXVECTOR3 TOrbitMover::Step() {
    angle_ += angularSpeed_;
    radius_ += radiusStep_;
    // The radius is clamped: start 1, step 0.5, max 2 gives 1.5, 2, 2, …
    if (radius_ > maxRadius_) radius_ = maxRadius_;
    // Angle 0 points along +z, x follows sin, and the height stays at centre_.y.
    return D3DXVECTOR3(std::sin(angle_) * radius_ + centre_.x, centre_.y, std::cos(angle_) * radius_ + centre_.z);
}

void TOrbitMover::Update(TShotBullet* host, TFrame8*, TFrame8*) { host->GetFrame()->SetPosition(Step()); }

TOrbitFollowMover::TOrbitFollowMover(const D3DXVECTOR3& centre, float startAngle, float startRadius,
                                     float degreesPerTick, float radiusStep, float maxRadius,
                                     const TCountedPtr<TFrame8>& followed, const D3DXVECTOR3& followOffset)
    : TOrbitMover(centre, startAngle, startRadius, degreesPerTick, radiusStep, maxRadius),
      followOffset_(followOffset),
      followed_(followed) {}

void TOrbitFollowMover::Update(TShotBullet* host, TFrame8*, TFrame8*) {
    D3DXVECTOR3 q = Step();
    D3DXVECTOR3 origin(0, 0, 0);
    // With no followed frame, the origin stays zero, and centre_ acts as a world position.
    if (followed_) followed_->GetWorldPosition(&origin);
    q += origin;
    host->GetFrame()->SetWorldPosition(q);
}

// Like the pin kind, the trailing bullet sits at the leader's place plus followOffset_.
void TOrbitFollowMover::Follow(TShotBullet* host, TShotBullet* leader) {
    D3DXVECTOR3 p;
    leader->GetPosition(&p);
    p += followOffset_;
    host->SetPosition(&p);
}
