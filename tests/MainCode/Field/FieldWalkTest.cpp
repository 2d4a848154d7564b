// A body walking a small battle ground through the tick's gravity and collision passes:
// ground, a wall, a ramp up to a platform, a low ceiling and a pit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFollowCamera.h"
#include "support/FieldFixture.h"
#include "tools/ShapeGenerators.h"

namespace {

using kvtools::MakeBox;
using kvtools::ShapePart;

// Triangles are found only from the cells around their corners, so floors are grids of
// small squares and long walls come in pieces, as map meshes are built.
TMeshFileData Ground() {
    using kvtools::MakePlaneGrid;
    std::vector<ShapePart> parts = {
        // The ground at y 0 around a pit from x 4 to 8 and z 0 to 4, 3 deep, with its walls.
        ShapePart{MakePlaneGrid("a", 40, 20, 20, 10), 0, 0, -10},
        ShapePart{MakePlaneGrid("b", 24, 20, 12, 10), -8, 0, 10},
        ShapePart{MakePlaneGrid("c", 12, 20, 6, 10), 14, 0, 10},
        ShapePart{MakePlaneGrid("d", 4, 16, 2, 8), 6, 0, 12},
        ShapePart{MakePlaneGrid("pit", 4, 4, 2, 2), 6, -3, 2},
        ShapePart{MakeBox("pitW", 1, 3, 4), 3.5f, -1.5f, 2},
        ShapePart{MakeBox("pitE", 1, 3, 4), 8.5f, -1.5f, 2},
        ShapePart{MakeBox("pitS", 4, 3, 1), 6, -1.5f, -0.5f},
        ShapePart{MakeBox("pitN", 4, 3, 1), 6, -1.5f, 4.5f},
        // A ramp up to y 2 along plus z, then a platform.
        ShapePart{kvtools::MakeRamp("ramp", 4, 2, 4), -2, 0, -8},
        ShapePart{MakeBox("platform", 4, 2, 4), -2, 1, -4},
        // A low roof, its underside at y 1.2.
        ShapePart{MakeBox("roof", 4, 1, 4), 12, 1.7f, -8},
    };
    // A wall at x -10 to -9, from z -10 to 10.
    for (float z = -8; z <= 8; z += 4) parts.push_back(ShapePart{MakeBox("wall", 1, 3, 4), -9.5f, 1.5f, z});
    return kvtools::CombineShapes("_ground", parts);
}

class FieldWalkTest : public kvtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        TCharacter::SetFolder("char06/");
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "_ground.msh", kvtools::BuildMesh(Ground())));
        scene.GetCollisionWorld()->Build("_ground.msh", 4, 4);
        body = std::make_unique<kvtest::TestCharacter>("hero", 0.5f, true, -0.05f);
    }
    void Start(const D3DXVECTOR3& at) {
        body->SetPosition(at);
        body->Attach(&scene);
    }
    void Tick(float dx = 0, float dz = 0) {
        body->Move(dx, 0, dz);
        body->ApplyGravity();
        TCollisionWorld* w = scene.GetCollisionWorld();
        w->PushApart();
        w->CollideGround();
        w->CollideMeshes();
        body->UpdateShadow();
    }
    float Y() const { return body->GetPosition().y; }

    kvtest::BareScene scene{root.Get()};
    std::unique_ptr<kvtest::TestCharacter> body;
};

TEST_F(FieldWalkTest, ABodyFallsOntoTheGroundAndStands) {
    Start({0, 5, -15});
    for (int i = 0; i < 120; ++i) Tick();
    EXPECT_NEAR(Y(), 0, 1e-4f);
    EXPECT_TRUE(body->IsGroundFound());
    EXPECT_EQ(body->GetGroundHeight(), 0);
    EXPECT_EQ(body->GetVelocity().y, 0);
    D3DXVECTOR3 shadow;
    body->GetShadowFrame()->GetPosition(&shadow);
    EXPECT_NEAR(shadow.y, 0.01f, 1e-5f);
}

TEST_F(FieldWalkTest, AWallStopsTheWalk) {
    Start({-5, 0, 0});
    bool touched = false;
    for (int i = 0; i < 60; ++i) {
        Tick(-0.2f, 0);
        touched = touched || body->HasWallContact();
    }
    EXPECT_TRUE(touched);
    EXPECT_NEAR(body->GetPosition().x, -8.5f, 1e-3f);  // the sphere touches the wall's face
    EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(FieldWalkTest, TheRampLeadsUpOntoThePlatform) {
    Start({-2, 0, -12});
    float highest = 0;
    for (int i = 0; i < 80; ++i) {
        Tick(0, 0.1f);
        highest = std::max(highest, Y());
    }
    EXPECT_NEAR(body->GetPosition().z, -4, 0.2f);  // the edges at the top nudge it back a little
    EXPECT_NEAR(Y(), 2, 1e-3f);
    EXPECT_LE(highest, 2 + 1e-3f);
}

TEST_F(FieldWalkTest, ALowCeilingStopsAJumpAndThePitSwallowsAWalker) {
    Start({12, 0, -8});
    Tick();
    body->SetVerticalSpeed(0.25f);
    bool ceiling = false;
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Tick();
        ceiling = ceiling || body->HasCeilingContact();
        highest = std::max(highest, Y());
    }
    EXPECT_TRUE(ceiling);
    EXPECT_LE(highest, 0.2f + 1e-3f);  // head (feet + 2 x radius) under the roof at 1.2
    EXPECT_GT(highest, 0.1f);
    EXPECT_NEAR(Y(), 0, 1e-3f);

    body->SetPosition({6, 0, -2});
    for (int i = 0; i < 100; ++i) Tick(0, i < 40 ? 0.1f : 0);
    EXPECT_NEAR(Y(), -3, 1e-3f);
    EXPECT_GT(body->GetPosition().z, 0.5f);
}

TEST_F(FieldWalkTest, TheFollowCameraTrailsTheWalker) {
    Start({0, 0, -15});
    TCountedPtr<TFrame8> target = CreateFrame("CameraTarget");
    TFollowCamera camera(root.Get(), target.Get(), nullptr, 6, 0, 3, "");
    camera.Place({0, 3, -21}, {0, 0, -15}, 100);
    for (int i = 0; i < 200; ++i) {
        Tick(0, 0.05f);
        target->SetMatrix(body->GetFramePtr()->GetMatrix());
        camera.Update();
    }
    D3DXVECTOR3 c;
    camera.GetCameraFrame()->GetPosition(&c);
    const D3DXVECTOR3 p = body->GetPosition();
    EXPECT_LT(c.z, p.z);  // still behind
    // Eased toward 6 behind and 3 above, and backed off along the line to the target.
    EXPECT_NEAR(std::hypot(c.x - p.x, c.z - p.z), 6, 1.0f);
    EXPECT_GE(c.y, 3);
    EXPECT_LT(c.y, 6);
}

}  // namespace
