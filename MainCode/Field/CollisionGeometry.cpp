/*
 * Plain vector geometry for the collision code: a point-in-triangle test by edge sides, a
 * projection onto a line, a line-plane meeting point, the nearest point on a triangle's outline,
 * and a point's grid cell.
 */
#include "MainCode/Field/CollisionGeometry.h"

#include <cfloat>
#include <cmath>

#include "MainCode/Field/VectorOps.h"

namespace {

// Cell positions beyond this lie far outside any grid; they are not converted to integers.
constexpr float kFarOutside = 1.0e7f;

// The cross product of the edge with the step from its end to q agrees with n when q lies on the
// inner side; a zero product, with q on the edge's line, counts as inside.
bool EdgeFacesInward(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3& q, const D3DXVECTOR3& n) {
    const D3DXVECTOR3 edge = to - from;
    const D3DXVECTOR3 toQ = q - to;
    D3DXVECTOR3 c;
    D3DXVec3Cross(&c, &edge, &toQ);
    return D3DXVec3Dot(&c, &n) >= 0;
}

}  // namespace

bool IsInsideTriangle(const D3DXVECTOR3& q, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                      const D3DXVECTOR3& normal) {
    return EdgeFacesInward(p0, p1, q, normal) && EdgeFacesInward(p1, p2, q, normal) &&
           EdgeFacesInward(p2, p0, q, normal);
}

D3DXVECTOR3 ClosestPointOnLine(const D3DXVECTOR3& point, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 u = b - a;
    D3DXVec3Normalize(&u, &u);
    // Projects both point and a onto the unit direction u and moves from a by the difference, e.g.
    // a (0,0,0), b (2,0,0), point (1,5,0) gives (1,0,0).
    return a + u * (D3DXVec3Dot(&u, &point) - D3DXVec3Dot(&u, &a));
}

D3DXVECTOR3 IntersectLinePlane(const D3DXVECTOR3& point, const D3DXVECTOR3& direction, const D3DXVECTOR3& planeNormal,
                               float planeD) {
    const float t = -(D3DXVec3Dot(&planeNormal, &point) + planeD) / D3DXVec3Dot(&planeNormal, &direction);
    return point + direction * t;
}

void ClosestPointOnOutline(D3DXVECTOR3* out, float* distance, const D3DXVECTOR3& point, const D3DXVECTOR3& p0,
                           const D3DXVECTOR3& p1, const D3DXVECTOR3& p2) {
    const D3DXVECTOR3* edges[3][2] = {{&p0, &p1}, {&p1, &p2}, {&p2, &p0}};
    float best = FLT_MAX;
    D3DXVECTOR3 bestPoint;
    for (const auto& e : edges) {
        const D3DXVECTOR3& a = *e[0];
        const D3DXVECTOR3& b = *e[1];
        D3DXVECTOR3 c = ClosestPointOnLine(point, a, b);
        // A foot outside the segment has both ends on one side of it, so the vectors to them point
        // the same way and their dot is positive; the foot is then clamped to the nearer end.
        if (c != a && c != b) {
            const D3DXVECTOR3 cb = b - c, ca = a - c;
            if (D3DXVec3Dot(&cb, &ca) > 0) c = Distance(c, a) < Distance(c, b) ? a : b;
        }
        const float d = Distance(point, c);
        if (d < best) {
            best = d;
            bestPoint = c;
        }
    }
    *out = bestPoint;
    *distance = best;
}

bool GridCellOf(float x, float z, float minX, float minZ, float cellWidth, float cellDepth, int* column, int* row) {
    const float fx = std::trunc((x - minX) / cellWidth);
    const float fz = std::trunc((z - minZ) / cellDepth);
    // The negated comparisons also reject NaN, e.g. from 0/0 with a zero cell size.
    if (!(std::fabs(fx) < kFarOutside) || !(std::fabs(fz) < kFarOutside)) return false;
    *column = static_cast<int>(fx);
    *row = static_cast<int>(fz);
    return true;
}
