/*
 * Tests the mesh drawers against the recording device using the one-triangle mesh that Triangle
 * builds. A drawer writes the mesh's working vertices from its geometry keys and material, then
 * DrawRange binds them and issues the draw, and Working reads those vertices back afterwards.
 * Single-key drawers differ in where colour comes from, while morph drawers blend the two keys
 * around the mesh's animation time. TShaderManager8 holds fifteen shared drawer instances that
 * survive a device reset.
 */
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "EngineFixture.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"
#include "tools/ShapeGenerators.h"

namespace {

// One triangle; two materials, the second without faces. Keys 0 and 1 differ in z, colour
// and uv; the animation shows keys 0, 0, 0, 1.
TMeshFileData Triangle(bool animated) {
    // Each vertex is given as position, colour and texture coordinates; the tests read back x, z,
    // colour and u.
    TMeshFileData d;
    d.name = "tri";
    d.materials = {kvtools::MakeMaterial("m", 1, 0.5f, 0, 1), kvtools::MakeMaterial("none", 1, 1, 1, 1)};
    kvtools::AddKey(d, {{0, 0, 0, 0x80FF4020, 0, 0}, {1, 0, 0, 0xFF000000, 0, 0}, {0, 1, 0, 0xFF000000, 0, 0}});
    if (animated) {
        kvtools::AddKey(d, {{0, 0, 4, 0x80FF40FF, 1, 1}, {1, 0, 4, 0xFF000000, 1, 1}, {0, 1, 4, 0xFF000000, 1, 1}});
        d.animations.push_back({"a", {0, 0, 0, 1}, {1, 1, 1, 1}});
    }
    kvtools::AddFace(d, 0, 2, 1, 0);
    return d;
}

class DrawerTest : public kvtest::EngineTest {
protected:
    // Draws one material at the origin, which also refreshes the working vertices that Working
    // reads.
    void Draw(TMesh8& mesh, std::int32_t material = 0) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        mesh.DrawRange(identity, &camera, material);
    }
    TCamera8 camera;
};

TEST_F(DrawerTest, SingleKeyDrawersColourByTheirRuleAndClampColoursOutsideTheUnitRange) {
    TMesh8 mesh = MakeMesh(Triangle(false));
    EXPECT_EQ(typeid(*mesh.GetDrawer()), typeid(TMaterialColorDrawer8));
    Draw(mesh);
    // Material colour (1, 0.5, 0, 1) scales to 0xFF, 0x7F, 0x00 with alpha 0xFF, so the vertex
    // colour plays no part.
    EXPECT_EQ(Working(mesh, 0).colour, 0xFFFF7F00u);

    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TModulatedColorDrawer8));
    mesh.SetMaterialColor(1, 1, 1, 1);
    Draw(mesh);
    // The modulated drawer multiplies the vertex colour 0x80FF4020 by the material: white at full
    // alpha leaves it unchanged, and alpha 0.5 then halves 0x80 to 0x40.
    EXPECT_EQ(Working(mesh, 0).colour, 0x80FF4020u);
    mesh.SetMaterialAlpha(0.5f);
    Draw(mesh);
    EXPECT_EQ(Working(mesh, 0).colour, 0x40FF4020u);
    mesh.SetMaterialColor(2, -1, 1, 1);  // no channel spills into its neighbour
    Draw(mesh);
    // Red 0xFF x 2 clamps to 0xFF and green 0x40 x -1 clamps to 0, while alpha and blue pass
    // through.
    EXPECT_EQ(Working(mesh, 0).colour, 0x80FF0020u);

    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8));
    mesh.SetMaterialColor(1.5f, 0.5f, -0.25f, 3);
    Draw(mesh);
    // The values 1.5, 0.5, -0.25 and 3 clamp to 1, 0.5, 0 and 1, which reproduces the first
    // colour.
    EXPECT_EQ(Working(mesh, 0).colour, 0xFFFF7F00u);

    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    Draw(mesh);
    // The vertex-colour drawer copies the key's colour and positions as stored, so vertex 1 keeps
    // x = 1.
    EXPECT_EQ(Working(mesh, 0).colour, 0x80FF4020u);
    EXPECT_EQ(Working(mesh, 1).x, 1.0f);
}

TEST_F(DrawerTest, DrawSetsTheStreamAndDrawsOneCallPerRunAndNothingForAnEmptyMaterial) {
    TMesh8 mesh = MakeMesh(Triangle(false));
    Recorder()->calls.clear();
    Draw(mesh, 1);
    // Material 1 owns no faces, so not even the shader or stream is set.
    EXPECT_TRUE(Recorder()->calls.empty());
    Draw(mesh, 0);
    const auto names = Recorder()->Names();
    const std::vector<std::string> expected = {"SetVertexShader", "SetTransform", "SetTransform", "SetTransform",
                                               "SetTexture", "SetTextureStageState", "SetTextureStageState",
                                               "SetIndices", "SetStreamSource", "DrawIndexedPrimitive"};
    EXPECT_EQ(names, expected);
    const auto draw = Recorder()->CallsNamed("DrawIndexedPrimitive")[0].args;
    // A triangle list with minimum index 0, three vertices, start index 0 and one primitive.
    EXPECT_EQ(draw, (std::vector<std::uint64_t>{D3DPT_TRIANGLELIST, 0, 3, 0, 1}));
    EXPECT_EQ(Recorder()->CallsNamed("SetVertexShader")[0].args[0], 0x142u);
    // Argument 2 of SetStreamSource is the vertex stride, here 24 bytes.
    EXPECT_EQ(Recorder()->CallsNamed("SetStreamSource")[0].args[2], 24u);
}

