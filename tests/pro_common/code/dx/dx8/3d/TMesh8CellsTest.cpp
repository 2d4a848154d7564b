/*
 * Tests TMesh8::DivideIntoCells, which splits a mesh over a grid in x and z into one mesh per
 * cell, and TMesh8::GetCellCount, which sizes each axis of that grid. Faces builds mesh data from
 * corner lists, merging corners that are byte-identical. Each face goes whole into the cell of its
 * first corner, and a cell that gets no faces holds a "dmymsh" placeholder. Rows are indexed by z
 * cell, then by x cell.
 */
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstring>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "tools/ShapeGenerators.h"

namespace {

using kvtools::MeshVertex;

// Faces given by their corners; each corner its own vertex unless repeated exactly.
struct Tri {
    // The corners in winding order, and an index into the materials that Faces creates.
    MeshVertex a, b, c;
    std::uint32_t material;
};

// The arguments are x, then z, then an optional height y. Colour is opaque black and the texture
// coordinates are zero, so a position alone tells two corners apart.
MeshVertex At(float x, float z, float y = 0) { return {x, y, z, 0xFF000000u, 0, 0}; }

// Creates materialCount materials m0, m1 and so on, each with specular 0.1 times its number, so
// that cells can be checked by material name.
TMeshFileData Faces(const std::vector<Tri>& tris, int materialCount = 5) {
    TMeshFileData d;
    d.name = "map";
    for (int m = 0; m < materialCount; ++m)
        d.materials.push_back(kvtools::MakeMaterial("m" + std::to_string(m), 0.1f * m, 0, 0, 1));
    std::vector<MeshVertex> vertices;
    // Linear search with memcmp, so only exact copies are shared and each new corner gets the next
    // 16-bit index.
    auto index = [&](const MeshVertex& v) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (std::memcmp(&vertices[i], &v, sizeof v) == 0) return static_cast<std::uint16_t>(i);
        vertices.push_back(v);
        return static_cast<std::uint16_t>(vertices.size() - 1);
    };
    std::vector<std::array<std::uint16_t, 3>> faces;
    for (const Tri& t : tris) faces.push_back({index(t.a), index(t.b), index(t.c)});
    // All vertices go into a single key.
    kvtools::AddKey(d, vertices);
    for (std::size_t f = 0; f < faces.size(); ++f)
        kvtools::AddFace(d, faces[f][0], faces[f][1], faces[f][2], tris[f].material);
    return d;
}

// Locks key 0 read-only and unlocks it with false, so nothing is written back and the geometry is
// not split.
std::vector<MeshVertex> Vertices(const TMesh8& mesh) {
    std::vector<MeshVertex> out(mesh.GetVertexCount());
    std::memcpy(out.data(), mesh.LockVerticesReadOnly(0), out.size() * sizeof(MeshVertex));
    mesh.GetGeometry()->UnlockKey(0, false);
    return out;
}

// Three 16-bit indices per face.
std::vector<WORD> Indices(const TMesh8& mesh) {
    std::vector<WORD> out(3u * mesh.GetFaceCount());
    std::memcpy(out.data(), mesh.LockIndicesReadOnly(), out.size() * sizeof(WORD));
    mesh.GetGeometry()->UnlockIndices();
    return out;
}

class MeshCellsTest : public kvtest::EngineTest {
protected:
    struct Division {
        TMeshRange x, z;
        // Start at -1 so a call that never writes them shows up.
        std::int32_t cellsX = -1, cellsZ = -1;
        TMeshCellRows rows;
    };
    Division Divide(const TMesh8& mesh, float sizeX, float sizeZ) {
        Division d;
        mesh.DivideIntoCells(sizeX, sizeZ, d.x, d.z, d.cellsX, d.cellsZ, d.rows);
        return d;
    }
};

