/*
 * Tests for the enemy table loader: records are written with the tools' table writer into a
 * temporary directory, loaded with LoadEnemyTable and read back with FindEnemy by type id. Load
 * faults go to a sink installed in SetUp and cleared in TearDown, so each test can count them.
 */
#include "MainCode/Character/TEnemyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/GameTableWriter.h"
#include "support/GameGlobals.h"

namespace {

// Fills every field with its own value so a misread field shows; the model name is the only one
// that varies per record.
TEnemyRecord Enemy(std::int32_t id, const std::string& model) {
    TEnemyRecord r;
    r.id = id;
    r.name = "スライム";
    r.size = 1.25f;
    r.shadow = 3;
    r.characterA = 4;
    r.characterB = 0;
    r.gravity = 0.02f;
    r.susceptibility = {1, 2, 3};
    r.maxHp = 120;
    r.hp = 110;
    r.stats = {9, 8, 7, 6};
    r.rates = {1, 2, 0.5f, 1, 1, 0};
    r.baseLevel = 5;
    r.expFactor = 1.5f;
    r.growth = {100, 200, 300, 400, 500};
    r.gold = 35;
    r.commonItem = 1;
    r.rareItem = -1;
    r.commonChance = 0.25f;
    r.rareChance = 0.01f;
    r.model = model;
    r.soundSet = "slime";
    return r;
}

class EnemyTableTest : public ::testing::Test {
protected:
    // Declared first so it is constructed before, and destroyed after, the other members.
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        SetTableFaultSink([this](const std::string& line) { faults.push_back(line); });
    }
    void TearDown() override { SetTableFaultSink(nullptr); }
    kvtest::TempDir dir;
    std::vector<std::string> faults;
};

TEST_F(EnemyTableTest, RecordsLoadByTypeIdAndALaterOneWins) {
    const std::string path = dir / "enemy.tbl";
    // Type 3 is written twice, and the later record, with model c, replaces the earlier one.
    ASSERT_TRUE(kvtools::WriteRecordTable(path, std::vector<TEnemyRecord>{Enemy(3, "a"), Enemy(10000, "b"), Enemy(3, "c")}));
    LoadEnemyTable(path);
    const TEnemyRecord& e = FindEnemy(10000);
    EXPECT_EQ(e.name, "スライム");
    EXPECT_FLOAT_EQ(e.size, 1.25f);
    EXPECT_EQ(e.characterA, 4);
    EXPECT_EQ(e.characterB, 0);
    EXPECT_EQ(e.susceptibility, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(e.stats, (std::array<std::int32_t, 4>{9, 8, 7, 6}));
    EXPECT_EQ(e.growth[4], 500);
    EXPECT_EQ(e.rareItem, -1);
    EXPECT_FLOAT_EQ(e.rareChance, 0.01f);
    EXPECT_EQ(e.model, "b");
    EXPECT_EQ(e.soundSet, "slime");
    EXPECT_EQ(FindEnemy(3).model, "c");
    EXPECT_TRUE(faults.empty());
}

TEST_F(EnemyTableTest, AStringRunningPastTheEndFailsItsRecordAndIsReported) {
    const std::string path = dir / "enemy.tbl";
    auto bytes = kvtools::RecordTableWriter(std::vector<TEnemyRecord>{Enemy(1, "a"), Enemy(2, "b")}).Build();
    // Dropping the last four bytes cuts inside the second record's final string.
    bytes.resize(bytes.size() - 4);  // inside the last string of the second record
    kvtest::WriteBytes(path, bytes);
    LoadEnemyTable(path);
    EXPECT_EQ(FindEnemy(1).model, "a");
    // The failed record reads back with an empty model while the first is untouched, and the
    // single fault names the file path.
    EXPECT_EQ(FindEnemy(2).model, "");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(path), std::string::npos);
}

TEST_F(EnemyTableTest, AnAbsentTypeGetsTheDefaultRecord) {
    // A missing file reports one fault, and an unknown type returns the default record with id -1
    // and characterB 1.
    LoadEnemyTable(dir / "enemy.tbl");
    EXPECT_EQ(faults.size(), 1u);
    const TEnemyRecord& e = FindEnemy(42);
    EXPECT_EQ(e.id, -1);
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.characterB, 1);
    EXPECT_EQ(e.characterA, 0);
    EXPECT_EQ(e.maxHp, 0);
}

}  // namespace
