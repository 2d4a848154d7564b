// A party member's fighting values from its equipment, skills and item effects; its status
// timers; its reactions by hit type and what a hit inflicts.
#include <gtest/gtest.h>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TDerivedStats.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuRules.h"
#include "support/PartyFixture.h"

namespace {

using kvtest::PartyTest;

class StatusTest : public PartyTest {
protected:
    // The accessory table is freed before the base fixture's own teardown.
    void TearDown() override {
        FreeAccessoryTable();
        PartyTest::TearDown();
    }
    // A timed item effect of the member adding the four values.
    static void Boost(int member, std::array<std::int32_t, 4> values) {
        // The four values add to STR, VIT, INT and MEN in that order; {5, 0, 2, 0} raises STR by 5
        // and INT by 2. These tests never run the countdown of 100 down.
        TCountedPtr<TItemMeanState> state(new TItemMeanState);
        state->boosts = values;
        state->countdown = 100;
        GetGameData()->GetItemEffect(member)->Apply(state);
    }
    // Accessory 2001: VIT +3, MEN +1, Fire - 0.5, Dark - 0.25; 2002: VIT +2, Fire - 0.7.
    static void TwoAccessories() {
        TAccessoryRecord& a = FindAccessory(2001);
        a.physicalDefence = 3;
        a.magicDefence = 1;
        // Element defences use the same indices as the rates: 0 is Fire and 5 is Dark. The rows
        // below read rates 0, 2 and 5 as Fire, Wind and Dark.
        a.elementDefences = {0.5f, 0, 0, 0, 0, 0.25f};
        TAccessoryRecord& b = FindAccessory(2002);
        b.physicalDefence = 2;
        b.elementDefences = {0.7f, 0, 0, 0, 0, 0};
    }
};

TEST_F(StatusTest, DerivedStatsAddAccessoriesSkillBonusesAndTheItemEffect) {
    TPartyRecord& record = *GetGameData()->GetMember(0);
    record.stats = {50, 40, 30, 20};
    record.rates = {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f};
    record.accessories = {2001, 2002};
    TwoAccessories();
    TCountedPtr<TPartyMember> member = Make(0, 0);
    TGameData* data = GetGameData();
    // The skill bonuses and the item effect are set after the member is built and still count, so
    // the values are worked out when read. Fire works out to 1.0 - 0.5 - 0.7 = -0.2, which is held
    // at 0.
    data->SetSkillBonus(TGameData::kBonusStr, 0.1f);
    data->SetSkillBonus(TGameData::kBonusWater, 0.25f);
    Boost(0, {5, 0, 2, 0});
    struct Row {
        const char* what;
        double got, want;
    };
    const Row rows[] = {
        {"STR: 0.1 x 50 + (50 + 5)", static_cast<double>(member->GetStr()), 60},
        {"VIT with +3 and +2 worn", static_cast<double>(member->GetVit()), 45},
        {"INT with the item's +2", static_cast<double>(member->GetInt()), 32},
        {"MEN with +1 worn", static_cast<double>(member->GetMen()), 21},
        {"Fire 1.0 - 0.5 - 0.7 stays 0", member->GetFireRate(), 0.0},
        {"Water 1.0 less its quarter", member->GetWaterRate(), 0.75},
        {"Wind untouched", member->GetWindRate(), 0.5},
        {"Dark 1.0 - 0.25", member->GetDarkRate(), 0.75},
        {"STR bonus for the status page", static_cast<double>(member->GetStrBonus()), 10},
        {"VIT bonus leaves accessories out", static_cast<double>(member->GetVitBonus()), 0},
    };
    for (const Row& r : rows) EXPECT_NEAR(r.got, r.want, 1e-6) << r.what;
    EXPECT_TRUE(member->IsItemEffectActive());
    // The slots are named by the letters 'A' and 'B' and follow the order of the record's
    // accessory list.
    EXPECT_EQ(member->GetAccessoryId('A'), 2001);
    EXPECT_EQ(member->GetAccessoryId('B'), 2002);
}

// The status page over a scene without a player works the played record out itself: what
// it wears, its skills and its item effect count as they do for the member on the field.
TEST_F(StatusTest, ARecordOffTheFieldCountsWhatItWearsAsTheMemberDoes) {
    // derived::OfRecord and the member's getters must give the same numbers, and so must the
    // status page when no VIT skill bonus is set. In the last row, VIT is 40 + 3 + 2 worn, plus
    // 0.1 x 40 = 4 from the skill and 2 from the item, giving 51. The shown bonus is 4 + 2 = 6.
    TwoAccessories();
    TGameData* data = GetGameData();
    struct Row {
        const char* what;
        std::array<std::int32_t, 2> worn;
        float vitBonus;
        std::array<std::int32_t, 4> item;
        std::array<std::int32_t, 4> stats;  // effective STR, VIT, INT, MEN
        std::array<float, 3> rates;         // Fire, Wind, Dark
        std::int32_t vitShown;              // the VIT bonus the page shows beside the raw value
    };
    const Row rows[] = {
        {"nothing worn", {2000, 2000}, 0, {0, 0, 0, 0}, {50, 40, 30, 20}, {1.0f, 0.5f, 1.0f}, 0},
        {"A only", {2001, 2000}, 0, {0, 0, 0, 0}, {50, 43, 30, 21}, {0.5f, 0.5f, 0.75f}, 0},
        {"B only", {2000, 2002}, 0, {0, 0, 0, 0}, {50, 42, 30, 20}, {0.3f, 0.5f, 1.0f}, 0},
        {"both: Fire stays 0", {2001, 2002}, 0, {0, 0, 0, 0}, {50, 45, 30, 21}, {0.0f, 0.5f, 0.75f}, 0},
        {"both, a VIT skill and an item", {2001, 2002}, 0.1f, {0, 2, 0, 1}, {50, 51, 30, 22}, {0.0f, 0.5f, 0.75f}, 6},
    };
    for (const Row& r : rows) {
        // Every row starts from the same record stats and rates and a cleared item effect, so
        // nothing carries over from the previous row. The member is made before the VIT bonus is
        // set.
        TPartyRecord& record = *data->GetMember(0);
        record.stats = {50, 40, 30, 20};
        record.rates = {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f};
        record.accessories = r.worn;
        data->GetItemEffect(0)->Clear();
        if (r.item != std::array<std::int32_t, 4>{}) Boost(0, r.item);
        TCountedPtr<TPartyMember> member = Make(0, 0);
        data->SetSkillBonus(TGameData::kBonusVit, r.vitBonus);
        const derived::TRecordStats d = derived::OfRecord(0);
        EXPECT_EQ(d.stats, r.stats) << r.what;
        EXPECT_EQ((std::array<int, 4>{member->GetStr(), member->GetVit(), member->GetInt(), member->GetMen()}), r.stats)
            << r.what;
        const float got[3] = {d.rates[0], d.rates[2], d.rates[5]};
        const float onField[3] = {member->GetFireRate(), member->GetWindRate(), member->GetDarkRate()};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[k], r.rates[k], 1e-6) << r.what << " rate " << k;
            EXPECT_NEAR(onField[k], r.rates[k], 1e-6) << r.what << " rate " << k;
        }
        EXPECT_EQ(d.bonuses[1], r.vitShown) << r.what;
        EXPECT_EQ(member->GetVitBonus(), r.vitShown) << r.what;
        if (r.vitBonus != 0) continue;  // the page takes the bonuses of the skills slotted
        // GetPlayerStatus with no scene player reads the played record. Its defence is the
        // effective VIT, and its attack is the effective STR plus the worn weapon's attack.
        const menu::TStatusValues page = menuhost::GetPlayerStatus(nullptr);
        EXPECT_EQ(page.defence, r.stats[1]) << r.what;
        EXPECT_EQ(page.attack, r.stats[0] + FindWepon(record.weapon).attack) << r.what;
        EXPECT_NEAR(page.rates[0], r.rates[0], 1e-6) << r.what;
    }
    data->GetItemEffect(0)->Clear();
    data->SetSkillBonus(TGameData::kBonusVit, 0);
    data->GetMember(0)->accessories = {7, 2500};  // ids the table does not know: nothing worn
    EXPECT_EQ(derived::OfRecord(0).stats[1], 40);
    EXPECT_EQ(derived::OfRecord(-1).stats, (std::array<std::int32_t, 4>{})) << "no such member";
}

