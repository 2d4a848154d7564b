// A camera point placed in a map for the path camera: an offset kept from the target
// (kind 0) or a fixed eye (kind 1).
#pragma once

#include "platform/d3dx8math.h"

class TCameraPoint {
public:
    static constexpr int kOffset = 0;
    static constexpr int kFixedEye = 1;

    // An offset point: the eye stands distance along the horizontal direction (x, z) from
    // the target, at the given height above it.
    TCameraPoint(const D3DXVECTOR3& position, float radius, float directionX, float directionZ, float distance,
                 float height);
    // A fixed-eye point.
    TCameraPoint(const D3DXVECTOR3& position, float radius, const D3DXVECTOR3& eye);
    virtual ~TCameraPoint() = default;
    TCameraPoint(const TCameraPoint&) = default;
    TCameraPoint& operator=(const TCameraPoint&) = default;

    D3DXVECTOR3 GetEye(const D3DXVECTOR3& target) const;
    int GetKind() const { return kind_; }
    const D3DXVECTOR3& GetPosition() const { return position_; }
    float GetRadius() const { return radius_; }
    float GetDistance() const { return distance_; }
    float GetHeight() const { return height_; }
    const D3DXVECTOR3& GetDirection() const { return direction_; }

private:
    int kind_;
    D3DXVECTOR3 position_;
    float radius_;
    float directionX_ = 0, directionZ_ = 0, distance_ = 0, height_ = 0;
    D3DXVECTOR3 eyeOffset_;
    D3DXVECTOR3 direction_;
    D3DXVECTOR3 eye_;
};
