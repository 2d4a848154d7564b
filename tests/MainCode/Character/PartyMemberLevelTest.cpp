// Experience and ability points from defeated enemies, their pop-ups one every 120 ticks and
// the level up that waits for the pop-up of the gain that reached it.
#include <gtest/gtest.h>

#include <set>

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Character/TRandom.h"
#include "pro_common/code/TCommon/my_error.h"
#include "support/EnemyFixture.h"

namespace {

// Places one enemy from record 7, with an experience factor of 1.0, at (0, 0, 5). TearDown drops
// the enemy's pointer before the base fixture tears the scene down.
class LevelTest : public kvtest::EnemyFixture {
protected:
    static constexpr int kSlime = 7;

    void SetUp() override {
        EnemyFixture::SetUp();
        Record(kSlime).expFactor = 1.0f;
        enemy = Place(kSlime, D3DXVECTOR3(0, 0, 5));
        ASSERT_TRUE(enemy);
    }
    void TearDown() override {
        enemy = TCountedPtr<TEnemy>();
        EnemyFixture::TearDown();
    }
    // Both tables of 201 entries: the level difference's own entry holds its value, every
    // other entry 999.
    void WriteTables(std::uint32_t exp, std::uint32_t abp) {
        for (const auto& [name, value] : {std::pair{"ex.tbl", exp}, std::pair{"abp.tbl", abp}}) {
            kvtools::TableWriter w;
            // Row 100 is the one the tests with a level offset of 0 expect to gain. With 999
            // everywhere else, reading a wrong row shows up at once in the result.
            for (int i = 0; i <= 200; ++i) w.Row(i == 100 ? value : 999u);
            ASSERT_TRUE(w.Write(dir / (std::string("tbl/") + name)));
        }
    }
    // The played member rebuilt from its record at the enemy's level.
    void Rebuild(std::uint32_t levelOffset, std::uint32_t exp) {
        TPartyRecord& record = *GetGameData()->GetMember(0);
        record.level = static_cast<std::uint32_t>(enemy->GetLevel()) + levelOffset;
        record.experience = exp;
        // The old player is detached before a new one is made from the changed record. The new one
        // is set as the scene's player before it attaches.
        player->Detach();
        player = Make(0, 0);
        scene.SetPlayer(player.Get());
        player->Attach(&scene);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) player->UpdateAttachments();
    }

    TCountedPtr<TEnemy> enemy;
};

// Worked: the table's 10 plus 10 x 0.5 from the experience bonus gives 15. Three hits on the enemy
// put 3 in words 3, 4 and 6. Ability points are the table's 2 plus 3 for the combo.
TEST_F(LevelTest, GainsAreTheTablesEntryOfTheLevelDifferenceWithTheBonuses) {
    WriteTables(10, 2);
    const int level = enemy->GetLevel();
    Rebuild(0, static_cast<std::uint32_t>(level) * 1000);
    GetGameData()->SetSkillBonus(TGameData::kBonusExp, 0.5f);
    // TakeDamage(0) deals nothing but still counts as a hit on the enemy.
    for (int hit = 0; hit < 3; ++hit) enemy->TakeDamage(0);
    const std::uint16_t before = player->GetWeaponAbp();
    player->GainFromEnemy(enemy.Get());
    EXPECT_EQ(player->GetExp(), level * 1000 + 15) << "10 + 10 x 0.5";
    ASSERT_EQ(player->GetGainQueue().size(), 1u);
    const TGainRecord& gain = player->GetGainQueue().front();
    EXPECT_EQ(gain.words[1], 15);
    EXPECT_EQ(gain.words[2], 2);
    EXPECT_EQ(gain.words[3], 3);
    EXPECT_EQ(gain.words[4], 3);
    EXPECT_EQ(gain.words[6], 3) << "the enemy's ground hits";
    EXPECT_EQ(player->GetWeaponAbp(), before + 5) << "a 3-hit combo and the table's 2";
    EXPECT_EQ(gain.words[0], TPartyMember::GainSerial());
}

// Starting from level x 1000 + 900, a gain of 300 would reach + 1200; it is cut at (level + 1) x
// 1000. The level up is tied to that gain's serial and waits until its pop-up has shown. It then
// waits further while the member is in action mode.
TEST_F(LevelTest, AGainPastTheThresholdStopsThereAndLevelsUpAfterItsPopup) {
    WriteTables(300, 0);
    const int level = enemy->GetLevel();
    Rebuild(0, static_cast<std::uint32_t>(level) * 1000 + 900);
    player->GainFromEnemy(enemy.Get());
    EXPECT_EQ(player->GetExp(), (level + 1) * 1000) << "the 200 above the threshold are lost";
    EXPECT_TRUE(player->IsLevelUpPending());
    EXPECT_EQ(player->GetLevelUpSerial(), TPartyMember::GainSerial());
    const int maxHp = player->GetMaxHp();
    Tick();
    EXPECT_EQ(player->GetLevelUpSerial(), -1) << "its popup has appeared";
    EXPECT_EQ(player->GetShownPopups().size(), 1u);
    // An action holds the level up back until it ends.
    player->SetControlMode(TPartyMember::kModeAction);
    // 130 ticks in action mode is past the 120-tick pop-up spacing, and the level up still has not
    // run.
    Tick(130);
    EXPECT_TRUE(player->IsLevelUpPending());
    player->SetControlMode(TPartyMember::kModeIdle);
    Tick();
    EXPECT_FALSE(player->IsLevelUpPending());
    EXPECT_EQ(player->GetLevel(), level + 1);
    EXPECT_EQ(player->GetExp(), (level + 1) * 1000) << "kept toward the next level";
    EXPECT_EQ(player->GetNextLevelExp(), (level + 2) * 1000);
    EXPECT_GT(player->GetMaxHp(), maxHp) << "the hero grows toward the base curve";
    EXPECT_EQ(player->GetControlMode(), 17) << "the level-up motion";
    EXPECT_EQ(player->GetPopupTimer(), 280);
    for (int g = 0; g < 6; ++g) EXPECT_EQ(player->GetLevelGain(g), 0);
}

