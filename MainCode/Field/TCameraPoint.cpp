/*
 * Holds a camera point of one of two kinds: one whose eye keeps a fixed offset from the target, or
 * one whose eye stays at a fixed place. GetEye chooses by kind.
 */
#include "MainCode/Field/TCameraPoint.h"

TCameraPoint::TCameraPoint(const D3DXVECTOR3& position, float radius, float directionX, float directionZ,
                           float distance, float height)
    : kind_(kOffset),
      position_(position),
      radius_(radius),
      directionX_(directionX),
      directionZ_(directionZ),
      distance_(distance),
      height_(height) {
    const D3DXVECTOR3 raw(directionX, 0, directionZ);
    D3DXVec3Normalize(&direction_, &raw);
    eyeOffset_ = direction_ * distance;
    // The height replaces y after scaling, e.g. direction (3,0,4), distance 10 and height 2 give
    // the offset (6,2,8).
    eyeOffset_.y = height;
}

TCameraPoint::TCameraPoint(const D3DXVECTOR3& position, float radius, const D3DXVECTOR3& eye)
    : kind_(kFixedEye), position_(position), radius_(radius), eye_(eye) {}

D3DXVECTOR3 TCameraPoint::GetEye(const D3DXVECTOR3& target) const {
    return kind_ == kFixedEye ? eye_ : target + eyeOffset_;
}
