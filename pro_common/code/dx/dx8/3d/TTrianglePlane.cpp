/*
 * Stores a triangle's corners and its plane as a unit normal and an offset d, with normal·p + d =
 * 0 on the plane, then lets the derived Test classify it.
 */
#include "pro_common/code/dx/dx8/3d/TTrianglePlane.h"

TTrianglePlane::TTrianglePlane() = default;
TTrianglePlane::~TTrianglePlane() = default;

void TTrianglePlane::Set(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, float argument) {
    points_[0] = p0;
    points_[1] = p1;
    points_[2] = p2;
    const D3DXVECTOR3 a = p0 - p1;
    const D3DXVECTOR3 b = p0 - p2;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &a, &b);
    D3DXVec3Normalize(&normal_, &n);
    d_ = -D3DXVec3Dot(&normal_, &p0);
    normalLength_ = D3DXVec3Length(&normal_);
    Test(argument);
}
