#include "MainCode/Field/TCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFollowCamera.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TPathCamera.h"
#include "MainCode/Field/TSkyDome.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "tools/ShapeGenerators.h"

namespace {

D3DXVECTOR3 PositionOf(const TFrame8* f) {
    D3DXVECTOR3 p;
    f->GetPosition(&p);
    return p;
}

bool Finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine.SetProjection(1, 1000, 45, 640, 480);
        std::filesystem::create_directories(dir / "sky");
        for (const char* name : {"sky/sky00.msh", "sky/sky00_00.msh"})
            ASSERT_TRUE(kvtools::WriteFileBytes(dir / name, kvtools::BuildMesh(kvtools::MakePlaneGrid("dome", 2, 2, 2, 2))));
        TD3D8::GetInstance()->SetFog(false, 0, 200, 0);
    }
    void TearDown() override {
        SetViewFactor(1.0f);
        EngineTest::TearDown();
    }
    void SetTarget(const D3DXVECTOR3& p) { target->SetPosition(p); }

    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    TCountedPtr<TFrame8> target = CreateFrame("CameraTarget");
    TCamera8 engine;
};

TEST_F(CameraTest, FollowCameraEasesTenPercentAndRisesAtMostHalfAUnit) {
    TFollowCamera cam(root.Get(), target.Get(), &engine, 5, 0, 2, "follow");
    EXPECT_EQ(cam.GetKind(), 16);
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), "TCamera");
    cam.GetCameraFrame()->SetPositionXYZ(100, 20, 0);
    cam.Update();
    const D3DXVECTOR3 c = PositionOf(cam.GetCameraFrame());
    EXPECT_NEAR(c.x, 100 + 0.1f * (5 - 100), 1e-4f);  // goal at distance 5 on the camera's side
    EXPECT_NEAR(c.y, 19.5f, 1e-5f);  // the climb is capped at half a unit
    EXPECT_EQ(cam.GetFarTicks(), 1u);

    // Straight above the target: no horizontal direction, so the goal is straight above; the
    // camera then backs away along the line to the target and keeps the height.
    TFollowCamera above(root.Get(), target.Get(), &engine, 5, 0, 2, "");
    above.GetCameraFrame()->SetPositionXYZ(0, 2, 0);
    above.Update();
    const D3DXVECTOR3 a = PositionOf(above.GetCameraFrame());
    EXPECT_TRUE(Finite(a));
    EXPECT_NEAR(a.y, 2.5f, 1e-5f);

    // Place with 100 steps settles: a further tick barely moves the camera.
    cam.Place({30, 10, 30}, {0, 0, 0}, 100);
    const D3DXVECTOR3 settled = PositionOf(cam.GetCameraFrame());
    cam.Update();
    const D3DXVECTOR3 moved = PositionOf(cam.GetCameraFrame()) - settled;
    EXPECT_LT(D3DXVec3Length(&moved), 1e-3f);
    EXPECT_NEAR(std::hypot(settled.x, settled.z), 5.0f, 0.5f);
    // The view follows the frame: the camera looks at the point above the target.
    D3DXVECTOR3 z;
    cam.GetCameraFrame()->GetLocalAxis(&z, 3);
    D3DXVECTOR3 toTarget = D3DXVECTOR3(0, 1, 0) - settled;
    D3DXVec3Normalize(&toTarget, &toTarget);
    EXPECT_NEAR(D3DXVec3Dot(&z, &toTarget), 1, 1e-4f);
}

TEST_F(CameraTest, AnEyeOnItsTargetStartsBehindItAndKeepsAValidView) {
    TFollowCamera cam(root.Get(), target.Get(), &engine, 5, 0, 2, "");
    cam.Place({3, 0, 3}, {3, 0, 3}, 100);
    const D3DXVECTOR3 c = PositionOf(cam.GetCameraFrame());
    EXPECT_TRUE(Finite(c));
    EXPECT_NEAR(c.x, 3, 1e-4f);
    EXPECT_GT(c.z, 7);  // behind the target (it faces minus z) at about the follow distance
    D3DXVECTOR3 z;
    cam.GetCameraFrame()->GetLocalAxis(&z, 3);
    EXPECT_LT(z.z, -0.5f);  // looking back toward the target
    const D3DXMATRIX& view = *engine.GetViewMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite((&view._11)[i]));
}

TEST_F(CameraTest, ShakeDisplacesTheTargetOncePerStepAndIgnoresASecondStart) {
    TFollowCamera cam(root.Get(), target.Get(), &engine, 5, 0, 2, "");
    cam.StartShake(2, 3, 0.25f, 1 | 4);
    EXPECT_FALSE(cam.IsShakeIdle());
    EXPECT_EQ(cam.GetShakeOffset(0), D3DXVECTOR3(-0.25f, 0, -0.25f));
    EXPECT_EQ(cam.GetShakeOffset(3), D3DXVECTOR3(0.25f, 0, 0.25f));
    cam.StartShake(9, 9, 9, 2);  // ignored while running
    EXPECT_EQ(cam.GetShakeCycles(), 2);
    std::vector<float> xs;
    for (int tick = 0; tick < 7; ++tick) {
        SetTarget({0, 0, 0});  // the scene puts the target back on the player every tick
        cam.StepShake();
        xs.push_back(PositionOf(target.Get()).x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.25f, 0, 0, 0.25f, 0, 0, 0}));
    EXPECT_TRUE(cam.IsShakeIdle());
    EXPECT_EQ(cam.GetShakeCycles(), 0);
}

