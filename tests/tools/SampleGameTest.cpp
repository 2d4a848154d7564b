// The sample game built from content/: every file the code loads by a fixed name is there,
// and what is there loads through the game's own readers.
#include <gtest/gtest.h>

#include <set>

#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Character/TFighter.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "platform/sound_testing.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"
#include "support/TestSupport.h"
#include "tools/GameBuild.h"
#include "tools/GameTableDump.h"
#include "tools/TableSource.h"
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

// The entry names of a texture pack, each as "pack.ptx/entry".
std::set<std::string> PackEntries(const std::string& pack) {
    TFile file;
    std::vector<TPackEntry> entries;
    std::string error;
    EXPECT_TRUE(kvtools::OpenPackIndex(Game("data/ptx06/" + pack), file, entries, error)) << pack << ": " << error;
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(pack + "/" + e.name);
    return names;
}

template <class Record>
std::vector<Record> Records(const char* table) {
    TTable<Record> t(Game(std::string("data/tbl06/") + table));
    EXPECT_TRUE(t.Load("")) << table;
    return t.CopyAll();
}

// Every picture and mesh the tables name is in the sample game.
TEST(SampleGame, TablesNameOnlyPicturesAndMeshesThatExist) {
    SampleTableFolder folder;
    LoadWeponTable(GetTableFolder() + "wepon.tbl");
    LoadGameTables();
    std::set<std::string> pictures;
    for (const char* pack : {"itm_icon.ptx", "itemicon.ptx", "iteminfo.ptx", "skillinfo.ptx", "skl_icon.ptx"})
        pictures.merge(PackEntries(pack));
    const auto expect = [&](const std::string& name, std::int32_t id) {
        EXPECT_TRUE(pictures.count(name)) << name << " (record " << id << ")";
    };
    for (const auto& item : Records<TItemRecord>("item.tbl")) {
        if (!item.icon.empty()) expect("itemicon.ptx/" + item.icon, item.id);
        if (!item.infoImage.empty()) expect("iteminfo.ptx/" + item.infoImage, item.id);
    }
    for (const auto& skill : Records<TSkillRecord>("skill.tbl")) {
        expect("skillinfo.ptx/" + skill.infoImage, skill.id);
        expect(std::string("skl_icon.ptx/") + GetSkillIconName(skill.icon), skill.id);
    }
    for (int i = 0; i < 38; ++i) expect(std::string("skl_icon.ptx/") + GetSkillIconName(static_cast<std::uint8_t>(i)), i);
    for (const auto& w : Records<TWeponRecord>("wepon.tbl")) {
        EXPECT_NO_THROW(TMeshFile::Read(Game("data/msh06/wepon/" + w.mesh + ".msh"))) << w.mesh;
        expect(MakeItemIconTextureName(w.id), w.id);
    }
    for (const char* costume : {"hero.ptx/hero", "hero.ptx/hero01", "hero.ptx/hero02", "heroine.ptx/heroine",
                                "heroine.ptx/heroine01", "heroine.ptx/heroine02"}) {
        const std::string pack = std::string(costume).substr(0, std::string(costume).find('/'));
        EXPECT_TRUE(PackEntries(pack).count(costume)) << costume;
    }
    FreeGameTables();
}

