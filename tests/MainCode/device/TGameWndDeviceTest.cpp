#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/TGameWnd.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "support/TestSupport.h"


namespace {

// The game on the OpenGL device: minimising a full screen loses the device, restoring it
// resets the device and the frames come back.
TEST(GameWndDeviceTest, FullScreenSurvivesMinimiseAndRestore) {
    kvtest::TempDir locks, game;
    kvtest::WorkingFolder folder(game.Path());
    platform::SetMutexFolder(locks.Path());
    kvtest::WriteText(game / "setting.ini", "[CurrentSetting]\nScreenMode=Full\nBitDepth=32\n"
                                            "[DepthStencilFormat]\nFormat00=D3DFMT_D24S8\n");
    kvtest::CopySampleGame(game.Path());
    platform::FakeClock clock;
    {
        TGameWnd wnd(0, "KvDeviceClass", "device", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
        wnd.Create();
        wnd.OnInit();
        ASSERT_TRUE(wnd.IsStarted());
        TD3D8* device = wnd.GetDevice();
        EXPECT_FALSE(device->IsWindowed());
        EXPECT_EQ(device->GetTextureFormat(0), D3DFMT_X8R8G8B8);
        EXPECT_EQ(device->GetTextureFormat(1), D3DFMT_A8R8G8B8);
        EXPECT_EQ(device->GetTextureFormat(3), D3DFMT_R5G6B5);
        EXPECT_TRUE(device->CheckLostDevice());
        // The sprites' blocks are made again by the reset, which selects alpha blending.
        TSprite8::SetBlendMode(3);

        ShowWindow(wnd.GetHandle(), SW_MINIMIZE);
        EXPECT_FALSE(wnd.IsActive());
        EXPECT_FALSE(device->CheckLostDevice());
        EXPECT_FALSE(device->CheckLostDevice());
        EXPECT_EQ(TSprite8::GetBlendMode(), 3);

        ShowWindow(wnd.GetHandle(), SW_RESTORE);
        EXPECT_TRUE(wnd.IsActive());
        clock.Advance(17);
        EXPECT_TRUE(wnd.OnIdle());  // this frame resets and is skipped
        EXPECT_EQ(TSprite8::GetBlendMode(), 1);
        EXPECT_TRUE(device->CheckLostDevice());
        clock.Advance(17);
        EXPECT_TRUE(wnd.OnIdle());
        wnd.OnExit();
    }
    platform::SetMutexFolder("");
    ShowCursor(TRUE);
}

}  // namespace
