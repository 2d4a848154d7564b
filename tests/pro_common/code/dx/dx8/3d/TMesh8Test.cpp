/*
 * Tests TMesh8 built from TMeshFileData: its face runs per material, bounding spheres, loading TOB
 * files, animation time stepping and clamping, copy-on-write sharing of geometry, and mirroring.
 * Strip gives a mesh with known face runs, and Moving gives a mesh with three keys and one
 * animation whose per-frame steps can be chosen. MakeMesh and the scratch folder dir come from
 * kvtest::EngineTest.
 */
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/ShapeGenerators.h"

namespace {

// A strip of five triangles over seven vertices with two materials, faces 0,0,1,1,0.
TMeshFileData Strip() {
    // Face f uses vertices f, f + 1 and f + 2. Material "unused" is given to no face, to test an
    // empty run list.
    TMeshFileData d;
    d.name = "strip";
    d.materials = {kvtools::MakeMaterial("a", 1, 0, 0, 1), kvtools::MakeMaterial("b", 0, 1, 0, 1),
                   kvtools::MakeMaterial("unused", 0, 0, 1, 1)};
    std::vector<kvtools::MeshVertex> v;
    // x = i with y going 0, 1, 0 and so on, so the strip spans x from 0 to 6.
    for (int i = 0; i < 7; ++i) v.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0, 0xFF000000u, 0, 0});
    kvtools::AddKey(d, v);
    const std::uint32_t material[5] = {0, 0, 1, 1, 0};
    for (std::uint16_t f = 0; f < 5; ++f) kvtools::AddFace(d, f, f + 1, f + 2, material[f]);
    return d;
}

// Three keys moving along z, one animation of three frames.
TMeshFileData Moving(std::vector<float> steps = {0.5f, 0.5f, 0.5f}) {
    TMeshFileData d;
    d.name = "moving";
    d.materials = {kvtools::MakeMaterial("m", 1, 1, 1, 1)};
    for (int k = 0; k < 3; ++k)
        kvtools::AddKey(d, {{0, 0, float(k), 0xFF000000u, 0, 0}, {1, 0, float(k), 0xFF0000FFu, 1, 0},
                            {0, 1, float(k), 0xFFFF0000u, 0, 1}});
    kvtools::AddFace(d, 0, 2, 1, 0);
    std::vector<std::uint32_t> keys;
    for (std::size_t i = 0; i < steps.size(); ++i) keys.push_back(static_cast<std::uint32_t>(i % 3));
    d.animations.push_back({"a", keys, steps});
    return d;
}

class MeshTest : public kvtest::EngineTest {};

TEST_F(MeshTest, LoadBuildsFaceRangesBoundsAndTheDefaultDrawer) {
    TMesh8 strip = MakeMesh(Strip());
    const auto& table = *strip.GetGeometry()->GetRangeTable();
    ASSERT_EQ(table.GetMaterialCount(), 3);
    ASSERT_EQ(table.GetRuns(0).size(), 2u);
    EXPECT_EQ(table.GetRuns(0)[0].start, 0);
    EXPECT_EQ(table.GetRuns(0)[0].count, 2);
    EXPECT_EQ(table.GetRuns(0)[1].start, 4);
    EXPECT_EQ(table.GetRuns(0)[1].count, 1);
    ASSERT_EQ(table.GetRuns(1).size(), 1u);
    EXPECT_EQ(table.GetRuns(1)[0].start, 2);
    EXPECT_EQ(table.GetFaceCount(0), 3);
    EXPECT_EQ(table.GetFaceCount(1), 2);
    EXPECT_EQ(table.GetFaceCount(2), 0);
    EXPECT_TRUE(table.GetRuns(2).empty());
    // Material 1's indices are face 2 (2, 3, 4) followed by face 3 (3, 4, 5).
    EXPECT_EQ(table.GetIndexList(1)[0], 2);
    EXPECT_EQ(table.GetIndexList(1)[5], 5);
    EXPECT_EQ(strip.GetFaceMaterial(3)->GetName(), "b");
    // There are only five faces, so face 5 has no material.
    EXPECT_EQ(strip.GetFaceMaterial(5), nullptr);
    EXPECT_EQ(strip.GetFVF(), 0x142u);
    EXPECT_EQ(strip.GetKeyCount(), 1);

    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 10, 0, 0);
    TMesh8 box = MakeMesh(kvtools::MakeBox("box", 1, 1, 1));
    // Moves the stored vertices, so the sphere centre follows. A unit box's radius is half its
    // diagonal, √0.75.
    box.TransformVertices(shift);
    TMeshSphere s;
    box.GetBoundingSphere(&s, nullptr);
    EXPECT_FLOAT_EQ(s.centre.x, 10);
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(0.75f));
    EXPECT_FLOAT_EQ(s.halfRadius, std::sqrt(0.75f) / 2);
    // The matrix is applied on top of the already moved vertices, so the centre goes from 10 to
    // 20.
    box.GetBoundingSphere(&s, &shift);
    EXPECT_FLOAT_EQ(s.centre.x, 20);
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(0.75f));
}

