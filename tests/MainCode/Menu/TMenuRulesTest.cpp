/*
 * Tests the rule functions in namespace menu against small item, weapon and skill tables that are
 * written to a temporary folder and loaded in SetUp. They cover which items may go on the ring,
 * ring count glyphs and name placement, ability points of weapons and accessories, weapon checks
 * and swaps, the skill list of a slot and committing a choice, the status text lines, and option
 * levels. The tables are global state, so the fixture frees them in TearDown. The status and
 * option tests need no tables and use plain TEST.
 */
#include "MainCode/Menu/TMenuRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "../Data/TableFixtures.h"

namespace {

// The builders set only the fields these rules read and leave the rest as defaults.
TItemRecord Item(std::int32_t id, std::uint8_t kind, std::uint8_t ring) {
    TItemRecord r;
    r.id = id;
    r.name = "Item";
    r.kind = kind;
    r.ring = ring;
    return r;
}
TWeponRecord Wepon(std::int32_t id, std::int32_t kind) {
    TWeponRecord r;
    r.id = id;
    r.kind = kind;
    return r;
}
TSkillRecord Skill(std::int32_t id, std::uint8_t kind) {
    TSkillRecord r;
    r.id = id;
    r.name = "Skill";
    r.kind = kind;
    return r;
}

class MenuRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Items 1, 3 and 5 have the ring flag and item 2 does not. The 1000s and 2000 use other
        // kinds for the equipment tests.
        kvtest::WriteTable(dir / "item.tbl", std::vector<TItemRecord>{Item(1, 0, 1), Item(2, 0, 0), Item(3, 0, 1), Item(5, 0, 1),
                                                                      Item(1000, 1, 0), Item(1001, 1, 0),
                                                                      Item(1003, 1, 0), Item(2000, 2, 0)});
        LoadItemTable(dir / "item.tbl");
        // Kind 1 is the hero's; kind 3 only the heroine's.
        kvtest::WriteTable(dir / "wepon.tbl", std::vector<TWeponRecord>{Wepon(1000, 0), Wepon(1001, 1), Wepon(1003, 3)});
        // Weapon records carry a kind. CheckWeapon compares the kinds with what member 0 may wear.
        LoadWeponTable(dir / "wepon.tbl");
        kvtest::WriteTable(dir / "skill.tbl",
                           std::vector<TSkillRecord>{Skill(10, 0), Skill(11, 1), Skill(12, 5), Skill(13, 7)});
        LoadSkillTable(dir / "skill.tbl");
        SetGoldCap(99999999);
        data.NewGame();
    }
    void TearDown() override {
        FreeItemTable();
        FreeSkillTable();
    }

    kvtest::TempDir dir;
    TGameData data;
};

TEST_F(MenuRulesTest, RingTakesOnlyRingItemsNotAlreadyOnIt) {
    data.AddItem(5, 5);
    data.AddItem(2, 5);
    data.AddItem(3, 5);
    EXPECT_FALSE(menu::CanPutOnRing(data, 1));  // a new game has it in place 1
    EXPECT_TRUE(menu::CanPutOnRing(data, 5));
    EXPECT_FALSE(menu::CanPutOnRing(data, 2));  // its record keeps it off the ring
    // SetRingItem places item 5 in ring place 4, so item 5 no longer qualifies.
    data.SetRingItem(4, 5);
    EXPECT_FALSE(menu::CanPutOnRing(data, 5));  // already in a place
    EXPECT_TRUE(menu::CanPutOnRing(data, 3));
    // Id 0 is refused.
    EXPECT_FALSE(menu::CanPutOnRing(data, 0));
}

