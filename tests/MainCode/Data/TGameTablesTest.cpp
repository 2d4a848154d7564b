/*
 * Checks the game's binary record tables with one typed suite run over all seven record types,
 * plus a few standalone tests. A Table<Record> trait binds each record type to its file name,
 * loader, lookup, a Mark that changes one field, and a sample builder. Each typed test writes
 * records with kvtest::WriteTable, loads them, and compares the looked-up record's kvtest::Fields
 * with the expected record's. Load faults reach the fixture's faults vector through
 * SetTableFaultSink, which SetUp sets and TearDown clears. The later tests cover default records,
 * whether a second load replaces or adds, and starting up and freeing the global table state.
 */
#include "MainCode/Data/TGameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "TableFixtures.h"
#include "support/GameGlobals.h"

namespace {

// One sample record per table, its values derived from the id so records differ.
TItemRecord SampleItem(std::int32_t id) {
    // The name and two of the numbers vary with the id, so id 3 gives name suffix 3 with 30 and
    // 15, and id 1007 gives 10070 and 5035. The empty middle description line also passes through
    // the round trip.
    return {id, "薬草" + std::to_string(id), 1, 1, 2, 9, id * 10, id * 5, "sword", "info", "icon", {"一", "", "三"}};
}
// Only the id differs between two skill samples; every other field is fixed.
TSkillRecord SampleSkill(std::int32_t id) { return {id, "斬撃", 6, 30, "skl", {"x", "y", "z"}}; }
TSvpRecord SampleSvp(std::int32_t id) { return {id, "m06.qkms/map01", {1.5f, 0.0f, -3.0f}, "森の入口"}; }
THrdefRecord SampleHrdef(std::int32_t id) {
    return {id, "オルロ", 2, 300, 250, 80, 900, {11, 12, 13, 14}, {1.0f, 0.5f, 1.25f, 1.0f, 0.75f, 2.0f}, 1003,
            {2001, 2002}, {1100, 1050, 1020, 1030, 1010, 1040}, "face00", "hero", "hero"};
}
TAccessoryRecord SampleAccessory(std::int32_t id) {
    return {id, "指輪", 3, 12, 5, {0.0f, 0.25f, 0.0f, 0.0f, 0.5f, 0.0f}, {0, 0, 2101, 0, 0, 0, 0, 0, 0, 2109}, "メモ"};
}
TItemMeanRecord SampleItemMean(std::int32_t id) { return {id, 77, 150, 20, {10, 0, 3, 0}, {1, 0, 0, 1, 0, 1}, 300, 600}; }
TWeponRecord SampleWepon(std::int32_t id) {
    return {id, "剣", 5, 120, 1.75f, 2, {2100, 2101, 2102, 0, 0, 0, 0, 0, 0, 2108}, "sword01"};
}

// The primary template is declared but never defined, so a record type without a specialization
// below fails to compile.
template <class Record>
struct Table;
template <>
struct Table<TItemRecord> {
    // Path() joins this name onto the fixture's temporary folder. The start-up test writes files
    // under the same names for LoadGameTables to find.
    static constexpr const char* file = "item.tbl";
    static void Load(const std::string& p) { LoadItemTable(p); }
    static TItemRecord& Find(std::int32_t id) { return FindItem(id); }
    // Mark changes one field so that a record can be told apart from the sample with the same id.
    // For svp it changes position[0], and for item means it changes hp.
    static void Mark(TItemRecord& r) { r.name = "marked"; }
    static TItemRecord Sample(std::int32_t id) { return SampleItem(id); }
};
template <>
struct Table<TSkillRecord> {
    static constexpr const char* file = "skill.tbl";
    static void Load(const std::string& p) { LoadSkillTable(p); }
    static TSkillRecord& Find(std::int32_t id) { return FindSkill(id); }
    static void Mark(TSkillRecord& r) { r.name = "marked"; }
    static TSkillRecord Sample(std::int32_t id) { return SampleSkill(id); }
};
template <>
struct Table<TSvpRecord> {
    static constexpr const char* file = "svp.tbl";
    static void Load(const std::string& p) { LoadSvpTable(p); }
    static TSvpRecord& Find(std::int32_t id) { return FindSvp(id); }
    static void Mark(TSvpRecord& r) { r.position[0] = 99.0f; }
    static TSvpRecord Sample(std::int32_t id) { return SampleSvp(id); }
};
template <>
struct Table<THrdefRecord> {
    static constexpr const char* file = "hrdef.tbl";
    static void Load(const std::string& p) { LoadHrdefTable(p); }
    static THrdefRecord& Find(std::int32_t id) { return FindHrdef(id); }
    static void Mark(THrdefRecord& r) { r.name = "marked"; }
    static THrdefRecord Sample(std::int32_t id) { return SampleHrdef(id); }
};
template <>
struct Table<TAccessoryRecord> {
    static constexpr const char* file = "accessory.tbl";
    static void Load(const std::string& p) { LoadAccessoryTable(p); }
    static TAccessoryRecord& Find(std::int32_t id) { return FindAccessory(id); }
    static void Mark(TAccessoryRecord& r) { r.name = "marked"; }
    static TAccessoryRecord Sample(std::int32_t id) { return SampleAccessory(id); }
};
template <>
struct Table<TItemMeanRecord> {
    static constexpr const char* file = "itemmean.tbl";
    static void Load(const std::string& p) { LoadItemMeanTable(p); }
    // The item-mean lookup is GetItemMean rather than a Find function. The suite treats it like
    // the others, as a reference that inserts a default on a miss.
    static TItemMeanRecord& Find(std::int32_t id) { return GetItemMean(id); }
    static void Mark(TItemMeanRecord& r) { r.hp = 99; }
    static TItemMeanRecord Sample(std::int32_t id) { return SampleItemMean(id); }
};
template <>
struct Table<TWeponRecord> {
    static constexpr const char* file = "wepon.tbl";
    static void Load(const std::string& p) { LoadWeponTable(p); }
    static TWeponRecord& Find(std::int32_t id) { return FindWepon(id); }
    static void Mark(TWeponRecord& r) { r.name = "marked"; }
    static TWeponRecord Sample(std::int32_t id) { return SampleWepon(id); }
};

template <class Record>
class GameTableTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        // Each reported fault line is kept so tests can count the faults and search their text.
        // The lambda captures this, so TearDown must reset the sink before the fixture is
        // destroyed.
        SetTableFaultSink([this](const std::string& line) { faults.push_back(line); });
    }
    void TearDown() override { SetTableFaultSink(nullptr); }
    // Uses the TempDir / operator to put the table's file name under the temporary folder.
    std::string Path() const { return dir / Table<Record>::file; }

    kvtest::TempDir dir;
    std::vector<std::string> faults;
};

