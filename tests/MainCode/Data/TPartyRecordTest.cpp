/*
 * Tests the party member records inside TGameData. It covers learning and slotting skills, skill
 * bonus factors, weapon and accessory point growth, mastery flags, skill listing by weapon, and
 * storing and restoring a member from a character. SetUp loads a skill table whose kinds and icons
 * drive these rules. It also loads two weapons and one ring whose ten skill slots are taught as
 * points grow, plus one weapon whose id lies outside the kept range. Each test then works through
 * LearnSkill, SetSkillSlot and the point adders on the fixture's own TGameData.
 */
#include "MainCode/Data/TPartyRecord.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TPartyCharacter.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "TableFixtures.h"
#include "support/GameGlobals.h"

namespace {

// Only the id, kind and icon are set; every other field keeps its default.
TSkillRecord Skill(std::int32_t id, std::uint8_t kind, std::uint8_t icon = 0) {
    TSkillRecord r;
    r.id = id;
    r.kind = kind;
    r.icon = icon;
    return r;
}

class PartySkillTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        // Kinds 4, 6 and 7 fill the runs 2000 to 2014, 2200 to 2212 and 2300 to 2310. The lower
        // ids carry the icons that the bonus tests read.
        std::vector<TSkillRecord> skills{Skill(1141, 2, 15), Skill(1143, 3, 15), Skill(1205, 2, 21),
                                         Skill(1100, 4, 11), Skill(1315, 2, 23), Skill(1146, 2, 15),
                                         Skill(500, 0), Skill(501, 1)};
        for (std::int32_t id = 2000; id <= 2014; ++id) skills.push_back(Skill(id, 4));
        for (std::int32_t id = 2200; id <= 2212; ++id) skills.push_back(Skill(id, 6));
        for (std::int32_t id = 2300; id <= 2310; ++id) skills.push_back(Skill(id, 7));
        kvtest::WriteTable(dir / "skill.tbl", skills);
        LoadSkillTable(dir / "skill.tbl");
        // The sword has kind 0 with all ten slots filled, so each hundred points teaches the next
        // skill. The staff has kind 2 and a single skill in slot 2, taught at 300 points.
        TWeponRecord sword{1001, "", 0, 0, 0, 0, {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009}, ""};
        TWeponRecord staff{1002, "", 2, 0, 0, 0, {0, 0, 2200, 0, 0, 0, 0, 0, 0, 0}, ""};
        // Id 1250 lies above 1199, the last weapon id the point tables keep.
        TWeponRecord far{1250, "", 0, 0, 0, 0, {2000}, ""};
        kvtest::WriteTable(dir / "wepon.tbl", std::vector<TWeponRecord>{sword, staff, far});
        LoadWeponTable(dir / "wepon.tbl");
        TAccessoryRecord ring{2001, "", 0, 0, 0, {}, {0, 0, 2300, 0, 0, 0, 0, 0, 0, 0}, ""};
        kvtest::WriteTable(dir / "accessory.tbl", std::vector<TAccessoryRecord>{ring});
        LoadAccessoryTable(dir / "accessory.tbl");
    }
    std::vector<std::int32_t>& Learned(int member) { return data.GetMember(member)->learned; }

    kvtest::TempDir dir;
    TGameData data;
};

TEST_F(PartySkillTest, LearnRefusesNoSkillSlottedAndKnownIds) {
    // Id 0, a negative id, an already known id and member 8 are all refused.
    EXPECT_FALSE(data.LearnSkill(0, 0));
    EXPECT_FALSE(data.LearnSkill(0, -1));
    EXPECT_TRUE(data.LearnSkill(0, 500));
    EXPECT_FALSE(data.LearnSkill(0, 500));
    // Slotting 500 takes it out of the learned list. LearnSkill still refuses 500 afterwards, so a
    // slotted skill counts as known.
    data.SetSkillSlot(0, 1, 500);
    EXPECT_TRUE(Learned(0).empty());
    EXPECT_FALSE(data.LearnSkill(0, 500));
    EXPECT_TRUE(Learned(0).empty());
    EXPECT_FALSE(data.LearnSkill(8, 501));
}

