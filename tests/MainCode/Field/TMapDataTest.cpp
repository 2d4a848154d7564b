/*
 * Tests the map reader, which takes one named entry from a pack file and turns its chunk stream
 * into map contents, along with the dump tool that prints a pack's entries. Maps are built with
 * MapWriter chains, packed with BuildPack into the fixture's temporary folder, and loaded by a
 * path made of the pack name, a slash and the entry name. The fixture needs the engine's test
 * device and restores the map folder and the view factor after each test, since both are global.
 * Building TMapData does the whole read and throws my_error on any failure.
 */
#include "MainCode/Field/TMapData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MainCode/Field/TCollisionMesh.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "support/TestSupport.h"
#include "tools/MapDump.h"
#include "tools/MapPackWriter.h"
#include "tools/PackWriter.h"
#include "tools/ScriptCompiler.h"
#include "tools/ShapeGenerators.h"

namespace {

using kvtools::MapWriter;

// The chunks every usable map needs: header, projection and a follow camera.
MapWriter Minimal(std::uint32_t kind = 1) {
    MapWriter w;
    // Kind defaults to 1; tests pass 2 to get a map the reader refuses.
    w.Header(kind, "d08", "森", "bgm08", 20, 20, 30, 30).Projection(1, 1000, 45).FollowCamera(6, 3);
    return w;
}

// With the engine's test device: the grids a map's cell sizes cut are built from meshes.
class MapDataTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldFolder_ = TMapData::GetFolder();
        TMapData::SetFolder(dir.Path() + "/");
    }
    void TearDown() override {
        TMapData::SetFolder(oldFolder_);
        // Resets the view factor that TagsViewScaleAndAGivenStart changes, so later tests read
        // unscaled clip, fog and area cell values.
        SetViewFactor(1.0f);
        EngineTest::TearDown();
    }
    void WritePack(const std::string& name, const std::vector<kvtools::PackItem>& items) {
        kvtest::WriteBytes(dir / name, kvtools::BuildPack(items));
    }
    // Every single map goes into 06.qkms as entry m, so it loads as 06.qkms/m.
    void WriteMap(const std::vector<std::uint8_t>& bytes) { WritePack("06.qkms", {{"m", bytes}}); }
    // Returns the my_error text of a failed load, or an empty string when the map loads.
    std::string ErrorOf(const std::string& path) {
        try {
            TMapData map(path, nullptr, nullptr, nullptr);
        } catch (const my_error& e) {
            return e.what();
        }
        return "";
    }

private:
    std::string oldFolder_;
};