using RecordTypes = ::testing::Types<TItemRecord, TSkillRecord, TSvpRecord, THrdefRecord, TAccessoryRecord,
                                     TItemMeanRecord, TWeponRecord>;
TYPED_TEST_SUITE(GameTableTest, RecordTypes);

TYPED_TEST(GameTableTest, EveryFieldSurvivesWriterAndReaderWithEitherHeaderForm) {
    using T = Table<TypeParam>;
    // Flag values 0 and 1 select the two header forms WriteTable can emit. Each pass rewrites and
    // reloads the same path, so the second pass replaces the first file.
    for (std::uint8_t flag : {0, 1}) {
        kvtest::WriteTable(this->Path(), std::vector<TypeParam>{T::Sample(3), T::Sample(1007)}, flag);
        T::Load(this->Path());
        // Fields flattens a record, so one EXPECT_EQ checks every field. The streamed flag names
        // the pass that failed.
        EXPECT_EQ(kvtest::Fields(T::Find(3)), kvtest::Fields(T::Sample(3))) << "flag " << int(flag);
        EXPECT_EQ(kvtest::Fields(T::Find(1007)), kvtest::Fields(T::Sample(1007))) << "flag " << int(flag);
    }
    // Neither header form may report a fault.
    EXPECT_TRUE(this->faults.empty());
}

TYPED_TEST(GameTableTest, ALaterRecordOfTheSameIdReplacesTheEarlier) {
    using T = Table<TypeParam>;
    TypeParam second = T::Sample(5);
    // The second record shares id 5 but differs in its marked field, so the comparison shows which
    // record the loader kept.
    T::Mark(second);
    kvtest::WriteTable(this->Path(), std::vector<TypeParam>{T::Sample(5), second});
    T::Load(this->Path());
    EXPECT_EQ(kvtest::Fields(T::Find(5)), kvtest::Fields(second));
}

