/*
 * Checks that Set computes the plane through three corners before it calls the overridable Test
 * hook with its fourth argument, and that two equal corners leave a zero normal, a zero D and a
 * zero normal length.
 */
#include "pro_common/code/dx/dx8/3d/TTrianglePlane.h"

#include <gtest/gtest.h>

namespace {

// Records the argument and the normal current at the moment Set calls Test, so the test can tell
// whether the plane was ready by then.
class RecordingPlane : public TTrianglePlane {
public:
    void Test(float argument) override {
        tested = argument;
        normalAtTest = normal_;
    }
    float tested = -1;
    D3DXVECTOR3 normalAtTest;
};

TEST(TTrianglePlane, PlaneThroughTheCornersThenTheTest) {
    RecordingPlane plane;
    // The edges from the first corner are (0,0,1) and (1,0,0), and their cross product is (0,1,0);
    // D is minus the normal dotted with (0,2,0), which is -2.
    plane.Set(D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 2, 1), D3DXVECTOR3(1, 2, 0), 0.25f);
    EXPECT_EQ(plane.GetNormal(), D3DXVECTOR3(0, 1, 0));
    EXPECT_FLOAT_EQ(plane.GetD(), -2);
    EXPECT_FLOAT_EQ(plane.GetNormalLength(), 1);
    EXPECT_EQ(plane.tested, 0.25f);
    EXPECT_EQ(plane.normalAtTest, D3DXVECTOR3(0, 1, 0)) << "the plane is ready when Test runs";
    EXPECT_EQ(plane.GetPoint(1), D3DXVECTOR3(0, 2, 1));

    // With the first two corners equal, one edge is zero, so the cross product and everything
    // derived from it are zero, yet Test still receives 0.5.
    plane.Set(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 6), 0.5f);
    EXPECT_EQ(plane.GetNormal(), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(plane.GetD(), 0.0f);
    EXPECT_EQ(plane.GetNormalLength(), 0.0f);
    EXPECT_EQ(plane.tested, 0.5f);
}

}  // namespace