// The screens' pictures and sound sets: every entry the code names, every sound a set names.
TEST(SampleGame, ScreensHaveTheirPicturesAndSounds) {
    const auto sprites = PackEntries("sprite.ptx");
    for (const char* name : {"sprite.ptx/window06", "sprite.ptx/window16", "sprite.ptx/button00_a",
                             "sprite.ptx/button00_b", "sprite.ptx/cursor02"})
        EXPECT_TRUE(sprites.count(name)) << name;
    // The in-game menu, its pages and the shops.
    for (const char* name :
         {"sprite.ptx/window02_a", "sprite.ptx/window02_b", "sprite.ptx/window02_c", "sprite.ptx/window02_d",
          "sprite.ptx/window02_e", "sprite.ptx/window02_f", "sprite.ptx/window02_g", "sprite.ptx/window02_h",
          "sprite.ptx/window02_j", "sprite.ptx/window02_k", "sprite.ptx/window02_l", "sprite.ptx/window02_m",
          "sprite.ptx/window02_n", "sprite.ptx/window09", "sprite.ptx/window12", "sprite.ptx/window13",
          "sprite.ptx/window14", "sprite.ptx/window15", "sprite.ptx/window17", "sprite.ptx/window18",
          "sprite.ptx/window19", "sprite.ptx/window20", "sprite.ptx/window22", "sprite.ptx/cursor00",
          "sprite.ptx/cursor03", "sprite.ptx/cursor04", "sprite.ptx/ring01_c", "sprite.ptx/ring_cursor00",
          "sprite.ptx/ring_cursor01"})
        EXPECT_TRUE(sprites.count(name)) << name;
    EXPECT_TRUE(PackEntries("title.ptx").count("title.ptx/gameover"));
    std::set<std::uint32_t> effects;
    for (const auto& r : Records<TSoundListRecord>("se.tbl")) effects.insert(r.id);
    std::set<std::uint32_t> music;
    for (const auto& r : Records<TSoundListRecord>("bgm.tbl")) music.insert(r.id);
    const std::pair<const char*, const std::set<std::uint32_t>*> sets[] = {
        {"subset/speak_se.tbl", &effects}, {"subset/shop_se.tbl", &effects}, {"subset/menu_se.tbl", &effects},
        {"subset/inn_bgm.tbl", &music},    {"subset/die_bgm.tbl", &music}};
    for (const auto& [set, known] : sets) {
        TTableFile ids(Game(std::string("data/tbl06/") + set));
        ASSERT_TRUE(ids.Load("")) << set;
        EXPECT_GT(ids.GetRecordCount(), 0u) << set;
        for (std::uint32_t id : ids.CopyAll()) EXPECT_TRUE(known->count(id)) << set << ": " << id;
    }
}

// What kvdump prints of a record is its source: each sample table, dumped record by record
// and built again from that text, comes out byte for byte the same.
template <class Record>
void ExpectDumpRebuildsTable(const char* table) {
    const std::string path = Game(std::string("data/tbl06/") + table);
    std::string text;
    for (const auto& record : Records<Record>(table)) text += kvtools::RecordJson(record).dump() + "\n";
    const auto source = kvtools::SourceFile::Parse(text, table);
    EXPECT_EQ(kvtools::BuildRecordTable<Record>(source.Values(), 1), kvtest::ReadBytes(path)) << table;
}

TEST(SampleGame, DumpedRecordsBuildTheSameTables) {
    ExpectDumpRebuildsTable<TItemRecord>("item.tbl");
    ExpectDumpRebuildsTable<TSkillRecord>("skill.tbl");
    ExpectDumpRebuildsTable<TSvpRecord>("svp.tbl");
    ExpectDumpRebuildsTable<THrdefRecord>("hrdef.tbl");
    ExpectDumpRebuildsTable<TAccessoryRecord>("accessory.tbl");
    ExpectDumpRebuildsTable<TItemMeanRecord>("itemmean.tbl");
    ExpectDumpRebuildsTable<TWeponRecord>("wepon.tbl");
    ExpectDumpRebuildsTable<TEnemyRecord>("enemy.tbl");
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

// A character plays only what its own sound list loaded: any other id plays nothing and is
// noted once; a set that was never loaded stays silent without a note.
TEST(SampleGame, ACharacterPlaysOnlyTheSoundsItsListLoaded) {
    platform::SoundByHand hand;
    TDSound8 sound;
    sound.SetPseFolder(Game("data/se06/"));
    sound.Init(nullptr);
    const std::string tables = Game("data/tbl06/");
    sound.CreateCache(tables + "se.tbl", "se.pse/", 0, -10000, 0);
    const TSoundSet boss(sound.GetCache(0), tables + "char/boss_se.tbl");
    ASSERT_FALSE(boss.GetIds().empty());
    TFighter::NotedUnknowns().clear();
    EXPECT_TRUE(TFighter::PlaysIn(static_cast<int>(boss.GetIds().front()), boss));
    EXPECT_FALSE(TFighter::PlaysIn(98765, boss));
    EXPECT_FALSE(TFighter::PlaysIn(98765, boss));
    EXPECT_EQ(TFighter::NotedUnknowns(), (std::set<std::string>{"unknown sound id 98765"}));
    EXPECT_FALSE(TFighter::PlaysIn(651, TSoundSet(nullptr, "")));
    EXPECT_EQ(TFighter::NotedUnknowns().size(), 1u);
    TFighter::NotedUnknowns().clear();
}

}  // namespace
