/*
 * Exercises TCamera8: SetProjection builds a left-handed perspective matrix and SetViewFrame takes
 * the view as the inverse of a TFrame8's world matrix, and both feed the planes IsSphereVisible
 * tests against. The fixture sets near 0.1, far 40 and 45 degrees over 640 x 480, from a frame at
 * the origin looking along +z. Culling keeps a sphere while its centre lies within the planes
 * pushed out by its radius.
 */
#include "pro_common/code/dx/dx8/3d/TCamera8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pro_common/code/dx/dx8/3d/TFrame8.h"

namespace {

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// A camera at the origin looking along +z, as the game sets it up: 45 degrees over 640 x 480.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera.SetProjection(0.1f, 40.0f, 45.0f, 640, 480);
        ASSERT_TRUE(camera.SetViewFrame(frame.Get()));
    }
    bool Visible(float x, float y, float z, float r) { return camera.IsSphereVisible(D3DXVECTOR3(x, y, z), r); }

    TCountedPtr<TFrame8> frame{new TFrame8("TCamera", Identity(), nullptr)};
    TCamera8 camera;
};

// With r 1 the depth range is 0.1 - 1 to 40 + 1: -1.0 falls below -0.9 and 41.01 lies past 41.
TEST_F(CameraTest, DepthLimitsTakeTheRadiusIntoAccount) {
    EXPECT_TRUE(Visible(0, 0, -0.5f, 1)) << "-0.5 is not below 0.1 - 1";
    EXPECT_FALSE(Visible(0, 0, -1.0f, 1));
    EXPECT_TRUE(Visible(0, 0, 41.0f, 1)) << "exactly far + r";
    EXPECT_FALSE(Visible(0, 0, 41.01f, 1));
}

TEST_F(CameraTest, SidePlanesStandAtTheWholeFieldOfView) {
    auto at = [&](float degrees, bool horizontal) {
        const float a = degrees * D3DX_PI / 180.0f;
        return horizontal ? Visible(20 * std::sin(a), 0, 20 * std::cos(a), 0.01f)
                          : Visible(0, 20 * std::sin(a), 20 * std::cos(a), 0.01f);
    };
    // Horizontally the limit lies between 40 and 50 degrees off the axis, vertically between 33
    // and 35, both wider than the picture itself.
    EXPECT_TRUE(at(40, true)) << "outside the picture, inside the test";
    EXPECT_TRUE(at(-40, true));
    EXPECT_FALSE(at(50, true));
    EXPECT_FALSE(at(-50, true));
    EXPECT_TRUE(at(33, false));
    EXPECT_TRUE(at(-33, false));
    EXPECT_FALSE(at(35, false));
    EXPECT_FALSE(at(-35, false));
    // At 0.9 radians off the axis and distance 20, a radius of 2.5 reaches across the side plane
    // and a radius of 2.0 does not.
    EXPECT_TRUE(Visible(20 * std::sin(0.9f), 0, 20 * std::cos(0.9f), 2.5f)) << "a big sphere reaching in";
    EXPECT_FALSE(Visible(20 * std::sin(0.9f), 0, 20 * std::cos(0.9f), 2.0f));
}

TEST_F(CameraTest, FollowsTheCameraFrame) {
    frame->SetPositionXYZ(5, 0, 0);
    frame->Rotate(D3DXVECTOR3(0, 1, 0), 0.5f * D3DX_PI, true);  // now looking along +x
    ASSERT_TRUE(camera.SetViewFrame(frame.Get()));
    // After moving to x 5 and a quarter turn about y the camera looks along +x, so a point at x 15
    // is seen and the origin is behind it.
    EXPECT_TRUE(Visible(15, 0, 0, 0.1f));
    EXPECT_FALSE(Visible(5, 0, 10, 0.1f));
    EXPECT_FALSE(Visible(0, 0, 0, 0.1f)) << "behind it now";
    D3DXMATRIX expectedView;
    D3DXMATRIX world;
    frame->GetWorldMatrix(&world);
    D3DXMatrixInverse(&expectedView, nullptr, &world);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&camera.GetViewMatrix()->_11)[i], (&expectedView._11)[i], 1e-6f);
    const D3DXMATRIX expectedProduct = *camera.GetViewMatrix() * *camera.GetProjectionMatrix();
    // The stored view-projection is compared exactly with the product of the stored view and
    // projection.
    EXPECT_EQ(*camera.GetViewProjectionMatrix(), expectedProduct);
}

TEST_F(CameraTest, PlanesChangeOnlyWhenViewOrProjectionReallyChange) {
    ASSERT_FALSE(Visible(0, 0, -10, 1));
    // A camera frame squashed flat cannot be inverted: the old view stays...
    TCountedPtr<TFrame8> flat(new TFrame8("flat", Identity(), nullptr));
    flat->Scale(0, 0, 0, false);
    EXPECT_FALSE(camera.SetViewFrame(flat.Get()));
    EXPECT_FALSE(Visible(0, 0, -10, 1));
    // ...and the same projection again recomputes nothing...
    camera.SetProjection(0.1f, 40.0f, 45.0f, 640, 480);
    EXPECT_FALSE(Visible(0, 0, -10, 1));
    // ...while another one recomputes the planes from the (flattened) camera matrix.
    camera.SetProjection(0.1f, 50.0f, 45.0f, 640, 480);
    EXPECT_TRUE(Visible(0, 0, -10, 1));
}

TEST(TCamera8, PerspectiveAndFarPlaneWidth) {
    TCamera8 camera;
    EXPECT_TRUE(camera.IsSphereVisible(D3DXVECTOR3(0, 0, -100), 0)) << "no projection yet: nothing is culled";
    camera.SetProjection(0.1f, 80.0f, 60.0f, 640, 480);
    const D3DXMATRIX& p = *camera.GetProjectionMatrix();
    // 0.017453292 converts degrees to radians.
    const float fov = 60.0f * 0.017453292f;
    const float yScale = 1.0f / std::tan(fov / 2);
    EXPECT_NEAR(p._22, yScale, 1e-5f);
    EXPECT_NEAR(p._11, yScale / (640.0f / 480.0f), 1e-5f);
    EXPECT_NEAR(p._33, 80.0f / (80.0f - 0.1f), 1e-6f);
    EXPECT_NEAR(p._43, -0.1f * 80.0f / (80.0f - 0.1f), 1e-6f);
    EXPECT_EQ(p._34, 1.0f);
    EXPECT_EQ(camera.GetFar(), 80.0f);
    // The far plane width uses the tangent of the whole field of view, not of its half.
    EXPECT_NEAR(camera.GetFarPlaneWidth(), 2 * 80.0f * std::tan(fov), 1e-3f);
}

}  // namespace
