// A frame that begins with a whole clear and repeats the last one call for call is not drawn
// again: the back buffer keeps its picture. Anything that makes the frame differ, reads its
// pixels half drawn or changes what its held calls read draws them first, each as it was made.
#include <string>

#include "GlDeviceFixture.h"
#include "platform/render_stats.h"

namespace kvtest {
namespace {
namespace repeated {

constexpr D3DCOLOR kWhite = 0xFFFFFFFF, kGrey = 0xFF808080, kBlack = 0xFF000000, kBackdrop = 0xFF404040;
constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class RepeatedFrameTest;

// What each frame begins with.
enum class Start { kWholeClear, kNothing, kClearOfPart };

struct RepeatCase {
    const char* name;
    void (RepeatedFrameTest::*before)() = nullptr;   // before the second frame
    void (RepeatedFrameTest::*between)() = nullptr;  // between the second frame's first two sprites
    D3DCOLOR second = kGreen;                        // the second sprite's colour in the second frame
    std::uint32_t first = kRed, last = kGreen;       // the first two sprites' pixels after the second frame
    bool drawn = false;                              // the second frame's draws reached the driver
    Start start = Start::kWholeClear;
    void (RepeatedFrameTest::*change)() = nullptr;  // in both frames, the second sprite's states
    D3DCOLOR third = kGreen;                         // the third sprite's colour in the second frame
};

class RepeatedFrameTest : public GlDeviceTest, public ::testing::WithParamInterface<RepeatCase> {
public:
    void SetUp() override {
        GlDeviceTest::SetUp();
        tex = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {kWhite});
        checker = MakeTexture(2, 2, D3DFMT_A8R8G8B8, {kWhite, kBlack, kBlack, kWhite});
        GameDefaults();
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        BlendedTexelStates();
        // The second stage multiplies by the texture factor, white but where a case changes it.
        dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
        dev->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        // A frame of its own, so that a frame that does not clear starts from the backdrop.
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBackdrop, 1.0f, 0);
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        dev->SetTexture(0, nullptr);
        tex->Release();
        checker->Release();
        GlDeviceTest::TearDown();
    }

    // Three sprites of a texture, tinted, over the backdrop.
    void Frame(const RepeatCase& c, bool second) {
        FirstSpriteStates();
        if (c.start == Start::kWholeClear) dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBackdrop, 1.0f, 0);
        const D3DRECT top{0, 0, static_cast<LONG>(kSize), static_cast<LONG>(kSize / 2)};
        if (c.start == Start::kClearOfPart) dev->Clear(1, &top, D3DCLEAR_TARGET, kBackdrop, 1.0f, 0);
        dev->BeginScene();
        ScreenRect(0, 0, 4, 4, 0.5f, kRed);
        if (second && c.between) (this->*c.between)();
        if (c.change) (this->*c.change)();
        ScreenRect(8, 8, 12, 12, 0.5f, second ? c.second : kGreen);
        ScreenRect(12, 12, 16, 16, 0.5f, second ? c.third : kGreen);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // The first sprite's states: unblended, for an opaque sprite blended by its alpha is drawn
    // unblended anyway and leaves its states to be applied anew for the next draw.
    void FirstSpriteStates() {
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetRenderState(D3DRS_TEXTUREFACTOR, kWhite);
        dev->SetRenderState(D3DRS_ALPHAREF, 0);
        dev->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        const D3DVIEWPORT8 whole{0, 0, kSize, kSize, 0.0f, 1.0f};
        dev->SetViewport(&whole);
        dev->SetTexture(0, tex);
        dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    }

    // The second sprite's states, each changed from the first's in a way its program does
    // not see.
    void Blended() { dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }
    void Added() {
        Blended();
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    void Multiplied() {
        Blended();
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
    }
    void GreyFactor() { dev->SetRenderState(D3DRS_TEXTUREFACTOR, kGrey); }
    void HalfAdded() {
        Added();
        GreyFactor();
    }
    void CornerViewport() {
        const D3DVIEWPORT8 corner{10, 10, 6, 6, 0.0f, 1.0f};
        dev->SetViewport(&corner);
    }
    void OpaqueAlphaRef() { dev->SetRenderState(D3DRS_ALPHAREF, 0xFF); }
    void LinearChecker() {
        dev->SetTexture(0, checker);
        dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    }
    void RedOnly() { dev->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED); }

    void WriteGrey() {
        D3DLOCKED_RECT lr;
        ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
        *static_cast<std::uint32_t*>(lr.pBits) = kGrey;
        tex->UnlockRect(0);
    }

    // Read half drawn: the first sprite and not the second, though the last frame had both.
    void ReadHalfDrawn() {
        const platform::Image half = Read();
        EXPECT_TRUE(NearRgb(half.At(1, 1), kRed, 0));
        EXPECT_TRUE(NearRgb(half.At(9, 9), kBackdrop, 0));
    }

