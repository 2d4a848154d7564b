// A frame tree from a frame file, with an animated child and meshes, seen by the engine
// camera and drawn through the preset queues, with a sprite and a line of Japanese text over
// it, on the OpenGL device (Mesa's software rasteriser, no display). Compared with a small
// picture kept beside this file; KV_UPDATE_GOLDEN=1 writes it anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/screenshot.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TDrawQueue8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "PictureDevice.h"
#include "support/TestSupport.h"
#include "tools/FrameWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

constexpr UINT kWidth = 320;
constexpr UINT kHeight = 240;
const std::string kGolden = std::string(KV_SOURCE_DIR) + "/tests/pro_common/code/dx/dx8/3d/picture/frame_scene.png";

// "アイテム ＮＯ ＩＴＥＭ" as the game stores it.
const char kText[] = "\x83\x41\x83\x43\x83\x65\x83\x80\x20\x82\x6d\x82\x6e\x20\x82\x68\x82\x73\x82\x64\x82\x6c";

kvtools::FrameData Frame(const std::string& name, float x, float y, float z) {
    kvtools::FrameData f;
    f.name = name;
    f.matrix[12] = x;
    f.matrix[13] = y;
    f.matrix[14] = z;
    return f;
}

// The scene: a red box on the left, a child turning a blue box about y (a quarter turn over
// 20 ticks), a small yellow box on the turning child, and a green box behind the camera.
std::vector<std::uint8_t> SceneFile() {
    kvtools::FrameData root = Frame("Scene", 0, 0, 0);
    kvtools::FrameData left = Frame("Left", -1.3f, 0, 6);
    left.meshes.push_back(kvtools::MakeBox("red", 1, 1, 1, {1, 0.1f, 0.1f, 1}));
    kvtools::FrameData arm = Frame("Arm", 1.0f, 0, 6);
    arm.meshes.push_back(kvtools::MakeBox("blue", 1, 1.4f, 1, {0.2f, 0.3f, 1, 1}));
    const float s = std::sin(0.25f * D3DX_PI);
    // The stored keys are the conjugates of the turns: a quarter turn about y is (0, -s, 0, s).
    arm.animations.push_back({{{0, {0, 20}, {0, 0, 0, 1, 0, -s, 0, s}}}});
    kvtools::FrameData tip = Frame("Tip", 0, 0.9f, -0.8f);
    tip.meshes.push_back(kvtools::MakeBox("yellow", 0.4f, 0.4f, 0.4f, {1, 1, 0.2f, 1}));
    arm.children.push_back(tip);
    kvtools::FrameData behind = Frame("Behind", 0, 0, -8);
    behind.meshes.push_back(kvtools::MakeBox("green", 1, 1, 1, {0, 1, 0, 1}));
    root.children = {left, arm, behind};
    return kvtools::BuildFrameFile(root);
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(FrameScenePicture, TreeCameraSpriteAndTextMatchTheGoldenPicture) {
    kvtest::TempDir dir;
    kvtest::PictureDevice device("KvFrameScene", kWidth, kHeight);
    ASSERT_TRUE(device.Ready());
    TD3D8* d3d = TD3D8::GetInstance();
    TSprite8::SetScreenSize(640, 480, static_cast<int>(kWidth), static_cast<int>(kHeight));
    TFrame8::SetFramePath(dir.Path() + "/");
    TTexture8::SetFolder(dir.Path() + "/");
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "scene.frm", SceneFile()));
    // A window-like sprite: a vertical gradient, half transparent.
    const auto panel = kvtools::GenerateImage(16, 16, [](std::uint32_t, std::uint32_t y) {
        return 0x80000000u | (0x20u + y * 8) << 8 | (0x40u + y * 10);
    });
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "s.ptx", kvtools::BuildPtx({{"panel", kvtools::MakePtxEntry(panel, 1)}})));
    {
        TCountedPtr<TFrame8> scene = TFrame8::Load("scene.frm");
        ASSERT_EQ(scene->GetChildren().size(), 3u);
        scene->SetAnimationIndex(0);
        scene->SetAnimationTime(10);  // half way: an eighth of a turn

        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        TCountedPtr<TFrame8> eye(new TFrame8("TCamera", identity, nullptr));
        eye->SetPositionXYZ(0, 1.5f, 0);
        ASSERT_TRUE(eye->LookAtPoint(nullptr, D3DXVECTOR3(0, 0, 6), 12));
        TCamera8 camera;
        camera.SetProjection(0.1f, 40.0f, 45.0f, kWidth, kHeight);
        ASSERT_TRUE(camera.SetViewFrame(eye.Get()));

        TSprite8 sprite("s.ptx/panel", D3DPOOL_MANAGED, 0);
        TText8 text("KV_FrameSceneText", 256, 32, 255, 255, 255, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, 0);
        TFont8 font(0, 16, "ＭＳ ゴシック", 400, 0, 0, 0, 0);
        EXPECT_EQ(text.DrawText(4, 8, kText, font, true), 4 + 10 * 16 + 2 * 8);

        ASSERT_TRUE(d3d->CheckLostDevice());
        d3d->Clear(0xFF203040, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        d3d->ApplyDefaultStates(false);
        scene->Draw(&camera, &identity);
        std::vector<std::string> queued;
        for (const auto& e : static_cast<TDrawQueue8*>(TRenderPresetManager8::GetPreset(1200))->GetQueue())
            queued.push_back(e.mesh->GetName());
        EXPECT_EQ(queued, (std::vector<std::string>{"red", "yellow", "blue"})) << "the box behind the camera is culled";
        TRenderPresetManager8::FlushAll();
        TSprite8::SetBlendMode(1);
        sprite.Draw(24, 320, 592, 136, false);
        TSprite8::SetBlendMode(3);
        text.Draw(40, 340, 256, 32, false);
        TSprite8::SetBlendMode(1);
        d3d->EndScene();

        platform::Image image;
        ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), image));
        if (std::getenv("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(platform::SavePng(image, kGolden));
        }
        platform::Image golden;
        ASSERT_TRUE(platform::LoadPng(kGolden, golden)) << kGolden;
        ASSERT_EQ(golden.width, image.width);
        ASSERT_EQ(golden.height, image.height);
        int differing = 0;
        for (UINT y = 0; y < image.height; ++y) {
            for (UINT x = 0; x < image.width; ++x) {
                const std::uint32_t a = image.At(x, y), b = golden.At(x, y);
                for (int shift = 0; shift < 24; shift += 8) {
                    if (std::abs(Channel(a, shift) - Channel(b, shift)) > 2) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        if (differing) platform::SavePng(image, dir.Path() + "/../frame_scene_actual.png");
        EXPECT_EQ(differing, 0) << "pixels unlike the golden picture";
    }
    TSprite8::SetScreenSize(640, 480, 640, 480);
}

}  // namespace