TEST_F(MapDataTest, EveryChunkKindRoundTrips) {
    // These values pass through the sky chunk; the test later finds the last of them, 4, at
    // skyValues[5].
    const float unused[4] = {1, 2, 3, 4};
    kvtools::MapPiece piece;
    piece.position = {10, 0, 5};
    piece.forward = {2, 0, 0};
    piece.up = {0, 3, 0};
    piece.scale = {1, 2, 3};
    piece.mirror = 1;
    piece.preset = 11;
    piece.drawer = 2;
    piece.mesh = "house.msh";
    piece.collision = "_house.msh";
    kvtools::MapPiece plain = piece;
    // A collision name of non adds no collision piece, so the two mesh pieces give one collision
    // piece.
    plain.collision = "non";
    kvtools::MapExit exit{{1, 2, 3}, {0, 0, 1}, {4, 5, 6}, 2, "06.qkms/t01"};
    MapWriter w;
    w.Header(0, "t01", "村", "bgm01", 10, 12, 14, 16, 77)
        .Projection(0.5f, 900, 50)
        .Fog(10, 20, 0xFF112233)
        .Sky("sky", 0.01f, 0.02f, 0.5f, unused)
        .Start({1, 0, 2}, {0, 0, -1}, {1, 5, 9})
        .Camera1({1, 1, 1})
        .Camera2(5, {1, 2, 3}, {4, 5, 6})
        .Camera4(6, {7, 8, 9}, "c4")
        .Camera8(8, {3, 2, 1})
        .FollowCamera(7, 4, 9, "follow")
        .PathCamera(3)
        .OffsetCameraPoint({0, 0, 0}, 3, 4, 10, 2, 1.5f)
        .FixedCameraPoint({5, 0, 5}, {5, 10, 0}, 2.5f)
        .MeshPiece(piece)
        .MeshPiece(plain)
        .EnemyLimits(6, 40)
        .FixedEnemy(3, {1, 0, 1}, {0, 0, 1})
        .SpawnPoint(4, {2, 0, 2}, {1, 0, 0}, 600, 12)
        .Item(-1, 7, 500, {3, 0, 3})
        .SavePoint(2, {4, 0, 4})
        .FacingEventArea({0, 0, 0}, {1, 1, 1}, {0, 0, 1}, "ev_face")
        .EventSpot({2, 0, 2}, 1.5f, "ev_spot")
        .DefeatCountEvent(10, "ev_count")
        .EnemyDefeatedEvent(4, "ev_boss")
        .ExitArea({0, 0, 0}, {2, 2, 2}, {1, 0, 0}, exit)
        .ExitDoor({9, 0, 9}, 1, exit)
        .Villager("vil_a")
        .Villager("vil_b")
        .MapName("map_t01")
        .DownEvent("ev_down")
        .SpareName("spare")
        .EventArea({1, 1, 1}, {3, 3, 3}, "ev_area");
    WriteMap(w.Build());

    // Start position, direction and camera are all null. The map's own start chunk is kept in the
    // contents, but IsStartGiven is false.
    TMapData m("06.qkms/m", nullptr, nullptr, nullptr);
    EXPECT_EQ(m.GetMapKind(), 0u);
    EXPECT_EQ(m.Contents().headerIgnored, 77u);
    EXPECT_EQ(m.Contents().areaName, "t01");
    EXPECT_EQ(m.Contents().displayName, "村");
    EXPECT_EQ(m.Contents().musicName, "bgm01");
    EXPECT_EQ(m.Contents().collisionCellWidth, 10);
    EXPECT_EQ(m.Contents().areaCellDepth, 16);
    EXPECT_EQ(m.Contents().farClip, 900);
    EXPECT_TRUE(m.Contents().fogOn);
    EXPECT_EQ(m.Contents().fogColour, 0xFF112233u);
    EXPECT_TRUE(m.Contents().skyOn);
    EXPECT_FLOAT_EQ(m.Contents().SkyScrollV(), 0.02f);
    EXPECT_EQ(m.Contents().skyValues[5], 4);
    EXPECT_FLOAT_EQ(m.Contents().SkyTextureScale(), 0.5f);
    EXPECT_TRUE(m.Contents().startPresent);
    EXPECT_EQ(m.Contents().startCamera, D3DXVECTOR3(1, 5, 9));
    EXPECT_FALSE(m.IsStartGiven());
    EXPECT_EQ(m.Contents().cameraKind, 32u);  // the last camera chunk wins
    EXPECT_EQ(m.Contents().followDistance, 7);
    EXPECT_EQ(m.Contents().followName, "follow");
    EXPECT_EQ(m.Contents().camera4Name, "c4");
    ASSERT_EQ(m.Contents().cameraPoints.size(), 2u);
    EXPECT_EQ(m.Contents().cameraPoints[0].GetKind(), TCameraPoint::kOffset);
    // The 3 and 4 normalise to 0.6 and 0.8. So direction x is 0.6, and a distance of 10 puts the
    // eye at z 8, with the eye height the 2.
    EXPECT_FLOAT_EQ(m.Contents().cameraPoints[0].GetDirection().x, 0.6f);
    EXPECT_FLOAT_EQ(m.Contents().cameraPoints[0].GetEye({0, 0, 0}).z, 8);
    EXPECT_FLOAT_EQ(m.Contents().cameraPoints[0].GetEye({0, 0, 0}).y, 2);
    // A fixed point's eye is its stored eye wherever the target stands.
    EXPECT_EQ(m.Contents().cameraPoints[1].GetEye({100, 0, 0}), D3DXVECTOR3(5, 10, 0));
    ASSERT_EQ(m.Contents().meshPieces.size(), 2u);
    ASSERT_EQ(m.Contents().collisionPieces.size(), 1u);
    EXPECT_EQ(m.Contents().collisionPieces[0].name, "_house.msh");
    EXPECT_EQ(m.Contents().meshPieces[1].name, "house.msh");
    EXPECT_EQ(m.Contents().meshPieces[0].presetIndex, 11u);
    EXPECT_EQ(m.Contents().meshPieces[0].drawerKind, 2u);
    // Forward x, up y: right = up x forward = -z; scaled by (1, 2, 3) along the world axes.
    const D3DXMATRIX expected(0, 0, -3, 0, 0, 2, 0, 0, 1, 0, 0, 0, 10, 0, 5, 1);
    EXPECT_EQ(m.Contents().meshPieces[0].placement, expected);
    EXPECT_EQ(m.Contents().maxEnemies, 6u);
    EXPECT_EQ(m.Contents().spawnPoints.at(0).respawnDelay, 600u);
    EXPECT_EQ(m.Contents().items.at(0).itemId, -1);
    EXPECT_EQ(m.Contents().items.at(0).amount, 500);
    EXPECT_EQ(m.Contents().items.at(0).position, D3DXVECTOR3(3, 0, 3));
    EXPECT_EQ(m.Contents().savePoints.at(0).id, 2u);
    EXPECT_EQ(m.Contents().facingEventAreas.at(0).script, "ev_face");
    EXPECT_EQ(m.Contents().eventSpots.at(0).radius, 1.5f);
    EXPECT_EQ(m.Contents().defeatCountEvents.at(0).count, 10u);
    EXPECT_EQ(m.Contents().enemyDefeatedEvents.at(0).script, "ev_boss");
    EXPECT_EQ(m.Contents().exitAreas.at(0).destination, "06.qkms/t01");
    EXPECT_EQ(m.Contents().exitDoors.at(0).destCamera, D3DXVECTOR3(4, 5, 6));
    EXPECT_EQ(m.Contents().exitDoors.at(0).fadeKind, 2u);
    EXPECT_EQ(m.Contents().villagers, (std::vector<std::string>{"vil_a", "vil_b"}));
    EXPECT_EQ(m.GetMapName(), "map_t01");
    EXPECT_EQ(m.Contents().downEvent, "ev_down");
    EXPECT_EQ(m.Contents().spareName, "spare");
    EXPECT_EQ(m.Contents().eventAreas.at(0).boxMax, D3DXVECTOR3(3, 3, 3));

    // The dump prints what the reader stored.
    kvtools::Json out;
    std::string error;
    // An empty entry name dumps the whole pack. The JSON is checked as one line of text, which
    // also pins key order and number formatting.
    ASSERT_TRUE(kvtools::DumpMapPack(dir / "06.qkms", "", out, error)) << error;
    const std::string t = kvtools::JsonLine(out);
    EXPECT_NE(t.find("\"path\":\"06.qkms/m\",\"mapKind\":0"), std::string::npos) << t;
    EXPECT_NE(t.find("\"villagers\":[\"vil_a\",\"vil_b\"]"), std::string::npos) << t;
    EXPECT_NE(t.find("\"placement\":[[0,0,-3,0],[0,2,0,0],[1,0,0,0],[10,0,5,1]]"), std::string::npos) << t;
    // Naming an entry the pack lacks fails with an error naming both pack and entry.
    EXPECT_FALSE(kvtools::DumpMapPack(dir / "06.qkms", "none", out, error));
    EXPECT_NE(error.find("06.qkms/none"), std::string::npos) << error;
}

