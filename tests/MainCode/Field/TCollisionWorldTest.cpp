/*
 * Tests the collision world owned by a bare field scene. It pushes overlapping character bodies
 * apart and counts their neighbours, registers bodies by id, builds the ground mesh from a file
 * next to extra mesh pieces, and settles bodies onto the ground and then onto those pieces. Each
 * test places test characters through the fixture, runs one world step and checks positions and
 * contact state.
 */
#include "MainCode/Field/TCollisionWorld.h"

#include <gtest/gtest.h>

#include <memory>

#include "pro_common/code/TCommon/my_error.h"
#include "support/CollisionFixtures.h"
#include "support/FieldFixture.h"

namespace {

using kvtest::TestCharacter;

class CollisionWorldTest : public kvtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        TCharacter::SetFolder("char06/");
    }
    // Bodies live in the fixture's vector, so they outlive every world step. The pushing and
    // settling tests never call AddBody, so they rely on Attach alone for the world to reach these
    // bodies.
    TestCharacter* Add(const D3DXVECTOR3& at, float size = 1, bool pushable = true) {
        bodies.push_back(std::make_unique<TestCharacter>("hero", size, pushable));
        bodies.back()->SetPosition(at);
        bodies.back()->Attach(&scene);
        return bodies.back().get();
    }
    // Writes the triangles as a mesh file in the fixture's directory, so TMesh8::Load and Build
    // can read it by bare name. ASSERT_TRUE fails the test but returns only from this helper.
    void WriteMesh(const std::string& name, const std::vector<kvtest::Tri>& tris) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / name, kvtools::BuildMesh(kvtest::TriangleSoup(tris))));
    }
    TCollisionWorld& World() { return *scene.GetCollisionWorld(); }

    kvtest::BareScene scene{root.Get()};
    std::vector<std::unique_ptr<TestCharacter>> bodies;
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(CollisionWorldTest, PushApartSeparatesOverlapsAndCountsNeighbours) {
    // Two pushable bodies of radius 1 whose spheres overlap by 0.4: each moves 0.2.
    TestCharacter* a = Add({0, 0, 0});
    // Centres are 1.6 apart and the radii sum to 2, so the overlap is 0.4. Split evenly, a goes to
    // x -0.2 and b to x 1.8.
    TestCharacter* b = Add({1.6f, 0, 0});
    // Not pushable, overlapping a third one that is: the third takes the whole overlap.
    TestCharacter* wall = Add({20, 0, 0}, 1, false);
    // The gap is 1.5 against radii summing to 2, so the overlap is 0.5. The wall stays at 20 and c
    // alone moves, from 21.5 to 22.
    TestCharacter* c = Add({21.5f, 0, 0});
    // Two unpushable bodies stay overlapped.
    TestCharacter* d = Add({40, 0, 0}, 1, false);
    TestCharacter* e = Add({41, 0, 0}, 1, false);
    // From above: pushed up along the three-dimensional line.
    TestCharacter* low = Add({60, 0, 0}, 1, false);
    // The vertical gap is 1.5, so the overlap is 0.5. The unpushable low body keeps its place,
    // high rises to y 2, and low still counts high as its one neighbour.
    TestCharacter* high = Add({60, 1.5f, 0});
    World().PushApart();
    ExpectNear(a->GetPosition(), {-0.2f, 0, 0});
    ExpectNear(b->GetPosition(), {1.8f, 0, 0});
    ExpectNear(wall->GetPosition(), {20, 0, 0});
    ExpectNear(c->GetPosition(), {22, 0, 0});
    ExpectNear(d->GetPosition(), {40, 0, 0});
    ExpectNear(e->GetPosition(), {41, 0, 0});
    ExpectNear(high->GetPosition(), {60, 2, 0});
    EXPECT_EQ(low->GetNeighbourCount(), 1);

    // Three others within 4 units, none overlapping.
    TestCharacter* centre = Add({100, 0, 0}, 0.5f);
    // The distances from centre are 3, 3.5, 2.5 and 5. The radii sum to 1, so none overlap; the
    // three within 4 are counted and the one at 5 is not.
    Add({103, 0, 0}, 0.5f);
    Add({100, 0, 3.5f}, 0.5f);
    Add({97.5f, 0, 0}, 0.5f);
    Add({95, 0, 0}, 0.5f);
    World().PushApart();
    EXPECT_EQ(centre->GetNeighbourCount(), 3);
}

