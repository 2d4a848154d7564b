/*
 * Tests for TCharacter, run through the kvtest TestCharacter wrapper on a FieldTest fixture whose
 * SetUp points the character model folder at char06/ before each test. They check what
 * construction loads and what a copy duplicates, and how ApplyGravity caps vertical speed at half
 * the size. They also check how SetGroundState stops a fall or rise unless the character is
 * airborne, and how Attach and Detach add and remove the character's body and frames in a
 * BareScene while the shadow follows the ground height and normal.
 */
#include "MainCode/Character/TCharacter.h"

#include <gtest/gtest.h>

#include "pro_common/code/TCommon/my_error.h"
#include "support/FieldFixture.h"

namespace {

using kvtest::BareScene;
using kvtest::TestCharacter;

class CharacterTest : public kvtest::FieldTest {
protected:
    // The folder is set after the base SetUp, so the model names used in the tests resolve under
    // char06/.
    void SetUp() override {
        FieldTest::SetUp();
        TCharacter::SetFolder("char06/");
    }
};

TEST_F(CharacterTest, ConstructionLoadsTheModelAndTheFlatShadow) {
    // Size 1.5 gives a fall speed limit of 0.75, half the size, checked below.
    TestCharacter c("hero", 1.5f);
    EXPECT_EQ(c.GetFramePtr()->GetName(), "hero");
    ASSERT_NE(c.GetModel(), nullptr);
    EXPECT_EQ(c.GetModel()->GetName(), "hero");
    EXPECT_EQ(c.GetModel()->GetMaterial(0)->GetPresetCode(), 2100);
    EXPECT_FLOAT_EQ(c.GetFallSpeedLimit(), 0.75f);
    EXPECT_EQ(c.GetGroundHeight(), TCharacter::kNoGround);
    EXPECT_EQ(c.GetControlMode(), 0);
    TMesh8* shadow = c.GetShadowFrame()->FindMesh("shadow", false);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetMaterial(0)->GetPresetCode(), 3000);
    TMeshSphere s;
    shadow->GetBoundingSphere(&s, nullptr);
    EXPECT_NEAR(s.centre.y, 0, 1e-6f);

    // The copy must get its own object id, shadow frame and model rather than share the
    // original's.
    TestCharacter copy(c);
    EXPECT_NE(copy.GetObjectId(), c.GetObjectId());
    EXPECT_EQ(copy.GetFramePtr()->GetName(), "hero");
    EXPECT_NE(copy.GetShadowFrame().Get(), c.GetShadowFrame().Get());
    EXPECT_NE(copy.GetModel(), c.GetModel());

    // A name with no model in the folder makes construction throw my_error.
    EXPECT_THROW(TestCharacter("nobody"), my_error);
}

TEST_F(CharacterTest, GravityIsCappedAtHalfTheSize) {
    // Size 1 caps the vertical speed at 0.5 either way; with a gravity of -0.2, ten calls are more
    // than enough to reach the cap.
    TestCharacter c("hero", 1.0f, true, -0.2f);
    for (int i = 0; i < 10; ++i) c.ApplyGravity();
    EXPECT_FLOAT_EQ(c.GetVelocity().y, -0.5f);
    const float y = c.GetPosition().y;
    // At the cap, one more call moves the position by the full -0.5, so the position step uses the
    // clamped speed.
    c.ApplyGravity();
    EXPECT_FLOAT_EQ(c.GetPosition().y - y, -0.5f);
    // The cap also holds upward: a speed of 3 less one gravity step comes out as 0.5.
    c.SetVerticalSpeed(3);
    c.ApplyGravity();
    EXPECT_FLOAT_EQ(c.GetVelocity().y, 0.5f);
}