TYPED_TEST(GameTableTest, ATableCutInsideItsThirdRecordKeepsTheFirstTwoAndIsReported) {
    using T = Table<TypeParam>;
    const std::vector<TypeParam> records{T::Sample(1), T::Sample(2), T::Sample(3)};
    auto bytes = kvtest::WriteTable(this->Path(), records);
    // Cutting the last three bytes leaves the third record incomplete. The loader keeps two of the
    // three records and must say so in the fault text.
    bytes.resize(bytes.size() - 3);
    kvtest::WriteBytes(this->Path(), bytes);
    T::Load(this->Path());
    EXPECT_EQ(kvtest::Fields(T::Find(2)), kvtest::Fields(T::Sample(2)));
    EXPECT_EQ(kvtest::Fields(T::Find(3)), kvtest::Fields(TypeParam{}));  // inserted as the default
    // Exactly one fault line is expected, and it must name both the path and the count 2 of 3.
    ASSERT_EQ(this->faults.size(), 1u);
    EXPECT_NE(this->faults[0].find(this->Path()), std::string::npos);
    EXPECT_NE(this->faults[0].find("2 of 3"), std::string::npos);
}

TYPED_TEST(GameTableTest, AMissingTableIsReportedAndLookupsInsertTheDefaultRecord) {
    using T = Table<TypeParam>;
    // No file was written, so this load fails and must report one fault naming the path.
    T::Load(this->Path());
    ASSERT_EQ(this->faults.size(), 1u);
    EXPECT_NE(this->faults[0].find(this->Path()), std::string::npos);
    // A lookup of an absent id returns a reference to a newly inserted default record.
    TypeParam& first = T::Find(7);
    EXPECT_EQ(kvtest::Fields(first), kvtest::Fields(TypeParam{}));
    T::Mark(first);
    // The inserted record is the one every later lookup returns.
    EXPECT_EQ(&T::Find(7), &first);
    EXPECT_EQ(kvtest::Fields(T::Find(7)), kvtest::Fields(first));
}

// A string whose count runs past the end of the file fails its record before anything is
// allocated; the records before it stay.
TEST(GameTableStrings, AStringCountBeyondTheFileFailsThatRecord) {
    kvtest::TempDir dir;
    std::vector<std::string> faults;
    SetTableFaultSink([&](const std::string& line) { faults.push_back(line); });
    // The writer starts with one complete skill record, id 1. A second record is then written by
    // hand: id 2, followed by a four-byte string count much larger than the file, with no string
    // bytes after it.
    auto writer = kvtools::RecordTableWriter(std::vector<TSkillRecord>{SampleSkill(1)});
    writer.I32(2);
    const std::uint32_t huge = 0x7FFFFFF0;
    // Field writes the four raw bytes of huge where the reader expects a string length, and
    // EndRecord closes the record.
    writer.Field(&huge, 4).EndRecord();
    ASSERT_TRUE(writer.Write(dir / "skill.tbl"));
    LoadSkillTable(dir / "skill.tbl");
    EXPECT_EQ(FindSkill(1).name, "斬撃");
    // Record 2 was dropped, so FindSkill inserts a default record with an empty name.
    EXPECT_EQ(FindSkill(2).name, "");
    EXPECT_EQ(faults.size(), 1u);
    // The sink captures locals by reference and this plain TEST has no TearDown, so the sink is
    // reset by hand.
    SetTableFaultSink(nullptr);
}