TEST_F(MapDataTest, TheDumpPrintsEachEntryByWhatItIsAndNamesTheOnesThatDoNotRead) {
    TScriptLine line;
    // Lexes one END line, which is then encoded twice as a two-line script entry.
    ASSERT_TRUE([&] {
        std::string error;
        return kvtools::LexScriptLine("END", line, error);
    }());
    const std::vector<std::uint8_t> script = kvtools::EncodeScriptLines({line, line});
    // A map, a map script, bytes that are neither (a line count past the end), an empty script,
    // and two maps the reader refuses: their header tag 0 would read as an empty script.
    const std::vector<std::uint8_t> noProjection =
        MapWriter().Header(1, "a", "", "", 1, 1, 1, 1).FollowCamera(1, 1).Build();
    WritePack("06.qkms", {{"m", Minimal().Build()},
                          {"ev", script},
                          {"junk", {0xFF, 0xFF, 0xFF, 0x7F}},
                          {"kind2", Minimal(2).Build()},
                          {"empty", kvtools::EncodeScriptLines({})},
                          {"noprojection", noProjection}});
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpMapPack(dir / "06.qkms", "", out, error)) << error;
    // One entry per pack item, in pack order.
    ASSERT_EQ(out["entries"].size(), 6u);
    EXPECT_EQ(out["entries"][0]["map"]["path"], "06.qkms/m");
    EXPECT_EQ(out["entries"][1]["name"], "ev");
    EXPECT_EQ(out["entries"][1]["script"].size(), 2u);
    EXPECT_EQ(out["entries"][2]["name"], "junk");
    EXPECT_TRUE(out["entries"][2].contains("offset"));
    EXPECT_NE(out["entries"][2]["error"].get<std::string>().find("06.qkms/junk"), std::string::npos);
    EXPECT_EQ(out["entries"][4]["name"], "empty");
    EXPECT_EQ(out["entries"][4]["script"], kvtools::Json::array());
    const struct {
        int index;
        const char* name;
        const char* reason;  // the map reader's
    } refused[] = {{3, "kind2", "unknown map kind 2"}, {5, "noprojection", "the map has no projection"}};
    for (const auto& r : refused) {
        const kvtools::Json& e = out["entries"][static_cast<std::size_t>(r.index)];
        EXPECT_FALSE(e.contains("script")) << r.name;
        ASSERT_TRUE(e.contains("error")) << r.name;
        EXPECT_NE(e["error"].get<std::string>().find(r.reason), std::string::npos) << e["error"];
    }
    // Lists, in pack order, every entry that read as neither a map nor a script.
    EXPECT_EQ(out["unread"], kvtools::Json::array({"junk", "kind2", "noprojection"}));
    // One entry at a time: by what it is, or the reason.
    ASSERT_TRUE(kvtools::DumpMapPack(dir / "06.qkms", "ev", out, error)) << error;
    EXPECT_EQ(out["script"].size(), 2u);
    ASSERT_TRUE(kvtools::DumpMapPack(dir / "06.qkms", "empty", out, error)) << error;
    EXPECT_EQ(out["script"], kvtools::Json::array());
    EXPECT_FALSE(kvtools::DumpMapPack(dir / "06.qkms", "junk", out, error));
    EXPECT_NE(error.find("06.qkms/junk"), std::string::npos) << error;
    for (const auto& r : refused) {
        EXPECT_FALSE(kvtools::DumpMapPack(dir / "06.qkms", r.name, out, error)) << r.name;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }

    // A script package named as a map pack prints as one.
    kvtest::WriteBytes(dir / "s.qkms", kvtools::BuildScriptPackage({{"a", {line}}, {"b", {line, line}}}));
    // All entries of a script package read as scripts, so nothing is left unread.
    ASSERT_TRUE(kvtools::DumpMapPack(dir / "s.qkms", "", out, error)) << error;
    EXPECT_EQ(out["entries"][1]["script"].size(), 2u);
    EXPECT_TRUE(out["unread"].empty());
}

