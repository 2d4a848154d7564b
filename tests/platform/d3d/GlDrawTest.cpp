// Pictures drawn by the OpenGL device (Mesa's software rasteriser, no display) checked against
// colours worked out by hand from the blending, depth, culling and fog rules.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "GlDeviceFixture.h"
#include "platform/render_stats.h"

namespace kvtest {
namespace {

struct Rgb {
    float r, g, b;
};

Rgb ToRgb(std::uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f};
}

std::uint32_t ToColor(Rgb c) {
    auto ch = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return 0xFF000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// One factor of the blend rule for a source colour with alpha over a destination.
Rgb Factor(DWORD f, Rgb src, float srcA, Rgb dst) {
    switch (f) {
        case D3DBLEND_ZERO: return {0, 0, 0};
        case D3DBLEND_SRCCOLOR: return src;
        case D3DBLEND_SRCALPHA: return {srcA, srcA, srcA};
        case D3DBLEND_INVSRCALPHA: return {1 - srcA, 1 - srcA, 1 - srcA};
        case D3DBLEND_INVDESTCOLOR: return {1 - dst.r, 1 - dst.g, 1 - dst.b};
        default: return {1, 1, 1};
    }
}

Rgb Blend(DWORD sf, DWORD df, Rgb src, float a, Rgb dst) {
    Rgb s = Factor(sf, src, a, dst), d = Factor(df, src, a, dst);
    return {src.r * s.r + dst.r * d.r, src.g * s.g + dst.g * d.g, src.b * s.b + dst.b * d.b};
}

struct Preset {
    int code;
    DWORD z, zWrite, blend, cull, fog, src, dst;
};

// The draw presets of the renderer, state for state.
const Preset kPresets[] = {
    {1100, 0, 0, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {1200, 1, 1, 0, D3DCULL_CCW, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {1300, 1, 1, 0, D3DCULL_NONE, 1, D3DBLEND_ONE, D3DBLEND_ZERO},
    {2000, 1, 1, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2100, 1, 1, 1, D3DCULL_NONE, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2200, 1, 0, 1, D3DCULL_CCW, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {2300, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {3000, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {4000, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
    {4100, 0, 0, 1, D3DCULL_NONE, 0, D3DBLEND_ONE, D3DBLEND_ONE},
    {5000, 1, 0, 1, D3DCULL_NONE, 0, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
};

constexpr D3DCOLOR kBackground = 0xFF4080C0;
constexpr D3DCOLOR kOccluder = 0xFF204060;
constexpr D3DCOLOR kFogColor = 0xFF0000FF;
constexpr D3DCOLOR kNear = 0x80FF8000;  // the big quad, eye z 7
constexpr D3DCOLOR kFar = 0xC000FF00;   // the corner quad, eye z 9

class PresetTest : public GlDeviceTest, public ::testing::WithParamInterface<Preset> {};

void Tri(std::vector<MeshVertex>& v, float x0, float y0, float x1, float y1, float x2, float y2, float z, D3DCOLOR c) {
    v.push_back({x0, y0, z, c, 0, 0});
    v.push_back({x1, y1, z, c, 0, 0});
    v.push_back({x2, y2, z, c, 0, 0});
}

// The scene: background; an opaque occluder (depth 0.5) over the right half; then with the
// preset's states a quad at eye z 7 (fog factor 0.5) whose top half faces the viewer and whose
// bottom half faces away; then a quad at eye z 9 (fog factor 0) in the top-left corner.
TEST_P(PresetTest, DrawsTheKnownScene) {
    const Preset p = GetParam();
    GameDefaults();
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0), D3D_OK);
    dev->BeginScene();
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ScreenRect(8, 0, 16, 16, 0.5f, kOccluder);

    dev->SetRenderState(D3DRS_ZENABLE, p.z);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, p.zWrite);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, p.blend);
    dev->SetRenderState(D3DRS_CULLMODE, p.cull);
    dev->SetRenderState(D3DRS_FOGENABLE, p.fog);
    dev->SetRenderState(D3DRS_SRCBLEND, p.src);
    dev->SetRenderState(D3DRS_DESTBLEND, p.dst);
    dev->SetRenderState(D3DRS_FOGCOLOR, kFogColor);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    dev->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    dev->SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    dev->SetRenderState(D3DRS_FOGSTART, F2DW(5.0f));
    dev->SetRenderState(D3DRS_FOGEND, F2DW(9.0f));
    D3DXMATRIX id, proj;
    D3DXMatrixIdentity(&id);
    D3DXMatrixOrthoOffCenterLH(&proj, 0, 16, 16, 0, 0, 10);
    dev->SetTransform(D3DTS_WORLD, &id);
    dev->SetTransform(D3DTS_VIEW, &id);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    std::vector<MeshVertex> v;
    Tri(v, 0, 0, 16, 0, 0, 8, 7, kNear);     // clockwise on screen: front
    Tri(v, 16, 0, 16, 8, 0, 8, 7, kNear);
    Tri(v, 0, 8, 0, 16, 16, 8, 7, kNear);    // counter-clockwise: back
    Tri(v, 16, 8, 0, 16, 16, 16, 7, kNear);
    Tri(v, 0, 0, 4, 0, 0, 4, 9, kFar);
    Tri(v, 4, 0, 4, 4, 0, 4, 9, kFar);
    dev->SetVertexShader(0x142);
    ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, v.data(), sizeof(MeshVertex)), D3D_OK);
    ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v.data() + 12, sizeof(MeshVertex)), D3D_OK);
    dev->EndScene();

    // The same rules by hand.
    struct Pixel {
        Rgb color;
        float depth;
    };
    auto draw = [&](Pixel& px, D3DCOLOR c, float depth, float fogFactor, bool front) {
        if (!front && p.cull == D3DCULL_CCW) return;
        if (p.z && depth > px.depth) return;
        Rgb src = ToRgb(c);
        Rgb fog = ToRgb(kFogColor);
        if (p.fog)
            src = {src.r * fogFactor + fog.r * (1 - fogFactor), src.g * fogFactor + fog.g * (1 - fogFactor),
                   src.b * fogFactor + fog.b * (1 - fogFactor)};
        float a = (c >> 24) / 255.0f;
        px.color = p.blend ? Blend(p.src, p.dst, src, a, px.color) : src;
        if (p.z && p.zWrite) px.depth = depth;
    };
    Pixel corner{ToRgb(kBackground), 1}, left{ToRgb(kBackground), 1}, right{ToRgb(kOccluder), 0.5f},
        bottom{ToRgb(kBackground), 1};
    draw(corner, kNear, 0.7f, 0.5f, true);
    draw(corner, kFar, 0.9f, 0.0f, true);
    draw(left, kNear, 0.7f, 0.5f, true);
    draw(right, kNear, 0.7f, 0.5f, true);
    draw(bottom, kNear, 0.7f, 0.5f, false);

    platform::Image img = Read();
    EXPECT_TRUE(NearRgb(img.At(2, 2), ToColor(corner.color))) << "corner, preset " << p.code;
    EXPECT_TRUE(NearRgb(img.At(6, 6), ToColor(left.color))) << "left, preset " << p.code;
    EXPECT_TRUE(NearRgb(img.At(12, 4), ToColor(right.color))) << "behind the occluder, preset " << p.code;
    EXPECT_TRUE(NearRgb(img.At(4, 12), ToColor(bottom.color))) << "back face, preset " << p.code;
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetTest, ::testing::ValuesIn(kPresets),
                         [](const ::testing::TestParamInfo<Preset>& i) { return std::to_string(i.param.code); });

// ---- Sprites: screen-space quads with a texture, in the five blend modes ----

struct SpriteMode {
    int mode;
    DWORD src, dst, blend;
};
const SpriteMode kSpriteModes[] = {
    {0, D3DBLEND_ONE, D3DBLEND_ZERO, 0},
    {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 1},
    {2, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 1},
    {3, D3DBLEND_ONE, D3DBLEND_ONE, 1},
    {4, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, 1},
};

// The states the game's sprites draw with, in one of the five blend modes.
void SpriteStates(IDirect3DDevice8* dev, const SpriteMode& m) {
    dev->SetRenderState(D3DRS_SRCBLEND, m.src);
    dev->SetRenderState(D3DRS_DESTBLEND, m.dst);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, m.blend);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRS_FOGENABLE, 0);
    dev->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