TEST_F(CharacterTest, ContactsStopTheFallOrRiseUnlessAirborne) {
    TestCharacter c("hero", 1.0f, true, -0.1f);
    const D3DXVECTOR3 up(0, 1, 0);
    // A landing restores the normal gravity and stops the fall.
    c.SetCurrentGravity(-0.3f);
    c.SetVerticalSpeed(-0.4f);
    // By the order GetGroundState reads them back, the arguments are height, found, wall, ground,
    // ceiling and normal; here ground is found under a falling character.
    c.SetGroundState(2, true, false, true, false, up);
    EXPECT_EQ(c.GetVelocity().y, 0);
    EXPECT_FLOAT_EQ(c.GetCurrentGravity(), -0.1f);
    EXPECT_TRUE(c.HasGroundContact());
    // Airborne: no landing at all.
    c.airborne = true;
    c.SetCurrentGravity(-0.3f);
    c.SetVerticalSpeed(0.4f);
    c.SetGroundState(2, true, false, true, false, up);
    EXPECT_FALSE(c.HasGroundContact());
    EXPECT_FLOAT_EQ(c.GetVelocity().y, 0.4f);
    EXPECT_FLOAT_EQ(c.GetCurrentGravity(), -0.3f);
    // Ceiling: a rise stops, a fall goes on.
    c.SetGroundState(2, false, true, false, true, up);
    EXPECT_EQ(c.GetVelocity().y, 0);
    EXPECT_EQ(c.walls, 1);
    c.SetVerticalSpeed(-0.2f);
    c.SetGroundState(2, false, false, false, true, up);
    EXPECT_FLOAT_EQ(c.GetVelocity().y, -0.2f);

    float h;
    bool found, wall, ground, ceiling;
    D3DXVECTOR3 n;
    // GetGroundState returns the values of the last report: height 2, nothing found, a ceiling,
    // and the up normal.
    c.GetGroundState(&h, &found, &wall, &ground, &ceiling, &n);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(found);
    EXPECT_TRUE(ceiling);
    EXPECT_EQ(n, up);
}

TEST_F(CharacterTest, AttachDetachAndTheShadowOnTheGround) {
    // The scene is built on the fixture's root frame, which becomes the character's reference
    // frame once attached.
    BareScene scene(root.Get());
    TestCharacter c("hero");
    c.SetPosition({3, 4, 5});
    c.Attach(&scene);
    // Attach, Detach, Attach must leave one body in the collision world and two children under
    // root, not duplicates.
    c.Detach();
    c.Attach(&scene);
    EXPECT_EQ(scene.GetCollisionWorld()->GetBodies().size(), 1u);
    EXPECT_EQ(c.GetScene(), &scene);
    EXPECT_EQ(c.GetCollisionWorld(), scene.GetCollisionWorld());
    EXPECT_EQ(c.GetReferenceFrame(), root.Get());
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0].Get(), c.GetFramePtr());
    EXPECT_EQ(root->GetChildren()[1].Get(), c.GetShadowFrame().Get());
    // Attached at (3,4,5), the character gets a ground height of 4 and an upward normal, and the
    // shadow sits 0.01 above the ground at 4.01.
    EXPECT_EQ(c.GetGroundHeight(), 4);
    EXPECT_EQ(c.GetGroundNormal(), D3DXVECTOR3(0, 1, 0));
    D3DXVECTOR3 p;
    c.GetShadowFrame()->GetPosition(&p);
    EXPECT_NEAR(p.y, 4.01f, 1e-5f);

    // After a ground report at height 1, UpdateShadow rebuilds the shadow matrix with x and z
    // flipped, y up, and a translation of (3, 1.01, 5), the same 0.01 lift.
    c.SetGroundState(1, true, false, true, false, D3DXVECTOR3(0, 1, 0));
    c.UpdateShadow();
    const D3DXMATRIX& m = c.GetShadowFrame()->GetMatrix();
    EXPECT_EQ(D3DXMATRIX(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 3, 1.01f, 5, 1), m);

    // On a slope the shadow's up is the ground normal.
    D3DXVECTOR3 slope(0, 1, 1);
    D3DXVec3Normalize(&slope, &slope);
    c.SetGroundState(1, true, false, true, false, slope);
    c.UpdateShadow();
    D3DXVECTOR3 y;
    // On the slope, local axis 2 follows the ground normal, compared by its z component.
    c.GetShadowFrame()->GetLocalAxis(&y, 2);
    EXPECT_NEAR(y.z, slope.z, 1e-6f);

    // Hiding the shadow sets the shadow mesh's material preset code to 0.
    c.SetShadowVisible(false);
    EXPECT_EQ(c.GetShadowFrame()->FindMesh("shadow", false)->GetMaterial(0)->GetPresetCode(), 0);

    // Detach removes the body and both frames, leaving the world and the root empty.
    c.Detach();
    EXPECT_TRUE(scene.GetCollisionWorld()->GetBodies().empty());
    EXPECT_TRUE(root->GetChildren().empty());
}

}  // namespace