TEST_F(MapDataTest, TagsViewScaleAndAGivenStart) {
    SetViewFactor(0.6f);
    MapWriter w = Minimal();
    w.Tag(30).Fog(100, 200, 1).Fog(10, 20, 2).Tag(0x0005FFFF).Fog(1, 2, 3);
    WriteMap(w.Build());
    const D3DXVECTOR3 p(1, 2, 3), d(0, 0, 1), c(4, 5, 6);
    // Position, direction and camera are all given, so the start counts as given even though the
    // map has no start chunk.
    TMapData m("06.qkms/m", &p, &d, &c);
    // With k 0.8, the far clip of 1000 becomes 800, the area cell width of 30 becomes 24 and the
    // fog start of 10 becomes 8. The collision cell width stays 20.
    EXPECT_FLOAT_EQ(m.Contents().farClip, 800);  // k = 0.8
    EXPECT_FLOAT_EQ(m.Contents().areaCellWidth, 24);
    EXPECT_EQ(m.Contents().collisionCellWidth, 20);
    EXPECT_FLOAT_EQ(m.Contents().fogStart, 8);  // the second fog wins; the stream ended before the third
    EXPECT_EQ(m.Contents().fogColour, 2u);
    EXPECT_TRUE(m.IsStartGiven());
    EXPECT_EQ(m.GetStartCamera(), c);
    EXPECT_FALSE(m.Contents().startPresent);
    // Without a direction, the start is not taken as given, even with a position and a camera.
    TMapData noStart("06.qkms/m", &p, nullptr, &c);
    EXPECT_FALSE(noStart.IsStartGiven());
}

