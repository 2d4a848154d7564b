#include "MainCode/Field/TCollisionWorld.h"

#include "MainCode/Character/TCharacter.h"

namespace {

constexpr float kNeighbourRange = 4.0f;

D3DXVECTOR3 SphereCentre(const TCharacter* c) { return c->GetPosition() + D3DXVECTOR3(0, c->GetSize(), 0); }

}  // namespace

TCollisionWorld::~TCollisionWorld() = default;

void TCollisionWorld::AddBody(TCharacter* body) { bodies_[static_cast<std::uint32_t>(body->GetObjectId())] = body; }

void TCollisionWorld::RemoveBody(int objectId) {
    bodies_.erase(static_cast<std::uint32_t>(objectId));
    fighters_.erase(static_cast<std::uint32_t>(objectId));
}

void TCollisionWorld::Clear() {
    bodies_.clear();
    fighters_.clear();
}

void TCollisionWorld::PushApart() {
    for (auto& [idA, a] : bodies_) {
        int neighbours = 0;
        for (auto& [idB, b] : bodies_) {
            if (idA == idB) continue;
            const D3DXVECTOR3 ca = SphereCentre(a);
            const D3DXVECTOR3 cb = SphereCentre(b);
            const D3DXVECTOR3 gap = ca - cb;
            const float dist = D3DXVec3Length(&gap);
            const float sum = a->GetSize() + b->GetSize();
            if (dist < kNeighbourRange) ++neighbours;
            if (dist >= sum) continue;
            D3DXVECTOR3 n;
            D3DXVec3Normalize(&n, &gap);
            const float overlap = sum - dist;
            const D3DXVECTOR3 push = n * overlap;
            if (a->IsPushable() && b->IsPushable()) {
                const D3DXVECTOR3 half = n * (overlap / 2);
                a->Move(half.x, half.y, half.z);
                b->Move(-half.x, -half.y, -half.z);
            } else if (a->IsPushable()) {
                a->Move(push.x, push.y, push.z);
            } else if (b->IsPushable()) {
                b->Move(-push.x, -push.y, -push.z);
            }
        }
        a->SetNeighbourCount(neighbours);
    }
}
