// Helpers of the save-file tests: a game folder with its tables and save folder as the working
// folder, a recording slot text, and save files rebuilt around an edited body.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Data/TSvpTable.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "MainCode/Data/TWeponTable.h"
#include "TableFixtures.h"
#include "platform/testing.h"
#include "support/GameGlobals.h"

namespace kvtest {

struct TextCall {
    int x, y;
    std::string text;
    bool upload;
};

// A slot text that records what is written into it instead of drawing it.
class RecordingCanvas : public TText8 {
public:
    RecordingCanvas() : TText8("", 8, 8, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0) {}
    void Clear(bool upload) override { calls.push_back({-1, -1, "<clear>", upload}); }
    int DrawText(int x, int y, const std::string& text, const TFont8&, bool upload) override {
        calls.push_back({x, y, text, upload});
        return x;
    }
    std::vector<TextCall> calls;
};

inline THrdefRecord Hero(std::int32_t id, const std::string& name, std::int32_t level, std::int32_t maxHp,
                         std::int32_t maxMp) {
    THrdefRecord h;
    h.id = id;
    h.name = name;
    h.level = level;
    h.experience = level * 1000;
    h.maxHp = maxHp;
    h.maxMp = maxMp;
    h.itemCapacity = 900;
    h.stats = {10 + id, 20 + id, 30 + id, 40 + id};
    return h;
}

// The game runs in dir/game with its save folder "save/"; the other chapters' installations
// would stand beside it in dir.
class SaveTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    SaveTest() : game(dir / "game"), cwd(MakeFolder(game)) {}

    void SetUp() override {
        std::filesystem::create_directories("save");
        std::filesystem::create_directories("tbl");
        SetSaveFolder("save/");
        SetChapterNumber(6);
        SetGoldCap(99999999);
        TItemRecord item;
        std::vector<TItemRecord> items;
        for (auto [id, kind] : {std::pair{1, 0}, {2, 0}, {3, 0}, {5, 0}, {1005, 1}, {1007, 1}, {2003, 2}}) {
            item.id = id;
            item.kind = static_cast<std::uint8_t>(kind);
            items.push_back(item);
        }
        WriteTable("tbl/item.tbl", items);
        LoadItemTable("tbl/item.tbl");
        WriteTable("tbl/hrdef.tbl", std::vector<THrdefRecord>{Hero(0, "オルロ", 20, 500, 50), Hero(1, "セラ", 20, 400, 90)});
        LoadHrdefTable("tbl/hrdef.tbl");
        TSvpRecord svp;
        std::vector<TSvpRecord> svps;
        for (int id : {12, 15, 35}) {
            svp.id = id;
            svp.place = "場所" + std::to_string(id);
            svps.push_back(svp);
        }
        WriteTable("tbl/svp.tbl", svps);
        LoadSvpTable("tbl/svp.tbl");
        TWeponRecord wepon;
        std::vector<TWeponRecord> wepons;
        for (int id : {1005, 1007}) {
            wepon.id = id;
            for (int i = 0; i < 10; ++i) wepon.skills[i] = id * 10 + i;
            wepons.push_back(wepon);
        }
        WriteTable("tbl/wepon.tbl", wepons);
        LoadWeponTable("tbl/wepon.tbl");
        TAccessoryRecord accessory;
        accessory.id = 2003;
        for (int i = 0; i < 10; ++i) accessory.skills[i] = 20030 + i;
        WriteTable("tbl/accessory.tbl", std::vector<TAccessoryRecord>{accessory});
        LoadAccessoryTable("tbl/accessory.tbl");
        clock.Set(10000);
        data.NewGame();
        data.SetSavePoint(35);
    }

    static const std::string& MakeFolder(const std::string& path) {
        std::filesystem::create_directories(path);
        return path;
    }

    // The unscrambled body of a save file.
    static std::vector<std::uint8_t> BodyOf(const std::string& path) {
        std::vector<std::uint8_t> body;
        EXPECT_EQ(ReadSaveFile(path, body), kSaveOk);
        return body;
    }
    // Writes a file around an unscrambled body, with a CRC that matches it.
    static void WriteBody(const std::string& path, std::vector<std::uint8_t> body, bool crcFirst = false) {
        ScrambleSaveBody(body);
        WriteBytes(path, MakeSaveFileBytes(body, crcFirst));
    }
    static void PutU32(std::vector<std::uint8_t>& body, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) body.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    }
    static std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes.at(at + i)} << (8 * i);
        return v;
    }

    TempDir dir;
    std::string game;
    WorkingFolder cwd;
    platform::FakeClock clock;
    TGameData data;
};

}  // namespace kvtest
