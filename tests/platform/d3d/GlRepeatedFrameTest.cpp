// A frame that repeats the last one call for call is not drawn again: the back buffer keeps
// its picture. Anything that makes the frame differ, reads its pixels half drawn or changes
// what its held calls read draws them first, as they were made.
#include <string>

#include "GlDeviceFixture.h"
#include "platform/render_stats.h"

namespace kvtest {
namespace {
namespace repeated {

constexpr D3DCOLOR kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;
constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class RepeatedFrameTest;

struct RepeatCase {
    const char* name;
    void (RepeatedFrameTest::*before)();   // before the second frame
    void (RepeatedFrameTest::*between)();  // between the second frame's two sprites
    D3DCOLOR second;                      // the second sprite's colour in the second frame
    std::uint32_t first, last;            // the sprites' pixels after the second frame
    bool drawn;                           // the second frame's draws reached the driver
};

class RepeatedFrameTest : public GlDeviceTest, public ::testing::WithParamInterface<RepeatCase> {
public:
    void SetUp() override {
        GlDeviceTest::SetUp();
        tex = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {kWhite});
        GameDefaults();
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        BlendedTexelStates();
        dev->SetTexture(0, tex);
    }
    void TearDown() override {
        dev->SetTexture(0, nullptr);
        tex->Release();
        GlDeviceTest::TearDown();
    }

    // Two sprites of the texture, tinted, over black.
    void Frame(D3DCOLOR second, void (RepeatedFrameTest::*between)()) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        dev->BeginScene();
        ScreenRect(0, 0, 4, 4, 0.5f, kRed);
        if (between) (this->*between)();
        ScreenRect(8, 8, 12, 12, 0.5f, second);
        dev->EndScene();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }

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
        EXPECT_TRUE(NearRgb(half.At(9, 9), 0xFF000000, 0));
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
};

const RepeatCase kRepeats[] = {
    {"TheSameFrame", nullptr, nullptr, kGreen, kRed, kGreen, false},
    {"TheLastSpriteDiffers", nullptr, nullptr, kBlue, kRed, kBlue, true},
    {"TheTextureWrittenBefore", &RepeatedFrameTest::WriteGrey, nullptr, kGreen, 0xFF800000, 0xFF008000, true},
    // The first sprite, held back, is drawn with the texture as it was when it was made.
    {"TheTextureWrittenBetween", nullptr, &RepeatedFrameTest::WriteGrey, kGreen, kRed, 0xFF008000, true},
    {"ReadHalfDrawn", nullptr, &RepeatedFrameTest::ReadHalfDrawn, kGreen, kRed, kGreen, true},
    // The second sprite, translucent, shows whether the held clear reached the back buffer.
    {"DrawsIntoATextureBetween", nullptr, &RepeatedFrameTest::DrawIntoATexture, 0x800000FF, kRed, 0xFF000080, true},
};

TEST_P(RepeatedFrameTest, IsNotDrawnAgainAndKeepsEveryPixel) {
    const RepeatCase c = GetParam();
    Frame(kGreen, nullptr);
    if (c.before) (this->*c.before)();
    const platform::RenderStats before = platform::GetRenderStats();
    Frame(c.second, c.between);
    const platform::RenderStats after = platform::GetRenderStats();
    EXPECT_EQ(after.drawCalls != before.drawCalls, c.drawn);
    EXPECT_EQ(after.framesRepeated - before.framesRepeated, c.drawn ? 0u : 1u);
    const platform::Image img = Read();
    EXPECT_TRUE(NearRgb(img.At(1, 1), c.first, 1));
    EXPECT_TRUE(NearRgb(img.At(9, 9), c.last, 1));
    EXPECT_TRUE(NearRgb(img.At(6, 6), 0xFF000000, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedFrameTest, ::testing::ValuesIn(kRepeats),
                         [](const ::testing::TestParamInfo<RepeatCase>& i) { return std::string(i.param.name); });

}  // namespace repeated
}  // namespace
}  // namespace kvtest
