/*
 * Tests two party-member helpers: the costume scan, which reorders a mesh's index buffer so that
 * triangles touching the costume's cell move to the end in reverse order, and the random choice of
 * an action voice by member and skill code. The mesh is built in memory, written as
 * char06/costume.tob under the fixture's directory, loaded back and read through a locked index
 * buffer. The voice test draws twenty times per case and restores the saved random state
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "support/FighterFixture.h"
#include "tools/MeshWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

class PartyBodyTest : public kvtest::FighterTest {};

// Four triangles A, B, C, D of three vertices each; B and D have a corner in the costume's cell.
TEST_F(PartyBodyTest, CostumeTrianglesMoveToTheEndLastFirst) {
    TMeshFileData data = kvtools::MakeBox("costume", 1, 1, 1);
    data.vertexCount = 12;
    data.keyCount = 1;
    data.vertices.assign(12 * TMeshFile::kVertexSize, 0);
    for (int v = 0; v < 12; ++v) {
        const int face = v / 3;
        // Only the third corner of faces 1 and 3 (vertices 5 and 11) gets UV (0.28, 0.8); every
        // other vertex gets (0.1, 0.1).
        const bool costume = (face == 1 || face == 3) && v % 3 == 2;
        const float uv[2] = {costume ? 0.28f : 0.1f, costume ? 0.8f : 0.1f};
        const float position[3] = {static_cast<float>(v), 0, static_cast<float>(v % 3)};
        std::memcpy(&data.vertices[v * TMeshFile::kVertexSize], position, sizeof position);
        std::memcpy(&data.vertices[v * TMeshFile::kVertexSize + TMeshFile::kUVOffset], uv, sizeof uv);
    }
    data.faceCount = 4;
    data.indices.clear();
    for (int i = 0; i < 12; ++i) data.indices.push_back(static_cast<std::uint16_t>(i));
    data.faceMaterials.assign(4, 0);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "char06/costume.tob", kvtools::BuildMesh(data)));

    TMesh8 mesh = TMesh8::Load("char06/costume.tob");
    TPartyMember::ScanMeshColourRegion(mesh);
    const WORD* indices = mesh.LockIndicesReadOnly();
    ASSERT_NE(indices, nullptr);
    // The indices are copied out before UnlockIndices, because the pointer is only read while the
    // buffer is locked.
    const std::vector<WORD> got(indices, indices + 12);
    mesh.UnlockIndices();
    // A, C, D, B.
    EXPECT_EQ(got, (std::vector<WORD>{0, 1, 2, 6, 7, 8, 9, 10, 11, 3, 4, 5}));
}

TEST_F(PartyBodyTest, ActionVoicesBySkillCodeAndMember) {
    const TRandom::State saved = TRandom::Save();
    const struct {
        int member, code, low, high;
    } cases[] = {
        {0, 10000, 150, 150},   {1, 10000, 1150, 1150}, {0, 11009, 150, 150},    {0, 10006, 151, 154},
        {1, 11016, 1201, 1203}, {0, 10026, 251, 253},   {0, 10036, 301, 303},    {0, 10046, 351, 352},
        {0, 10056, 401, 403},   {0, 10045, 350, 350},   {0, 10100, 10100, 10100}, {1, 200, 1200, 1200},
    };
    // Member 1 at code 10000 gets 1150 where member 0 gets 150. Rows with equal bounds expect a
    // single voice. Twenty draws per row check only that every draw stays inside the bounds.
    for (const auto& c : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            const int voice = TPartyMember::ChooseActionVoice(c.member, c.code);
            EXPECT_GE(voice, c.low) << c.code;
            EXPECT_LE(voice, c.high) << c.code;
        }
    }
    TRandom::Restore(saved);
}

}  // namespace