class SpriteTest : public GlDeviceTest, public ::testing::WithParamInterface<SpriteMode> {};

// A 4 x 4 texture drawn texel for texel (corners shifted by half a pixel) with linear
// filtering: any half-pixel error would blend neighbouring texels.
TEST_P(SpriteTest, BlendsTexelsOntoTheScreen) {
    const SpriteMode m = GetParam();
    std::vector<std::uint32_t> texels(16);
    for (int i = 0; i < 16; ++i) {
        std::uint32_t alpha = i % 4 == 0 ? 0x00 : i % 4 == 1 ? 0x40 : i % 4 == 2 ? 0xC0 : 0xFF;
        texels[i] = (alpha << 24) | ((i * 16u) << 16) | ((255u - i * 16u) << 8) | (i % 2 ? 0xF0u : 0x30u);
    }
    IDirect3DTexture8* tex = MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels);
    ASSERT_NE(tex, nullptr);
    GameDefaults();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    dev->BeginScene();
    SpriteStates(dev, m);
    dev->SetTexture(0, tex);
    const D3DCOLOR tint = 0xFFFFFF80;  // halves blue
    ScreenRect(4, 4, 8, 8, 1.0f, tint);
    dev->EndScene();
    platform::Image img = Read();
    for (int i = 0; i < 16; ++i) {
        Rgb t = ToRgb(texels[i]);
        t.b *= 0x80 / 255.0f;
        float a = (texels[i] >> 24) / 255.0f;
        Rgb dst = ToRgb(kBackground);
        // The default alpha test (alpha != 0) drops fully transparent texels in every mode.
        Rgb expected = a == 0 ? dst : m.blend ? Blend(m.src, m.dst, t, a, dst) : t;
        EXPECT_TRUE(NearRgb(img.At(4 + i % 4, 4 + i / 4), ToColor(expected))) << "texel " << i << ", mode " << m.mode;
    }
    EXPECT_TRUE(NearRgb(img.At(3, 4), kBackground, 0));
    EXPECT_TRUE(NearRgb(img.At(8, 7), kBackground, 0));
    tex->Release();
}

