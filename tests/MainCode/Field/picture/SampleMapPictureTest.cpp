// The sample game's field maps drawn as the field draws them (the area grid's cells with their
// vertex-colour drawers, through the render presets) on the OpenGL device, seen from above the
// start: the ground, walls and slopes show their colours, light and textures, not one flat
// colour.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/TBasicD3DDeviceBuilder.h"
#include "platform/screenshot.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/3d/picture/PictureDevice.h"
#include "support/TestSupport.h"
#include "tools/GameFiles.h"

namespace {

constexpr std::uint32_t kClear = 0xFF00FF;  // no map is this colour

TEST(SampleMapPicture, EachFieldMapShowsMoreThanOneFlatColour) {
    // The game's own device builder, with its default states from a default "setting.ini":
    // they decide how textures meet vertex colours.
    kvtest::TempDir settings;
    std::string error;
    ASSERT_TRUE(kvtools::WriteGameFiles(settings.Path(), error)) << error;
    kvtest::PictureDevice device("KvSampleMapPicture", 640, 480, [&](HWND window, UINT, UINT) {
        return new TBasicD3DDeviceBuilder(window, settings.Path() + "/setting.ini");
    });
    ASSERT_TRUE(device.Ready());
    const std::string game = kvtest::SampleGameFolder();
    const std::string oldMaps = TMapData::GetFolder(), oldMesh = TMesh8::GetMeshPath(),
                      oldTexture = TTexture8::GetFolder();
    TMapData::SetFolder(game + "/data/scr06/");
    TMesh8::SetMeshPath(game + "/data/msh06/");
    TTexture8::SetFolder(game + "/data/ptx06/");
    for (const char* path : {"06.qkms/map01", "06.qkms/map02", "06.qkms/map03"}) {
        SCOPED_TRACE(path);
        const auto map = std::make_unique<TMapData>(path, nullptr, nullptr, nullptr);
        TCountedPtr<TFrame8> root = CreateFrame("Scene");
        TMeshAreaManager area;
        area.Init(TMeshAreaManager::GetFolder() + map->areaName, map->areaCellWidth, map->areaCellDepth, root.Get(),
                  "TMeshAreaManager");
        // Looking down on the start from behind and above it: ground fills most of the view.
        const D3DXVECTOR3 start = map->startPosition;
        const D3DXVECTOR3 eyeAt(start.x, start.y + 7, start.z - 6);
        area.Update(&eyeAt, &start);
        TCountedPtr<TFrame8> eye = CreateFrame("Eye");
        eye->SetPositionXYZ(eyeAt.x, eyeAt.y, eyeAt.z);
        ASSERT_TRUE(eye->LookAtPoint(nullptr, start, 12));
        TCamera8 camera;
        camera.SetProjection(0.1f, 200.0f, 60.0f, 640, 480);
        ASSERT_TRUE(camera.SetViewFrame(eye.Get()));

        ASSERT_TRUE(kvtest::PictureDevice::DrawTree(root.Get(), &camera, 0xFF000000 | kClear));

        platform::Image image;
        ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), image));
        std::map<std::uint32_t, int> colours;
        int drawn = 0;
        for (std::uint32_t p : image.pixels) {
            if ((p & 0xFFFFFF) == kClear) continue;
            ++drawn;
            ++colours[p & 0xFFFFFF];
        }
        int commonest = 0;
        std::uint32_t flat = 0;
        for (const auto& [colour, count] : colours)
            if (count > commonest) commonest = count, flat = colour;
        if (std::getenv("KV_PICTURES"))
            platform::SavePng(image, std::string(std::getenv("KV_PICTURES")) + "/" + map->mapName + ".png");
        EXPECT_GT(drawn, static_cast<int>(image.pixels.size() * 3 / 4)) << "the map fills the view";
        EXPECT_GT(colours.size(), 64u) << "the map is drawn in a few flat colours";
        EXPECT_LT(commonest, drawn / 10) << "one colour covers much of the map: " << std::hex << flat;
    }
    TMapData::SetFolder(oldMaps);
    TMesh8::SetMeshPath(oldMesh);
    TTexture8::SetFolder(oldTexture);
}

}  // namespace
