/*
 * Turns a mesh into collision triangles and tests a sphere against them. Build reads the index and
 * vertex buffers once, making one triangle per face, each tagged with its range material's diffuse
 * red (-1 without a material). Reset clears a query before a pass over the triangles. TestTriangle
 * pushes the centre out of walls and ceilings, and hands floors to TestGround. Through the
 * caller's bestPlaneDistance, a floor only counts when its plane is nearer than those already
 * counted. The triangles sit behind a shared pointer, so copies share them.
 */
#include "MainCode/Field/TTriangleSet.h"

#include <cfloat>
#include <cmath>

#include "MainCode/Field/CollisionGeometry.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8Geometry.h"

TTriangleSet::~TTriangleSet() = default;

void TTriangleSet::Build(const TMesh8& mesh) {
    faceCount_ = mesh.GetFaceCount();
    auto triangles = std::make_shared<std::vector<TCollisionTriangle>>(faceCount_);
    const WORD* indices = faceCount_ > 0 ? mesh.LockIndicesReadOnly() : nullptr;
    // With no faces neither buffer is locked, and the set stays empty.
    const auto* vertices = faceCount_ > 0 ? reinterpret_cast<const float*>(mesh.LockVerticesReadOnly(0)) : nullptr;
    // Buffers that cannot be read leave every triangle without area: nothing collides.
    if (indices && vertices) {
        // Stride in floats: a 32-byte vertex format gives 8, so vertex n starts at float 8n.
        const UINT stride = D3DXGetFVFVertexSize(mesh.GetFVF()) / 4;
        const std::uint16_t vertexCount = mesh.GetVertexCount();
        for (int i = 0; i < faceCount_; ++i) {
            D3DXVECTOR3 p[3];
            for (int k = 0; k < 3; ++k) {
                const WORD index = indices[3 * i + k];
                // An index past the vertices would read outside the buffer: such a corner
                // collapses the triangle, which then never collides.
                p[k] = index < vertexCount ? D3DXVECTOR3(vertices + index * stride) : p[k > 0 ? k - 1 : 0];
            }
            const TMaterial8* material = mesh.GetRangeMaterial(i);
            // A face with no material gets -1 in place of a diffuse red.
            const float red = material ? material->GetMaterial().Diffuse.r : -1.0f;
            (*triangles)[i].Set(p[0], p[1], p[2], red);
        }
    }
    if (indices) mesh.GetGeometry()->UnlockIndices();
    if (vertices) mesh.GetGeometry()->UnlockKey(0, false);
    // The new vector replaces the pointer only once it is filled; copies taken earlier keep the
    // old triangles.
    triangles_ = std::move(triangles);
}

void TTriangleSet::Reset(const TCollisionQuery& q) {
    *q.groundHeight = FLT_MAX;
    *q.groundFound = false;
    *q.wallContact = false;
    *q.groundContact = false;
    *q.ceilingContact = false;
    *q.groundNormal = D3DXVECTOR3(0, 1, 0);
    *q.surfaceCode = 0;
}

void TTriangleSet::TestTriangle(const TCollisionTriangle& t, D3DXVECTOR3& p, float r, float& bestPlaneDistance,
                                const TCollisionQuery& q) const {
    const D3DXVECTOR3& n = t.GetNormal();
    if (t.IsGround()) {
        float footY;
        if (TestGround(t, p, bestPlaneDistance, q.groundFound, q.groundHeight, q.groundNormal, q.surfaceCode, &footY) &&
            p.y - footY < r) {
            p.y = footY + r;
            *q.groundContact = true;
        }
        return;
    }
    const float s = D3DXVec3Dot(&n, &p) + t.GetD();
    // Dividing by the normal's length gives a true distance when the stored normal is not unit
    // length.
    const float planeDistance = std::fabs(s) / t.GetNormalLength();
    // Written negated so that a NaN distance is rejected too.
    if (!(planeDistance < r)) return;
    // Ceilings take the foot from IntersectLinePlane along the normal; other faces project
    // straight onto the plane with p − n·s/|n|².
    const D3DXVECTOR3 foot = t.GetSlopeClass() == TCollisionTriangle::kCeiling
                                 ? IntersectLinePlane(p, n, n, t.GetD())
                                 : p - n * (s / D3DXVec3Dot(&n, &n));
    bool moved = false;
    if (IsInsideTriangle(foot, t.GetPoint(0), t.GetPoint(1), t.GetPoint(2), n)) {
        p = foot + n * r;
        moved = true;
    } else {
        D3DXVECTOR3 c;
        float dist;
        ClosestPointOnOutline(&c, &dist, p, t.GetPoint(0), t.GetPoint(1), t.GetPoint(2));
        D3DXVECTOR3 away = p - c;
        // An edge or corner only pushes when the centre is on the normal's side of the face, so a
        // centre behind it is not drawn through.
        if (dist < r && D3DXVec3Dot(&away, &n) > 0) {
            D3DXVec3Normalize(&away, &away);
            p = c + away * r;
            moved = true;
        }
    }
    if (!moved) return;
    // Floors returned earlier, so any other moved contact is either a wall or a ceiling.
    if (t.GetSlopeClass() == TCollisionTriangle::kWall) {
        *q.wallContact = true;
    } else {
        *q.ceilingContact = true;
    }
}

bool TTriangleSet::TestGround(const TCollisionTriangle& t, const D3DXVECTOR3& point, float& bestPlaneDistance,
                              bool* groundFound, float* groundHeight, D3DXVECTOR3* groundNormal, int* surfaceCode,
                              float* footHeight) const {
    if (!t.IsGround()) return false;
    const D3DXVECTOR3& n = t.GetNormal();
    const float s = D3DXVec3Dot(&n, &point) + t.GetD();
    const float planeDistance = std::fabs(s) / t.GetNormalLength();
    // The vertical drop t solves n·(point + (0,t,0)) + d = 0. With n (0,1,0), d −2 and y 5, s is 3
    // and the foot is at y 2.
    const D3DXVECTOR3 foot = point + D3DXVECTOR3(0, -s / n.y, 0);
    if (!(planeDistance < bestPlaneDistance) || !(foot.y <= point.y) ||
        !IsInsideTriangle(foot, t.GetPoint(0), t.GetPoint(1), t.GetPoint(2), n))
        return false;
    // The height keeps the highest foot, but groundFound, the normal and the best distance follow
    // every floor that counts. The normal can therefore come from a lower floor than the height.
    if (*groundHeight < foot.y || *groundHeight > kNoGroundLimit) {
        *groundHeight = foot.y;
        if (surfaceCode) *surfaceCode = t.GetSurfaceCode();
    }
    *groundFound = true;
    *groundNormal = n;
    bestPlaneDistance = planeDistance;
    if (footHeight) *footHeight = foot.y;
    return true;
}