INSTANTIATE_TEST_SUITE_P(Modes, SpriteTest, ::testing::ValuesIn(kSpriteModes),
                         [](const ::testing::TestParamInfo<SpriteMode>& i) { return std::to_string(i.param.mode); });

// A sprite left out for changing no pixel, drawn with a program of its own, between two
// drawn with one program: the last is drawn whole, with its states.
TEST_F(GlDeviceTest, ASpriteAfterALeftOutOneKeepsItsStates) {
    std::vector<std::uint32_t> texels(16, 0xFF800000);
    texels[15] = 0x80800000;  // the texture is not opaque, so the sprites stay blended
    IDirect3DTexture8* tex = MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels);
    ASSERT_NE(tex, nullptr);
    GameDefaults();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    SpriteStates(dev, kSpriteModes[1]);
    dev->SetTexture(0, tex);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetVertexShader(0x1C4);
    dev->BeginScene();
    DrawScreenRect(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);   // texel for texel
    DrawScreenRect(4, 0, 12, 8, 0.5f, 0x00FFFFFF);  // twice the size, faded out: left out
    DrawScreenRect(0, 8, 4, 12, 0.5f, 0xFFFFFFFF);  // texel for texel again
    dev->EndScene();
    const platform::Image img = Read();
    EXPECT_EQ(img.At(1, 1), 0xFF800000u);
    EXPECT_EQ(img.At(6, 2), 0xFF000000u);
    EXPECT_EQ(img.At(1, 9), 0xFF800000u);
    dev->SetTexture(0, nullptr);
    tex->Release();
}

// The shortcuts of flat screen draws (the depth surface left off the framebuffer, the clamp
// left out of a program whose texels lie one to one on the pixels) draw every pixel as the
// general path does: the same sprites drawn under a depth test that passes everything, which
// keeps the depth surface on, give the same picture. Each row is a sprite of texels of every
// alpha (one per column) drawn with the vertex alpha of its row, over a picture of many
// colours; in each blend mode, with white and tinted vertices. A tint with an alpha of its
// own is drawn in every row: opaque tints as the menus' grey, whose texel products differ on
// llvmpipe's linear path where a blend weighs them by the texel's alpha.
// The game's five sprite modes and the other blends that weigh by the source's alpha.
const SpriteMode kShortcutBlends[] = {
    kSpriteModes[0], kSpriteModes[1], kSpriteModes[2], kSpriteModes[3], kSpriteModes[4],
    {5, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 1},
    {6, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, 1},
    {7, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, 1},
};

class ShortcutTest : public GlDeviceTest, public ::testing::WithParamInterface<std::tuple<SpriteMode, D3DCOLOR>> {};

TEST_P(ShortcutTest, DrawsEveryPixelAsTheGeneralPath) {
    const auto [mode, tint] = GetParam();
    constexpr UINT kSide = 256;
    Close();
    Open(kSide, kSide, true);
    std::vector<std::uint32_t> under(kSide * kSide), row(kSide);
    for (UINT y = 0; y < kSide; ++y)
        for (UINT x = 0; x < kSide; ++x) under[y * kSide + x] = 0xFF000000u | ((255 - x) << 16) | (((x + y) & 255) << 8) | y;
    for (UINT x = 0; x < kSide; ++x) row[x] = (x << 24) | (((x * 7) & 255) << 16) | ((255 - x) << 8) | ((x * 3 + 5) & 255);
    IDirect3DTexture8* background = MakeTexture(kSide, kSide, D3DFMT_A8R8G8B8, under);
    IDirect3DTexture8* tex = MakeTexture(kSide, 1, D3DFMT_A8R8G8B8, row);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(tex, nullptr);
    GameDefaults();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    auto colourOf = [&](UINT y) -> D3DCOLOR { return (y << 24) | tint; };
    auto draw = [&](bool general) {
        SpriteStates(dev, kSpriteModes[0]);
        dev->SetTexture(0, background);
        ScreenRect(0, 0, kSide, kSide, 0.5f, 0xFFFFFFFF);
        SpriteStates(dev, mode);
        dev->SetRenderState(D3DRS_ZENABLE, general);
        dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        dev->SetTexture(0, tex);
        for (UINT y = 0; y < kSide; ++y) ScreenRect(0, static_cast<float>(y), kSide, static_cast<float>(y + 1), 0.5f, colourOf(y));
        return Read();
    };
    const platform::Image shortcut = draw(false), general = draw(true);
    int differing = 0;
    std::string first;
    for (UINT y = 0; y < kSide; ++y)
        for (UINT x = 0; x < kSide; ++x)
            if (shortcut.At(x, y) != general.At(x, y) && differing++ == 0) {
                char text[128];
                std::snprintf(text, sizeof text, "first: texel %08X, vertex colour %08X: %08X, general %08X", row[x],
                              colourOf(y), shortcut.At(x, y), general.At(x, y));
                first = text;
            }
    EXPECT_EQ(differing, 0) << first;
    dev->SetTexture(0, nullptr);
    tex->Release();
    background->Release();
}

INSTANTIATE_TEST_SUITE_P(ModesAndTints, ShortcutTest,
                         ::testing::Combine(::testing::ValuesIn(kShortcutBlends),
                                            ::testing::Values(0xFFFFFFu, 0xFF8040u, 0xFF666666u, 0xFF02FD0Eu)),
                         [](const ::testing::TestParamInfo<std::tuple<SpriteMode, D3DCOLOR>>& i) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Mode%dTint%06X", std::get<0>(i.param).mode, std::get<1>(i.param));
                             return std::string(name);
                         });

