/*
 * Gives every frame object a process-wide id, kept in a registry that is searched linearly. It
 * also provides moves and turns on the object's own frame. Ids are taken at construction and
 * returned at destruction, so only live objects' ids sit in the list. Both turning calls share
 * Steer: it rotates in proportion to the target's lateral offset and falls back to an exact
 * look-at when it cannot measure or has overshot.
 */
#include "MainCode/Field/TFrameObject.h"

#include <algorithm>
#include <list>

namespace {

// A plain list searched from the front: few objects live at once.
struct IdRegistry {
    int counter = 0;
    std::list<int> live;
};

IdRegistry& Registry() {
    static IdRegistry registry;
    return registry;
}

constexpr float kHalfTurn = 3.14159274f;
constexpr float kDegree = 0.017453292f;
constexpr int kCharacterLookMode = 4;

void TurnHalfAboutUp(TFrame8* frame) { frame->Rotate(D3DXVECTOR3(0, 1, 0), kHalfTurn, true); }

D3DXVECTOR3 NegatedUnitAxis(const TFrame8* frame, int axis) {
    D3DXVECTOR3 a;
    frame->GetLocalAxis(&a, axis);
    D3DXVec3Normalize(&a, &a);
    return -a;
}

}  // namespace

int AllocObjectId() {
    IdRegistry& r = Registry();
    int candidate = r.counter++;
    while (std::find(r.live.begin(), r.live.end(), candidate) != r.live.end()) candidate = r.counter++;
    r.live.push_back(candidate);
    return candidate;
}

void FreeObjectId(int id) {
    IdRegistry& r = Registry();
    auto it = std::find(r.live.begin(), r.live.end(), id);
    // Only the first match is erased; a duplicate cannot occur, since allocation skips live ids.
    if (it != r.live.end()) r.live.erase(it);
}

bool IsObjectIdLive(int id) {
    const IdRegistry& r = Registry();
    return std::find(r.live.begin(), r.live.end(), id) != r.live.end();
}

TFrameObject::TFrameObject(int kind) : kind_(kind), objectId_(AllocObjectId()) {}

TFrameObject::~TFrameObject() { FreeObjectId(objectId_); }

D3DXVECTOR3 TFrameObject::GetPosition() const {
    D3DXVECTOR3 p;
    frame_->GetPosition(&p);
    return p;
}

void TFrameObject::SetPosition(const D3DXVECTOR3& p) { frame_->SetPositionXYZ(p.x, p.y, p.z); }

void TFrameObject::Move(float dx, float dy, float dz) {
    D3DXMATRIX& m = frame_->GetMatrix();
    // The translation row of the matrix is changed directly, so rotation and scale are kept.
    m._41 += dx;
    m._42 += dy;
    m._43 += dz;
}

void TFrameObject::FaceToward(TFrameObject* target, TFrame8* space, int mode) {
    if (!space) space = referenceFrame_;
    frame_->LookAtFrame(space, target->frame_.Get(), mode);
    TurnHalfAboutUp(frame_.Get());
}

template <class FaceExactly>
bool TFrameObject::Steer(const TFrame8* target, FaceExactly faceExactly) {
    D3DXVECTOR3 p;
    // If the target's position cannot be taken in the own frame, the object faces it exactly and
    // reports right.
    if (!target->GetPositionIn(frame_.Get(), &p)) {
        faceExactly();
        return false;
    }
    const bool wasLeft = p.x <= 0;
    // Example: a lateral offset of 0.5 turns -5 degrees, about -0.087 radians.
    frame_->Rotate(D3DXVECTOR3(0, 1, 0), p.x * kDegree * -10.0f, true);
    if (!target->GetPositionIn(frame_.Get(), &p)) {
        faceExactly();
        // When the second measure fails after the turn, the side reported is the one seen before
        // the turn.
        return wasLeft;
    }
    const bool isLeft = p.x <= 0;
    // The target switched sides, so the turn overshot and the frame is set straight at the target.
    if (isLeft != wasLeft) faceExactly();
    return isLeft;
}

bool TFrameObject::TurnToward(TFrameObject* target) {
    return Steer(target->frame_.Get(), [&] { FaceToward(target, referenceFrame_, kCharacterLookMode); });
}

bool TFrameObject::TurnTowardFrame(TFrame8* target) {
    return Steer(target, [&] {
        frame_->LookAtFrame(referenceFrame_, target, kCharacterLookMode);
        TurnHalfAboutUp(frame_.Get());
    });
}

D3DXVECTOR3 TFrameObject::GetSideVector() const { return NegatedUnitAxis(frame_.Get(), 1); }

D3DXVECTOR3 TFrameObject::GetFrontVector() const { return NegatedUnitAxis(frame_.Get(), 3); }