TEST_F(PartySkillTest, SlottingMovesSkillsBetweenListAndSlot) {
    data.LearnSkill(0, 500);
    data.LearnSkill(0, 501);
    data.LearnSkill(0, 1141);
    // Slotting 1141 into slot 2 pushes the 500 already there back to the end of the learned list.
    // The list [501, 1141] thus becomes [501, 500].
    data.SetSkillSlot(0, 2, 500);
    data.SetSkillSlot(0, 2, 1141);
    EXPECT_EQ(data.GetSkillSlot(0, 2), 1141);
    EXPECT_EQ(Learned(0), (std::vector<std::int32_t>{501, 500}));
    // Skill 1141 in a slot gives a fire bonus of 0.10. Clearing the slot appends 1141 back to the
    // list and drops the bonus to 0.
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusFire), 0.10f);
    data.ClearSkillSlot(0, 2);
    EXPECT_EQ(data.GetSkillSlot(0, 2), 0);
    EXPECT_EQ(Learned(0), (std::vector<std::int32_t>{501, 500, 1141}));
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusFire), 0.0f);
    // Slots and members outside their ranges are refused.
    data.SetSkillSlot(0, 5, 501);
    data.SetSkillSlot(9, 0, 501);
    EXPECT_EQ(data.GetSkillSlot(0, 5), 0);
    EXPECT_EQ(Learned(0).size(), 3u);
}

TEST_F(PartySkillTest, BonusFactorsTakeTheLargestValueOfEachKind) {
    for (std::int32_t id : {1141, 1143, 1205, 1100, 1315}) data.LearnSkill(2, id);
    data.SetSkillSlot(2, 0, 1141);
    data.SetSkillSlot(2, 1, 1143);
    // With 1141 and 1143 both slotted, fire reads 0.20. That is 1143's value alone, as the next
    // check shows, so values are not summed.
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusFire), 0.20f);
    data.ClearSkillSlot(2, 0);
    data.SetSkillSlot(2, 0, 1205);
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusFire), 0.20f);
    // With 1205 in slot 0, every factor from water through dark reads 0.15, while fire keeps
    // 1143's 0.20.
    for (int f = TGameData::kBonusWater; f <= TGameData::kBonusDark; ++f) EXPECT_FLOAT_EQ(data.GetSkillBonus(f), 0.15f);
    // A weapon skill gives nothing even with an icon of a bonus kind.
    data.SetSkillSlot(2, 2, 1100);
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusStr), 0.0f);
    data.SetSkillSlot(2, 3, 1315);
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusAbp), 1.0f);
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusExp), 0.0f);
}

TEST_F(PartySkillTest, AnIdOutsideItsBonusRowGivesNothing) {
    // Skill 1146 has the same kind and icon as 1141, yet gives no fire bonus, so the value depends
    // on the id as well.
    data.LearnSkill(0, 1146);
    data.SetSkillSlot(0, 0, 1146);
    EXPECT_FLOAT_EQ(data.GetSkillBonus(TGameData::kBonusFire), 0.0f);
}

TEST_F(PartySkillTest, WeaponPointsCapAtAThousandAndTeachOneSkillPerHundred) {
    std::vector<std::int32_t> learned;
    // 99 points teach nothing. The next 851 reach 950 and teach slots 0 to 8, one skill per
    // hundred.
    data.AddWeponPoints(0, 1001, 99, learned);
    EXPECT_EQ(*data.GetMember(0)->WeponPoints(1001), 99);
    EXPECT_TRUE(learned.empty());
    data.AddWeponPoints(0, 1001, 851, learned);  // 950
    EXPECT_EQ(learned.size(), 9u);
    learned.clear();
    // 120 more points would make 1070, which is capped at 1000. Only slot 9's skill, 2009, is
    // taught.
    data.AddWeponPoints(0, 1001, 120, learned);
    EXPECT_EQ(*data.GetMember(0)->WeponPoints(1001), 1000);
    EXPECT_EQ(learned, (std::vector<std::int32_t>{2009}));
    // The points stay with the weapon id and the member.
    EXPECT_EQ(*data.GetMember(1)->WeponPoints(1001), 0);
}