TEST_F(CameraTest, PathCameraBlendsTheTwoNearestPoints) {
    const std::vector<TCameraPoint> offsets = {{{0, 0, 0}, 1, 0, 1, 10, 4}, {{20, 0, 0}, 1, 1, 0, 6, 2}};
    TPathCamera cam(root.Get(), target.Get(), &engine, offsets);
    // Target on point A: w = 0; the eye is A's; camera and target z axes agree: boost 1.3.
    SetTarget({0, 0, 0});
    cam.GetCameraFrame()->SetPositionXYZ(0, 0, 0);
    cam.Update();
    EXPECT_NEAR(PositionOf(cam.GetCameraFrame()).z, 0.05f * 13, 1e-4f);
    EXPECT_NEAR(PositionOf(cam.GetCameraFrame()).y, 0.05f * 4, 1e-4f);

    // One fixed eye among the two nearest: the step is 0.02 of the way.
    const std::vector<TCameraPoint> mixed = {{{0, 0, 0}, 1, D3DXVECTOR3(0, 50, 0)}, {{20, 0, 0}, 1, 1, 0, 6, 2}};
    TPathCamera fixed(root.Get(), target.Get(), &engine, mixed);
    fixed.GetCameraFrame()->SetPositionXYZ(0, 0, 0);
    fixed.Update();
    EXPECT_NEAR(PositionOf(fixed.GetCameraFrame()).y, 1.0f, 1e-4f);

    // Both nearest points at the target's very spot: no division by zero.
    const std::vector<TCameraPoint> same = {{{0, 0, 0}, 1, 0, 1, 10, 4}, {{0, 0, 0}, 1, 1, 0, 6, 2}};
    TPathCamera twin(root.Get(), target.Get(), &engine, same);
    twin.GetCameraFrame()->SetPositionXYZ(0, 0, 0);
    twin.Update();
    EXPECT_TRUE(Finite(PositionOf(twin.GetCameraFrame())));
    EXPECT_NEAR(PositionOf(twin.GetCameraFrame()).y, 0.05f * 4, 1e-4f);  // the first point alone
}

TEST_F(CameraTest, SkyStandsInFrontOfTheCameraWithinTheFogOrFar) {
    SetViewFactor(0.5f);  // k = 0.75
    TFollowCamera cam(root.Get(), target.Get(), &engine, 5, 0, 2, "");
    cam.CreateSky(30, 0, 30, 0, 0xFF8080FF, 0.5f, 0.5f, 0.3f, -0.3f, "");
    ASSERT_NE(cam.GetSkyFrame(), nullptr);
    EXPECT_FLOAT_EQ(cam.GetLookHeight(), 22.5f);
    EXPECT_EQ(cam.GetSkyDome()->GetFogStart(), 100000);  // near 30 past far 0
    EXPECT_EQ(cam.GetSkyDome()->GetFogEnd(), 110000);
    TMesh8* sky = cam.GetSkyFrame()->FindMesh("Sky", false);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetMaterial(0)->GetPresetCode(), 1100);

    // Without fog the fog end is 200: the sky stands 200 ahead along the view.
    cam.Place({0, 5, -10}, {0, 5, 0}, 0);
    cam.GetCameraFrame()->SetDirection({0, 0.5f, 1}, {0, 1, 0});
    cam.UpdateSky();
    const D3DXVECTOR3 s = PositionOf(cam.GetSkyFrame());
    const D3DXVECTOR3 gap = s - D3DXVECTOR3(0, 5, -10);
    EXPECT_NEAR(D3DXVec3Length(&gap), 200, 1e-2f);
    EXPECT_NEAR(cam.GetSkyDome()->GetFogEnd(), 200, 1e-2f);
    EXPECT_NEAR(cam.GetSkyDome()->GetFogStart(), 200 - 22.5f, 1e-2f);

    // Looking level along the ground: the sky slides up its up axis to height 0.
    cam.GetCameraFrame()->SetDirection({0, -0.5f, 1}, {0, 1, 0});
    cam.UpdateSky();
    EXPECT_NEAR(PositionOf(cam.GetSkyFrame()).y, 0, 1e-3f);
    // Straight down: the camera's up axis is level and never reaches 0; no division by zero.
    cam.GetCameraFrame()->SetDirection({0, -1, 0}, {0, 0, 1});
    cam.UpdateSky();
    EXPECT_TRUE(Finite(PositionOf(cam.GetSkyFrame())));
    EXPECT_EQ(PositionOf(cam.GetSkyFrame()).y, 0);
}

TEST_F(CameraTest, SkyDomeScrollsWrapsAndRestoresTheFog) {
    TSkyDome dome(1, 1, 0.3f, -0.3f, 10, 20, 0xFF00FF00);
    TMesh8 mesh = MakeMesh(kvtools::MakePlaneGrid("Sky", 2, 2, 1, 1));
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    TD3D8::GetInstance()->SetFog(true, 1, 2, 0xFF0000FF);
    std::vector<float> us, vs;
    for (int i = 0; i < 4; ++i) {
        dome.Draw(0, &mesh, &engine, world);
        us.push_back(dome.GetUOffset());
        vs.push_back(dome.GetVOffset());
    }
    EXPECT_NEAR(us[2], 0.9f, 1e-5f);
    EXPECT_EQ(us[3], 0);  // 1.2 wraps to 0, not to 0.2
    EXPECT_EQ(vs[0], 1);  // -0.3 wraps to 1
    EXPECT_NEAR(vs[1], 0.7f, 1e-5f);
    EXPECT_EQ(dome.GetOwnMesh().GetName(), "Sky");  // took a copy of the drawn mesh
    EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitive"), 4u);
    bool on;
    float s, e;
    D3DCOLOR c;
    TD3D8::GetInstance()->GetFog(&on, &s, &e, &c);
    EXPECT_TRUE(on);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(c, 0xFF0000FFu);
}

}  // namespace
