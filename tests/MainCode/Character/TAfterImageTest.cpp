/*
 * Tests TAfterImage, the trail drawn behind a fighter's right weapon frame. Its ribbon mesh, named
 * AftImg, is loaded from effect/sword01.msh, and a tip frame hangs under the weapon frame at the
 * blade's length. Show and Hide move the ribbon's own frame onto and off a scene root. Each Update
 * while the fighter is attacking writes a new hilt and tip edge and smooths the edges behind it,
 * with an additive material. Once the attack stops, a fade counter counts down and dims the colour
 * until the material is reset. A mesh without a whole quad gives a single edge and no trail.
 */
#include "MainCode/Character/TAfterImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/FighterFixture.h"
#include "tools/ShapeGenerators.h"

namespace {

using kvtest::TestFighter;

// Eight quads of six vertices each give 48 vertices and kQuads + 1 = 9 edges.
constexpr int kQuads = 8;

class AfterImageTest : public kvtest::FighterTest {
protected:
    // Every test's fighter named hero loads the trail mesh written here, a strip of kQuads quads.
    void SetUp() override {
        FighterTest::SetUp();
        WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/sword01.msh",
                                            kvtools::BuildMesh(kvtools::MakeTrailStrip("sword01", kQuads))));
    }

    // A position is the first three floats of vertex i, and vertices are kVertexSize bytes apart.
    static D3DXVECTOR3 VertexPosition(const TMesh8& mesh, int i) {
        const BYTE* v = mesh.LockVerticesReadOnly(0);
        float p[3];
        std::memcpy(p, v + i * TMeshFile::kVertexSize, sizeof p);
        return D3DXVECTOR3(p[0], p[1], p[2]);
    }
    // which chooses u (0) or v (1) from the two floats at kUVOffset within the vertex.
    static float VertexUV(const TMesh8& mesh, int i, int which) {
        const BYTE* v = mesh.LockVerticesReadOnly(0);
        float uv[2];
        std::memcpy(uv, v + i * TMeshFile::kVertexSize + TMeshFile::kUVOffset, sizeof uv);
        return uv[which];
    }
    // The hilt (even) or tip (odd) point stored for edge e: in the first vertex of the quad
    // that starts there, or the last quad's far edge.
    static D3DXVECTOR3 Edge(const TMesh8& mesh, int e, bool tip) {
        // Edge e of the first eight is read from quad e's first two vertices; the ninth edge is
        // read from quad 7's vertices 4 and 5. For example, edge 3 is vertices 18 and 19, and edge
        // 8 is vertices 46 and 47.
        const int quad = e < kQuads ? e : kQuads - 1;
        const int offset = e < kQuads ? (tip ? 1 : 0) : (tip ? 5 : 4);
        return VertexPosition(mesh, quad * 6 + offset);
    }
    static D3DMATERIAL8 Colour(const TMesh8& mesh) { return mesh.GetMaterial(0)->GetMaterial(); }
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The ribbon is a plain triangle list with UVs laid along it, its tip frame hangs from the weapon
// frame, and SetStyle's first value sets the blade length along minus z.
TEST_F(AfterImageTest, TheRibbonIsATriangleListOverAllSpaceWithItsTipOnTheBlade) {
    TestFighter f("hero");
    const auto image = TAfterImage::Create(f.GetRightWeaponFrame(), &f);
    TMesh8& ribbon = *image->GetRibbon();
    EXPECT_EQ(ribbon.GetName(), "AftImg");
    EXPECT_EQ(image->GetRibbonFrame()->FindMesh("AftImg", false), &ribbon);
    EXPECT_EQ(image->GetEdgeCount(), kQuads + 1);
    const WORD* indices = ribbon.LockIndicesReadOnly();
    // Indices run 0 to 47 in order, so each quad's six vertices are drawn as its own two triangles
    // with no sharing.
    for (int i = 0; i < kQuads * 6; ++i) EXPECT_EQ(indices[i], i);
    ribbon.UnlockIndices();
    // u 1 on hilts, 0 on tips; v by edge, 1 on the last.
    EXPECT_EQ(VertexUV(ribbon, 0, 0), 1.0f);
    EXPECT_EQ(VertexUV(ribbon, 1, 0), 0.0f);
    EXPECT_EQ(VertexUV(ribbon, 0, 1), 0.0f);
    // v is the edge number over 9. Vertex 2 belongs to edge 1 and gets 1/9, vertex 18 starts quad
    // 3 and gets 3/9, and vertex 47 is on the last edge and gets 1.
    EXPECT_FLOAT_EQ(VertexUV(ribbon, 2, 1), 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(VertexUV(ribbon, 6 * 3, 1), 3.0f / 9.0f);
    EXPECT_EQ(VertexUV(ribbon, 6 * 7 + 5, 1), 1.0f);
    TMeshSphere s;
    ribbon.GetBoundingSphere(&s, nullptr);
    // A radius above 1e30 gives a sphere that holds any point the trail can reach.
    EXPECT_GT(s.radius, 1e30f);
    // Before any Update the ribbon's vertices are left at zero.
    EXPECT_EQ(VertexPosition(ribbon, 0), D3DXVECTOR3());
    EXPECT_EQ(VertexPosition(ribbon, 1), D3DXVECTOR3());
    EXPECT_EQ(image->GetTipFrame()->GetParent(), f.GetRightWeaponFrame());

    // A blade of 1.5 puts the tip 1.5 along the weapon frame's minus z.
    image->SetStyle(1.5f, 1, 1, 1, 0);
    // Turning the weapon frame by pi/2 about y carries (0, 0, -1.5) to (-1.5, 0, 0) in D3DX's
    // row-vector convention.
    f.GetRightWeaponFrame()->Rotate(D3DXVECTOR3(0, 1, 0), D3DX_PI / 2, true);
    D3DXVECTOR3 tip;
    image->GetTipFrame()->GetWorldPosition(&tip);
    ExpectNear(tip, D3DXVECTOR3(-1.5f, 0, 0));
}

// SetStyle sets a blade of 1.0 and a colour of (1, 0.5, 0.25). One attacking tick draws the trail,
// and the fade then takes the 26 Updates after the attack ends.
TEST_F(AfterImageTest, AOneTickAttackCollapsesOntoTheBladeThenFadesFor26Ticks) {
    TestFighter f("hero");
    f.GetRightWeaponFrame()->SetPosition(D3DXVECTOR3(2, 1, 0));
    const auto image = TAfterImage::Create(f.GetRightWeaponFrame(), &f);
    image->SetStyle(1.0f, 1.0f, 0.5f, 0.25f, 3);
    image->Show(root.Get());
    EXPECT_EQ(image->GetRibbonFrame()->GetParent(), root.Get());
    TMesh8& ribbon = *image->GetRibbon();
    EXPECT_EQ(ribbon.GetMaterial(0)->GetPresetCode(), 0);

    // On the first attacking tick there is no earlier sample, so all nine edges take the same hilt
    // (2, 1, 0) and tip 1.0 along minus z.
    f.attacking = true;
    image->Update();
    for (int e = 0; e <= kQuads; ++e) {
        EXPECT_EQ(Edge(ribbon, e, false), D3DXVECTOR3(2, 1, 0));
        EXPECT_EQ(Edge(ribbon, e, true), D3DXVECTOR3(2, 1, -1));
    }
    EXPECT_EQ(ribbon.GetMaterial(0)->GetPresetCode(), TAfterImage::kAdditivePreset);
    EXPECT_FLOAT_EQ(Colour(ribbon).Emissive.g, 0.5f);

    f.attacking = false;
    image->Update();
    // The first tick without an attack sets the counter to 25.
    EXPECT_EQ(image->GetFadeCounter(), 25);
    for (int t = 0; t < 5; ++t) image->Update();
    const D3DMATERIAL8 m = Colour(ribbon);
    // After five more ticks the counter is 20, and the emissive is the colour times 20/25: 1 x
    // 0.8, 0.5 x 0.8 and 0.25 x 0.8. Alpha stays at 1.
    EXPECT_FLOAT_EQ(m.Emissive.r, 0.8f);
    EXPECT_FLOAT_EQ(m.Emissive.g, 0.4f);
    EXPECT_FLOAT_EQ(m.Emissive.b, 0.2f);
    EXPECT_FLOAT_EQ(m.Emissive.a, 1.0f);
    for (int t = 0; t < 19; ++t) image->Update();
    // The additive preset is kept through counter 1.
    EXPECT_EQ(image->GetFadeCounter(), 1);
    EXPECT_EQ(ribbon.GetMaterial(0)->GetPresetCode(), TAfterImage::kAdditivePreset);
    image->Update();
    // The counter jumps from 1 straight to -1, the value it also holds when no fade is running.
    // The preset goes back to 0 and the emissive to black.
    EXPECT_EQ(image->GetFadeCounter(), -1);
    EXPECT_EQ(ribbon.GetMaterial(0)->GetPresetCode(), 0);
    EXPECT_FLOAT_EQ(Colour(ribbon).Emissive.r, 0.0f);

    image->Hide();
    EXPECT_EQ(image->GetRibbonFrame()->GetParent(), nullptr);
}

// The weapon frame moves through (0, 0, 0), (3, 0, 0) and (3, 6, 0), with one attacking Update per
// sample.
TEST_F(AfterImageTest, EveryTickAddsTheSampleAndTwoSmoothedPoints) {
    TestFighter f("hero");
    TFrame8* weapon = f.GetRightWeaponFrame();
    const auto image = TAfterImage::Create(weapon, &f);
    TMesh8& ribbon = *image->GetRibbon();
    f.attacking = true;
    const D3DXVECTOR3 samples[] = {{0, 0, 0}, {3, 0, 0}, {3, 6, 0}};
    for (const D3DXVECTOR3& s : samples) {
        weapon->SetPosition(s);
        image->Update();
    }
    // Edges now: 0 the newest sample N, 3 the last sample M pulled onto the curve toward O
    // on edge 6, which is where the tick before left its own edge 3: halfway from sample 1
    // toward the collapsed sample 0.
    const D3DXVECTOR3 n = samples[2], m = samples[1], o = (samples[1] + samples[0] * 7) / 8;
    // Here n = (3, 6, 0), m = (3, 0, 0) and o = (0.375, 0, 0). Edges 1 to 3 are weighted blends of
    // the three points, and each set of weights sums to its divisor.
    ExpectNear(Edge(ribbon, 0, false), n);
    ExpectNear(Edge(ribbon, 1, false), (n * 125 + m * 90 + o) / 216);
    ExpectNear(Edge(ribbon, 2, false), (n * 8 + m * 18 + o) / 27);
    // For example, ((3, 6, 0) + 6 x (3, 0, 0) + (0.375, 0, 0)) / 8 = (2.671875, 0.75, 0).
    ExpectNear(Edge(ribbon, 3, false), (n + m * 6 + o) / 8);
    ExpectNear(Edge(ribbon, 6, false), o);
    ExpectNear(Edge(ribbon, 0, true), n + D3DXVECTOR3(0, 0, -1));
    // An attack that starts again during the fade cancels it.
    f.attacking = false;
    image->Update();
    image->Update();
    // Two ticks without an attack count the fade from 25 down to 24.
    EXPECT_EQ(image->GetFadeCounter(), 24);
    f.attacking = true;
    image->Update();
    EXPECT_EQ(image->GetFadeCounter(), -1);
}

// For 1, 2 and 5 vertices the mesh holds no six-vertex quad, so the edge count is 1. Attacking and
// releasing leaves the preset at 0 and the last vertex as the file stored it.
TEST_F(AfterImageTest, ARibbonWithoutAWholeQuadGivesNoTrail) {
    // A valid mesh of one to five vertices: every one is the file's, none is written.
    for (std::uint16_t vertices : {1, 2, 5}) {
        TMeshFileData data = kvtools::MakeTrailStrip("sword01", 1);
        data.vertexCount = vertices;
        data.vertices.resize(std::size_t{vertices} * TMeshFile::kVertexSize);
        data.faceCount = 1;
        // The single face repeats vertex 0 and uses the last vertex, so its indices stay inside
        // the shortened vertex list for every count tried.
        data.indices = {0, 0, static_cast<std::uint16_t>(vertices - 1)};
        data.faceMaterials = {0};
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/sword01.msh", kvtools::BuildMesh(data)));
        TestFighter f("hero");
        const auto image = TAfterImage::Create(f.GetRightWeaponFrame(), &f);
        EXPECT_EQ(image->GetEdgeCount(), 1) << vertices;
        TMesh8& ribbon = *image->GetRibbon();
        const D3DXVECTOR3 stored = VertexPosition(ribbon, vertices - 1);
        image->Show(root.Get());
        f.attacking = true;
        image->Update();
        image->Update();
        f.attacking = false;
        image->Update();
        EXPECT_EQ(ribbon.GetMaterial(0)->GetPresetCode(), 0) << vertices;
        EXPECT_EQ(VertexPosition(ribbon, vertices - 1), stored) << vertices;
        image->Hide();
    }
}

}  // namespace