TEST_F(PartySkillTest, AStepTeachesItsSkillOnlyWhenItsThresholdIsReached) {
    std::vector<std::int32_t> learned;
    data.AddWeponPoints(1, 1002, 299, learned);
    EXPECT_TRUE(learned.empty());
    data.AddWeponPoints(1, 1002, 1, learned);
    EXPECT_EQ(learned, (std::vector<std::int32_t>{2200}));
    learned.clear();
    // Accessory points follow the same rule of one slot per hundred: slot 2 needs 300, so 250
    // teaches nothing and 50 more teaches 2300.
    data.AddAccessoryPoints(1, 2001, 250, learned);
    EXPECT_TRUE(learned.empty());
    data.AddAccessoryPoints(1, 2001, 50, learned);
    EXPECT_EQ(learned, (std::vector<std::int32_t>{2300}));
}

TEST_F(PartySkillTest, PointsOutsideTheKeptIdRangesAreIgnored) {
    std::vector<std::int32_t> learned;
    // Each call is outside a kept range: weapon ids 1250 and 999, accessory ids 2200 and
    // INT32_MIN, and member 8. None of them adds points or teaches a skill.
    data.AddWeponPoints(0, 1250, 1000, learned);
    data.AddWeponPoints(0, 999, 1000, learned);
    data.AddAccessoryPoints(0, 2200, 1000, learned);
    data.AddAccessoryPoints(0, INT32_MIN, 1000, learned);
    data.AddWeponPoints(8, 1001, 1000, learned);
    EXPECT_TRUE(learned.empty());
    EXPECT_TRUE(Learned(0).empty());
    // The point tables answer for weapon id 1199 but not 1200, and for accessory id 2199 but not
    // 1999.
    EXPECT_EQ(data.GetMember(0)->WeponPoints(1200), nullptr);
    EXPECT_NE(data.GetMember(0)->WeponPoints(1199), nullptr);
    EXPECT_EQ(data.GetMember(0)->AccessoryPoints(1999), nullptr);
    EXPECT_NE(data.GetMember(0)->AccessoryPoints(2199), nullptr);
}

TEST_F(PartySkillTest, MasteryFlagsFollowMembersZeroAndOneOnly) {
    // Member 1 learning ten of the eleven skills in the 2300 run leaves flag 1003 at 0. The
    // eleventh skill, followed by UpdateMasteryFlags, sets the flag to 1.
    for (std::int32_t id = 2300; id <= 2309; ++id) data.LearnSkill(1, id);
    EXPECT_EQ(data.GetFlag(1003), 0);
    data.LearnSkill(1, 2310);
    data.SetSkillSlot(1, 0, 2305);  // a slotted skill still counts
    data.UpdateMasteryFlags();
    EXPECT_EQ(data.GetFlag(1003), 1);
    // Member 2 learning the whole 2200 run leaves flag 1002 at 0.
    for (std::int32_t id = 2200; id <= 2212; ++id) data.LearnSkill(2, id);
    EXPECT_EQ(data.GetFlag(1002), 0);
    // A flag holding another value keeps it.
    data.SetFlag(1000, 7);
    // Member 0 learning the whole 2000 run leaves the 7 in flag 1000 unchanged.
    for (std::int32_t id = 2000; id <= 2014; ++id) data.LearnSkill(0, id);
    EXPECT_EQ(data.GetFlag(1000), 7);
}

