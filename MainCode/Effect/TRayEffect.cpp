/*
 * Drives a ray whose head follows a cubic Bézier curve from p0_ through the control points p1_ and
 * p2_ to p3_, and p3_ tracks the target character each tick. Build turns the ribbon mesh into
 * pointCount_ trail slots and the joint map that names each slot's vertices. Update shifts the
 * trail, writes the new head position and calls RebuildRibbon, which rewrites the mesh vertices
 * from the trail. SetPath supplies the curve points and the parameter stepper that Update reads.
 */
#include "MainCode/Effect/TRayEffect.h"

#include <algorithm>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/VectorOps.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

TRayEffect::TRayEffect(const std::string& meshName) : TEffect(CreateFrame("RayFrame")), meshName_(meshName) {
    Build(TMesh8::Load(GetFolder() + meshName));
}

TRayEffect::TRayEffect(const TRayEffect& prototype)
    : TEffect(CreateFrame("RayFrame")), meshName_(prototype.meshName_) {
    Build(prototype.mesh_->CloneMirrored(0));
}

TRayEffect::~TRayEffect() = default;

void TRayEffect::Build(const TMesh8& source) {
    TMesh8 mesh = source;
    // Two faces make one trail segment, so there is one more point than there are segments: a mesh
    // of 40 faces gives 21 points.
    pointCount_ = ((mesh.GetFaceCount() / 2) & 0x7FFF) + 1;
    effect_util::CheckRibbon(mesh, pointCount_, GetFolder() + meshName_);
    mesh.SetName("Ray");
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    GetRoot()->AddMesh(mesh);
    mesh_ = GetRoot()->FindMesh("Ray", false);
    trail_.assign(static_cast<std::size_t>(pointCount_), D3DXVECTOR3());
    jointMap_ = effect_util::RibbonJoints(pointCount_, mesh.GetVertexCount());
    head_.Set(0, 0, 0, 0);
}

void TRayEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                       TFieldScene* scene, const float colour[4]) {
    TEffect::Start(serial, position, direction, parent, scene, colour);
    scene_ = scene;
}

void TRayEffect::SetPath(int targetId, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                         float start, float end, int steps) {
    targetId_ = targetId;
    p0_ = p0;
    p1_ = p1;
    p2_ = p2;
    // Until Update finds the target, the end point stays on the third point.
    p3_ = p2;
    head_.Set(start, end, std::max(steps, 0), 0);
}

bool TRayEffect::Update() {
    if (TEffectCharacter* target = FindEffectCharacter(scene_, targetId_)) {
        if (TFrame8* frame = target->GetFrame()) {
            frame->GetPosition(&p3_);
            // The end point sits above the target frame's position by the target's size.
            p3_.y += target->GetSize();
        }
    }
    const float t = head_.Value(), s = 1.0f - t;
    // At t = 0 this gives p0_ and at t = 1 it gives p3_; in between, the two middle points pull
    // the curve toward them.
    const D3DXVECTOR3 h = s * s * s * p0_ + 3 * t * s * s * p1_ + 3 * t * t * s * p2_ + t * t * t * p3_;
    // Copying from the back keeps each slot's old value until it has been moved one slot on.
    for (int i = pointCount_ - 1; i > 0; --i) trail_[i] = trail_[i - 1];
    // After arrival no new point is written, so slot 0 keeps the last head position and each tick
    // copies it one slot further down the trail.
    if (!arrived_) trail_[0] = h;
    trailLength_ = std::min(trailLength_ + 1, pointCount_);
    RebuildRibbon();
    if (!head_.Step()) {
        arrived_ = true;
        ++tailTicks_;
    }
    // Each tick after arrival fills one more slot with the last head position; after pointCount_
    // such ticks the whole trail lies on that point and false ends the ray.
    return tailTicks_ < pointCount_;
}

void TRayEffect::RebuildRibbon() {
    BYTE* bytes = mesh_->LockVertices(0);
    if (!bytes) return;
    auto* v = reinterpret_cast<effect_util::Vertex*>(bytes);
    const auto put = [v](std::uint16_t index, const D3DXVECTOR3& p) {
        v[index].x = p.x;
        v[index].y = p.y;
        v[index].z = p.z;
    };
    D3DXVECTOR3 u(0, 0, 1);
    for (int k = 0; k < trailLength_; ++k) {
        const D3DXVECTOR3& point = trail_[static_cast<std::size_t>(k)];
        const D3DXVECTOR3 b = Normalised(p0_ - point);
        const D3DXVECTOR3 c = Normalised(Cross(u, b));
        // u is rebuilt perpendicular to the direction back to the start and carried on to the next
        // point, so the ribbon keeps its orientation from point to point; 0.1 is half the ribbon's
        // width.
        u = Normalised(Cross(b, c)) * 0.1f;
        const auto& joint = jointMap_[static_cast<std::size_t>(k)];
        for (int i = 0; i < 3; ++i) put(joint[i], point + u);
        for (int i = 3; i < 6; ++i) put(joint[i], point - u);
    }
    if (trailLength_ > 0) {
        const auto& last = jointMap_[static_cast<std::size_t>(trailLength_ - 1)];
        const effect_util::Vertex left = v[last[0]], right = v[last[3]];
        // Slots the trail has not reached yet are folded onto the two edges of the last filled
        // slot, so they add no visible width.
        for (int k = trailLength_; k < pointCount_; ++k) {
            const auto& joint = jointMap_[static_cast<std::size_t>(k)];
            for (int i = 0; i < 3; ++i) put(joint[i], D3DXVECTOR3(left.x, left.y, left.z));
            for (int i = 3; i < 6; ++i) put(joint[i], D3DXVECTOR3(right.x, right.y, right.z));
        }
    }
    mesh_->UnlockVertices(0, true);
}
