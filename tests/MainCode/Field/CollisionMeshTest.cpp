#include "MainCode/Field/TCollisionMesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "MainCode/Field/CollisionGeometry.h"
#include "pro_common/code/TCommon/my_error.h"
#include "MainCode/Field/TCollisionPiece.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "support/CollisionFixtures.h"
#include "tools/ShapeGenerators.h"

namespace {

using kvtest::Tri;

struct Result {
    D3DXVECTOR3 position;
    float height = 0;
    bool found = false, wall = false, ground = false, ceiling = false;
    D3DXVECTOR3 normal;
    int surface = -1;
};

class CollisionMeshTest : public kvtest::EngineTest {
protected:
    TCollisionMesh Grid(const std::vector<Tri>& tris, float cw = 10, float cd = 10) {
        TCollisionMesh m;
        m.Build(MakeMesh(kvtest::TriangleSoup(tris)), cw, cd);
        return m;
    }
    static Result Query(const TCollisionMesh& m, D3DXVECTOR3 p, float r) {
        Result out;
        out.position = p;
        m.Query(&out.position, r, &out.height, &out.found, &out.wall, &out.ground, &out.ceiling, &out.normal,
                &out.surface);
        return out;
    }
};

// A triangle whose normal leans from straight up by the angle (degrees) toward plus x.
Tri Tilted(float degrees) {
    const float a = degrees * D3DX_PI / 180.0f;
    // Flat up triangle, turned about z.
    auto turn = [&](float x, float y, float z) { return D3DXVECTOR3(x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a), z); };
    return {turn(0, 0, 0), turn(0, 0, 1), turn(1, 0, 0)};
}

TEST_F(CollisionMeshTest, TrianglesAreClassedBySlopeAndSurfaceByDiffuseRed) {
    const struct {
        float degrees;
        int cls;
    } slopes[] = {{0, 1}, {29.9f, 1}, {30, 1}, {45, 2}, {88.9f, 2}, {89, 4}, {90, 4}, {90.9f, 4}, {91, 8}, {180, 8}};
    for (const auto& s : slopes) {
        TCollisionMesh m = Grid({Tilted(s.degrees)});
        EXPECT_EQ(m.GetTriangle(0).GetSlopeClass(), s.cls) << s.degrees;
    }
    TCollisionMesh degenerate = Grid({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}});
    EXPECT_EQ(degenerate.GetTriangle(0).GetSlopeClass(), 4);
    EXPECT_EQ(degenerate.GetTriangle(0).GetNormalLength(), 0);

    const struct {
        float red;
        int code;
    } codes[] = {{-0.01f, 0}, {0, 1}, {0.049f, 1}, {0.05f, 2}, {0.12f, 3}, {0.2f, 5}, {0.34f, 7}, {0.35f, 0}, {0.9f, 0}};
    for (const auto& c : codes) EXPECT_EQ(TCollisionTriangle::SurfaceCodeOf(c.red), c.code) << c.red;
    TCollisionMesh coded = Grid(kvtest::Floor(0, 0, 1, 1, 0, 0.12f));
    EXPECT_EQ(coded.GetTriangle(1).GetSurfaceCode(), 3);
}

