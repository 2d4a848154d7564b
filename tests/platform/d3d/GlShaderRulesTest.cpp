// The rules that pick a program for a draw where a simpler one cannot change the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/internal/d3d8_gl_shader.h"
#include "GlDeviceFixture.h"

namespace platform::d3d {
namespace {

// The states of a sprite draw: stage 0 multiplies texels by the diffuse colour (alpha by
// `alphaOp` of `arg1` and `arg2`), stage 1 is off.
struct SpriteStates {
    SpriteStates(DWORD alphaOp = D3DTOP_MODULATE, DWORD arg1 = D3DTA_TEXTURE, DWORD arg2 = D3DTA_DIFFUSE) {
        stage0[D3DTSS_COLOROP] = D3DTOP_MODULATE;
        stage0[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage0[D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
        stage0[D3DTSS_ALPHAOP] = alphaOp;
        stage0[D3DTSS_ALPHAARG1] = arg1;
        stage0[D3DTSS_ALPHAARG2] = arg2;
        stage1[D3DTSS_COLOROP] = D3DTOP_DISABLE;
        s.pretransformed = true;
        s.hasDiffuse = true;
        s.hasTexture[0] = true;
        s.renderStates = rs.data();
        s.stageStates[0] = stage0.data();
        s.stageStates[1] = stage1.data();
    }
    SpriteStates(const SpriteStates&) = delete;
    std::array<DWORD, 256> rs{};
    std::array<DWORD, 32> stage0{}, stage1{};
    ShaderStates s;
};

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
    SpriteStates states;
    auto& rs = states.rs;
    ShaderStates& s = states.s;
    rs[D3DRS_ALPHATESTENABLE] = 1;
    rs[D3DRS_ALPHAFUNC] = c.func;
    rs[D3DRS_ALPHAREF] = c.ref;
    rs[D3DRS_ALPHABLENDENABLE] = c.blend;
    rs[D3DRS_SRCBLEND] = c.src;
    rs[D3DRS_DESTBLEND] = c.dst;
    rs[D3DRS_BLENDOP] = c.op;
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

// ---- Programs whose alpha is 1 everywhere (blending them keeps the source) ----

struct AlphaOneCase {
    const char* name;
    DWORD alphaOp, arg1, arg2;
    bool diffuseOpaque, textureOpaque, textureBound;
    bool one;
};

const AlphaOneCase kAlphaOneCases[] = {
    {"OpaqueTexelsTimesOpaqueColour", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, true, true, true},
    {"TranslucentColour", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, true, true, false},
    {"TranslucentTexels", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, false, true, false},
    {"SelectsOpaqueTexels", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, true, true, true},
    {"SelectsTranslucentColour", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, true, true, false},
    {"NoTextureReadsWhite", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, false, false, true},
    {"ComplementOfOne", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, true, true, true, false},
    {"AddsOpaqueAlphas", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, true, true, true},
    {"AddsToATranslucentOne", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, false, true, false},
    {"FactorAlpha", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_DIFFUSE, true, true, true, false},
};

class AlphaOneRuleTest : public ::testing::TestWithParam<AlphaOneCase> {};

TEST_P(AlphaOneRuleTest, FollowsOpaqueArgumentsThroughTheStages) {
    const AlphaOneCase& c = GetParam();
    SpriteStates states(c.alphaOp, c.arg1, c.arg2);
    auto& stage1 = states.stage1;
    ShaderStates& s = states.s;
    s.hasTexture[0] = c.textureBound;
    AlphaInputs in;
    in.diffuse = c.diffuseOpaque;
    in.texture[0] = c.textureOpaque;
    EXPECT_EQ(AlphaIsOne(MakeShaderKey(s), in), c.one);
    // A second stage that passes the alpha on keeps it; one that takes its own texture's
    // unknown alpha does not.
    stage1[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    stage1[D3DTSS_COLORARG1] = D3DTA_CURRENT;
    stage1[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    stage1[D3DTSS_ALPHAARG1] = D3DTA_CURRENT;
    EXPECT_EQ(AlphaIsOne(MakeShaderKey(s), in), c.one);
    s.hasTexture[1] = true;
    stage1[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    EXPECT_FALSE(AlphaIsOne(MakeShaderKey(s), in));
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaOneRuleTest, ::testing::ValuesIn(kAlphaOneCases),
                         [](const ::testing::TestParamInfo<AlphaOneCase>& i) { return std::string(i.param.name); });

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

// An opaque picture drawn with the sprites' blend is drawn unblended: the pixels are the
// texels, and a translucent picture after it still blends over them.
TEST_F(GlDeviceTest, OpaqueSpriteDrawnWithABlendShowsItsTexelsAndTranslucentOnesStillBlend) {
    std::vector<std::uint32_t> opaque(16), translucent(16);
    for (std::uint32_t i = 0; i < 16; ++i) {
        opaque[i] = 0xFF000000u | (i * 16u) << 16 | (255u - i * 16u) << 8 | 0x40u;
        translucent[i] = 0x80FFFFFFu;
    }
    IDirect3DTexture8* a = MakeTexture(4, 4, D3DFMT_A8R8G8B8, opaque);
    IDirect3DTexture8* b = MakeTexture(4, 4, D3DFMT_A8R8G8B8, translucent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    GameDefaults();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    BlendedTexelStates();
    dev->SetTexture(0, a);
    ScreenRect(0, 0, 4, 4, 0.0f, 0xFFFFFFFF);
    // A translucent colour blends the same texels, with no state set in between.
    const D3DCOLOR half = 0x80FFFFFF;
    ScreenVertex v[4] = {{3.5f, -0.5f, 0, 1, half, 0, 0, 0},
                         {7.5f, -0.5f, 0, 1, half, 0, 1, 0},
                         {3.5f, 3.5f, 0, 1, half, 0, 0, 1},
                         {7.5f, 3.5f, 0, 1, half, 0, 1, 1}};
    static const WORD idx[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, idx, D3DFMT_INDEX16, v, sizeof(ScreenVertex)),
              D3D_OK);
    dev->SetTexture(0, b);
    ScreenRect(0, 4, 4, 8, 0.0f, 0xFFFFFFFF);
    // Opaque texels under a blend that adds the destination whole still add to it.
    dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    dev->SetTexture(0, a);
    ScreenRect(4, 4, 8, 8, 0.0f, 0xFFFFFFFF);
    ScreenRect(4, 4, 8, 8, 0.0f, 0xFFFFFFFF);
    platform::Image img = Read();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(img.At(i % 4, i / 4) & 0xFFFFFF, opaque[i] & 0xFFFFFF) << "texel " << i;
        EXPECT_TRUE(NearRgb(img.At(4 + i % 4, i / 4), (opaque[i] >> 1) & 0x7F7F7F, 1)) << "texel " << i;
        EXPECT_TRUE(NearRgb(img.At(i % 4, 4 + i / 4), 0x808080, 1)) << "texel " << i;
        auto doubled = [&](int shift) { return std::min(2u * ((opaque[i] >> shift) & 0xFF), 255u) << shift; };
        EXPECT_EQ(img.At(4 + i % 4, 4 + i / 4) & 0xFFFFFF, doubled(16) | doubled(8) | doubled(0)) << "texel " << i;
    }
    a->Release();
    b->Release();
}

}  // namespace kvtest
