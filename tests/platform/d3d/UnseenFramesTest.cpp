// Frames left out of the back buffer: what reads a picture learns whether it lacks pixels
// that were left out, and a frame from a whole clear of colour and depth on is whole again.
#include <string>

#include "GlDeviceFixture.h"
#include "platform/unseen_frames.h"

namespace kvtest {
namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

class UnseenFramesTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        dev->SetRenderState(D3DRS_LIGHTING, 0);
        dev->SetRenderState(D3DRS_ZENABLE, 1);
        dev->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        platform::ReadLeftOutPixels();
    }
    void TearDown() override {
        platform::LeaveOutBackBuffer(false);
        platform::ReadLeftOutPixels();
        GlDeviceTest::TearDown();
    }
    // A frame: cleared whole, a near red bar on the left half.
    void Frame() {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        ScreenRect(0, 0, 8, 16, 0.2f, kRed);
    }
};

struct AfterLeftOut {
    std::string what;
    DWORD clearFlags;   // 0: no clear
    bool clearRect;     // a rectangle of the screen, not the whole
    bool depthTested;   // the green square drawn after it tests depth
    bool lacks;
};

// After a frame left out (a near red bar on the left), the next frame, drawn, clears as the
// case says and draws a far green square over the middle.
TEST_F(UnseenFramesTest, APictureLacksLeftOutPixelsUntilAWholeClearOfColourAndDepth) {
    const AfterLeftOut cases[] = {
        {"no clear", 0, false, true, true},
        {"colour and depth of a rectangle", D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, true, true, true},
        {"colour only, depth tested", D3DCLEAR_TARGET, false, true, true},
        {"colour only, depth not tested", D3DCLEAR_TARGET, false, false, false},
        {"colour and depth", D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, false, true, false},
    };
    for (const AfterLeftOut& c : cases) {
        SCOPED_TRACE(c.what);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        platform::LeaveOutBackBuffer(true);
        Frame();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
        platform::LeaveOutBackBuffer(false);
        const D3DRECT rect{0, 0, 8, 8};
        if (c.clearFlags) dev->Clear(c.clearRect ? 1 : 0, c.clearRect ? &rect : nullptr, c.clearFlags, kBlack, 1.0f, 0);
        dev->SetRenderState(D3DRS_ZENABLE, c.depthTested);
        ScreenRect(4, 4, 12, 12, 0.8f, kGreen);
        dev->SetRenderState(D3DRS_ZENABLE, 1);
        const platform::Image img = Read();
        EXPECT_EQ(platform::ReadLeftOutPixels(), c.lacks);
        if (!c.lacks) {
            EXPECT_EQ(img.At(1, 1), kBlack);
            EXPECT_EQ(img.At(5, 5), kGreen);
        }
    }
}

// A frame drawn after frames left out is the frame a device drawing all of them makes.
TEST_F(UnseenFramesTest, AFrameFromAWholeClearOnIsTheOneDrawnWithoutLeavingOut) {
    Frame();
    const platform::Image drawn = Read();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGreen, 1.0f, 0);
    platform::LeaveOutBackBuffer(true);
    for (int i = 0; i < 3; ++i) {
        Frame();
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }
    platform::LeaveOutBackBuffer(false);
    Frame();
    const platform::Image again = Read();
    EXPECT_FALSE(platform::ReadLeftOutPixels());
    EXPECT_EQ(again.pixels, drawn.pixels);
    EXPECT_EQ(again.At(1, 1), kRed);
}

// Pictures drawn into a texture are made while the back buffer is left out, unless they test
// against the back buffer's depth, which was left out too.
TEST_F(UnseenFramesTest, ATextureTargetIsDrawnUnlessItUsesLeftOutDepth) {
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(dev->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    IDirect3DSurface8 *level = nullptr, *back = nullptr, *autoDepth = nullptr, *depth = nullptr;
    texture->GetSurfaceLevel(0, &level);
    dev->GetRenderTarget(&back);
    dev->GetDepthStencilSurface(&autoDepth);
    ASSERT_EQ(dev->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    platform::LeaveOutBackBuffer(true);
    Frame();
    for (IDirect3DSurface8* depthOfTexture : {depth, autoDepth}) {
        const bool own = depthOfTexture == depth;
        SCOPED_TRACE(own ? "its own depth" : "the back buffer's depth");
        dev->SetRenderTarget(level, depthOfTexture);
        if (own) dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        else dev->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        ScreenRect(4, 4, 12, 12, 0.5f, kGreen);
        platform::Image img;
        ASSERT_TRUE(platform::ReadSurface(level, img));
        EXPECT_EQ(platform::ReadLeftOutPixels(), !own);
        if (own) {
            EXPECT_EQ(img.At(5, 5), kGreen);
        }
        dev->SetRenderTarget(back, autoDepth);
    }
    for (IUnknown* p : std::initializer_list<IUnknown*>{level, back, autoDepth, depth}) p->Release();
    texture->Release();
}

}  // namespace
}  // namespace kvtest