TEST_F(StatusTest, AttackPowerByFrameKindHandsMagicAndAttackBoosts) {
    // STR is 50 and INT is 7. Weapons are found at kWeaponOfKind plus the frame kind, with 10000
    // added for the left hand's weapon, so kind 8's left hand uses 20 and its right hand 40.
    FindWepon(kvtest::kWeaponOfKind + 2).attack = 30;
    FindWepon(kvtest::kWeaponOfKind + 8).attack = 40;
    FindWepon(kvtest::kWeaponOfKind + 8 + 10000).attack = 20;
    GetGameData()->GetMember(0)->stats = {50, 1, 7, 1};
    struct Row {
        int kind, selector, flags;
        int power;
        const char* what;
    };
    const Row rows[] = {
        {2, 0, 0, 80, "kind 2, body: both hands' 30 + STR"},
        {2, 1, 0, 80, "kind 2, left hand"},
        {8, 0, 0, 80, "kind 8, body: (40 + 20) / 2 + STR"},
        {8, 1, 0, 70, "kind 8, left hand: its 20 + STR"},
        {8, 2, 0, 90, "kind 8, right hand: its 40 + STR"},
        {8, 2, 0x100, 14, "magic: INT x 2, whatever the weapons"},
        {0, 1, 0, 60, "kind 0, empty left hand: the right weapon's 10 + STR"},
        {0, 7, 0, 60, "a frame kind the table should not hold still gets a power"},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh member built with that row's frame kind. The parent frame must be
        // set whatever the selector is.
        TCountedPtr<TPartyMember> member = Make(0, r.kind);
        THitDef def;
        def.parentSelector = static_cast<std::uint8_t>(r.selector);
        def.hitFlags = r.flags;
        TFrame8* parent = nullptr;
        D3DXVECTOR3 at;
        float radius = 0;
        int power = -1, element = -2, kind = -2;
        member->GetAttackParams(def, &parent, &at, &radius, &power, &element, &kind);
        EXPECT_EQ(power, r.power) << r.what;
        EXPECT_NE(parent, nullptr) << r.what;
    }
    // Boost 1 (x1.1) wins over boost 2 (x1.2) while both run.
    TCountedPtr<TPartyMember> member = Make(0, 0);
    THitDef def;
    TFrame8* parent = nullptr;
    D3DXVECTOR3 at;
    float radius = 0;
    int power = 0, element = 0, kind = 0;
    // The boost scales STR only: 50 x 1.2 = 60, plus the kind 0 weapon's 10. With boost 1 also
    // running, it is 50 x 1.1 = 55, plus 10.
    member->StartStatusTimer(TPartyMember::kBoost2, 120);
    member->GetAttackParams(def, &parent, &at, &radius, &power, &element, &kind);
    EXPECT_EQ(power, 10 + 60);
    member->StartStatusTimer(TPartyMember::kBoost1, 120);
    member->GetAttackParams(def, &parent, &at, &radius, &power, &element, &kind);
    EXPECT_EQ(power, 10 + 55);
}

