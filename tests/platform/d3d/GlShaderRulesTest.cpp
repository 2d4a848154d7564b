// The rules that pick a program for a draw where a simpler one cannot change the picture.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/internal/d3d8_gl_shader.h"
#include "GlDeviceFixture.h"

namespace platform::d3d {
namespace {

// ---- Leaving out the alpha test ----

struct AlphaTestCase {
    const char* name;
    DWORD func, ref, blend, src, dst, op;
    bool writesDepthOrStencil;
    bool leftOut;
};

const AlphaTestCase kAlphaTestCases[] = {
    // An alpha of 0 blended in at weight 0 onto the whole destination: nothing to reject.
    {"NotEqualZeroOverBlend", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, true},
    {"GreaterZero", D3DCMP_GREATER, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, true},
    {"GreaterEqualOne", D3DCMP_GREATEREQUAL, 1, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, true},
    {"AddsSourceTimesAlpha", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, false, true},
    {"BothSourceAlpha", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, false, true},
    // The test rejects pixels that would show, or the blend would show what it rejects.
    {"RejectsMoreThanZero", D3DCMP_GREATER, 1, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, false},
    {"RejectsOnlyOpaque", D3DCMP_LESS, 255, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, false},
    {"NoBlend", D3DCMP_NOTEQUAL, 0, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, false, false},
    {"AddsSourceWhole", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, false, false},
    {"ScalesDestination", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, false, false},
    {"Subtracts", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_REVSUBTRACT, false, false},
    {"Minimum", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_MIN, false, false},
    // A rejected pixel writes no depth or stencil; a blended one would.
    {"WritesDepth", D3DCMP_NOTEQUAL, 0, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, true, false},
};

class AlphaTestRuleTest : public ::testing::TestWithParam<AlphaTestCase> {};

TEST_P(AlphaTestRuleTest, LeavesTheTestOutOnlyWhereItChangesNoPixel) {
    const AlphaTestCase& c = GetParam();
    std::array<DWORD, 256> rs{};
    std::array<DWORD, 32> stage0{}, stage1{};
    stage0[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stage0[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage0[D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
    stage0[D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
    stage0[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage0[D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
    stage1[D3DTSS_COLOROP] = D3DTOP_DISABLE;
    rs[D3DRS_ALPHATESTENABLE] = 1;
    rs[D3DRS_ALPHAFUNC] = c.func;
    rs[D3DRS_ALPHAREF] = c.ref;
    rs[D3DRS_ALPHABLENDENABLE] = c.blend;
    rs[D3DRS_SRCBLEND] = c.src;
    rs[D3DRS_DESTBLEND] = c.dst;
    rs[D3DRS_BLENDOP] = c.op;
    ShaderStates s;
    s.pretransformed = true;
    s.hasDiffuse = true;
    s.hasTexture[0] = true;
    s.renderStates = rs.data();
    s.stageStates[0] = stage0.data();
    s.stageStates[1] = stage1.data();
    s.writesDepthOrStencil = c.writesDepthOrStencil;
    EXPECT_EQ(AlphaTestChangesNothing(s), c.leftOut);
    EXPECT_EQ(MakeShaderKey(s)[ShaderKey::kAlphaFunc], c.leftOut ? 8u : c.func);
    // With the test off there is nothing to leave out, and the key says so either way.
    rs[D3DRS_ALPHATESTENABLE] = 0;
    EXPECT_FALSE(AlphaTestChangesNothing(s));
    EXPECT_EQ(MakeShaderKey(s)[ShaderKey::kAlphaFunc], 8u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaTestRuleTest, ::testing::ValuesIn(kAlphaTestCases),
                         [](const ::testing::TestParamInfo<AlphaTestCase>& i) { return std::string(i.param.name); });

// ---- Draws whose texels lie one to one on the pixels ----

using kvtest::ScreenVertex;

// A sprite as the game lays one out: corners half a pixel up and left of whole pixels.
std::vector<ScreenVertex> Sprite(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
    const D3DCOLOR c = 0xC0FFFFFF;
    return {{x - 0.5f, y - 0.5f, 1, 1, c, 0, u0, v0},
            {x + w - 0.5f, y - 0.5f, 1, 1, c, 0, u1, v0},
            {x - 0.5f, y + h - 0.5f, 1, 1, c, 0, u0, v1},
            {x + w - 0.5f, y + h - 0.5f, 1, 1, c, 0, u1, v1}};
}

struct OneToOneCase {
    const char* name;
    std::vector<ScreenVertex> vertices;
    bool hasTexture;
    bool sharesW, oneToOne;
};

std::vector<OneToOneCase> OneToOneCases() {
    std::vector<OneToOneCase> cases = {
        {"WholeTexture", Sprite(10, 20, 64, 32, 0, 0, 1, 1), true, true, true},
        {"PartOfTexture", Sprite(3, 7, 16, 8, 0.25f, 0.5f, 0.5f, 0.75f), true, true, true},
        {"Stretched", Sprite(10, 20, 128, 32, 0, 0, 1, 1), true, true, false},
        {"Shrunk", Sprite(10, 20, 64, 16, 0, 0, 1, 1), true, true, false},
        {"Mirrored", Sprite(10, 20, 64, 32, 1, 0, 0, 1), true, true, false},
        {"NoTexture", Sprite(10, 20, 64, 32, 0, 0, 1, 1), false, true, false},
    };
    // Corners on whole coordinates sample between texels.
    OneToOneCase between{"BetweenTexels", Sprite(10, 20, 64, 32, 0, 0, 1, 1), true, true, false};
    for (auto& v : between.vertices) v.x += 0.5f, v.y += 0.5f;
    cases.push_back(between);
    OneToOneCase shaded{"ColourChangesOverTheDraw", Sprite(10, 20, 64, 32, 0, 0, 1, 1), true, true, false};
    shaded.vertices[3].diffuse = 0xC0FFFFFE;
    cases.push_back(shaded);
    OneToOneCase perspective{"PerspectiveW", Sprite(10, 20, 64, 32, 0, 0, 1, 1), true, false, false};
    perspective.vertices[2].rhw = 0.5f;
    cases.push_back(perspective);
    return cases;
}

class OneToOneRuleTest : public ::testing::TestWithParam<OneToOneCase> {};

TEST_P(OneToOneRuleTest, TellsFlatDrawsAndTexelsLaidOneToOne) {
    const OneToOneCase& c = GetParam();
    ScreenVertices v;
    v.data = reinterpret_cast<const BYTE*>(c.vertices.data());
    v.count = static_cast<UINT>(c.vertices.size());
    v.stride = sizeof(ScreenVertex);
    v.position = 0;
    v.diffuse = 16;
    if (c.hasTexture) {
        v.texCoord = 24;
        v.texWidth = 64;
        v.texHeight = 32;
    }
    EXPECT_EQ(SharesOneW(v), c.sharesW);
    EXPECT_EQ(TexelsOneToOne(v), c.oneToOne);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneToOneRuleTest, ::testing::ValuesIn(OneToOneCases()),
                         [](const ::testing::TestParamInfo<OneToOneCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace platform::d3d

namespace kvtest {

// A flat draw that does not use depth is drawn without the depth surface attached; the depth
// written before it is still there for the 3D draws after it.
TEST_F(GlDeviceTest, DepthWrittenBeforeAFlatDrawStillHidesLaterDraws) {
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    ScreenRect(2, 2, 8, 8, 0.25f, 0xFFFF0000);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    ScreenRect(10, 10, 14, 14, 0.0f, 0xFF00FF00);
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    ScreenRect(0, 0, 16, 16, 0.5f, 0xFF0000FF);
    platform::Image img = Read();
    EXPECT_EQ(img.At(4, 4) & 0xFFFFFF, 0xFF0000u);   // behind the first rectangle's depth
    EXPECT_EQ(img.At(12, 12) & 0xFFFFFF, 0x0000FFu);  // the flat draw wrote no depth
    EXPECT_EQ(img.At(1, 1) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace kvtest
