/*
 * Collision for one placed mesh: Build takes its bounding sphere and triangles, and each query
 * compares horizontal distance with that sphere before testing every triangle.
 */
#include "MainCode/Field/TCollisionPiece.h"

#include <cfloat>
#include <cmath>

#include "pro_common/code/dx/dx8/3d/TMesh8.h"

TCollisionPiece::~TCollisionPiece() = default;

void TCollisionPiece::Build(const TMesh8& mesh) {
    mesh.GetBoundingSphere(&sphere_, nullptr);
    TTriangleSet::Build(mesh);
}

// Distance in x and z only, so height never excludes a piece.
float TCollisionPiece::HorizontalDistance(const D3DXVECTOR3& p) const {
    const float dx = sphere_.centre.x - p.x, dz = sphere_.centre.z - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

void TCollisionPiece::Query(D3DXVECTOR3* position, float radius, float* groundHeight, bool* groundFound,
                            bool* wallContact, bool* groundContact, bool* ceilingContact, D3DXVECTOR3* groundNormal,
                            int* surfaceCode) const {
    // No reset: the outputs keep what the caller passed. Example: sphere radius 5, body radius 1,
    // distance 7 exceeds 6 and nothing is touched.
    if (radius + sphere_.radius < HorizontalDistance(*position)) return;
    const TCollisionQuery q{groundHeight, groundFound, wallContact, groundContact, ceilingContact, groundNormal,
                            surfaceCode};
    float best = FLT_MAX;
    D3DXVECTOR3 p = *position;
    p.y += radius;
    for (int t = 0; t < faceCount_; ++t) TestTriangle(GetTriangle(t), p, radius, best, q);
    p.y -= radius;
    *position = p;
}

void TCollisionPiece::FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                                 D3DXVECTOR3* groundNormal) const {
    // Points up to one unit beyond the sphere's rim still test the triangles.
    if (sphere_.radius + 1.0f < HorizontalDistance(*point)) return;
    float best = FLT_MAX;
    for (int t = 0; t < faceCount_; ++t)
        TestGround(GetTriangle(t), *point, best, groundFound, groundHeight, groundNormal);
}