TEST_F(MeshTest, TobModelsLoadFromTheMeshFolderAndBadFilesThrow) {
    // Written under dir and loaded by bare name, so Load looks in the mesh folder.
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "hero01.tob", kvtools::BuildMesh(Moving())));
    TMesh8 model = TMesh8::Load("hero01.tob");
    EXPECT_EQ(model.GetName(), "moving");
    EXPECT_EQ(model.GetKeyCount(), 3);
    EXPECT_EQ(model.GetAnimationCount(), 1);
    TMesh8 again = TMesh8::Load("hero01.tob");
    EXPECT_NE(again.GetGeometry(), model.GetGeometry());  // no cache of meshes
    auto bytes = kvtools::BuildMesh(Moving());
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "cut.tob", bytes));
    // A file cut short, and a file that does not exist, both throw rather than giving an empty
    // mesh.
    EXPECT_THROW(TMesh8::Load("cut.tob"), my_error);
    EXPECT_THROW(TMesh8::Load("none.msh"), my_error);
}

TEST_F(MeshTest, AnimationStepsAndClamps) {
    TMesh8 m = MakeMesh(Moving());
    // Each frame steps by 0.5, so advancing once from 1.5 reaches the last frame, 2.0, and returns
    // true. The next advance, with true, wraps to 0 and returns false.
    m.SetAnimationTime(1.5f);
    EXPECT_TRUE(m.AdvanceAnimation(true, 1));
    EXPECT_EQ(m.GetAnimationTime(), 2.0f);
    EXPECT_FALSE(m.AdvanceAnimation(true, 1));
    EXPECT_EQ(m.GetAnimationTime(), 0.0f);
    m.SetAnimationTime(2.0f);
    // With false the time stays at the last frame and the call returns false.
    EXPECT_FALSE(m.StepAnimation(false));
    EXPECT_EQ(m.GetAnimationTime(), 2.0f);
    EXPECT_FALSE(m.StepAnimation(false));

    TMesh8 quarter = MakeMesh(Moving({0.25f, 0.25f, 0.25f}));
    // The step is scaled by the count: 2 x 0.25 = 0.5. A count of 0 leaves the time as it is but
    // still returns true.
    EXPECT_TRUE(quarter.AdvanceAnimation(true, 2));
    EXPECT_EQ(quarter.GetAnimationTime(), 0.5f);
    EXPECT_TRUE(quarter.AdvanceAnimation(true, 0));
    EXPECT_EQ(quarter.GetAnimationTime(), 0.5f);
    EXPECT_TRUE(quarter.AdvanceAnimation(true, -100));  // a time run below 0 reads frame 0's step
    EXPECT_TRUE(quarter.RewindAnimation(-200));

    TMesh8 one = MakeMesh(Moving({1.0f}));
    // With a single frame there is nowhere to step, so the call returns false and the time stays
    // 0.
    EXPECT_FALSE(one.StepAnimation(true));
    EXPECT_EQ(one.GetAnimationTime(), 0.0f);

    TMesh8 ten = MakeMesh(Moving(std::vector<float>(10, 1.0f)));
    // Times are clamped to 0..9 for ten frames.
    ten.SetAnimationTime(-1);
    EXPECT_EQ(ten.GetAnimationTime(), 0.0f);
    ten.SetAnimationTime(100);
    EXPECT_EQ(ten.GetAnimationTime(), 9.0f);
    ten.SetAnimationTime(0.25f);
    // Rewinding 0.5 from 0.25 would go below 0, so the time stops at 0 and the call returns false.
    // From exactly 0.5 it returns true.
    EXPECT_FALSE(ten.RewindAnimation(0.5f));
    EXPECT_EQ(ten.GetAnimationTime(), 0.0f);
    ten.SetAnimationTime(0.5f);
    EXPECT_TRUE(ten.RewindAnimation(0.5f));

    // Reports a change once, then false until the next change.
    EXPECT_TRUE(ten.IsAnimationChanged());
    EXPECT_FALSE(ten.IsAnimationChanged());
    ten.SetAnimation(5);  // no such animation: refused
    EXPECT_EQ(ten.GetAnimationIndex(), 0);
    // A mesh with no animations never reports a change and never steps.
    TMesh8 still = MakeMesh(kvtools::MakeBox("b", 1, 1, 1));
    EXPECT_FALSE(still.IsAnimationChanged());
    EXPECT_FALSE(still.StepAnimation(true));
}

