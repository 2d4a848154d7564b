// Meshes drawn through the render presets' queues on the OpenGL device (Mesa's software
// rasteriser, no display): an opaque box, a blended sphere over it, a textured box without
// culling and a vertex-animated triangle added to the background, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/screenshot.h"
#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "PictureDevice.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/MeshWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

constexpr UINT kSize = 64;

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", v & 0xFFFFFF);
    return text;
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << Hex(actual) << ", expected " << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The screen pixel of a point in front of the camera at the origin looking along +z.
std::pair<UINT, UINT> Pixel(float x, float y, float z) {
    const float scale = 1.7320508f * kSize / 2;  // cot(30 degrees), half the picture
    return {static_cast<UINT>(kSize / 2.0f + x / z * scale), static_cast<UINT>(kSize / 2.0f - y / z * scale)};
}

TEST(MeshPicture, PresetsMaterialsTextureAndAnimationDrawAsExpected) {
    kvtest::TempDir dir;
    kvtest::PictureDevice device("KvMeshPicture", kSize, kSize);
    ASSERT_TRUE(device.Ready());
    TD3D8* d3d = TD3D8::GetInstance();

    // A 2 x 2 checker of green and white.
    TTexture8::SetFolder(dir.Path() + "/");
    const auto checker = kvtools::GenerateImage(2, 2, [](std::uint32_t x, std::uint32_t y) {
        return (x + y) % 2 ? 0xFF00C800u : 0xFFFFFFFFu;
    });
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "p.ptx", kvtools::BuildPtx({{"checker", kvtools::MakePtxEntry(checker, 0)}})));
    {
        TMesh8 red = TMesh8::FromData(kvtools::MakeBox("red", 1, 1, 1, {1, 0, 0, 1}));
        TMesh8 blue = TMesh8::FromData(kvtools::MakeSphere("blue", 0.6f, 16, 12, {0, 0, 1, 0.5f}));
        TMesh8 textured = TMesh8::FromData(kvtools::MakeBox("tex", 1.2f, 1.2f, 1.2f, {}, "p.ptx/checker"));
        textured.SetMaterialPreset(1300);
        TMeshFileData tri;
        tri.name = "tri";
        tri.materials.push_back(kvtools::MakeMaterial("add", 0, 0.5f, 0, 1, "", 0.25f));
        for (float lift : {0.0f, 1.0f})
            kvtools::AddKey(tri, {{-0.5f, -1.8f + lift, 0}, {0, -1.2f + lift, 0}, {0.5f, -1.8f + lift, 0}});
        kvtools::AddFace(tri, 0, 1, 2, 0);
        tri.animations.push_back({"rise", {0, 1}, {0.25f, 0.25f}});
        TMesh8 rising = TMesh8::FromData(tri);
        ASSERT_EQ(red.GetMaterial(0)->GetPresetCode(), 1200);
        ASSERT_EQ(blue.GetMaterial(0)->GetPresetCode(), 2000);
        ASSERT_EQ(rising.GetMaterial(0)->GetPresetCode(), 4000);
        rising.StepAnimation(true);
        rising.StepAnimation(true);
        ASSERT_EQ(rising.GetAnimationTime(), 0.5f);

        TCamera8 camera;
        camera.SetProjection(0.1f, 100, 60, kSize, kSize);
        ASSERT_TRUE(d3d->CheckLostDevice());
        d3d->Clear(0xFF202020, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        // The sprites' blend mode, selected when the device started, filters and clamps
        // textures: back to the builder's states, which sample the checker texel by texel.
        d3d->ApplyDefaultStates(false);
        // Queued in the wrong order on purpose: the presets put the opaque box first.
        blue.QueueDraw(At(-0.7f, 0.8f, 4), &camera);
        rising.QueueDraw(At(0, 0, 5), &camera);
        textured.QueueDraw(At(1.2f, 0.8f, 5), &camera);
        red.QueueDraw(At(-1.2f, 0.8f, 5), &camera);
        TRenderPresetManager8::FlushAll();
        d3d->EndScene();

        platform::Image image;
        ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), image));
        if (const char* keep = std::getenv("KV_KEEP_PICTURES")) platform::SavePng(image, std::string(keep) + "/mesh_picture.png");
        const auto at = [&](float x, float y, float z) {
            const auto [px, py] = Pixel(x, y, z);
            return image.At(px, py);
        };
        EXPECT_TRUE(Near(image.At(2, 2), 0x202020));
        EXPECT_TRUE(Near(at(-1.5f, 0.5f, 4.5f), 0xFF0000));     // the box alone
        EXPECT_TRUE(Near(at(-0.7f, 0.8f, 3.4f), 0x80007F, 4));  // half blue over the box
        EXPECT_TRUE(Near(at(-0.4f, 0.8f, 3.5f), 0x10108F, 4));  // half blue over the background
        // The checker: diagonal quadrants alike, neighbours different.
        const std::uint32_t q00 = at(0.9f, 1.1f, 4.4f), q11 = at(1.5f, 0.5f, 4.4f);
        const std::uint32_t q10 = at(1.5f, 1.1f, 4.4f), q01 = at(0.9f, 0.5f, 4.4f);
        EXPECT_TRUE(Near(q00, q11));
        EXPECT_TRUE(Near(q10, q01));
        EXPECT_TRUE(Near(q00, 0xFFFFFF) || Near(q00, 0x00C800)) << Hex(q00);
        EXPECT_FALSE(Near(q00, q10));
        // The triangle halfway between its keys, added to the background.
        EXPECT_TRUE(Near(at(0, -1.15f, 5), 0x209F20));
        EXPECT_TRUE(Near(at(0, -1.7f, 5), 0x202020));   // where key 0 alone would be
        EXPECT_TRUE(Near(at(0, -0.35f, 5), 0x202020));  // where key 1 alone would be
    }
}

}  // namespace
