/*
 * Sorts a triangle by the angle of its normal from straight up and maps the material's red to a
 * surface code.
 */
#include "MainCode/Field/TCollisionTriangle.h"

#include <algorithm>
#include <cmath>

TCollisionTriangle::~TCollisionTriangle() = default;

void TCollisionTriangle::Test(float diffuseRed) {
    const float cosine = std::clamp(normal_.y, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / D3DX_PI;
    // Normal y 1 is 0°, floor; 0.5 is 60°, slope; 0 is 90°, wall; -1 is 180°, ceiling.
    if (angle <= 30) {
        slopeClass_ = kFloor;
    } else if (angle < 89) {
        slopeClass_ = kSlope;
    } else if (angle < 91) {
        slopeClass_ = kWall;
    } else {
        slopeClass_ = kCeiling;
    }
    surfaceCode_ = SurfaceCodeOf(diffuseRed);
}

int TCollisionTriangle::SurfaceCodeOf(float v) {
    static constexpr float kBounds[7] = {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, 0.35f};
    // Negative and NaN give 0; 0.12 is first below 0.15, giving 3.
    if (!(v >= 0)) return 0;
    for (int i = 0; i < 7; ++i)
        if (v < kBounds[i]) return i + 1;
    return 0;
}
