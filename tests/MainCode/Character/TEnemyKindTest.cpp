/*
 * Tests for the enemy kind classes on the EnemyFixture, whose SetUp registers records for the type
 * ids used below. Enemies are placed through the fixture and then driven directly by React calls,
 * ControlStep, Revive or ChooseAction, or through the pool's Update. The tests cover how heavy
 * kinds resist knock-downs until a killing blow, and how revival limits and stat growth vary by
 * type. The boss's distance table and its time stop are checked through the global time-stop
 * functions, whose board lasts as long as a boss that uses it.
 */
#include "MainCode/Character/TEnemyKind.h"

#include <gtest/gtest.h>

#include "MainCode/Effect/TEffectManager.h"
#include "support/EnemyFixture.h"

namespace {

// An effect that lasts until it is killed.
class LastingEffect : public TEffect {
public:
    // It is built with an empty frame pointer, and Update keeps it alive until something kills it,
    // so the test can watch the effect manager end it.
    LastingEffect() : TEffect(TCountedPtr<TFrame8>()) {}
    bool Update() override { return IsAlive(); }
    TEffect* Clone() const override { return new LastingEffect(); }
};

class EnemyKindTest : public kvtest::EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // Records for each type the tests place are registered before any test body runs.
        for (int id : {22, 59, 10011, 10024, 10025, 10027}) Record(id);
    }
};

TEST_F(EnemyKindTest, AHeavyEnemyFallsOnlyToItsKillingBlow) {
    const auto e = Place(22, D3DXVECTOR3(5, 0, 0));
    // The knock-down bit on a heavy enemy that survives leaves it in basic state 0 at reaction
    // level 1, with one combo hit counted.
    e->React1(0, 0, TFighter::kHitKnockDown, 1000, true, 1.0f, 120.0f, 10);
    EXPECT_EQ(e->GetBasicState(), 0);
    EXPECT_EQ(e->GetReactionLevel(), 1);
    EXPECT_EQ(e->GetComboHits(), 1);
    // Outside the player's actions the combo starts afresh every tick.
    e->ControlStep();
    EXPECT_EQ(e->GetComboHits(), 0);
    // The last argument is damage; 1000 kills it, and only then does the heavy enemy go to state 7
    // at the down level.
    e->React4(0, 0, 0, 100000, true, 1.0f, 120.0f, 0.1f, 1000);
    EXPECT_EQ(e->GetBasicState(), 7);
    EXPECT_EQ(e->GetReactionLevel(), TFighter::kLevelDown);
}

// Killed outside the player's actions, every heavy kind is knocked, lies down and dies: the
// heavy step that lifts it back to its feet runs only while it lives.
TEST_F(EnemyKindTest, AKilledHeavyEnemyFallsAndDiesEvenOutsideThePlayersActions) {
    // The loop below depends on the player being outside action mode, which this assertion pins
    // down.
    ASSERT_NE(player->GetControlMode(), TPartyMember::kModeAction);
    for (int type : {22, 59, 10025}) {
        const auto e = Place(type, D3DXVECTOR3(5, 0, 0));
        e->React1(0, 0, 0, 10, true, 1.0f, 120.0f, 1000);
        ASSERT_EQ(e->GetHp(), 0) << type;
        std::vector<int> states;
        int ticks = 0;
        // The loop runs up to 300 pool updates and logs each change of basic state, so the
        // expected list holds each state once, in order.
        while (pool->GetLive().count(e->GetObjectId()) && ticks < 300) {
            pool->Update();
            if (states.empty() || states.back() != e->GetBasicState()) states.push_back(e->GetBasicState());
            ++ticks;
        }
        EXPECT_LT(ticks, 300) << type << " still fights";
        EXPECT_TRUE(pool->IsDefeated(type)) << type;
        EXPECT_EQ(states, (std::vector<int>{7, 9})) << type << ": knocked, then down";
    }
}

TEST_F(EnemyKindTest, TheHeavyByFacingFallsTheWayItWasHit) {
    const auto e = Place(59, D3DXVECTOR3(5, 0, 0));
    // Type 59 downed by a type-2 hit goes to state 8, and its knock divisor keeps the 120 passed
    // in the call.
    e->React2(0, 0, 0, 10, false, 1.0f, 120.0f, 1000);
    EXPECT_EQ(e->GetBasicState(), 8);
    EXPECT_FLOAT_EQ(e->GetKnockDivisor(), 120.0f);
}

