// The plane of a triangle, for collision: derived classes classify the triangle in Test,
// which Set calls last.
#pragma once

#include "platform/d3dx8math.h"

class TTrianglePlane {
public:
    TTrianglePlane();
    virtual ~TTrianglePlane() = 0;

    void Set(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, float argument);
    virtual void Test(float argument) = 0;

    const D3DXVECTOR3& GetPoint(int i) const { return points_[i]; }
    const D3DXVECTOR3& GetNormal() const { return normal_; }
    float GetD() const { return d_; }
    // 1, or 0 for a triangle without area.
    float GetNormalLength() const { return normalLength_; }

protected:
    D3DXVECTOR3 points_[3];
    D3DXVECTOR3 normal_;
    float d_ = 0.0f;
    float normalLength_ = 0.0f;
};