// A map change or a scene stores the member before its level up showed; the member built
// again from its record must not stay below the level its experience reached.
TEST_F(LevelTest, AMemberRebuiltAtItsThresholdLevelsUpOnceFree) {
    // Each row rebuilds the member from a record at the given level offset and experience; at(n)
    // is the threshold n levels above the enemy's level. One tick must perform any pending level
    // up, keep the experience as stored and clear the pending state.
    const int level = enemy->GetLevel();
    const auto at = [level](int offset) { return static_cast<std::uint32_t>(level + offset) * 1000; };
    const struct {
        const char* label;
        std::uint32_t levelOffset, exp;
        bool levelsUp;
    } cases[] = {
        {"on the next threshold", 0, at(1), true},
        {"just below it", 0, at(1) - 1, false},
        {"past it (an older record)", 0, at(1) + 400, true},
        {"at the level cap", GetLevelCap() - static_cast<std::uint32_t>(level), GetLevelCap() * 1000, false},
    };
    for (const auto& c : cases) {
        Rebuild(c.levelOffset, c.exp);
        EXPECT_EQ(player->IsLevelUpPending(), c.levelsUp) << c.label;
        const int built = player->GetLevel();
        Tick();
        EXPECT_EQ(player->GetLevel(), built + (c.levelsUp ? 1 : 0)) << c.label;
        EXPECT_EQ(player->GetExp(), static_cast<int>(c.exp)) << c.label << ": the experience is kept";
        EXPECT_FALSE(player->IsLevelUpPending()) << c.label;
    }
}

TEST_F(LevelTest, GainPopupsComeOneEvery120Ticks) {
    WriteTables(1, 0);
    Rebuild(0, 0);
    // Both gains are queued at once. The first tick shows one pop-up, and the second waits for 120
    // further ticks: after 1 + 119 ticks it is still queued, and the next tick shows it.
    player->GainFromEnemy(enemy.Get());
    player->GainFromEnemy(enemy.Get());
    Tick();
    EXPECT_EQ(player->GetGainQueue().size(), 1u);
    Tick(119);
    EXPECT_EQ(player->GetGainQueue().size(), 1u);
    Tick();
    EXPECT_TRUE(player->GetGainQueue().empty());
}

TEST_F(LevelTest, AtTheLevelCapOnlyAbilityPointsAreGained) {
    // The fixture's tables hold three entries: 10, 20, 30.
    TPartyRecord& record = *GetGameData()->GetMember(0);
    // The record's experience of 5 is not what is read back: after the gain, a member at the cap
    // reports cap x 1000, and no level up is pending.
    record.level = GetLevelCap();
    record.experience = 5;
    player->Detach();
    player = Make(0, 0);
    player->Attach(&scene);
    const std::uint16_t before = player->GetWeaponAbp();
    player->GainFromEnemy(enemy.Get());
    EXPECT_EQ(player->GetExp(), static_cast<int>(GetLevelCap()) * 1000);
    EXPECT_FALSE(player->IsLevelUpPending());
    EXPECT_EQ(player->GetWeaponAbp(), before + 30) << "a level difference the tables do not reach takes their end";
}

TEST_F(LevelTest, AbilityPointsTeachTheWeaponsSkillEveryHundred) {
    WriteTables(0, 100);
    // Skill 100 becomes the first skill of the weapon of the fixture's kind. The 100 ability
    // points from one kill must teach it to the record.
    FindWepon(kvtest::kWeaponOfKind).skills[0] = 100;
    Rebuild(0, 0);
    player->GainFromEnemy(enemy.Get());
    EXPECT_TRUE(GetGameData()->GetMember(0)->HasLearned(100));
}

// The rows pass level, current value, growth, factor and base in that order. A value at or above
// its curve gains 0, and one just below gains 1. A value ten below (35 against 45) gains between 5
// and 9 over 200 draws.
TEST(ComputeStatGain, AStatBelowItsCurveGainsHalfToAlmostAllOfTheDistance) {
    const TRandom::State saved = TRandom::Save();
    // Level 0 with growth 0: the curve is the base.
    EXPECT_EQ(ComputeStatGain(0, 45, 0, 0.5f, 45), 0u);
    EXPECT_EQ(ComputeStatGain(0, 50, 0, 0.5f, 45), 0u);
    EXPECT_EQ(ComputeStatGain(0, 44, 0, 0.5f, 45), 1u);
    std::set<unsigned> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ComputeStatGain(0, 35, 0, 0.5f, 45));
    EXPECT_EQ(*seen.begin(), 5u);
    EXPECT_EQ(*seen.rbegin(), 9u);
    // Level 8, growth 500: (8 + 2) x (0.5 x 30) + 575 = 725.
    EXPECT_EQ(ComputeStatGain(8, 724, 500, 0.5f, 575), 1u);
    EXPECT_EQ(ComputeStatGain(8, 725, 500, 0.5f, 575), 0u);
    TRandom::Restore(saved);
}

TEST_F(LevelTest, AMissingTableIsReportedByName) {
    std::filesystem::remove(dir / "tbl/abp.tbl");
    // Removing abp.tbl makes building a member throw my_error, and the error's message must name
    // the file.
    try {
        Make(0, 0);
        FAIL() << "no error";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("abp.tbl"), std::string::npos) << e.what();
    }
}

}  // namespace