TEST_F(EnemyKindTest, RevivalsByType) {
    const auto once = Place(10024, D3DXVECTOR3(5, 0, 0));
    auto* k3 = dynamic_cast<TEnemyKind3*>(once.Get());
    ASSERT_NE(k3, nullptr);
    const int str = k3->GetStr();
    // Type 10024 revives once at full HP with strength scaled by 1.1 and truncated to int; after a
    // second kill, Revive leaves it at 0 HP.
    k3->TakeDamage(100000);
    k3->Revive();
    EXPECT_EQ(k3->GetHp(), k3->GetMaxHp());
    EXPECT_EQ(k3->GetStr(), static_cast<int>(str * 1.1f));
    k3->TakeDamage(100000);
    k3->Revive();
    EXPECT_EQ(k3->GetHp(), 0) << "its one revival is used up";

    TEnemyRecord& r = Record(10011);
    // With every stat at 10000 and base level 0, type 10011 revives each time at full HP, but its
    // strength stops growing.
    r.stats = {10000, 20, 20, 20};
    r.baseLevel = 0;
    const auto always = Place(10011, D3DXVECTOR3(6, 0, 0));
    auto* k = dynamic_cast<TEnemyKind3*>(always.Get());
    const int strong = k->GetStr();
    for (int i = 0; i < 5; ++i) {
        k->TakeDamage(100000);
        k->Revive();
        EXPECT_EQ(k->GetHp(), k->GetMaxHp());
    }
    EXPECT_EQ(k->GetStr(), strong) << "a stat of 10000 or more grows no more";
}

TEST_F(EnemyKindTest, TheBossChoosesByDistanceAndNeverItsSpecialInATimeStop) {
    // These are the expected actions at distance 4.0 for draws 0 through 9; just past 4.0, and at
    // 2.0, the table gives other actions.
    const int middle[10] = {1, 1, 4, 4, 0, 7, 3, 3, 6, 6};
    for (std::uint32_t r = 0; r < 10; ++r) EXPECT_EQ(TEnemyKind5::ActionByDistance(4.0f, r), middle[r]);
    EXPECT_EQ(TEnemyKind5::ActionByDistance(4.01f, 0), 5);
    EXPECT_EQ(TEnemyKind5::ActionByDistance(2.0f, 9), 8);
    const auto boss = Place(10027, D3DXVECTOR3(5, 0, 0));
    // With time stopped, 300 choices at distance 3 never pick action state 10.
    SetTimeStop(true, nullptr, player.Get());
    for (int i = 0; i < 300; ++i) {
        boss->ChooseAction(3.0f);
        EXPECT_NE(boss->GetActionState(), 10);
    }
}

TEST_F(EnemyKindTest, TheTimeStopHoldsThePlayerUntilTheBossGoes) {
    // No board exists before a type-10025 boss is placed; once one exists, it is released only
    // when the last such boss is removed.
    EXPECT_EQ(GetTimeStopBoard(), nullptr);
    const D3DXVECTOR3 start(0, 0, 0);
    EXPECT_FALSE(HoldInTimeStop(player.Get())) << "harmless while off";
    auto boss = Place(10025, D3DXVECTOR3(5, 0, 0));
    auto second = Place(10025, D3DXVECTOR3(-5, 0, 0));
    ASSERT_NE(GetTimeStopBoard(), nullptr);
    TCountedPtr<TFrame8> camera = CreateFrame("camera");
    const int begun = GetTimeStopsBegun();
    // A time-stop attack landing with the last argument false starts a 600-tick timer and counts
    // one time stop.
    boss->OnHitLanded(player.Get(), TEnemyKind5::kTimeStopAttack, 10, false);
    EXPECT_TRUE(IsTimeStopped());
    EXPECT_EQ(GetTimeStopTimer(), 600);
    CountTimeStopDown();
    // Calling SetTimeStop again while time is stopped neither restarts the timer nor adds to the
    // count.
    SetTimeStop(true, camera.Get(), player.Get());
    EXPECT_EQ(GetTimeStopTimer(), 599) << "turning on twice does not restart the timer";
    EXPECT_EQ(GetTimeStopsBegun(), begun + 1) << "nor counts a second time stop";
    player->GetFramePtr()->SetPositionXYZ(3, 0, 3);
    // HoldInTimeStop returns true and puts the player, moved to (3,0,3), back at the origin.
    EXPECT_TRUE(HoldInTimeStop(player.Get()));
    EXPECT_EQ(player->GetPosition(), start);
    // The first boss goes: the player is free, the board stays for the other boss.
    pool->Remove(boss->GetObjectId());
    // The test also clears its own reference to the removed boss before checking that time runs
    // again.
    boss = TCountedPtr<TEnemy>();
    EXPECT_FALSE(IsTimeStopped());
    EXPECT_NE(GetTimeStopBoard(), nullptr);
    pool->Remove(second->GetObjectId());
    second = TCountedPtr<TEnemy>();
    EXPECT_EQ(GetTimeStopBoard(), nullptr);
}

