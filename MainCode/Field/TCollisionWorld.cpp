/*
 * Holds the map mesh, the placed pieces and id-keyed registers of characters, and runs the
 * per-tick passes over them. PushApart separates overlapping bodies; CollideGround settles each
 * body against the map mesh from fresh outputs, and CollideMeshes carries that result into the
 * pieces, so it must follow CollideGround in the same tick. FindGround answers one point the same
 * way, mesh then pieces.
 */
#include "MainCode/Field/TCollisionWorld.h"

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/TFighter.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

constexpr float kNeighbourRange = 4.0f;

// A body's sphere has its size as radius and sits that far above its feet.
D3DXVECTOR3 SphereCentre(const TCharacter* c) { return c->GetPosition() + D3DXVECTOR3(0, c->GetSize(), 0); }

}  // namespace

TCollisionWorld::~TCollisionWorld() = default;

void TCollisionWorld::Build(const std::string& meshName, float cellWidth, float cellDepth) {
    // The mesh loads before Clear, so a load that throws leaves the registers as they were.
    const TMesh8 mesh = TMesh8::Load(meshName);
    Clear();
    mesh_.Build(mesh, cellWidth, cellDepth);
}

void TCollisionWorld::AddMesh(const TMesh8& mesh) {
    // A list keeps each piece at a fixed address as more are added.
    pieces_.emplace_back();
    pieces_.back().Build(mesh);
}

void TCollisionWorld::AddBody(TCharacter* body) { bodies_[static_cast<std::uint32_t>(body->GetObjectId())] = body; }

void TCollisionWorld::AddFighter(TFighter* fighter) {
    fighters_[static_cast<std::uint32_t>(fighter->GetObjectId())] = fighter;
}

void TCollisionWorld::NotifyFighters(TFighter* player) {
    for (auto& [id, f] : fighters_) player->TestAttacksOn(f);
    for (auto& [id, f] : fighters_) f->TestAttacksOn(player);
}

void TCollisionWorld::RemoveBody(int objectId) {
    bodies_.erase(static_cast<std::uint32_t>(objectId));
    fighters_.erase(static_cast<std::uint32_t>(objectId));
}

void TCollisionWorld::Clear() {
    bodies_.clear();
    fighters_.clear();
}

// Each pair is met twice, once from each side, and bodies move during the walk, so centres are
// recomputed per pair. Example: sizes 1 and 1 at distance 1.5 overlap by 0.5; two pushable bodies
// move 0.25 each to distance 2, and the reverse visit finds no overlap. When neither is pushable
// nothing moves.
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
            // Counted before the overlap test, so overlapping bodies count as neighbours too.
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

namespace {

// The ground state a body carries between the two passes of a tick.
struct GroundState {
    float height;
    bool found, wall, ground, ceiling;
    D3DXVECTOR3 normal;
    int surface;
};

void WriteBack(TCharacter* body, const D3DXVECTOR3& position, const GroundState& g) {
    body->SetPosition(position);
    body->SetSurfaceCode(static_cast<std::uint32_t>(g.surface));
    body->SetGroundState(g.height, g.found, g.wall, g.ground, g.ceiling, g.normal);
}

}  // namespace

void TCollisionWorld::CollideGround() {
    for (auto& [id, body] : bodies_) {
        D3DXVECTOR3 p = body->GetPosition();
        // Starts zeroed; the mesh query resets the outputs anyway.
        GroundState g{};
        mesh_.Query(&p, body->GetSize(), &g.height, &g.found, &g.wall, &g.ground, &g.ceiling, &g.normal, &g.surface);
        WriteBack(body, p, g);
    }
}

void TCollisionWorld::CollideMeshes() {
    for (auto& [id, body] : bodies_) {
        D3DXVECTOR3 p = body->GetPosition();
        GroundState g{};
        // Starts from what CollideGround stored, so the pieces add to the mesh result instead of
        // replacing it.
        g.surface = static_cast<int>(body->GetSurfaceCode());
        body->GetGroundState(&g.height, &g.found, &g.wall, &g.ground, &g.ceiling, &g.normal);
        for (const TCollisionPiece& piece : pieces_)
            piece.Query(&p, body->GetSize(), &g.height, &g.found, &g.wall, &g.ground, &g.ceiling, &g.normal,
                        &g.surface);
        WriteBack(body, p, g);
    }
}

void TCollisionWorld::FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                                 D3DXVECTOR3* groundNormal) const {
    mesh_.FindGround(point, groundFound, groundHeight, groundNormal);
    for (const TCollisionPiece& piece : pieces_) piece.FindGround(point, groundFound, groundHeight, groundNormal);
}