// ---- Texture formats ----

struct FormatCase {
    D3DFORMAT format;
    std::uint32_t raw;       // the stored texel
    std::uint32_t expected;  // the colour drawn
};
const FormatCase kFormats[] = {
    {D3DFMT_A8R8G8B8, 0xFF123456, 0xFF123456},
    {D3DFMT_X8R8G8B8, 0x00ABCDEF, 0xFFABCDEF},
    {D3DFMT_R5G6B5, 0xFC00, 0xFFFF8200},   // red 31, green 32 of 63, blue 0
    {D3DFMT_X1R5G5B5, 0x03E0, 0xFF00FF00},
    {D3DFMT_A1R5G5B5, 0x801F, 0xFF0000FF},
    {D3DFMT_A4R4G4B4, 0xF8A5, 0xFF88AA55},
};

class FormatTest : public GlDeviceTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, TexelsKeepTheirColour) {
    const FormatCase c = GetParam();
    IDirect3DTexture8* tex = MakeTexture(1, 1, c.format, {c.raw});
    ASSERT_NE(tex, nullptr);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ScreenRect(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(NearRgb(Read().At(7, 7), c.expected, 0));
    tex->Release();
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& i) { return std::to_string(i.param.format); });

// The alpha test compares the fragment's alpha as an 8-bit value with the reference.
TEST_F(GlDeviceTest, AlphaTestComparesTheEightBitAlpha) {
    GameDefaults();
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    for (DWORD ref : {0x7Fu, 0x80u}) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        dev->SetRenderState(D3DRS_ALPHAREF, ref);
        dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        ScreenRect(0, 0, 16, 16, 0.5f, 0x80FFFFFF);
        std::uint32_t expected = ref == 0x7F ? 0xFFFFFFFF : kBackground;
        EXPECT_TRUE(NearRgb(Read().At(8, 8), expected, 0)) << ref;
    }
}

// The texture stage arguments and operations the engine sets: diffuse only, a factor, a
// complement, and a second stage adding the specular colour.
TEST_F(GlDeviceTest, TextureStagesCombineTheirArguments) {
    IDirect3DTexture8* tex = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF804020});
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF0080FF);
    dev->SetTexture(0, tex);
    struct Case {
        DWORD op, arg1, arg2;
        std::uint32_t expected;
    } cases[] = {
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, 0xFF402010},
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF200802},
        {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFF80C0FF},
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, 0xFF7FBFDF},
        {D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFF401004},
    };
    for (const Case& c : cases) {
        dev->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ScreenRect(0, 0, 16, 16, 0.5f, 0xFF402010);
        EXPECT_TRUE(NearRgb(Read().At(8, 8), c.expected, 1)) << "op " << c.op;
    }
    tex->Release();
}

// A program is made per combination of states the first time it is drawn and kept: going
// back to one draws with the values set since, and a texture the stages do not read makes
// no new one.
TEST_F(GlDeviceTest, ProgramsKeptPerStatesDrawWithTheValuesOfTheirDraw) {
    IDirect3DTexture8* tex = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF00FFFF});
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    struct Step {
        DWORD op;
        D3DCOLOR factor;
        IDirect3DTexture8* texture;
        std::uint32_t expected;
    } steps[] = {
        {D3DTOP_SELECTARG1, 0xFFFF0000, nullptr, 0xFFFF0000},
        {D3DTOP_MODULATE, 0xFF00FF00, nullptr, 0xFF008000},
        {D3DTOP_SELECTARG1, 0xFF0000FF, nullptr, 0xFF0000FF},
        {D3DTOP_MODULATE, 0xFFFFFFFF, tex, 0xFF808080},
    };
    const platform::RenderStats before = platform::GetRenderStats();
    for (const Step& step : steps) {
        dev->SetTextureStageState(0, D3DTSS_COLOROP, step.op);
        dev->SetRenderState(D3DRS_TEXTUREFACTOR, step.factor);
        dev->SetTexture(0, step.texture);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ScreenRect(0, 0, 16, 16, 0.5f, 0xFF808080);
        EXPECT_TRUE(NearRgb(Read().At(8, 8), step.expected, 1)) << "op " << step.op << " factor " << step.factor;
    }
    EXPECT_EQ(platform::GetRenderStats().programsBuilt - before.programsBuilt, 2u);
    dev->SetTexture(0, nullptr);
    tex->Release();
}