// Copies share one geometry and its refCount. A material colour change does not split them, so
// both copies see it.
TEST_F(MeshTest, CopiesShareGeometryUntilOneEditsIt) {
    TMesh8 first = MakeMesh(Strip());
    TMesh8 copy = first;
    EXPECT_EQ(copy.GetGeometry(), first.GetGeometry());
    EXPECT_EQ(first.GetGeometry()->refCount, 2);
    copy.SetMaterialColor(0, 0, 1, 1);
    EXPECT_EQ(first.GetMaterial(0)->GetMaterial().Emissive.r, 1.0f);
    EXPECT_EQ(copy.GetGeometry(), first.GetGeometry());

    // Locking vertices for writing gives the copy its own geometry before the write, so the 99
    // does not reach first.
    BYTE* v = copy.LockVertices(0);
    ASSERT_NE(copy.GetGeometry(), first.GetGeometry());
    float x = 99;
    std::memcpy(v, &x, 4);
    copy.UnlockVertices(0, true);
    EXPECT_EQ(first.GetGeometry()->refCount, 1);
    float firstX;
    std::memcpy(&firstX, first.LockVerticesReadOnly(0), 4);
    first.UnlockVertices(0, false);
    EXPECT_EQ(firstX, 0.0f);

    TMesh8 scaled = first;
    // Scaling splits the geometry even with a factor of 1.
    scaled.ScaleVertices(D3DXVECTOR3(1, 1, 1));
    EXPECT_NE(scaled.GetGeometry(), first.GetGeometry());
    TMesh8 assigned = copy;
    // Assigning drops the geometry assigned shared with copy, so copy's count falls back to 1.
    assigned = first;
    EXPECT_EQ(assigned.GetGeometry(), first.GetGeometry());
    EXPECT_EQ(copy.GetGeometry()->refCount, 1);
}

TEST_F(MeshTest, MirrorNegatesAnAxisReversesWindingAndUndoesItself) {
    TMesh8 mesh = MakeMesh(Strip());
    const auto snapshot = [](const TMesh8& m) {
        // 24 bytes per vertex and 6 per face, the sizes this snapshot assumes for the vertices and
        // the 16-bit indices.
        std::vector<std::uint8_t> bytes(m.GetVertexCount() * 24u + m.GetFaceCount() * 6u);
        std::memcpy(bytes.data(), m.LockVerticesReadOnly(0), m.GetVertexCount() * 24u);
        const_cast<TMesh8&>(m).UnlockVertices(0, false);
        std::memcpy(bytes.data() + m.GetVertexCount() * 24u, m.LockIndicesReadOnly(), m.GetFaceCount() * 6u);
        const_cast<TMesh8&>(m).UnlockIndices();
        return bytes;
    };
    const auto before = snapshot(mesh);
    // Axis 1 mirrors x onto a new geometry. Face 0 changes from 0, 1, 2 to 0, 2, 1 so the faces
    // keep facing outward, and the centre x goes from 3 to -3.
    TMesh8 mirrored = mesh.CloneMirrored(1);
    EXPECT_NE(mirrored.GetGeometry(), mesh.GetGeometry());
    const WORD* idx = mirrored.LockIndicesReadOnly();
    EXPECT_EQ(idx[1], 2);
    EXPECT_EQ(idx[2], 1);
    mirrored.UnlockIndices();
    TMeshSphere s;
    mirrored.GetBoundingSphere(&s, nullptr);
    EXPECT_FLOAT_EQ(s.centre.x, -3);
    // Mirroring the same axis again restores every byte, and the source mesh was never touched.
    mirrored.Mirror(1);
    EXPECT_EQ(snapshot(mirrored), before);
    EXPECT_EQ(snapshot(mesh), before);
}

}  // namespace