// The cell count is the extent over the size, rounded up, and max is raised to cover whole cells:
// 0..10 in 4s gives 3 cells and a max of 12. A size below 1 gives one cell, keeps the extent and
// sets the size to FLT_MAX. A flat axis gets one cell of full size, and an empty range gives 0
// cells.
TEST(MeshCellCount, CoversTheExtentInWholeCells) {
    struct Case {
        float min, max, size;
        std::int32_t cells;
        float newMax, newSize;
    } cases[] = {
        {0, 10, 4, 3, 12, 4},
        {0, 8, 4, 2, 8, 4},
        {-3, 5, 2, 4, 5, 2},
        {0, 10, 0.5f, 1, 10, FLT_MAX},  // below 1: one cell, extent kept
        {5, 5, 2, 1, 7, 2},             // a flat axis keeps its faces in one cell
        {FLT_MAX, -FLT_MAX, 2, 0, -FLT_MAX, 2},  // no faces
    };
    for (const Case& c : cases) {
        TMeshRange range{c.min, c.max};
        float size = c.size;
        EXPECT_EQ(TMesh8::GetCellCount(range, size), c.cells) << c.min << ".." << c.max << " by " << c.size;
        EXPECT_EQ(range.min, c.min);
        EXPECT_EQ(range.max, c.newMax) << c.min << ".." << c.max << " by " << c.size;
        EXPECT_EQ(size, c.newSize);
    }
    // The count for this extent is too large to use, so GetCellCount throws my_error.
    TMeshRange huge{-1e30f, 1e30f};
    float size = 1;
    EXPECT_THROW(TMesh8::GetCellCount(huge, size), my_error);
}

// Cells are 10 wide over 0..20 in x and z, so the grid is 2 x 2.
TEST_F(MeshCellsTest, EachFaceGoesWholeToTheFirstCellHoldingAVertex) {
    // Cells of 10 over 0..20 in x and z: 2 x 2.
    const TMesh8 mesh = MakeMesh(Faces({
        {At(12, 8), At(15, 15), At(18, 18), 3},  // one corner in row 0: cell (0, 1)
        {At(10, 12), At(15, 14), At(18, 16), 1},  // a corner on the border x = 10: column 0
        {At(20, 20), At(18, 18), At(20, 18), 3},  // the far corner; shares (18, 18) with face 0
        {At(0, 0), At(1, 0), At(0, 1), 0},
        {At(1, 0), At(1, 1), At(0, 1), 0},  // shares two corners with face 3
    }));
    const Division d = Divide(mesh, 10, 10);
    ASSERT_EQ(d.cellsX, 2);
    ASSERT_EQ(d.cellsZ, 2);
    EXPECT_EQ(d.x.min, 0);
    EXPECT_EQ(d.x.max, 20);
    EXPECT_EQ(d.z.max, 20);
    ASSERT_EQ(d.rows[0].size(), 2u);
    ASSERT_EQ(d.rows[1].size(), 2u);

    const TMesh8& c00 = d.rows[0][0];
    EXPECT_EQ(c00.GetName(), "divmsh");
    EXPECT_EQ(c00.GetFaceCount(), 2);
    EXPECT_EQ(c00.GetVertexCount(), 4) << "shared corners stay shared";
    // Faces 3 and 4 share (1, 0) and (0, 1), so the cell holds four vertices, reindexed from 0.
    EXPECT_EQ(Indices(c00), (std::vector<WORD>{0, 1, 2, 1, 3, 2}));
    // A cell keeps only the materials its faces use.
    EXPECT_EQ(c00.GetMaterialCount(), 1);
    EXPECT_EQ(c00.GetMaterial(0)->GetName(), "m0");

    const TMesh8& c01 = d.rows[0][1];
    EXPECT_EQ(c01.GetFaceCount(), 1);
    ASSERT_EQ(c01.GetMaterialCount(), 1);
    const TMaterial8& copy = *c01.GetMaterial(0);
    const TMaterial8& original = *mesh.GetMaterial(3);
    EXPECT_EQ(copy.GetName(), "m3");
    EXPECT_EQ(copy.GetPresetCode(), original.GetPresetCode());
    EXPECT_EQ(copy.GetSortKey(), original.GetSortKey());
    // The cell's material is a copy with the same name, code, sort key, colour and texture as the
    // source's.
    EXPECT_EQ(std::memcmp(&copy.GetMaterial(), &original.GetMaterial(), sizeof(D3DMATERIAL8)), 0);
    EXPECT_EQ(copy.GetTexture().GetName(), original.GetTexture().GetName());
    const auto v01 = Vertices(c01);
    ASSERT_EQ(v01.size(), 3u);
    EXPECT_EQ(v01[0].x, 12);
    EXPECT_EQ(v01[2].z, 18);

    EXPECT_EQ(d.rows[1][0].GetFaceCount(), 1);
    EXPECT_EQ(d.rows[1][0].GetMaterial(0)->GetName(), "m1");
    const TMesh8& c11 = d.rows[1][1];
    EXPECT_EQ(c11.GetFaceCount(), 1);
    // (18, 18) is shared by faces 0 and 2, which land in different cells, so each cell gets its
    // own vertex.
    EXPECT_EQ(Vertices(c11)[1].x, 18) << "each cell has its own copy of a corner it shares";
    EXPECT_EQ(c11.GetKeyCount(), 1);
    // The source keeps its geometry.
    EXPECT_EQ(mesh.GetFaceCount(), 5);
}

