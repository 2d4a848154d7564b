// One triangle of a collision mesh: its plane, a slope class from the angle of its normal to
// the vertical, and a surface code from its material.
#pragma once

#include "pro_common/code/dx/dx8/3d/TTrianglePlane.h"

class TCollisionTriangle : public TTrianglePlane {
public:
    static constexpr int kFloor = 1;
    static constexpr int kSlope = 2;
    static constexpr int kWall = 4;
    static constexpr int kCeiling = 8;

    ~TCollisionTriangle() override;
    // Classifies the stored plane; the argument is the material's diffuse red.
    void Test(float diffuseRed) override;

    int GetSlopeClass() const { return slopeClass_; }
    int GetSurfaceCode() const { return surfaceCode_; }
    bool IsGround() const { return slopeClass_ == kFloor || slopeClass_ == kSlope; }

    // Surface codes 1 to 7 in steps of 0.05 of the diffuse red from 0 up to 0.35; 0 outside.
    static int SurfaceCodeOf(float diffuseRed);

private:
    int slopeClass_ = kWall;
    int surfaceCode_ = 0;
};