// What frames cost, as kvreplay --stats reports it: a frame's shaded pixels are read at the
// next present; the test's window is hidden, so presenting draws no window and keeps the
// picture in the back buffer. The software rasteriser counts the whole 4 x 4 blocks a draw
// touches, so its figure is at least the pixels drawn and at most the blocks around them.
TEST_F(GlDeviceTest, FramesCountTheirShadedAndClearedPixelsAndAnUnseenWindowIsNotDrawn) {
    GameDefaults();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    platform::CountShadedPixels(true);
    dev->Present(nullptr, nullptr, nullptr, nullptr);  // the count starts with a frame
    const platform::RenderStats before = platform::GetRenderStats();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ScreenRect(0, 0, 8, 4, 0.5f, 0xFFFF0000);
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    ScreenRect(8, 8, 12, 12, 0.5f, 0xFF00FF00);
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    const platform::Image shown = Read();
    dev->Present(nullptr, nullptr, nullptr, nullptr);  // reads the second frame's count
    platform::CountShadedPixels(false);
    const platform::RenderStats after = platform::GetRenderStats();
    EXPECT_TRUE(after.pixelsShadedCounted);
    EXPECT_GE(after.pixelsShaded - before.pixelsShaded, 8u * 4u + 4u * 4u);
    EXPECT_LE(after.pixelsShaded - before.pixelsShaded, 12u * 8u + 8u * 8u);
    EXPECT_EQ(after.pixelsCleared - before.pixelsCleared, kSize * kSize);
    EXPECT_EQ(after.frames - before.frames, 3u);
    EXPECT_EQ(after.pixelsPresented - before.pixelsPresented, 0u);
    EXPECT_EQ(shown.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(shown.At(9, 9), 0xFF00FF00u);
    EXPECT_EQ(shown.At(14, 1), 0xFF000000u);
}

// A draw whose every pixel comes out with alpha 0 and then changes nothing (rejected by the
// alpha test, or blended in at a weight of 0 without writing depth) is left out: the picture
// is the same and no draw reaches the driver. Any state that lets such a pixel through is drawn.
struct UnseenDrawCase {
    const char* name;
    bool blend;
    DWORD src, dst;
    bool alphaTest;  // the game's default: alpha != 0
    DWORD alphaOp, alphaArg1;
    bool depthWrite;
    std::uint8_t alpha;  // of every vertex
    bool leftOut;
};
const UnseenDrawCase kUnseenDraws[] = {
    {"FadedOutBlend", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, false, 0, true},
    {"AlmostFadedOut", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, false, 1, false},
    {"FadedOutAdditive", true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, false, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, false, 0, true},
    {"AlphaTestRejects", false, D3DBLEND_ONE, D3DBLEND_ZERO, true, D3DTOP_MODULATE, D3DTA_TEXTURE, true, 0, true},
    {"AddsWhateverTheAlpha", true, D3DBLEND_ONE, D3DBLEND_ONE, false, D3DTOP_MODULATE, D3DTA_TEXTURE, false, 0, false},
    {"AlphaFromTheTexture", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_SELECTARG1, D3DTA_TEXTURE, false, 0, false},
    {"ComplementedAlpha", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, false, 0, false},
    {"WritesDepth", true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, true, 0, false},
};

class UnseenDrawTest : public GlDeviceTest, public ::testing::WithParamInterface<UnseenDrawCase> {};

TEST_P(UnseenDrawTest, ADrawThatChangesNoPixelIsLeftOut) {
    const UnseenDrawCase c = GetParam();
    GameDefaults();
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_FOGENABLE, 0);
    dev->SetRenderState(D3DRS_ZENABLE, 1);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, c.depthWrite);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend);
    dev->SetRenderState(D3DRS_SRCBLEND, c.src);
    dev->SetRenderState(D3DRS_DESTBLEND, c.dst);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    const platform::RenderStats before = platform::GetRenderStats();
    ScreenRect(2, 2, 10, 10, 0.5f, (static_cast<D3DCOLOR>(c.alpha) << 24) | 0xFFFFFF);
    const bool drawn = platform::GetRenderStats().drawCalls != before.drawCalls;
    EXPECT_EQ(drawn, !c.leftOut);
    if (c.leftOut) {
        EXPECT_TRUE(NearRgb(Read().At(5, 5), kBackground, 0));
        // The depth stays as cleared: a nearer draw behind the left-out one still shows.
        dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        dev->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        ScreenRect(2, 2, 10, 10, 0.9f, 0xFF0000FF);
        EXPECT_TRUE(NearRgb(Read().At(5, 5), 0xFF0000FF, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnseenDrawTest, ::testing::ValuesIn(kUnseenDraws),
                         [](const ::testing::TestParamInfo<UnseenDrawCase>& i) { return std::string(i.param.name); });

// A draw in the scene whose alpha is 1 at every pixel is drawn without its alpha test when the
// test passes 255: the same program as with the test off. Any input that can bring the alpha
// below 1, a test that fails 255, or a screen-space draw keeps the test.
struct UntestedAlphaCase {
    const char* name;
    D3DCOLOR vertex;          // every vertex's colour
    D3DFORMAT texture;        // D3DFMT_UNKNOWN: none
    std::uint32_t texel;      // the texture's one texel
    DWORD alphaOp, alphaArg1;  // stage 0's alpha; argument 2 is the diffuse colour
    DWORD func, ref;
    bool lit;                 // lit, the diffuse alpha from a material of this vertex colour
    bool screen;              // a screen-space quad instead
    bool untested;
    bool shown;               // the pixel is drawn rather than left to the alpha test
};

const UntestedAlphaCase kUntestedAlphas[] = {
    {"OpaqueVertices", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_NOTEQUAL, 0, false, false, true, true},
    {"OpaqueVerticesTimesTextureWithoutAlpha", 0xFFFFFFFF, D3DFMT_X8R8G8B8, 0x0000FF00, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DCMP_GREATER, 0x80, false, false, true, true},
    {"OpaqueMaterial", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_NOTEQUAL, 0, true, false, true, true},
    {"FactorPlusOpaqueVertices", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_ADD, D3DTA_TFACTOR, D3DCMP_NOTEQUAL, 0, false, false, true, true},
    {"TranslucentVertices", 0x8000FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_GREATER, 0x80, false, false, false, false},
    {"TranslucentMaterial", 0x0000FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_NOTEQUAL, 0, true, false, false, false},
    {"TextureWithAlpha", 0xFFFFFFFF, D3DFMT_A8R8G8B8, 0x0000FF00, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DCMP_NOTEQUAL, 0, false, false, false, false},
    {"ComplementedOpaqueVertices", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DCMP_NOTEQUAL, 0, false, false, false, false},
    {"FactorTimesOpaqueVertices", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_MODULATE, D3DTA_TFACTOR, D3DCMP_NOTEQUAL, 0, false, false, false, false},
    {"TestFailingOpaque", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_LESS, 0xFF, false, false, false, false},
    {"ScreenQuad", 0xFF00FF00, D3DFMT_UNKNOWN, 0, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DCMP_NOTEQUAL, 0, false, true, false, true},
};

// Vertices in clip space as they are (no transforms), every face drawn, no depth test.
void ClipSpaceScene(IDirect3DDevice8* dev) {
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    dev->SetTransform(D3DTS_WORLD, &id);
    dev->SetTransform(D3DTS_VIEW, &id);
    dev->SetTransform(D3DTS_PROJECTION, &id);
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

class UntestedAlphaTest : public GlDeviceTest, public ::testing::WithParamInterface<UntestedAlphaCase> {};

TEST_P(UntestedAlphaTest, AnAlphaTestThatCannotFailIsLeftOutOfTheProgram) {
    const UntestedAlphaCase c = GetParam();
    IDirect3DTexture8* tex = c.texture == D3DFMT_UNKNOWN ? nullptr : MakeTexture(1, 1, c.texture, {c.texel});
    ClipSpaceScene(dev);
    dev->SetRenderState(D3DRS_LIGHTING, c.lit);
    D3DMATERIAL8 material{};
    material.Diffuse = {1, 1, 1, (c.vertex >> 24) / 255.0f};
    material.Emissive = {0, 1, 0, 0};
    dev->SetMaterial(&material);
    dev->SetRenderState(D3DRS_COLORVERTEX, 0);
    dev->SetRenderState(D3DRS_TEXTUREFACTOR, 0x00FFFFFF);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
    dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    dev->SetRenderState(D3DRS_ALPHAFUNC, c.func);
    dev->SetRenderState(D3DRS_ALPHAREF, c.ref);
    const MeshVertex tri[3] = {{-1, -1, 0.5f, c.vertex, 0, 0}, {3, -1, 0.5f, c.vertex, 0, 0}, {-1, 3, 0.5f, c.vertex, 0, 0}};
    auto draw = [&] {
        if (c.screen) return ScreenRect(0, 0, kSize, kSize, 0.5f, c.vertex);
        dev->SetVertexShader(0x142);
        ASSERT_EQ(dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(MeshVertex)), D3D_OK);
    };
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    draw();
    EXPECT_EQ(!NearRgb(Read().At(8, 8), kBackground, 0), c.shown);
    // Drawn again without the test: the program is the one made above when the test was left out.
    const platform::RenderStats before = platform::GetRenderStats();
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    draw();
    EXPECT_EQ(platform::GetRenderStats().programsBuilt == before.programsBuilt, c.untested);
    dev->SetTexture(0, nullptr);
    if (tex) tex->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, UntestedAlphaTest, ::testing::ValuesIn(kUntestedAlphas),
                         [](const ::testing::TestParamInfo<UntestedAlphaCase>& i) { return std::string(i.param.name); });

// A vertex buffer's colours are looked at again once it is written: a vertex made translucent
// brings the test back.
TEST_F(GlDeviceTest, AVertexBufferWrittenAgainHasItsAlphasLookedAtAgain) {
    ClipSpaceScene(dev);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
    dev->SetRenderState(D3DRS_ALPHAREF, 0);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    IDirect3DVertexBuffer8* vb = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(3 * sizeof(MeshVertex), 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
    auto fill = [&](D3DCOLOR c) {
        BYTE* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        const MeshVertex tri[3] = {{-1, -1, 0.5f, c, 0, 0}, {3, -1, 0.5f, c, 0, 0}, {-1, 3, 0.5f, c, 0, 0}};
        std::memcpy(p, tri, sizeof tri);
        vb->Unlock();
    };
    dev->SetVertexShader(0x142);
    dev->SetStreamSource(0, vb, sizeof(MeshVertex));
    for (D3DCOLOR c : {0xFF00FF00u, 0x0000FF00u}) {
        fill(c);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        EXPECT_TRUE(NearRgb(Read().At(8, 8), c >> 24 ? 0xFF00FF00 : kBackground, 0)) << c;
    }
    dev->SetStreamSource(0, nullptr, 0);
    vb->Release();
}

// Direct3D's rules for which faces a cull mode drops, with perspective vertices: a triangle
// clockwise on the screen is a front face.
TEST_F(GlDeviceTest, CullModesFollowScreenWinding) {
    D3DXMATRIX id, view, proj;
    D3DXMatrixIdentity(&id);
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    dev->SetTransform(D3DTS_WORLD, &id);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetVertexShader(0x142);
    // Left: top, right point, bottom: clockwise as seen. Right: top, left point, bottom.
    MeshVertex cw[3] = {{-4, 4, 0, 0xFFFF0000, 0, 0}, {-0.5f, 0, 0, 0xFFFF0000, 0, 0}, {-4, -4, 0, 0xFFFF0000, 0, 0}};
    MeshVertex ccw[3] = {{4, 4, 0, 0xFF00FF00, 0, 0}, {0.5f, 0, 0, 0xFF00FF00, 0, 0}, {4, -4, 0, 0xFF00FF00, 0, 0}};
    for (DWORD cull : {D3DCULL_NONE, D3DCULL_CW, D3DCULL_CCW}) {
        dev->SetRenderState(D3DRS_CULLMODE, cull);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(MeshVertex));
        dev->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(MeshVertex));
        platform::Image img = Read();
        EXPECT_EQ(img.At(3, 8) & 0xFFFFFF, cull == D3DCULL_CW ? 0u : 0xFF0000u) << cull;
        EXPECT_EQ(img.At(12, 8) & 0xFFFFFF, cull == D3DCULL_CCW ? 0u : 0x00FF00u) << cull;
    }
}

// A clear resets the depth of the pixels only when it names the depth surface, whatever else
// it names; the others keep what the last draw wrote there.
TEST_F(GlDeviceTest, OnlyADepthClearResetsTheDepth) {
    struct Case {
        DWORD flags;
        bool depthReset;
    };
    const Case cases[] = {
        {D3DCLEAR_TARGET, false},
        {D3DCLEAR_STENCIL, false},
        {D3DCLEAR_TARGET | D3DCLEAR_STENCIL, false},
        {D3DCLEAR_ZBUFFER, true},
        {D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, true},
        {D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, true},
    };
    dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    dev->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    for (const Case& c : cases) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0x55);
        ScreenRect(0, 0, kSize, kSize, 0.25f, 0xFFFF0000);
        dev->Clear(0, nullptr, c.flags, 0xFF0000FF, 1.0f, 0xAA);
        ScreenRect(2, 2, 6, 6, 0.75f, 0xFF00FF00);
        platform::Image img = Read();
        const std::uint32_t under = (c.flags & D3DCLEAR_TARGET) ? 0x0000FFu : 0xFF0000u;
        EXPECT_EQ(img.At(3, 3) & 0xFFFFFF, c.depthReset ? 0x00FF00u : under) << c.flags;
        EXPECT_EQ(img.At(10, 10) & 0xFFFFFF, under) << c.flags;
    }
}

