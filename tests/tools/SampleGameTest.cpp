// The sample game built from content/: every file the code loads by a fixed name is there,
// and what is there loads through the game's own readers.
#include <gtest/gtest.h>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "platform/sound_testing.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestSupport.h"
#include "tools/GameBuild.h"
#include "tools/PackWriter.h"

namespace {

std::string Game(const std::string& file) { return kvtest::SampleGameFolder() + "/" + file; }

// Points the tables at the sample game for one test.
struct SampleTableFolder {
    std::string old = GetTableFolder();
    SampleTableFolder() { SetTableFolder(Game("data/tbl06/")); }
    ~SampleTableFolder() { SetTableFolder(old); }
};

// The build itself reports its faults through SampleGameFolder.
TEST(SampleGame, HoldsEveryFileTheCodeLoadsByName) {
    const auto required = kvtools::ReadRequiredFiles(kvtest::SampleContentFolder() + "/required-files.txt");
    ASSERT_FALSE(required.empty());
    for (const auto& file : required) EXPECT_TRUE(kvtest::FileExists(Game(file))) << file << " is missing";

    // Built again from the same sources, nothing is redone.
    const auto again = kvtools::BuildGameFolder(kvtest::SampleContentFolder(), kvtest::SampleGameFolder(), "tests");
    EXPECT_TRUE(again.Ok());
    EXPECT_EQ(again.built, 0);
    EXPECT_GT(again.kept, 0);
}

// The tables load whole and hold together: the heroes' equipment and the start items of a
// new game have records.
TEST(SampleGame, TablesLoadWholeAndStartANewGame) {
    std::vector<std::string> faults;
    SetTableFaultSink([&](const std::string& line) { faults.push_back(line); });
    SampleTableFolder folder;
    LoadWeponTable(GetTableFolder() + "wepon.tbl");
    LoadItemMeanTable(GetTableFolder() + "itemmean.tbl");
    LoadAccessoryTable(GetTableFolder() + "accessory.tbl");
    LoadGameTables();
    EXPECT_TRUE(faults.empty());
    SetTableFaultSink(nullptr);
    GetGameData()->NewGame();
    for (int member = 0; member < 2; ++member) {
        const TPartyRecord& r = *GetGameData()->GetMember(member);
        EXPECT_EQ(r.id, member);
        EXPECT_EQ(FindItem(r.weapon).kind, 1);
        EXPECT_EQ(FindWepon(r.weapon).id, r.weapon);
        EXPECT_TRUE(IsWeponUsableBy(member, r.weapon));
    }
    EXPECT_EQ(FindItem(GetGameData()->GetRingSlot(1)->id).ring, 1);
    EXPECT_EQ(FindItem(1).name, "回復薬");  // UTF-8 in the source, Shift-JIS in the table (as this literal is)
    FreeGameTables();
}

// Every weapon of the table has its mesh, and every weapon kind its icon.
TEST(SampleGame, WeaponsHaveTheirMeshesAndIcons) {
    SampleTableFolder folder;
    LoadWeponTable(GetTableFolder() + "wepon.tbl");
    LoadGameTables();
    TFile pack;
    std::vector<TPackEntry> icons;
    std::string error;
    ASSERT_TRUE(kvtools::OpenPackIndex(Game("data/ptx06/itm_icon.ptx"), pack, icons, error)) << error;
    std::vector<std::string> names;
    for (const auto& e : icons) names.push_back("itm_icon.ptx/" + e.name);
    for (std::int32_t id : {1000, 1001, 1003}) {
        const TWeponRecord& w = FindWepon(id);
        EXPECT_NO_THROW(TMeshFile::Read(Game("data/msh06/wepon/" + w.mesh + ".msh"))) << w.mesh;
        EXPECT_NE(std::find(names.begin(), names.end(), MakeItemIconTextureName(id)), names.end()) << id;
    }
    FreeGameTables();
}

TEST(SampleGame, SoundsLoadThroughTheGameCaches) {
    platform::SoundByHand hand;
    TDSound8 sound;
    sound.SetPseFolder(Game("data/se06/"));
    sound.SetOggFolder(Game("data/bgm06/"));
    sound.Init(nullptr);
    const std::string tables = Game("data/tbl06/");
    sound.CreateCache(tables + "se.tbl", "se.pse/", 0, -10000, 0);
    sound.CreateCache(tables + "voice.tbl", "voice.pse/", 1, -10000, 0);
    sound.CreateCache(tables + "bgm.tbl", "", 2, -10000, 0);
    for (unsigned id : {601u, 603u, 606u, 608u}) {
        sound.GetCache(0)->Load(id);
        EXPECT_GT(sound.GetCache(0)->GetLength(id), 0) << id;
    }
    sound.GetCache(1)->Load(1);
    EXPECT_GT(sound.GetCache(1)->GetLength(1), 0);
    TSoundCache* music = sound.GetCache(2);
    const unsigned title = music->FindId("title.ogg");
    music->Load(title);
    auto* stream = dynamic_cast<TOggStream8*>(music->GetSound(title).Get());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->HasIntro());
    EXPECT_EQ(stream->GetState(), TSound8::kStopped);
    EXPECT_EQ(stream->GetLength(), 6000);
}

}  // namespace