// Faces near x = 0 and x = 30 give three columns, and the middle one has no faces. Its placeholder
// has one face, a zero-radius sphere and material code 0, and drawing it issues no draw call.
TEST_F(MeshCellsTest, EmptyCellsGetAPlaceholderThatIsNeverQueued) {
    const TMesh8 mesh = MakeMesh(Faces({{At(0, 0), At(1, 0), At(0, 1), 0}, {At(29, 0), At(30, 0), At(30, 1), 2}}));
    const Division d = Divide(mesh, 10, 10);
    ASSERT_EQ(d.cellsX, 3);
    ASSERT_EQ(d.cellsZ, 1);
    EXPECT_EQ(d.z.max, 10);
    TMesh8 empty = d.rows[0][1];
    EXPECT_EQ(empty.GetName(), "dmymsh");
    ASSERT_EQ(empty.GetMaterialCount(), 1);
    EXPECT_EQ(empty.GetMaterial(0)->GetName(), "dmymat");
    EXPECT_EQ(empty.GetMaterial(0)->GetPresetCode(), 0);
    EXPECT_EQ(empty.GetFaceCount(), 1);
    EXPECT_EQ(empty.GetFVF(), mesh.GetFVF());
    TMeshSphere sphere;
    empty.GetBoundingSphere(&sphere, nullptr);
    EXPECT_EQ(sphere.radius, 0);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    empty.QueueDraw(world, nullptr);
    // The queue is flushed so that any draw call would reach the recorder before the count.
    TRenderPresetManager8::FlushAll();
    EXPECT_EQ(Recorder()->Count("DrawIndexedPrimitive"), 0u);
    EXPECT_EQ(d.rows[0][2].GetMaterial(0)->GetName(), "m2");
}

// Every corner is at x = 5, so x has one column. z runs 0..30 in cells of 10, so there are three
// rows with nothing in the middle one. The last face starts at z = 30, the far border, and lands
// in row 2.
TEST_F(MeshCellsTest, FlatAndUndividedAxesAndTheFarBorder) {
    // Every corner at x = 5: one column (a flat map still shows its faces).
    const TMesh8 wall = MakeMesh(Faces({{At(5, 0), At(5, 0, 1), At(5, 1), 0}, {At(5, 30), At(5, 30, 1), At(5, 29), 0}}));
    Division d = Divide(wall, 2, 10);
    EXPECT_EQ(d.cellsX, 1);
    EXPECT_EQ(d.cellsZ, 3);
    EXPECT_EQ(d.rows[0][0].GetFaceCount(), 1);
    EXPECT_EQ(d.rows[2][0].GetFaceCount(), 1);
    EXPECT_EQ(d.rows[1][0].GetName(), "dmymsh");

    // A size below 1 puts the whole axis into one cell and keeps its extent.
    d = Divide(wall, 2, 0.5f);
    EXPECT_EQ(d.cellsZ, 1);
    EXPECT_EQ(d.z.max, 30);
    EXPECT_EQ(d.rows[0][0].GetFaceCount(), 2);

    // Corners exactly at the far border, where adding the cell size up in floats falls short
    // of the border: the face still lands in the last column.
    const TMesh8 far = MakeMesh(Faces({{At(0.3f, 0), At(0.3f, 1), At(1, 0), 0},
                                        {At(4.9f, 0), At(4.9f, 0, 1), At(4.9f, 1), 1}}));
    // (4.9 - 0.3) / 2.3 gives exactly two columns, so x = 4.9 is the far border.
    d = Divide(far, 2.3f, 10);
    ASSERT_EQ(d.cellsX, 2);
    EXPECT_EQ(d.rows[0][0].GetFaceCount(), 1);
    EXPECT_EQ(d.rows[0][1].GetName(), "divmsh");
    EXPECT_EQ(d.rows[0][1].GetMaterial(0)->GetName(), "m1");
}

}  // namespace