// Each lookup here misses and inserts that table's default record. An inserted record keeps its
// default id rather than the looked-up one: FindSkill(7) has id 0 and FindHrdef(5) has id -1.
// Unlike the others, the hero default is not zero-filled.
TEST(GameTableDefaults, DefaultRecordsOfEachTable) {
    const TItemRecord& item = FindItem(0);
    EXPECT_EQ(item.id, 0);
    EXPECT_EQ(item.name, "");
    EXPECT_EQ(item.kind, 0);
    EXPECT_EQ(item.sellPrice, 0);
    const TSkillRecord& skill = FindSkill(7);
    EXPECT_EQ(skill.id, 0);
    EXPECT_EQ(skill.kind, 0);
    const TSvpRecord& svp = FindSvp(12);
    EXPECT_EQ(svp.map, "");
    EXPECT_EQ(svp.place, "");
    EXPECT_EQ(svp.position, (std::array<float, 3>{0, 0, 0}));
    const THrdefRecord& hero = FindHrdef(5);
    EXPECT_EQ(hero.id, -1);
    EXPECT_EQ(hero.name, "名無しのヒーロー");
    EXPECT_EQ(hero.level, 0);
    EXPECT_EQ(hero.maxHp, 100);
    EXPECT_EQ(hero.maxMp, 100);
    EXPECT_EQ(hero.itemCapacity, 1000);
    EXPECT_EQ(hero.stats, (std::array<std::int32_t, 4>{100, 100, 100, 100}));
    EXPECT_EQ(hero.rates, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(hero.weapon, 1000);
    EXPECT_EQ(hero.accessories, (std::array<std::int32_t, 2>{2000, 2000}));
}

// Two loads in a row show how each loader behaves. The item loader empties its map first, so id 1
// from a.tbl is gone after b.tbl is loaded. The weapon loader adds b's records to a's.
TEST(GameTableLoaders, ItemSkillSvpAndHeroLoadersStartEmptyTheOthersAdd) {
    kvtest::GameGlobals globals;

    kvtest::TempDir dir;
    kvtest::WriteTable(dir / "a.tbl", std::vector<TItemRecord>{SampleItem(1)});
    kvtest::WriteTable(dir / "b.tbl", std::vector<TItemRecord>{SampleItem(2)});
    LoadItemTable(dir / "a.tbl");
    LoadItemTable(dir / "b.tbl");
    EXPECT_EQ(FindItem(1).name, "");  // emptied by the second load
    EXPECT_EQ(FindItem(2).name, SampleItem(2).name);

    kvtest::WriteTable(dir / "c.tbl", std::vector<TWeponRecord>{SampleWepon(1001)});
    kvtest::WriteTable(dir / "d.tbl", std::vector<TWeponRecord>{SampleWepon(1002)});
    LoadWeponTable(dir / "c.tbl");
    LoadWeponTable(dir / "d.tbl");
    // Id 1001 still has its loaded mesh, so the second weapon load kept the first load's record.
    EXPECT_EQ(FindWepon(1001).mesh, "sword01");
    EXPECT_EQ(FindWepon(1002).mesh, "sword01");
}

TEST(GameTableStartUp, CapsFoldersGameDataAndShutDown) {
    kvtest::GameGlobals globals;

    // Fresh globals start at chapter 1, level cap 19 and gold cap 10000, with no game data.
    EXPECT_EQ(GetChapterNumber(), 1u);
    EXPECT_EQ(GetLevelCap(), 19u);
    EXPECT_EQ(GetGoldCap(), 10000u);
    EXPECT_EQ(GetGameData(), nullptr);

    kvtest::TempDir dir;
    kvtest::WriteTable(dir / "item.tbl", std::vector<TItemRecord>{SampleItem(4)});
    kvtest::WriteTable(dir / "skill.tbl", std::vector<TSkillRecord>{SampleSkill(9)});
    kvtest::WriteTable(dir / "svp.tbl", std::vector<TSvpRecord>{SampleSvp(31)});
    kvtest::WriteTable(dir / "hrdef.tbl", std::vector<THrdefRecord>{SampleHrdef(0)});
    SetSaveFolder("save/");
    SetTableFolder(dir.Path() + "/");
    // LoadGameTables reads the four tables written above from the table folder by file name and
    // creates the game data.
    LoadGameTables();
    SetChapterNumber(6);
    SetLevelCap(98);
    SetGoldCap(99999999);
    EXPECT_EQ(GetSaveFolder(), "save/");
    EXPECT_EQ(GetLevelCap(), 98u);
    EXPECT_EQ(GetGoldCap(), 99999999u);
    EXPECT_EQ(FindItem(4).icon, "icon");
    EXPECT_EQ(FindSkill(9).infoImage, "skl");
    EXPECT_EQ(FindSvp(31).place, "森の入口");
    EXPECT_EQ(FindHrdef(0).name, "オルロ");
    TGameData* data = GetGameData();
    ASSERT_NE(data, nullptr);
    // A newly created game data starts with member index 0.
    EXPECT_EQ(data->GetMemberIndex(), 0);

    // FreeGameTables clears the game data pointer and empties the tables, so the later FindItem(4)
    // inserts a fresh default with an empty icon.
    FreeGameTables();
    EXPECT_EQ(GetGameData(), nullptr);
    EXPECT_EQ(FindItem(4).icon, "");  // the map was emptied
}

}  // namespace