// Screen-space vertices on whole coordinates cover exactly the pixels whose centres they
// enclose.
TEST_F(GlDeviceTest, PixelCentresLieOnWholeCoordinates) {
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ScreenVertex v[4] = {{1.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                         {4.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                         {1.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                         {4.5f, 3.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    dev->SetVertexShader(0x1C4);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
    platform::Image img = Read();
    for (UINT y = 0; y < 6; ++y)
        for (UINT x = 0; x < 6; ++x) {
            bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 3;
            EXPECT_EQ(img.At(x, y) & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
}

// Drawing into a texture, then drawing the texture: rows stay top down, and the viewport of a
// new target is the whole target.
TEST_F(GlDeviceTest, RenderTargetTextureKeepsItsOrientation) {
    IDirect3DTexture8* rt = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &rt), D3D_OK);
    IDirect3DSurface8 *level = nullptr, *oldTarget = nullptr, *oldDepth = nullptr, *depth = nullptr;
    rt->GetSurfaceLevel(0, &level);
    dev->GetRenderTarget(&oldTarget);
    dev->GetDepthStencilSurface(&oldDepth);
    ASSERT_EQ(dev->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    ASSERT_EQ(dev->SetRenderTarget(level, depth), D3D_OK);
    D3DVIEWPORT8 vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 8u);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    ScreenRect(0, 0, 4, 2, 0.5f, 0xFFFF0000);  // a red bar at the top left
    // The surface reads back as drawn.
    platform::Image drawn;
    ASSERT_TRUE(platform::ReadSurface(level, drawn));
    EXPECT_EQ(drawn.At(1, 0), 0xFFFF0000u);
    EXPECT_EQ(drawn.At(1, 7), 0xFF0000FFu);
    ASSERT_EQ(dev->SetRenderTarget(oldTarget, oldDepth), D3D_OK);

    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, rt);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ScreenRect(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    platform::Image img = Read();
    EXPECT_TRUE(NearRgb(img.At(1, 1), 0xFFFF0000, 0));
    EXPECT_TRUE(NearRgb(img.At(12, 12), 0xFF0000FF, 0));
    for (auto* p : {static_cast<IUnknown*>(level), static_cast<IUnknown*>(oldTarget), static_cast<IUnknown*>(oldDepth),
                    static_cast<IUnknown*>(depth)})
        p->Release();
    rt->Release();
}

// The back buffer reaches an image surface through CopyRects, and a PNG round trip keeps it.
TEST_F(GlDeviceTest, CopyRectsAndScreenshot) {
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    D3DRECT r{4, 4, 8, 8};
    dev->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
    IDirect3DSurface8 *back = nullptr, *copy = nullptr;
    dev->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    ASSERT_EQ(dev->CreateImageSurface(16, 16, D3DFMT_X8R8G8B8, &copy), D3D_OK);
    ASSERT_EQ(dev->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK);
    platform::Image img;
    ASSERT_TRUE(platform::ReadSurface(copy, img));
    EXPECT_EQ(img.At(0, 0), 0xFF336699u);
    EXPECT_EQ(img.At(5, 5), 0xFFFFFF00u);
    std::string path = testing::TempDir() + "/kv_shot.png";
    ASSERT_TRUE(platform::SaveScreenshot(dev, path));
    platform::Image loaded;
    ASSERT_TRUE(platform::LoadPng(path, loaded));
    EXPECT_EQ(loaded.pixels, img.pixels);
    std::remove(path.c_str());
    back->Release();
    copy->Release();
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// Vertex and index buffers drawn with a base vertex and a start index; a draw that would
// read past a buffer is refused.
TEST_F(GlDeviceTest, IndexedDrawsFromBuffers) {
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(8 * sizeof(ScreenVertex), 0, 0x1C4, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(9 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    auto* v = reinterpret_cast<ScreenVertex*>(p);
    for (int i = 0; i < 8; ++i) v[i] = {0, 0, 0.5f, 1, 0xFF00FF00, 0, 0, 0};
    // Vertices 4-7: a quad over pixels 8-15 x 0-7.
    v[4].x = 7.5f, v[4].y = -0.5f;
    v[5].x = 15.5f, v[5].y = -0.5f;
    v[6].x = 7.5f, v[6].y = 7.5f;
    v[7].x = 15.5f, v[7].y = 7.5f;
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    const WORD idx[9] = {9, 9, 9, 0, 1, 2, 1, 3, 2};
    std::memcpy(p, idx, sizeof idx);
    ib->Unlock();
    dev->SetRenderState(D3DRS_ZENABLE, 0);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetVertexShader(0x1C4);
    dev->SetStreamSource(0, vb, sizeof(ScreenVertex));
    dev->SetIndices(ib, 4);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 2), D3D_OK);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3DERR_INVALIDCALL);  // index 9 + 4
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 3), D3DERR_INVALIDCALL);  // past the indices
    platform::Image img = Read();
    EXPECT_EQ(img.At(12, 4), 0xFF00FF00u);
    EXPECT_EQ(img.At(4, 4), 0xFF000000u);
    vb->Release();
    ib->Release();
}

// A small scene with perspective, texture, fog and culling against a stored picture.
TEST_F(GlDeviceTest, SceneMatchesGoldenPicture) {
    Close();
    Open(32, 32, true);
    GameDefaults();
    std::vector<std::uint32_t> checker(64);
    for (int i = 0; i < 64; ++i) checker[i] = ((i / 8 + i % 8) % 2) ? 0xFFFFFFFF : 0xFF404040;
    IDirect3DTexture8* tex = MakeTexture(8, 8, D3DFMT_A8R8G8B8, checker);
    D3DXMATRIX world, view, proj;
    D3DXMatrixRotationY(&world, 0.6f);
    D3DXVECTOR3 eye(0, 2, -4), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 3, 1.0f, 0.5f, 20.0f);
    dev->SetTransform(D3DTS_WORLD, &world);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    dev->SetRenderState(D3DRS_FOGENABLE, 1);
    dev->SetRenderState(D3DRS_FOGCOLOR, 0xFF8080FF);
    dev->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    dev->SetRenderState(D3DRS_FOGSTART, F2DW(3.0f));
    dev->SetRenderState(D3DRS_FOGEND, F2DW(8.0f));
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    dev->BeginScene();
    MeshVertex floor[4] = {{-3, 0, -3, 0xFFFFC080, 0, 4}, {-3, 0, 3, 0xFFFFC080, 0, 0},
                           {3, 0, -3, 0xFFFFC080, 4, 4}, {3, 0, 3, 0xFFFFC080, 4, 0}};
    dev->SetVertexShader(0x142);
    dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, floor, sizeof(MeshVertex));
    dev->EndScene();
    platform::Image img = Read();
    const std::string golden = std::string(KV_SOURCE_DIR) + "/tests/platform/golden/gl_scene.png";
    if (std::getenv("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SavePng(img, golden));
    }
    platform::Image expected;
    ASSERT_TRUE(platform::LoadPng(golden, expected)) << golden;
    ASSERT_EQ(expected.width, img.width);
    for (auto& p : img.pixels) p |= 0xFF000000u;
    EXPECT_EQ(expected.pixels, img.pixels);
    tex->Release();
}

}  // namespace
}  // namespace kvtest

namespace kvtest {
namespace {

// A full-screen device whose window is hidden or minimised is lost, then waits for a reset
// once the window is back; a windowed device is never lost.
TEST_F(GlDeviceTest, FullScreenDeviceIsLostWhileItsWindowIsAway) {
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    Close();
    Open(16, 16, false);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);  // created hidden
    EXPECT_EQ(dev->Reset(&params), D3DERR_DEVICELOST);
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(dev->Reset(&params), D3D_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(Read().At(3, 3), 0xFF00FF00u);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->Reset(&params), D3D_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
}

}  // namespace
}  // namespace kvtest