TEST_F(MenuRulesTest, RingCountsBlankTheTensBelowTen) {
    // '#' is the blank glyph. A zero first argument blanks both digits, and counts below 10 blank
    // only the tens.
    EXPECT_EQ(menu::RingCountGlyphs(0, 0), (std::array<char, 2>{'#', '#'}));
    EXPECT_EQ(menu::RingCountGlyphs(1, 1), (std::array<char, 2>{'#', '1'}));
    EXPECT_EQ(menu::RingCountGlyphs(1, 9), (std::array<char, 2>{'#', '9'}));
    EXPECT_EQ(menu::RingCountGlyphs(1, 10), (std::array<char, 2>{'1', '0'}));
    EXPECT_EQ(menu::RingCountGlyphs(1, 99), (std::array<char, 2>{'9', '9'}));
    // Both values fit 64 − 4 × length, so each extra character moves the name 4 pixels left.
    EXPECT_EQ(menu::CentredNameX(4), 48);
    EXPECT_EQ(menu::CentredNameX(20), -16);  // long names start left of the text's edge
}

TEST_F(MenuRulesTest, AbilityPointsOfWeaponsAndAccessories) {
    TPartyRecord& r = *data.GetMember(0);
    *r.WeponPoints(1001) = 1000;
    *r.AccessoryPoints(2000) = 37;
    // The points written through the record's pointers are read back by id.
    EXPECT_EQ(menu::PointsOf(r, 1001), 1000);
    EXPECT_EQ(menu::PointsOf(r, 2000), 37);
    // Ids that keep no points read as none instead of beside the arrays.
    EXPECT_EQ(menu::PointsOf(r, 5), 0);
    EXPECT_EQ(menu::PointsOf(r, 1200), 0);
    EXPECT_EQ(menu::PointsOf(r, 2500), 0);
    // 1000 points reads "Master!". Other amounts are right-aligned in four places before "pts".
    EXPECT_EQ(menu::AbpSlotText(1000), "Master!");
    EXPECT_EQ(menu::AbpSlotText(37), "  37pts");
    EXPECT_EQ(menu::AbpNameText(37), "ABP:  37pts");
    // The x positions differ by 16 between the mastered text and the points text.
    EXPECT_EQ(menu::AbpNameX(1000), 152);
    EXPECT_EQ(menu::AbpNameX(999), 136);
}

TEST_F(MenuRulesTest, WeaponChoiceAndSwap) {
    // The arguments are the member, the worn weapon and the candidate weapon.
    EXPECT_EQ(menu::CheckWeapon(0, 1000, 1003), menu::TEquipResult::Refused);  // the heroine's kind
    EXPECT_EQ(menu::CheckWeapon(0, 1000, 1000), menu::TEquipResult::Same);
    EXPECT_EQ(menu::CheckWeapon(0, 1000, 1001), menu::TEquipResult::Equipped);

    data.AddItem(1001, 1);
    // The candidate's stack loses one piece and the worn piece is added back to the stacks.
    menu::SwapEquipment(data, 1000, 1001);
    EXPECT_EQ(data.FindItemStack(1001), nullptr);  // the last piece leaves the list
    ASSERT_NE(data.FindItemStack(1000), nullptr);  // the worn one comes back as a new stack
    EXPECT_EQ(data.FindItemStack(1000)->count, 1);
    // Two more pieces make three after the swap back returns the third.
    data.AddItem(1001, 2);
    menu::SwapEquipment(data, 1001, 1000);  // and back
    EXPECT_EQ(data.FindItemStack(1001)->count, 3);
    EXPECT_EQ(data.FindItemStack(1000), nullptr);
}