    // A draw into a texture, which leaves the back buffer's frame as it is.
    void DrawIntoATexture() {
        IDirect3DTexture8* target = nullptr;
        ASSERT_EQ(dev->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), D3D_OK);
        IDirect3DSurface8 *surface = nullptr, *back = nullptr, *depth = nullptr;
        target->GetSurfaceLevel(0, &surface);
        dev->GetRenderTarget(&back);
        dev->GetDepthStencilSurface(&depth);
        dev->SetRenderTarget(surface, nullptr);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
        dev->SetRenderTarget(back, depth);
        surface->Release();
        back->Release();
        depth->Release();
        target->Release();
    }

    IDirect3DTexture8* tex = nullptr;
    IDirect3DTexture8* checker = nullptr;
};

const RepeatCase kRepeats[] = {
    {"TheSameFrame", nullptr, nullptr, kGreen, kRed, kGreen, false},
    {"TheLastSpriteDiffers", nullptr, nullptr, kBlue, kRed, kBlue, true},
    {"TheTextureWrittenBefore", &RepeatedFrameTest::WriteGrey, nullptr, kGreen, 0xFF800000, 0xFF008000, true},
    // The first sprite, held back, is drawn with the texture as it was when it was made.
    {"TheTextureWrittenBetween", nullptr, &RepeatedFrameTest::WriteGrey, kGreen, kRed, 0xFF008000, true},
    {"ReadHalfDrawn", nullptr, &RepeatedFrameTest::ReadHalfDrawn, kGreen, kRed, kGreen, true},
    // The second sprite, translucent, shows whether the held clear reached the back buffer.
    {"DrawsIntoATextureBetween", nullptr, &RepeatedFrameTest::DrawIntoATexture, 0x800000FF, kRed, 0xFF2020A0, true,
     Start::kWholeClear, &RepeatedFrameTest::Blended},
    // Two held sprites with states of their own, drawn when the frame's last sprite differs:
    // each is drawn with its own states, though both draw with one program.
    {.name = "HeldSpritesUnblendedThenAdded", .last = 0xFF40FF40, .drawn = true, .change = &RepeatedFrameTest::Added,
     .third = kBlue},
    {.name = "HeldSpritesUnblendedThenMultiplied", .last = 0xFF004000, .drawn = true,
     .change = &RepeatedFrameTest::Multiplied, .third = kBlue},
    {.name = "HeldSpritesOfTwoTextureFactors", .last = 0xFF008000, .drawn = true,
     .change = &RepeatedFrameTest::GreyFactor, .third = kBlue},
    {.name = "HeldSpritesInTwoViewports", .last = kBackdrop, .drawn = true,
     .change = &RepeatedFrameTest::CornerViewport, .third = kBlue},
    {.name = "HeldSpritesOfTwoAlphaReferences", .last = kBackdrop, .drawn = true,
     .change = &RepeatedFrameTest::OpaqueAlphaRef, .third = kBlue},
    {.name = "HeldSpritesOfTwoFilters", .last = 0xFF009F00, .drawn = true,
     .change = &RepeatedFrameTest::LinearChecker, .third = kBlue},
    {.name = "HeldSpritesOfTwoColourMasks", .last = 0xFF004040, .drawn = true,
     .change = &RepeatedFrameTest::RedOnly, .third = kBlue},
    // A frame that does not begin with a whole clear draws over the last one's pixels: the
    // second sprite, half its green added, adds up (40C040 after one frame).
    {.name = "BeginsWithoutAClear", .last = 0xFF40FF40, .drawn = true, .start = Start::kNothing,
     .change = &RepeatedFrameTest::HalfAdded},
    {.name = "BeginsWithAClearOfPart", .last = 0xFF40FF40, .drawn = true, .start = Start::kClearOfPart,
     .change = &RepeatedFrameTest::HalfAdded},
};

TEST_P(RepeatedFrameTest, IsNotDrawnAgainAndKeepsEveryPixel) {
    const RepeatCase c = GetParam();
    Frame(c, false);
    if (c.before) (this->*c.before)();
    const platform::RenderStats before = platform::GetRenderStats();
    Frame(c, true);
    const platform::RenderStats after = platform::GetRenderStats();
    EXPECT_EQ(after.drawCalls != before.drawCalls, c.drawn);
    EXPECT_EQ(after.framesRepeated - before.framesRepeated, c.drawn ? 0u : 1u);
    const platform::Image img = Read();
    EXPECT_TRUE(NearRgb(img.At(1, 1), c.first, 1));
    EXPECT_TRUE(NearRgb(img.At(9, 9), c.last, 1));
    EXPECT_TRUE(NearRgb(img.At(6, 6), kBackdrop, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedFrameTest, ::testing::ValuesIn(kRepeats),
                         [](const ::testing::TestParamInfo<RepeatCase>& i) { return std::string(i.param.name); });

}  // namespace repeated
}  // namespace
}  // namespace kvtest