TEST_F(MapDataTest, PathNamesSplitAtTheFirstSlash) {
    std::string s;
    // Only the first slash splits, so the entry keeps its inner slash: a/b.
    EXPECT_TRUE(TMapData::GetPackName("06.qkms/a/b", &s));
    EXPECT_EQ(s, "06.qkms");
    EXPECT_TRUE(TMapData::GetEntryName("06.qkms/a/b", &s));
    EXPECT_EQ(s, "a/b");
    // An empty pack name fails and clears the output string.
    EXPECT_FALSE(TMapData::GetPackName("/a", &s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(TMapData::GetEntryName("06.qkms/", &s));
    // An empty entry after the slash fails, and so does a path with no slash.
    EXPECT_FALSE(TMapData::GetEntryName("06.qkms", &s));
}

// Every failure names the map: nothing half read is ever handed to the map load.
TEST_F(MapDataTest, DamagedOrUnusableMapsAreReportedWithTheirName) {
    kvtools::MapPiece badPreset, badMirror;
    badPreset.preset = 12;
    badMirror.mirror = 4;
    // Written gives the chunks without the ending Build adds, which the noend case uses. The cut
    // case drops 3 more bytes from that.
    std::vector<std::uint8_t> cut = Minimal().Written();
    cut.resize(cut.size() - 3);
    MapWriter path = Minimal();
    // A path camera with a single offset point is refused, as the onepoint case.
    path.PathCamera().OffsetCameraPoint({}, 1, 0, 5, 2);
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
        {"kind2", Minimal(2).Build()},
        {"preset", Minimal().MeshPiece(badPreset).Build()},
        {"mirror", Minimal().MeshPiece(badMirror).Build()},
        {"noend", Minimal().Written()},
        {"cut", cut},
        {"noheader", MapWriter().Projection(1, 2, 3).FollowCamera(1, 1).Build()},
        {"noprojection", MapWriter().Header(0, "a", "", "", 1, 1, 1, 1).FollowCamera(1, 1).Build()},
        {"nocamera", MapWriter().Header(0, "a", "", "", 1, 1, 1, 1).Projection(1, 2, 3).Build()},
        {"onepoint", path.Build()},
        // The grids are cut by the cell sizes: a size that is no number or endless gives no cells.
        {"nancell", MapWriter().Header(0, "a", "", "", NAN, 1, 1, 1).Projection(1, 2, 3).FollowCamera(1, 1).Build()},
        {"infcell", MapWriter().Header(0, "a", "", "", 1, INFINITY, 1, 1).Projection(1, 2, 3).FollowCamera(1, 1).Build()},
        {"infarea", MapWriter().Header(0, "a", "", "", 1, 1, -INFINITY, 1).Projection(1, 2, 3).FollowCamera(1, 1).Build()},
        {"nanarea", MapWriter().Header(0, "a", "", "", 1, 1, 1, NAN).Projection(1, 2, 3).FollowCamera(1, 1).Build()},
    };
    std::vector<kvtools::PackItem> items;
    for (const auto& [name, bytes] : cases) items.push_back({name, bytes});
    items.push_back({"good", Minimal().Build()});
    WritePack("06.qkms", items);
    for (const auto& [name, bytes] : cases) {
        const std::string error = ErrorOf("06.qkms/" + name);
        // Each damaged entry must fail with an error that contains its full path.
        EXPECT_NE(error.find("06.qkms/" + name), std::string::npos) << name << ": " << error;
    }
    EXPECT_EQ(ErrorOf("06.qkms/good"), "");
    EXPECT_NE(ErrorOf("06.qkms/Good").find("06.qkms/Good"), std::string::npos);  // case matters
    EXPECT_NE(ErrorOf("07.qkms/good").find("07.qkms/good"), std::string::npos);
    // A path without a slash fails too, and its error names the path.
    EXPECT_NE(ErrorOf("nopath").find("nopath"), std::string::npos);
}

// A cell size below 1, zero and negative ones too, makes its axis one cell of both grids, so
// such a map loads; only a size that is no number or endless is refused.
TEST_F(MapDataTest, CellSizesBelowOneMakeOneCellAndOnlyNonFiniteSizesAreRefused) {
    // 40 x 40 from -20 to 20; the depth is cut in cells of 10.
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "plane.msh",
                                        kvtools::BuildMesh(kvtools::MakePlaneGrid("plane", 40, 40, 8, 8))));
    const struct {
        float size;  // of the collision and the area grids along x
        bool loads;
    } cases[] = {{0, true}, {-3, true}, {0.5f, true}, {NAN, false}, {INFINITY, false}};
    for (const auto& c : cases) {
        MapWriter w;
        w.Header(1, "plane", "", "", c.size, 10, c.size, 10).Projection(1, 1000, 45).FollowCamera(6, 3);
        WriteMap(w.Build());
        std::string error;
        TMapContents contents;
        try {
            TMapData map("06.qkms/m", nullptr, nullptr, nullptr);
            contents = map.Contents();
        } catch (const my_error& e) {
            error = e.what();
        }
        if (!c.loads) {
            EXPECT_NE(error.find("06.qkms/m"), std::string::npos) << c.size << ": " << error;
            EXPECT_NE(error.find("cell size"), std::string::npos) << c.size << ": " << error;
            continue;
        }
        ASSERT_EQ(error, "") << c.size;
        TCollisionMesh collision;
        // The same sizes drive both grids: x collapses to one column, and a depth of 40 cut in
        // cells of 10 gives 4 rows.
        collision.Build(TMesh8::Load("plane.msh"), contents.collisionCellWidth, contents.collisionCellDepth);
        EXPECT_EQ(collision.GetColumns(), 1) << c.size;
        EXPECT_EQ(collision.GetRows(), 4) << c.size;
        TMeshAreaManager area;
        area.Init("plane.msh", contents.areaCellWidth, contents.areaCellDepth, nullptr, "g");
        EXPECT_EQ(area.GetCellsX(), 1) << c.size;
        EXPECT_EQ(area.GetCellsZ(), 4) << c.size;
        // The eye anywhere along x stands in that one column: its row and the next are shown.
        const D3DXVECTOR3 eye(15, 5, -15), target(15, 0, -10);
        area.Update(&eye, &target);
        // z -15 is 5 past the plane's edge at -20, inside the first 10-deep row, so the eye cell
        // is (0, 0) and the two rows shown give two meshes.
        EXPECT_EQ(area.GetEyeCell(), std::make_pair(0, 0)) << c.size;
        EXPECT_EQ(area.GetRoot()->GetMeshes().size(), 2u) << c.size;
    }
}

}  // namespace