TEST_F(DrawerTest, MorphDrawersBlendTheKeysAroundTheAnimationTime) {
    TMesh8 mesh = MakeMesh(Triangle(true));
    // An animated mesh gets the material-colour morph drawer by default.
    EXPECT_EQ(typeid(*mesh.GetDrawer()), typeid(TMaterialColorMorphDrawer8));
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorMorphDrawer8(3)));
    // Time 2.25 lies a quarter of the way from frame 2, which shows key 0, to frame 3, which shows
    // key 1.
    mesh.SetAnimationTime(2.25f);
    Draw(mesh);
    auto v = Working(mesh, 0);
    EXPECT_FLOAT_EQ(v.z, 1.0f);  // 75 % key 0, 25 % key 1
    EXPECT_FLOAT_EQ(v.u, 0.25f);
    EXPECT_EQ(v.colour, 0x80FF4057u);  // blue 0x20 towards 0xFF: 0x20 + (0xDF x 64 >> 8)

    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorMorphDrawer8(0)));
    Draw(mesh);
    v = Working(mesh, 0);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    // With flags 0, position is still blended (z stays 1), but u and colour come from the earlier
    // key unblended.
    EXPECT_EQ(v.u, 0.0f);
    EXPECT_EQ(v.colour, 0x80FF4020u);

    mesh.SetAnimationTime(3.0f);  // the last frame: key 1 unblended
    Draw(mesh);
    EXPECT_EQ(Working(mesh, 0).z, 4.0f);
    mesh.SetAnimationTime(1.5f);  // frames 1 and 2 both show key 0
    Draw(mesh);
    EXPECT_EQ(Working(mesh, 0).z, 0.0f);

    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMorphDrawer8(true, false)));
    mesh.SetMaterialColor(1, 1, 1, 0.5f);
    mesh.SetAnimationTime(2.25f);
    Draw(mesh);
    // This drawer modulates the blended colour by the material, so alpha 0.5 halves 0x80 to 0x40
    // and keeps the blended blue 0x57.
    EXPECT_EQ(Working(mesh, 0).colour, 0x40FF4057u);
}

TEST_F(DrawerTest, InstancesSharingGeometryEachDrawTheirOwnPose) {
    TMesh8 a = MakeMesh(Triangle(true));
    // A copy shares the geometry but keeps its own animation time and drawer.
    TMesh8 b = a;
    ASSERT_EQ(a.GetGeometry(), b.GetGeometry());
    a.SetAnimationTime(3.0f);
    b.SetAnimationTime(0.0f);
    Draw(a);
    Draw(b);
    // A second frame: neither pose changed, yet each draws its own.
    Draw(a);
    EXPECT_EQ(Working(a, 0).z, 4.0f);
    Draw(b);
    EXPECT_EQ(Working(b, 0).z, 0.0f);
    // Colours too: a copy with a vertex-colour drawer after a material-colour one.
    b.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorMorphDrawer8(3)));
    a.SetMaterialColor(0, 0, 1, 1);
    Draw(a);
    Draw(b);
    EXPECT_EQ(Working(b, 0).colour, 0x80FF4020u);
    // Drawing b in between must leave no trace in a's output, which shows the blue material as
    // 0xFF0000FF.
    Draw(a);
    EXPECT_EQ(Working(a, 0).colour, 0xFF0000FFu);
}

TEST_F(DrawerTest, TheManagerRegistersFifteenDrawersThatOutliveAReset) {
    const auto& drawers = TShaderManager8::GetDrawers();
    ASSERT_EQ(drawers.size(), 15u);
    // Indices 0 to 2 hold the single-key drawers. Indices 3 to 6, 7 to 10 and 11 to 14 hold the
    // three morph families, each with flags 3, 1, 2 and 0, and TMorphDrawer8 also sets the top
    // flag bit.
    EXPECT_EQ(typeid(*drawers[0]), typeid(TVertexColorDrawer8));
    EXPECT_EQ(typeid(*drawers[1]), typeid(TMaterialColorDrawer8));
    EXPECT_EQ(typeid(*drawers[2]), typeid(TModulatedColorDrawer8));
    const std::uint32_t flags[4] = {3, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dynamic_cast<TVertexColorMorphDrawer8&>(*drawers[3 + i]).GetFlags(), flags[i]);
        EXPECT_EQ(dynamic_cast<TMaterialColorMorphDrawer8&>(*drawers[7 + i]).GetFlags(), flags[i]);
        EXPECT_EQ(dynamic_cast<TMorphDrawer8&>(*drawers[11 + i]).GetFlags(), 0x80000000u | flags[i]);
    }
    // The pointer is kept to show the reset reuses the same drawer objects.
    TMeshDrawer8* first = drawers[0].Get();
    Recorder()->ReadyForReset();
    EXPECT_FALSE(TD3D8::GetInstance()->CheckLostDevice());
    EXPECT_TRUE(TD3D8::GetInstance()->CheckLostDevice());
    ASSERT_EQ(TShaderManager8::GetDrawers().size(), 15u);
    EXPECT_EQ(TShaderManager8::GetDrawers()[0].Get(), first);
}

}  // namespace