TEST_F(StatusTest, StatusTimersRunOutAndPoisonNeverKills) {
    // HP 9 and MP 3 are stored before the member is made. A silence of 1 tick blocks spending
    // until one update has run, and spending 0 still costs 1 MP. With poison and sickness running,
    // HP goes from 9 to 5 and MP from 2 to 1 over the first 60 updates, and to 1 and 0 by update
    // 240.
    TPartyRecord& record = *GetGameData()->GetMember(0);
    record.hp = 9;
    record.mp = 3;
    TCountedPtr<TPartyMember> member = Make(0, 0);
    member->StartStatusTimer(TPartyMember::kPoison, 5000);
    member->StartStatusTimer(TPartyMember::kSickness, 5000);
    member->StartStatusTimer(TPartyMember::kSilence, 1);
    member->StartStatusTimer(TPartyMember::kBoost1, 120);
    member->StartStatusTimer(TPartyMember::kFear, -5);  // ignored
    EXPECT_FALSE(member->TrySpendMp(0)) << "silence refuses";
    member->UpdateStatusTimers();
    EXPECT_TRUE(member->TrySpendMp(0)) << "a condition of n ticks holds for n steps";
    EXPECT_EQ(member->GetMp(), 2) << "spending counts at least 1";
    for (int tick = 1; tick < 60; ++tick) member->UpdateStatusTimers();
    EXPECT_EQ(member->GetHp(), 5);
    EXPECT_EQ(member->GetMp(), 1);
    for (int tick = 0; tick < 180; ++tick) member->UpdateStatusTimers();
    EXPECT_EQ(member->GetHp(), 1) << "poison bites while HP is 5 or more, so it never kills";
    EXPECT_EQ(member->GetMp(), 0);
    EXPECT_FALSE(member->IsStatusRunning(TPartyMember::kBoost1));
    // An expired timer reads 0 ticks and is no longer running. After 5000 more updates, poison's
    // counter is also back to 0.
    EXPECT_EQ(member->GetStatusTimer(TPartyMember::kBoost1).ticks, 0);
    EXPECT_FALSE(member->IsStatusRunning(TPartyMember::kFear));
    for (int tick = 0; tick < 5000; ++tick) member->UpdateStatusTimers();
    EXPECT_FALSE(member->IsStatusRunning(TPartyMember::kPoison));
    EXPECT_EQ(member->GetStatusTimer(TPartyMember::kPoison).counter, 0);
}

