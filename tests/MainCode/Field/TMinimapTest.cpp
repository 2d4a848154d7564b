/*
 * Tests the minimap against small texture packs written in SetUp: loading a picture by name,
 * turning the cursor with the walker's facing, moving the picture's texture coordinates with the
 * walker's position, and drawing window, picture and cursor only while the game data leaves the
 * minimap on.
 */
#include "MainCode/Field/TMinimap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFrameObject.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"

namespace {

class Walker : public TFrameObject {
public:
    // A frame object with a bare frame and an empty Update, so only the test moves or turns it.
    Walker() : TFrameObject(0) { frame_ = CreateFrame("walker"); }
    void Update() override {}
};

class MinimapTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Builds an opaque texture entry of kind 1 whose every index is 1.
        auto item = [](const std::string& name, std::uint32_t w, std::uint32_t h) {
            kvtools::PtxItem i;
            i.name = name;
            i.entry.kind = 1;
            i.entry.width = w;
            i.entry.height = h;
            i.entry.indices.assign(w * h, 1);
            i.entry.alpha.assign(w * h, 255);
            return i;
        };
        WritePtx("sprite.ptx", {item("window21", 8, 4), item("cursor05", 2, 2)});
        WritePtx("minimap.ptx", {item("map_a", 16, 16)});
    }
    void TearDown() override {
        TSprite8::SetBlendMode(1);
        EngineTest::TearDown();
    }
    // Counts every recorded draw since the test began, so expected values add up across draws.
    std::size_t Draws() { return Recorder()->Count("DrawIndexedPrimitiveUP"); }
};

TEST_F(MinimapTest, CursorTurnsWithTheFacingAndThePictureFollowsThePosition) {
    TCountedPtr<TMinimap> map;
    TMinimap::Create(&map);
    map->Load("map_a");
    EXPECT_EQ(map->GetPicture().GetWidth(), 16u);
    Walker w;
    map->Update(&w);  // identity: facing minus z
    EXPECT_FLOAT_EQ(map->GetCursorAngle(), -D3DX_PI);
    const TSpriteVertex8* v = map->GetPicture().GetVertices();
    // At the origin the picture's texture window is centred on 0.5 in both u and v.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f - 0.19921875f);
    EXPECT_FLOAT_EQ(v[3].v, 0.5f + 0.13671875f);

    // Facing plus x and minus x: angles of the same size and opposite signs.
    w.GetFramePtr()->SetDirection({-1, 0, 0}, {0, 1, 0});  // the model looks along minus z
    map->Update(&w);
    EXPECT_NEAR(map->GetCursorAngle(), D3DX_PI / 2, 1e-5f);
    w.GetFramePtr()->SetDirection({1, 0, 0}, {0, 1, 0});
    map->Update(&w);
    EXPECT_NEAR(map->GetCursorAngle(), -D3DX_PI / 2, 1e-5f);

    // At the picture's right edge and beyond: coordinates pass unchanged.
    w.SetPosition({256, 0, -512});
    // At x 256 and z -512 that centre moves to 1 in u and 1.5 in v, past the picture's edge.
    map->Update(&w);
    EXPECT_FLOAT_EQ(v[1].u, 1 + 0.19921875f);
    EXPECT_FLOAT_EQ(v[1].v, 1.5f - 0.13671875f);

    map->Load("");
    EXPECT_EQ(map->GetPicture().GetWidth(), 0u);
}

TEST_F(MinimapTest, DrawsWindowPictureAndCursorUnlessSwitchedOff) {
    TMinimap map;
    map.Load("map_a");
    map.Draw(408, 312);
    EXPECT_EQ(Draws(), 3u);

    // The minimap switch lives in the game data; the tables come from an empty folder with each
    // fault discarded.
    kvtest::TempDir tables;
    SetTableFolder(tables.Path() + "/");
    SetTableFaultSink([](const std::string&) {});
    LoadGameTables();
    GetGameData()->SetMiniMapState(false);
    map.Draw(408, 312);
    // Switched off, nothing is drawn and the count stays at 3.
    EXPECT_EQ(Draws(), 3u);
    GetGameData()->SetMiniMapState(true);
    map.Draw(408, 312);
    EXPECT_EQ(Draws(), 6u);
    FreeGameTables();
    SetTableFaultSink(nullptr);
}

}  // namespace
