/*
 * Tests the screen capture of TGameWnd. CaptureTextureSide picks the texture side, and
 * MakeCaptureSprite renders the loops into a new render-target texture and wraps it in a TSprite8
 * whose texture coordinates cover just the screen. Later captures leave earlier textures alone,
 * and unheld textures go with a purge. When no texture is large enough, the sprite falls back to
 * opaque black. The recording device exposes the Direct3D calls so that the order of targets and
 * textures can be checked.
 */
#include <gtest/gtest.h>

#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "ScreenFixture.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

namespace {

using kvtest::ScreenTest;

// The cases are consistent with the smallest power of two from 256 that holds the length, or 0
// once that exceeds the limit: 640 needs 1024, and 1024 is over the limit of 512.
TEST(CaptureSize, SmallestPowerOfTwoFrom256ThatHoldsTheScreenOrNothing) {
    EXPECT_EQ(TGameWnd::CaptureTextureSide(640, 1024), 1024u);
    EXPECT_EQ(TGameWnd::CaptureTextureSide(480, 1024), 512u);
    EXPECT_EQ(TGameWnd::CaptureTextureSide(600, 2048), 1024u);
    EXPECT_EQ(TGameWnd::CaptureTextureSide(100, 2048), 256u);
    EXPECT_EQ(TGameWnd::CaptureTextureSide(640, 512), 0u);
}

// A state below a prompt: it draws its own capture as its background, as every screen does.
class CapturedLoop : public TLoop {
public:
    // The capture is taken in the constructor, so the background holds what was on the stack when
    // this loop was made.
    explicit CapturedLoop(TGameWnd* w) : TLoop(w) {
        if (w) w->MakeCaptureSprite(background, "sCapturedLoop", nullptr);
    }
    int Update() override { return kContinue; }
    void Draw() override {
        ++draws;
        // draws counts calls to Draw even when the scene cannot begin.
        if (FAILED(device_->BeginScene())) return;
        background.Draw(0, 0, 640, 480, false);
        device_->EndScene();
        device_->Present();
    }
    TSprite8 background;
    int draws = 0;
};

TEST_F(ScreenTest, ACaptureCoversThePictureOfTheBackBufferInATextureOfItsOwn) {
    auto* below = new CapturedLoop(wnd);
    wnd->PushLoop(below);
    TSprite8 first;
    wnd->MakeCaptureSprite(first, "sOne", nullptr);
    // A capture with nullptr drew the stacked loop once.
    EXPECT_EQ(below->draws, 1);
    D3DSURFACE_DESC desc{};
    ASSERT_TRUE(first.GetTexture().GetLevelDesc(0, &desc));
    // A 640×480 screen needs 1024 across and 512 down.
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 512u);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    // The sprite uses only the screen's part of the texture: 640/1024 = 0.625 and 480/512 =
    // 0.9375.
    EXPECT_FLOAT_EQ(first.GetVertices()[3].u, 0.625f);
    EXPECT_FLOAT_EQ(first.GetVertices()[3].v, 0.9375f);
    EXPECT_FLOAT_EQ(first.GetVertices()[1].v, 0.0f);
    // Rendering a state does not present, and the back buffer and its viewport come back.
    device.Recorder()->calls.clear();
    TSprite8 second;
    wnd->MakeCaptureSprite(second, "sTwo", below);
    // Passing `below` renders that loop into the texture without calling Present.
    EXPECT_EQ(device.Recorder()->Count("Present"), 0u);
    EXPECT_NE(second.GetTexture().GetTexture(), first.GetTexture().GetTexture());
    EXPECT_NE(second.GetTexture().GetTexture(), below->background.GetTexture().GetTexture());
    int vw, vh, sw, sh;
    // After the capture the sprite's screen size is back to 640×480.
    TSprite8::GetScreenSize(vw, vh, sw, sh);
    EXPECT_EQ(sw, 640);
    EXPECT_EQ(sh, 480);

    // While the new picture is drawn, the texture it is drawn into is never bound for reading.
    IDirect3DSurface8* level = nullptr;
    ASSERT_EQ(second.GetTexture().GetTexture()->GetSurfaceLevel(0, &level), D3D_OK);
    // The level-0 surface address identifies the new texture as a render target in the recorded
    // calls.
    const auto target = reinterpret_cast<std::uintptr_t>(level);
    const auto texture = reinterpret_cast<std::uintptr_t>(second.GetTexture().GetTexture());
    // GetSurfaceLevel adds a COM reference, and only the address is kept after it.
    level->Release();
    bool intoNew = false, sampledItself = false;
    for (const platform::RecordedCall& call : device.Recorder()->calls) {
        // Each SetRenderTarget resets the flag, so only calls made while the new texture is the
        // target count.
        if (call.name == "SetRenderTarget") intoNew = call.args[0] == target;
        // args[1] is the texture that SetTexture binds.
        if (intoNew && call.name == "SetTexture" && call.args[1] == texture) sampledItself = true;
    }
    EXPECT_FALSE(sampledItself);
}

TEST_F(ScreenTest, AnEarlierCaptureKeepsItsPictureWhenAnotherIsTaken) {
    wnd->PushLoop(new CapturedLoop(wnd));
    TSprite8 menu, prompt;
    // Each capture gets its own named texture, and the first keeps its name after the second is
    // taken.
    wnd->MakeCaptureSprite(menu, "sTMenuTopLoop", nullptr);
    const std::string name = menu.GetTexture().GetName();
    wnd->MakeCaptureSprite(prompt, "sTYesNoLoop", nullptr);
    EXPECT_EQ(menu.GetTexture().GetName(), name);
    EXPECT_NE(prompt.GetTexture().GetName(), name);
    // What nothing holds goes with the next purge.
    menu.Assign(TSprite8());
    TTexture8::Purge(2);
    EXPECT_EQ(TTexture8::Find(name), nullptr);
}

TEST_F(ScreenTest, WithoutATextureLargeEnoughTheCaptureIsOpaqueBlack) {
    device.Recorder();
    // The device is restarted with a 512 texture limit, so 640 does not fit.
    TD3D8::GetInstance()->Terminate();
    device.host.configure = [](platform::RecordingDirect3D& d3d) {
        d3d.adapters[0].caps.MaxTextureWidth = 512;
        d3d.adapters[0].caps.MaxTextureHeight = 512;
    };
    ASSERT_TRUE(TD3D8::GetInstance()->Init(
        TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(nullptr, 640, 480)), D3D_SDK_VERSION, "",
        "InitLog.txt"));
    wnd->PushLoop(new CapturedLoop(wnd));
    TSprite8 sprite;
    wnd->MakeCaptureSprite(sprite, "sTChangeLoop", nullptr);
    EXPECT_EQ(sprite.GetTexture().GetTexture(), nullptr);
    // The four vertices are 0xFF000000 in ARGB order, full alpha and no color, which gives opaque
    // black.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.GetVertices()[i].diffuse, 0xFF000000u);
}

}  // namespace