TEST_F(EnemyKindTest, TheNextHitThePlayerTakesEndsTheTimeStop) {
    const auto boss = Place(10025, D3DXVECTOR3(5, 0, 0));
    boss->OnHitLanded(player.Get(), TEnemyKind5::kTimeStopAttack, 10, false);
    ASSERT_TRUE(IsTimeStopped());
    const D3DXVECTOR3 at(0, 1, -0.5f);
    // This hit volume lands on the player, and receiving it ends the time stop.
    THitVolumeCounted hit(-1, root.Get(), &at, 9, 10, 1, 0, 0, -1, 0, 5, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
    player->ReceiveHit(&hit);
    EXPECT_FALSE(IsTimeStopped());
}

TEST_F(EnemyKindTest, TheBossStrikesWhenTheTimerRunsOut) {
    const auto boss = Place(10025, D3DXVECTOR3(5, 0, 0));
    boss->OnHitLanded(player.Get(), TEnemyKind5::kTimeStopAttack, 10, true);
    EXPECT_FALSE(IsTimeStopped()) << "a hit already landed does not stop time";
    boss->OnHitLanded(player.Get(), TEnemyKind5::kTimeStopAttack, 10, false);
    THitDef strike;
    strike.id = TEnemyKind5::kStrikeAttack;
    strike.lifetime = 30;
    // The strike attack is registered in the hit table with a lifetime of 30, so the boss's strike
    // has a definition to spawn from.
    THitTable::Insert(strike);
    int strikes = 0;
    // Over 600 control steps the timer runs down to 0, and exactly one new attack object appears,
    // counted by comparing sizes before and after each step.
    for (int t = 0; t < 600; ++t) {
        const std::size_t before = boss->GetAttackObjects().size();
        boss->ControlStep();
        strikes += boss->GetAttackObjects().size() > before;
    }
    EXPECT_EQ(GetTimeStopTimer(), 0);
    EXPECT_TRUE(IsTimeStopped()) << "a missed strike leaves time stopped";
    EXPECT_EQ(strikes, 1);
}

TEST_F(EnemyKindTest, AnAuraLivesWithItsEnemy) {
    // A private effect manager holding only a lasting effect under id 801 lets the test count the
    // live effects of this one enemy.
    TEffectManager effects{TEffectManager::Empty{}};
    effects.Register(801, new LastingEffect());
    kvtest::BareScene withEffects(root.Get(), &effects);
    withEffects.SetPlayer(player.Get());
    Record(5);
    // The pool is made with new and handed to a counted pointer that releases it at the end of the
    // test; the type is preloaded before it is spawned.
    auto& p = *new TEnemyPool(&withEffects, 10, 100.0f, {}, {});
    TCountedPtr<TEnemyPool> owned(&p);
    p.Preload(5);
    const D3DXVECTOR3 at(5, 0, 0), facing(0, 0, 1);
    const auto e = p.Spawn(5, &at, &facing, 100.0f, true);
    auto* k2 = dynamic_cast<TEnemyKind2*>(e.Get());
    ASSERT_NE(k2, nullptr);
    ASSERT_NE(k2->GetAura(), nullptr);
    EXPECT_EQ(effects.GetLiveCount(), 1u);
    // Removing the enemy kills its aura, and the manager's next Update drops it, leaving no live
    // effect.
    p.Remove(e->GetObjectId());
    effects.Update();
    EXPECT_EQ(effects.GetLiveCount(), 0u);
    // Detaching again after the effects are gone touches nothing.
    effects.Clear();
    e->Detach();
}

}  // namespace