TEST_F(MenuRulesTest, SkillListOfASlotAndCommit) {
    for (int id : {10, 11, 12, 13}) data.LearnSkill(0, id);
    // Weapon kind 1: kind-5 skills (weapon kind 1) stay, kind 7 (weapon kind 3) is left out.
    EXPECT_EQ(menu::SkillListForSlot(data, 0, 1001, 0), (std::deque<std::int32_t>{10, 11, 12}));

    // The return value is nonzero and differs between filling a slot and clearing it. 0 means the
    // commit was refused.
    EXPECT_EQ(menu::CommitSkill(data, 0, 0, 11), 602u);
    EXPECT_EQ(data.GetSkillSlot(0, 0), 11);
    // A filled slot puts "take out" first.
    EXPECT_EQ(menu::SkillListForSlot(data, 0, 1001, 0), (std::deque<std::int32_t>{0, 10, 12}));
    EXPECT_EQ(menu::CommitSkill(data, 0, 0, 0), 606u);
    EXPECT_EQ(data.GetSkillSlot(0, 0), 0);
    // Once the slot is cleared, skill 11 is listed again and the take-out entry goes.
    EXPECT_EQ(menu::SkillListForSlot(data, 0, 1001, 0), (std::deque<std::int32_t>{10, 11, 12}));
    // Out-of-range member or slot changes nothing.
    EXPECT_EQ(menu::CommitSkill(data, 9, 0, 10), 0u);
    EXPECT_EQ(menu::CommitSkill(data, 0, 5, 10), 0u);
    EXPECT_EQ(menu::CommitSkill(data, 0, -1, 10), 0u);
}

TEST(MenuRulesStatusTest, StatusLines) {
    menu::TStatusValues v;
    v.level = 2;
    v.experience = 2345;
    v.gold = 1234;
    v.hp = 50;
    v.maxHp = 120;
    v.mp = 7;
    v.maxMp = 30;
    v.attack = 65;
    v.defence = 33;
    v.stats = {40, 33, 20, 18};
    v.bonuses = {5, 0, 0, 0};
    v.rates = {0.5f, 1.25f, 0.999f, 1.0f, 0.0f, 2.0f};
    // Lines are read by index: 0 level, 1 experience, 3 HP, 5 attack, 7–8 stats, 11–13 rates.
    const auto lines = menu::StatusLines(v);
    // Level 2 is shown as 3.
    EXPECT_EQ(lines[0], " 3");
    // Experience 2345 shows as 345 of 1000: only the part past the thousands is shown.
    EXPECT_EQ(lines[1], " 345/1000");
    EXPECT_EQ(lines[3], "  50/ 120");
    EXPECT_EQ(lines[5], " 65");
    EXPECT_EQ(lines[7], " 40 +   5");
    EXPECT_EQ(lines[8], " 33");
    // The rates print as whole percents and are cut, not rounded: 0.999 gives 99%.
    EXPECT_EQ(lines[11], " 50%");
    EXPECT_EQ(lines[12], "125%");
    EXPECT_EQ(lines[13], " 99%");
}

TEST(MenuRulesOptionTest, LevelsAndSwitchAndJingle) {
    // Levels stay within 0..64, and LEFT wins when both directions are held.
    EXPECT_EQ(menu::StepLevel(60, false, true), 61);
    EXPECT_EQ(menu::StepLevel(64, false, true), 64);
    EXPECT_EQ(menu::StepLevel(0, true, false), 0);
    EXPECT_EQ(menu::StepLevel(10, true, true), 9);  // LEFT first
    // The fade parameter runs opposite to the level: level 64 gives 0 and level 0 gives 1.
    EXPECT_EQ(menu::LevelToFadeParameter(64), 0.0f);
    EXPECT_EQ(menu::LevelToFadeParameter(0), 1.0f);

    // Only 0 and 1 swap with each other. Any other value gives -1.
    EXPECT_EQ(menu::SwitchTarget(0), 1);
    EXPECT_EQ(menu::SwitchTarget(1), 0);
    EXPECT_EQ(menu::SwitchTarget(3), -1);

    // Both values fit a division by 16: 3200 / 16 = 200, and 15 / 16 truncates to 0.
    EXPECT_EQ(menu::JingleTicks(15), 0);
    EXPECT_EQ(menu::JingleTicks(3200), 200);
    EXPECT_EQ(menu::JingleTicks(-1), 0);  // not loaded
}

}  // namespace