TEST_F(CollisionWorldTest, RegistersKeyByIdAndBuildEmptiesThemButKeepsPieces) {
    TestCharacter* a = Add({0, 0, 0});
    World().AddBody(a);
    EXPECT_EQ(World().GetBodies().size(), 1u);
    // Removing an id that was never handed out leaves the body list as it was.
    World().RemoveBody(987654);
    EXPECT_EQ(World().GetBodies().size(), 1u);

    WriteMesh("ground.msh", kvtest::Floor(-10, -10, 10, 10, 0));
    WriteMesh("crate.msh", kvtest::Floor(0, 0, 2, 2, 1));
    World().AddMesh(TMesh8::Load("crate.msh"));
    // The ground is read from file and cut with cell sizes 5 and 5. The test expects Build to
    // empty the body list, keep the crate piece added before it, and report two faces for the
    // ground mesh.
    World().Build("ground.msh", 5, 5);
    EXPECT_TRUE(World().GetBodies().empty());
    EXPECT_EQ(World().GetPieces().size(), 1u);
    EXPECT_EQ(World().GetMesh().GetFaceCount(), 2);
    // A ground file that does not exist makes Build throw my_error.
    EXPECT_THROW(World().Build("none.msh", 5, 5), my_error);
}

TEST_F(CollisionWorldTest, BodiesSettleOnTheGroundThenOnPieces) {
    WriteMesh("ground.msh", kvtest::Floor(-10, -10, 10, 10, 0, 0.05f));
    WriteMesh("crate.msh", kvtest::Floor(0, 0, 2, 2, 1, 0.25f));
    World().Build("ground.msh", 5, 5);
    // Shifted 4 along x, the crate lies under the point x 5, z 1 where onCrate stands, which is
    // why that body's ground height later becomes 1.
    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 4, 0, 0);
    TMesh8 crate = TMesh8::Load("crate.msh");
    crate.TransformVertices(shift);
    World().AddMesh(crate);

    TestCharacter* onGround = Add({-5, -0.3f, -5}, 0.5f);
    TestCharacter* onCrate = Add({5, 0.8f, 1}, 0.5f);
    onGround->SetVerticalSpeed(-0.4f);
    // This body starts 0.3 below the floor and is falling. It is lifted to y 0, its vertical speed
    // is cleared and its ground contact is set.
    World().CollideGround();
    ExpectNear(onGround->GetPosition(), {-5, 0, -5});
    EXPECT_TRUE(onGround->HasGroundContact());
    EXPECT_EQ(onGround->GetVelocity().y, 0);
    EXPECT_EQ(onGround->GetSurfaceCode(), 2u);
    // CollideGround sees only the map ground, so the body over the crate still reports height 0
    // until CollideMeshes runs.
    EXPECT_EQ(onCrate->GetGroundHeight(), 0);
    World().CollideMeshes();
    EXPECT_EQ(onCrate->GetGroundHeight(), 1);  // the higher of map ground and piece
    EXPECT_EQ(onCrate->GetSurfaceCode(), 6u);
    ExpectNear(onCrate->GetPosition(), {5, 1, 1});
    ExpectNear(onGround->GetPosition(), {-5, 0, -5});  // no piece near: unchanged, state set again
    EXPECT_TRUE(onGround->HasGroundContact());

    bool found = false;
    float h = 0;
    D3DXVECTOR3 n;
    const D3DXVECTOR3 point(5, 3, 1);
    // Queried from 2 above the crate, FindGround reports the crate's top at 1 rather than the map
    // ground below it.
    World().FindGround(&point, &found, &h, &n);
    EXPECT_TRUE(found);
    EXPECT_EQ(h, 1);
}

}  // namespace
