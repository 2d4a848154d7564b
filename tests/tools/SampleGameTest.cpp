// The sample game built from content/: every file the code loads by a fixed name is there,
// and what is there loads through the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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
#include "MainCode/Field/TMapData.h"
#include "platform/sound_testing.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"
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
    const auto again = kvtools::BuildGameFolder(kvtest::SampleContentFolder(), kvtest::SampleGameFolder(), kvtest::SampleGameStamp());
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

// The pictures of a texture pack by entry name, as the game reads them.
std::map<std::string, TPtxEntry> PackPictures(const std::string& pack) {
    TFile file;
    std::vector<TPackEntry> entries;
    std::string error;
    std::map<std::string, TPtxEntry> pictures;
    EXPECT_TRUE(kvtools::OpenPackIndex(Game("data/ptx06/" + pack), file, entries, error)) << pack << ": " << error;
    for (const auto& e : entries)
        EXPECT_TRUE(TPtxEntry::Read(file, e.offset, pictures[e.name], error)) << pack << "/" << e.name << ": " << error;
    return pictures;
}

// The item, equipment, skill and shop pages draw an item's or skill's picture 38 pixels into
// their description window (window06), 32 down, and the description's lines from 106 across,
// 36 down: a picture wider than the gap covers the text, one taller than the window hangs out.
TEST(SampleGame, InfoPicturesFitBesideTheDescription) {
    const TPtxEntry window = PackPictures("sprite.ptx").at("window06");
    for (const char* pack : {"iteminfo.ptx", "skillinfo.ptx"})
        for (const auto& [name, picture] : PackPictures(pack)) {
            EXPECT_LE(38u + picture.width, 106u) << pack << "/" << name << " reaches the description text";
            EXPECT_LE(32u + picture.height, window.height) << pack << "/" << name << " hangs out of the window";
        }
}

// Every map of every map pack has its picture in the minimap's pack: a map whose name has
// none shows the minimap as an empty box.
// Calls visit with the path and the map of every map in the sample's map packs, read through
// the game's reader; fails when there is none.
template <class Visit>
void ForEachSampleMap(Visit visit) {
    const std::string old = TMapData::GetFolder();
    TMapData::SetFolder(Game("data/scr06/"));
    int maps = 0;
    for (const auto& file : std::filesystem::directory_iterator(Game("data/scr06"))) {
        if (file.path().extension() != ".qkms") continue;
        const std::string pack = file.path().filename().string();
        TFile index;
        std::vector<TPackEntry> entries;
        std::string error;
        EXPECT_TRUE(kvtools::OpenPackIndex(file.path().string(), index, entries, error)) << pack << ": " << error;
        for (const auto& entry : entries) {
            const TMapData map(pack + "/" + entry.name, nullptr, nullptr, nullptr);
            ++maps;
            visit(pack + "/" + entry.name, map);
        }
    }
    TMapData::SetFolder(old);
    EXPECT_GT(maps, 0) << "no map was read";
}

TEST(SampleGame, EveryMapHasItsMinimapPicture) {
    const std::map<std::string, TPtxEntry> pictures = PackPictures("minimap.ptx");
    ForEachSampleMap([&](const std::string& path, const TMapData& map) {
        EXPECT_TRUE(pictures.count(map.GetMapName())) << path << ": no picture \"" << map.GetMapName() << "\"";
    });
}

// A spot that starts a script when the player faces it and confirms shows nothing of its own:
// a player finds it only by something placed where it answers.
TEST(SampleGame, EverySpotToConfirmAtIsMarkedByAPlacedPiece) {
    int spots = 0;
    ForEachSampleMap([&](const std::string& path, const TMapData& map) {
        const TMapContents& contents = map.Contents();
        for (const TEventSpotRecord& spot : contents.eventSpots) {
            ++spots;
            const bool marked = std::any_of(contents.meshPieces.begin(), contents.meshPieces.end(), [&](const TMeshPieceRecord& piece) {
                const float dx = piece.placement._41 - spot.point.x, dz = piece.placement._43 - spot.point.z;
                return std::sqrt(dx * dx + dz * dz) < spot.radius;
            });
            EXPECT_TRUE(marked) << path << ": nothing placed within " << spot.radius << " of the spot at (" << spot.point.x
                                << ", " << spot.point.y << ", " << spot.point.z << ") that starts " << spot.script;
        }
    });
    EXPECT_GT(spots, 0) << "the sample has no spot to confirm at";
}

// Every texture the game's code names in full ("pack.ptx/entry" in a string that nothing is
// joined to) is an entry of the sample's pack: a missing entry draws nothing and reports
// nothing, so only this finds it.
TEST(SampleGame, PacksHoldEveryTextureTheCodeNames) {
    const std::regex named("\"([A-Za-z0-9_]+\\.ptx)/([A-Za-z0-9_]+)\"(?!\\)?\\s*\\+)");
    std::map<std::string, std::set<std::string>> wanted;  // name -> the source files naming it
    for (const char* tree : {"MainCode", "pro_common"})
        for (const auto& file : std::filesystem::recursive_directory_iterator(std::string(KV_SOURCE_DIR) + "/" + tree)) {
            const std::string ext = file.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);) {
                const std::size_t comment = line.find("//");
                if (comment != std::string::npos) line.erase(comment);
                for (std::sregex_iterator m(line.begin(), line.end(), named), end; m != end; ++m)
                    wanted[(*m)[1].str() + "/" + (*m)[2].str()].insert(file.path().filename().string());
            }
        }
    ASSERT_TRUE(wanted.count("sprite.ptx/window02_a")) << "the scan of the sources found nothing";
    std::map<std::string, std::set<std::string>> packs;
    for (const auto& [name, files] : wanted) {
        const std::string pack = name.substr(0, name.find('/'));
        if (!packs.count(pack)) packs[pack] = PackEntries(pack);
        EXPECT_TRUE(packs[pack].count(name)) << name << " (named in " << *files.begin() << ") is not in the sample";
    }
}

// The rocks and the meteor that drop from the sky, and what they leave, are recoloured whole
// with their spawn colour (white) as they fly and lie: their look must come from a texture of
// effect.ptx, or they show as flat white shapes.
TEST(SampleGame, DroppedMeshesTakeTheirLookFromATexture) {
    const auto sprites = PackEntries("effect.ptx");
    for (const char* mesh : {"meteo", "rock01_mesh", "gareki00"}) {
        const TMeshFileData data = TMeshFile::Read(Game(std::string("data/msh06/effect/") + mesh + ".msh"));
        ASSERT_FALSE(data.materials.empty()) << mesh;
        for (const auto& m : data.materials)
            EXPECT_TRUE(sprites.count(m.textureName)) << mesh << ": \"" << m.textureName << "\"";
    }
}

// The screens' sound sets: every sound a set names.
TEST(SampleGame, ScreensHaveTheirSounds) {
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