TEST_F(StatusTest, TheSixConditionsOutlastTheMemberInItsRecord) {
    TCountedPtr<TPartyMember> member = Make(0, 0);
    member->StartStatusTimer(TPartyMember::kConfusion, 300);
    member->StartStatusTimer(TPartyMember::kSlow, 40);
    member->StartStatusTimer(TPartyMember::kBoost2, 100);
    // After StoreMember, a member made again from the record starts with the same remaining ticks,
    // and its HUD view reads the same 300 from counter 2.
    GetGameData()->StoreMember(*member);
    // The first member is released before the rebuild, so the second one is built from what was
    // stored.
    member = TCountedPtr<TPartyMember>();
    TCountedPtr<TPartyMember> rebuilt = Make(0, 0);
    EXPECT_EQ(rebuilt->GetStatusTimer(TPartyMember::kConfusion).ticks, 300);
    EXPECT_EQ(rebuilt->GetStatusTimer(TPartyMember::kSlow).ticks, 40);
    EXPECT_FALSE(rebuilt->IsStatusRunning(TPartyMember::kBoost2)) << "the attack boosts are not saved";
    EXPECT_EQ(rebuilt->GetHudView().GetStatusCounter(2), 300);
}

// ---- Reactions ----

class ReactionTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        // The random state is saved before the member is made and restored after it is released,
        // around every test.
        random_ = TRandom::Save();
        member = Make(0, 0);
    }
    void TearDown() override {
        member = TCountedPtr<TPartyMember>();
        TRandom::Restore(random_);
        PartyTest::TearDown();
    }
    TCountedPtr<TPartyMember> member;

private:
    TRandom::State random_;
};