TEST_F(CollisionMeshTest, TheGridFilesTrianglesInTheCellsOfTheirCorners) {
    // 20 x 20 in cells of 10: exactly two by two, no extra cell; the corners on the middle
    // border file both triangles in all four cells they touch.
    TCollisionMesh m = Grid(kvtest::Floor(0, 0, 20, 20, 0));
    EXPECT_EQ(m.GetColumns(), 2);
    EXPECT_EQ(m.GetRows(), 2);
    // Triangle 0 has corners (0,0), (0,20), (20,0); triangle 1 (20,0), (0,20), (20,20).
    EXPECT_EQ(m.GetCell(0).triangles, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(m.GetCell(1).triangles, (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(m.GetCell(2).triangles, (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(m.GetCell(3).triangles, (std::vector<std::uint16_t>{1}));

    // A cell size below 1: one cell of the largest float along that axis.
    TCollisionMesh one = Grid(kvtest::Floor(0, 0, 20, 20, 0), 0.5f, 10);
    EXPECT_EQ(one.GetColumns(), 1);
    EXPECT_EQ(one.GetCellWidth(), FLT_MAX);
    int cells[9];
    D3DXVECTOR3 p(19, 0, 5);
    one.GetNearCells(&p, cells);
    EXPECT_EQ(cells[4], 0);
    EXPECT_EQ(cells[7], 1);  // the row above, same column
    EXPECT_EQ(cells[5], 1);  // formed arithmetically, without regard to row ends

    // Far outside: no cells at all, and no conversion of a huge cell position.
    D3DXVECTOR3 far(1e30f, 0, -1e30f);
    m.GetNearCells(&far, cells);
    for (int c : cells) EXPECT_EQ(c, -1);

    // Cells so small against the map that the grid would hold millions: refused as damaged.
    EXPECT_THROW(Grid(kvtest::Floor(-1000, -1000, 1000, 1000, 0), 1, 1), my_error);

    // A triangle none of whose corners lies in the nine cells is not found.
    TCollisionMesh big = Grid({{{0, 0, 0}, {0, 0, 100}, {100, 0, 0}}, {{-5, 5, -5}, {-5, 5, -4}, {-4, 5, -5}}}, 10, 10);
    const Result r = Query(big, {30, 1, 30}, 0.5f);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.height, FLT_MAX);
    EXPECT_EQ(r.normal, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(r.surface, 0);
}

TEST_F(CollisionMeshTest, FloorsLiftSinkingBodiesAndKeepTheHighestGround) {
    std::vector<Tri> tris = kvtest::Floor(-10, -10, 10, 10, 0, 0.07f);
    TCollisionMesh m = Grid(tris, 50, 50);
    // Resting exactly on the floor is no contact; sinking is, and the feet go to the plane.
    Result rest = Query(m, {1, 0, 1}, 0.5f);
    EXPECT_TRUE(rest.found);
    EXPECT_FALSE(rest.ground);
    EXPECT_EQ(rest.height, 0);
    EXPECT_EQ(rest.surface, 2);
    Result sunk = Query(m, {1, -0.2f, 1}, 0.5f);
    EXPECT_TRUE(sunk.ground);
    EXPECT_NEAR(sunk.position.y, 0, 1e-6f);
    // Above the sphere: ground found, no contact, nothing moves.
    Result above = Query(m, {1, 3, 1}, 0.5f);
    EXPECT_TRUE(above.found);
    EXPECT_FALSE(above.ground);
    EXPECT_EQ(above.position, D3DXVECTOR3(1, 3, 1));
    // Below the floor entirely (centre under the plane): not ground.
    Result below = Query(m, {1, -3, 1}, 0.5f);
    EXPECT_FALSE(below.found);

    // Two floors under the body: the higher height is kept.
    std::vector<Tri> two = kvtest::Floor(-10, -10, 10, 10, 0);
    for (const Tri& t : kvtest::Floor(-10, -10, 10, 10, 2, 0.3f)) two.push_back(t);
    TCollisionMesh stacked = Grid(two, 50, 50);
    Result r = Query(stacked, {1, 5, 1}, 0.5f);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(r.surface, 7);
}

TEST_F(CollisionMeshTest, WallsPushAlongTheirNormalOrAwayFromTheNearestEdge) {
    // A wall at x = 2 facing minus x, 0 <= z <= 4, 0 <= y <= 4.
    TCollisionMesh m = Grid(kvtest::WallFacingMinusX(2, 0, 4, 0, 4), 50, 50);
    ASSERT_EQ(m.GetTriangle(0).GetSlopeClass(), 4);
    // Face on: out along the normal to touching.
    Result face = Query(m, {1.8f, 1, 2}, 0.5f);
    EXPECT_TRUE(face.wall);
    EXPECT_NEAR(face.position.x, 1.5f, 1e-5f);
    EXPECT_NEAR(face.position.z, 2, 1e-5f);
    // Past the wall's end (z = -0.3): pushed away from the edge along the joining line.
    Result edge = Query(m, {1.8f, 1, -0.3f}, 0.5f);
    EXPECT_TRUE(edge.wall);
    const D3DXVECTOR3 centre = edge.position + D3DXVECTOR3(0, 0.5f, 0);
    const D3DXVECTOR3 fromEdge = centre - D3DXVECTOR3(2, 1.5f, 0);
    EXPECT_NEAR(D3DXVec3Length(&fromEdge), 0.5f, 1e-4f);
    EXPECT_LT(edge.position.z, -0.3f);
    // Behind the wall: nothing happens.
    Result behind = Query(m, {2.2f, 1, -0.3f}, 0.5f);
    EXPECT_FALSE(behind.wall);
    EXPECT_EQ(behind.position, D3DXVECTOR3(2.2f, 1, -0.3f));
}

TEST_F(CollisionMeshTest, CeilingsPushDownAndFindGroundMovesNothing) {
    // A ceiling at y = 3 facing down.
    std::vector<Tri> tris;
    for (Tri t : kvtest::Floor(-5, -5, 5, 5, 3)) tris.push_back({t.p0, t.p2, t.p1});
    for (const Tri& t : kvtest::Floor(-5, -5, 5, 5, 0)) tris.push_back(t);
    TCollisionMesh m = Grid(tris, 50, 50);
    Result r = Query(m, {0, 2.2f, 0}, 0.5f);
    EXPECT_TRUE(r.ceiling);
    EXPECT_NEAR(r.position.y, 2.0f, 1e-5f);
    EXPECT_TRUE(r.found);

    bool found = false;
    float h = 0;
    D3DXVECTOR3 n;
    const D3DXVECTOR3 point(0, 1, 0);
    m.FindGround(&point, &found, &h, &n);
    EXPECT_TRUE(found);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(n, D3DXVECTOR3(0, 1, 0));
}

TEST_F(CollisionMeshTest, PiecesAddToTheOutputsAndAreCulledByTheirCircle) {
    TCollisionPiece piece;
    piece.Build(MakeMesh(kvtest::TriangleSoup(kvtest::Floor(0, 0, 2, 2, 1, 0.1f))));
    // Outputs as the map mesh left them: a ground at 120000 stands for none and is replaced.
    Result r;
    r.position = {1, 0.8f, 1};
    r.height = 120000;
    r.normal = {0, 1, 0};
    r.surface = 4;
    piece.Query(&r.position, 0.5f, &r.height, &r.found, &r.wall, &r.ground, &r.ceiling, &r.normal, &r.surface);
    EXPECT_EQ(r.height, 1);
    EXPECT_EQ(r.surface, 3);
    EXPECT_TRUE(r.ground);
    EXPECT_NEAR(r.position.y, 1, 1e-6f);
    // A piece far away leaves every output exactly as passed.
    Result far;
    far.position = {50, 0.8f, 50};
    far.height = 7;
    far.surface = 4;
    far.wall = true;
    piece.Query(&far.position, 0.5f, &far.height, &far.found, &far.wall, &far.ground, &far.ceiling, &far.normal,
                &far.surface);
    EXPECT_EQ(far.height, 7);
    EXPECT_EQ(far.surface, 4);
    EXPECT_TRUE(far.wall);
    EXPECT_EQ(far.position, D3DXVECTOR3(50, 0.8f, 50));
    // A lower piece floor does not replace a higher map ground.
    Result higher;
    higher.position = {1, 5, 1};
    higher.height = 3;
    piece.Query(&higher.position, 0.5f, &higher.height, &higher.found, &higher.wall, &higher.ground,
                &higher.ceiling, &higher.normal, &higher.surface);
    EXPECT_EQ(higher.height, 3);
    EXPECT_TRUE(higher.found);
}

TEST(CollisionGeometry, OutlineAndInsideTests) {
    const D3DXVECTOR3 p0(0, 0, 0), p1(0, 0, 1), p2(1, 0, 0), up(0, 1, 0);
    EXPECT_TRUE(IsInsideTriangle({0.2f, 0, 0.2f}, p0, p1, p2, up));
    EXPECT_TRUE(IsInsideTriangle({0, 0, 0.5f}, p0, p1, p2, up));  // on an edge
    EXPECT_FALSE(IsInsideTriangle({0.8f, 0, 0.8f}, p0, p1, p2, up));
    D3DXVECTOR3 c;
    float d;
    ClosestPointOnOutline(&c, &d, {-1, 0, -1}, p0, p1, p2);
    EXPECT_EQ(c, p0);
    EXPECT_FLOAT_EQ(d, std::sqrt(2.0f));
    ClosestPointOnOutline(&c, &d, {-1, 0, 0.5f}, p0, p1, p2);
    EXPECT_EQ(c, D3DXVECTOR3(0, 0, 0.5f));
    EXPECT_EQ(IntersectLinePlane({0, 5, 0}, {0, -1, 0}, up, -2), D3DXVECTOR3(0, 2, 0));
}

}  // namespace

namespace {

TEST_F(CollisionMeshTest, ARampIsASlopeWithWallsAndABottom) {
    TCollisionMesh ramp;
    ramp.Build(MakeMesh(kvtools::MakeRamp("ramp", 4, 4, 4)), 50, 50);  // 45 degrees
    ASSERT_EQ(ramp.GetFaceCount(), 8);
    const int classes[8] = {2, 2, 8, 8, 4, 4, 4, 4};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ramp.GetTriangle(i).GetSlopeClass(), classes[i]) << i;
    // Halfway up the slope the ground is at half the height.
    const Result r = Query(ramp, {0, 3, 0}, 0.3f);
    EXPECT_TRUE(r.found);
    EXPECT_NEAR(r.height, 2.0f, 1e-5f);
}

}  // namespace