TEST_F(PartySkillTest, ListAndDropLeaveOutWeaponSkillsOfOtherKinds) {
    for (std::int32_t id : {2201, 501, 2003, 1141, 2001, 2300}) data.LearnSkill(0, id);
    // The list is sorted by id and omits weapon skills whose kind does not match the weapon.
    // Kind-0 weapon 1001 keeps the kind-4 skills, and the kind-2 staff keeps only the kind-6 one.
    // Kind-7 skill 2300 shows for neither.
    EXPECT_EQ(data.ListSkills(0, 1001), (std::deque<std::int32_t>{501, 1141, 2001, 2003}));
    EXPECT_EQ(data.ListSkills(0, 1002), (std::deque<std::int32_t>{501, 1141, 2201}));
    data.SetSkillSlot(0, 0, 2001);
    data.SetSkillSlot(0, 1, 2201);
    data.SetSkillSlot(0, 2, 501);
    // For the staff, the slot holding kind-4 skill 2001 is emptied and 2001 goes back to the end
    // of the learned list. The kind-6 skill and the general skill stay slotted.
    data.DropOtherWeponSkills(0, 1002);
    EXPECT_EQ(data.GetSkillSlot(0, 0), 0);
    EXPECT_EQ(data.GetSkillSlot(0, 1), 2201);
    EXPECT_EQ(data.GetSkillSlot(0, 2), 501);
    EXPECT_EQ(Learned(0).back(), 2001);
}

// Feeds StoreMember through the TPartyCharacter overrides. It returns the values the test sets,
// weapon 1007, accessory 2004 for slot 'A' and 2005 for any other slot.
struct FakeCharacter : TPartyCharacter {
    TPartyCharacterValues values;
    TPartyCharacterValues GetRecordValues() const override { return values; }
    std::int32_t GetWeaponId() const override { return 1007; }
    std::int32_t GetAccessoryId(char slot) const override { return slot == 'A' ? 2004 : 2005; }
};

TEST_F(PartySkillTest, StoreRestoreAndInitFromHero) {
    data.LearnSkill(3, 501);
    FakeCharacter c;
    c.values.partySlot = 3;
    c.values.level = 12;
    c.values.maxHp = 500;
    c.values.hp = 20;
    c.values.maxMp = 60;
    c.values.useGauge = 400;
    c.values.stats = {5, 6, 7, 8};
    c.values.rates[5] = 0.5f;
    c.values.savedValues[9] = 42;
    // StoreMember writes into the member given by values.partySlot and takes the record's id from
    // that slot.
    data.StoreMember(c);
    const TPartyRecord& r = *data.GetMember(3);
    EXPECT_EQ(r.id, 3);
    EXPECT_EQ(r.level, 12u);
    EXPECT_EQ(r.hp, 20);
    EXPECT_EQ(r.stats, (std::array<std::int32_t, 4>{5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(r.rates[5], 0.5f);
    EXPECT_EQ(r.weapon, 1007);
    EXPECT_EQ(r.accessories, (std::array<std::int32_t, 2>{2004, 2005}));
    EXPECT_EQ(r.savedValues[9], 42);
    EXPECT_EQ(r.learned, (std::vector<std::int32_t>{501}));  // the record's own lists stay

    // Restoring refills hp and mp to their stored maxima and zeroes the use gauge, so hp 20
    // becomes 500.
    data.RestoreMember(3);
    EXPECT_EQ(r.hp, 500);
    EXPECT_EQ(r.mp, 60);
    EXPECT_EQ(r.useGauge, 0);
    c.values.partySlot = 8;  // a slot outside the party is not stored
    data.StoreMember(c);
    data.RestoreMember(8);

    THrdefRecord hero;
    hero.id = 3;
    hero.level = 4;
    hero.maxHp = 250;
    hero.weapon = 1001;
    kvtest::WriteTable(dir / "hrdef.tbl", std::vector<THrdefRecord>{hero});
    LoadHrdefTable(dir / "hrdef.tbl");
    TPartyRecord& fresh = *data.GetMember(3);
    // InitFromHero takes level 4, hp 250 and weapon 1001 from hero record 3. It also empties the
    // learned list and saved values that the earlier calls had filled.
    fresh.InitFromHero(3);
    EXPECT_EQ(fresh.level, 4u);
    EXPECT_EQ(fresh.hp, 250);
    EXPECT_EQ(fresh.weapon, 1001);
    EXPECT_TRUE(fresh.learned.empty());
    EXPECT_EQ(fresh.savedValues[9], 0);
}

}  // namespace