// Before each row, the battle state and knock divisor are reset, HP is filled and then cut to the
// row's value, and the reaction level is set. Every reaction deals 1 damage, so HP always ends one
// lower, even when the reaction is resisted. Worked: at 1 HP a flinch drops HP to 0, which turns
// it into a knock-down at level 1000 with divisor 120 instead of the given 30.
TEST_F(ReactionTest, ReactionsByHitTypeAndReactionLevel) {
    struct Row {
        const char* what;
        int hitType, level, knockBits, strength, hp;
        bool fromFront, flag0x200;
        int wantLevel, wantMode;
        float wantDivisor;
    };
    const Row rows[] = {
        {"flinch at level 10 flinches again", 1, 10, 0, 5, 100, true, false, 10, 7, 30},
        {"flinch from behind", 2, 1, 0, 10, 100, false, false, 10, 8, 30},
        {"flinch while down: resisted", 1, 1000, 0, 10, 100, true, false, 1000, 0, 0},
        {"knock-down bits knock down", 1, 1, 0x20, 1000, 100, true, false, 1000, 9, 30},
        {"a flinch that kills knocks down", 1, 1, 0, 10, 1, false, false, 1000, 10, 120},
        {"React2 that kills knocks down too", 2, 1, 0, 10, 1, true, false, 1000, 9, 120},
        {"launch", 4, 1000, 0, 0, 100, true, false, 100000, 13, 30},
        {"launch while airborne juggles", 4, 100000, 0, 0, 100, true, false, 100000, 0, 0},
        {"stagger holds", 8, 1, 0, 100, 100, true, true, 100, 16, 0},
        {"stagger on the staggered knocks down", 8, 100, 0, 0, 100, false, false, 1000, 10, 120},
        {"blow-away", 16, 1, 0, 1000000, 100, true, false, 1000000, 9, 30},
        {"blow-away while down: resisted", 16, 1000, 0, 10, 100, true, false, 1000, 0, 0},
    };
    for (const Row& r : rows) {
        member->ResetBattleState();
        member->SetKnockDivisor(0);
        member->AddHp(10000);
        // HP is cut only when max HP is above the row's value; a row asking for more than the
        // maximum keeps full HP.
        if (member->GetMaxHp() > r.hp) member->SubtractHp(member->GetMaxHp() - r.hp);
        member->SetReactionLevel(r.level);
        switch (r.hitType) {
            case 1: member->React1(0, -1, r.knockBits, r.strength, r.fromFront, 1.0f, 30, 1); break;
            case 2: member->React2(0, -1, r.knockBits, r.strength, r.fromFront, 1.0f, 30, 1); break;
            case 4: member->React4(0, -1, r.knockBits, r.strength, r.fromFront, 1.0f, 30, 0.1f, 1); break;
            case 8: member->React8(0, -1, r.knockBits, r.strength, r.flag0x200, r.fromFront, 1.0f, 30, 1); break;
            default: member->React16(0, -1, r.knockBits, r.strength, r.fromFront, 1.0f, 30, 1); break;
        }
        EXPECT_EQ(member->GetReactionLevel(), r.wantLevel) << r.what;
        EXPECT_EQ(member->GetControlMode(), r.wantMode) << r.what;
        EXPECT_FLOAT_EQ(member->GetKnockDivisor(), r.wantDivisor) << r.what;
        EXPECT_EQ(member->GetHp(), r.hp - 1) << r.what;
    }
    member->ResetBattleState();
    member->React8(0, -1, 0, 100, true, true, 1.0f, 30, 0);
    EXPECT_EQ(member->GetReactionCounter(), 400) << "a 0x200 stagger holds 400 cycles";
    EXPECT_TRUE(member->IsStunned());
}

TEST_F(ReactionTest, ALandedHitRefundsTheItemGaugeByTheWeaponKind) {
    // Both records start with 5 used on the gauge. One landed hit with no target brings the hero,
    // frame kind 0, to -6 and the heroine, kind 3, to -3. A second hit on the hero changes
    // nothing.
    GetGameData()->GetMember(0)->useGauge = 5;
    GetGameData()->GetMember(1)->useGauge = 5;
    TCountedPtr<TPartyMember> hero = Make(0, 0);
    TCountedPtr<TPartyMember> heroine = Make(1, 3);
    hero->SpawnAttackHitEffects(nullptr, 0, 10, false);
    heroine->SpawnAttackHitEffects(nullptr, 0, 10, false);
    EXPECT_EQ(hero->GetItemGaugeUsed(), -6);
    EXPECT_EQ(heroine->GetItemGaugeUsed(), -3);
    hero->SpawnAttackHitEffects(nullptr, 0, 10, false);
    EXPECT_EQ(hero->GetItemGaugeUsed(), -6) << "nothing comes back once the gauge is empty";
}

}  // namespace
