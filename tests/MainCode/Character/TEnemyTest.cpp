/*
 * Tests for TEnemy and the effects fighters show. They run on the EnemyFixture and on
 * EnemyEffectsTest, which moves the player onto a second scene with its own effect manager and
 * enemy pool, where TaggedEffect and TMeshEffect entries record which effects a hit spawns and how
 * holds wait on their target. The rest cover placement and facing, level scaling of stats and hit
 * points, the decision table, reactions by hit type, timed holds, killing blows, death with drops
 * and defeat, stealing, and vanishing by distance. Enemies come from Place or the pool's Spawn and
 * are driven by React calls, ControlStep, RunAi or pool Update.
 */
#include "MainCode/Character/TEnemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TItemPickup.h"
#include "support/EnemyFixture.h"

namespace {

using kvtest::EnemyFixture;

class EnemyTest : public EnemyFixture {};

// Notes the id it was registered under each time a copy of it is spawned.
class TaggedEffect : public TEffect {
public:
    // Stores its id and the caller's list; clones keep the same list pointer, so the list must
    // outlive every copy.
    TaggedEffect(int id, std::vector<int>* spawned) : TEffect(TCountedPtr<TFrame8>()), id_(id), spawned_(spawned) {}
    bool Update() override { return IsAlive(); }
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override {
        // The id is noted before the base Start runs, once per spawned copy.
        spawned_->push_back(id_);
        TEffect::Start(serial, position, direction, parent, scene, colour);
    }
    TEffect* Clone() const override { return new TaggedEffect(id_, spawned_); }

private:
    int id_;
    std::vector<int>* spawned_;
};

// The player and the enemies on a scene with effects of their own.
class EnemyEffectsTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // The effect folder is global, so it is saved here and restored in TearDown.
        oldEffectFolder_ = TEffect::GetFolder();
        TEffect::SetFolder("effect/");
        Record(3);
        // The player leaves the fixture's scene first, so it is attached to one scene only and the
        // fixture's scene has no player.
        player->Detach();
        scene.SetPlayer(nullptr);
        effectScene.SetPlayer(player.Get());
        player->Attach(&effectScene);
        effectPool = TCountedPtr<TEnemyPool>(new TEnemyPool(&effectScene, 10, 1000.0f, {}, {}));
        effectScene.SetEnemyPool(effectPool);
        effectPool->Preload(3);
    }
    void TearDown() override {
        // Teardown runs in reverse: effects are cleared and the pool released before the player
        // leaves the scene, then the folder is restored and the base fixture tears down.
        effects.Clear();
        effectScene.SetEnemyPool(TCountedPtr<TEnemyPool>());
        effectPool = TCountedPtr<TEnemyPool>();
        player->Detach();
        effectScene.SetPlayer(nullptr);
        TEffect::SetFolder(oldEffectFolder_);
        EnemyFixture::TearDown();
    }
    TCountedPtr<TEnemy> Enemy(const D3DXVECTOR3& at) {
        const D3DXVECTOR3 facing(0, 0, 1);
        // Spawns a type-3 enemy at the given point, facing +z.
        return effectPool->Spawn(3, &at, &facing, 1000.0f, true);
    }

    // Declared before effectScene, which takes its address during construction.
    TEffectManager effects{TEffectManager::Empty{}};
    kvtest::BareScene effectScene{root.Get(), &effects};
    TCountedPtr<TEnemyPool> effectPool;

private:
    std::string oldEffectFolder_;
};

// Every kind of fighter shows the same effects for a hit of a type: the element's burst, the
// flash, the sparks of a knock-down (always from a launch on) and the wide flash of the two
// heaviest types.
TEST_F(EnemyEffectsTest, HitEffectsByHitTypeAreTheSameForEnemiesAndPartyMembers) {
    std::vector<int> spawned;
    // The expected ids are listed in spawn order: 104 appears twice for a knock-down, and 101
    // appears only for types 8 and 16.
    for (int id : {21, 100, 101, 104}) effects.Register(id, new TaggedEffect(id, &spawned));
    const auto enemy = Enemy(D3DXVECTOR3(5, 0, 0));
    const struct {
        int type, knockBits;
        std::vector<int> ids;
    } cases[] = {
        {1, 0, {21, 100}},
        {1, TFighter::kHitKnockDown, {21, 100, 104, 104}},
        {2, 0, {21, 100}},
        {2, TFighter::kHitKnockDown2, {21, 100, 104, 104}},
        {4, 0, {21, 100, 104, 104}},
        {8, 0, {21, 100, 104, 104, 101}},
        {16, 0, {21, 100, 104, 104, 101}},
    };
    // The same cases run against the enemy and the player, with the battle state reset before each
    // so one hit does not affect the next.
    for (TFighter* fighter : {static_cast<TFighter*>(enemy.Get()), static_cast<TFighter*>(player.Get())}) {
        for (const auto& c : cases) {
            fighter->ResetBattleState();
            spawned.clear();
            // Each hit type has its own React entry point with its own argument list.
            switch (c.type) {
                case 1: fighter->React1(1, 0, c.knockBits, 10, true, 1.0f, 120.0f, 1); break;
                case 2: fighter->React2(1, 0, c.knockBits, 10, true, 1.0f, 120.0f, 1); break;
                case 4: fighter->React4(1, 0, c.knockBits, 100000, true, 1.0f, 120.0f, 0.05f, 1); break;
                case 8: fighter->React8(1, 0, c.knockBits, 100, false, true, 1.0f, 120.0f, 1); break;
                default: fighter->React16(1, 0, c.knockBits, 1000000, true, 1.0f, 120.0f, 1); break;
            }
            EXPECT_EQ(spawned, c.ids) << (fighter == player.Get() ? "party member" : "enemy") << ", hit type "
                                      << c.type << ", knock bits " << c.knockBits;
        }
    }
}

// The holding rings and the ice holds wait on the fighter they hold while it answers held: an
// enemy is held in its basic state 14, and an enemy in an attack (state 16) is not held.
TEST_F(EnemyEffectsTest, HoldsWaitOnAHeldEnemyAndNotOnOneInTheMiddleOfAnAttack) {
    const D3DXVECTOR3 none(0, 0, 0), scale(1, 1, 1);
    // Eight identical mesh effects under ids 700 to 707 serve as the rings and ice holds.
    for (int id = 700; id <= 707; ++id)
        effects.Register(id, new TMeshEffect("board00.msh", 505, 300, 1, 0.05f, 0.001f, 0.02f, 1, false, 0, &none,
                                             &scale));
    // Spawns a hold at the enemy's position pointing up, then ties it to the enemy as its target
    // and to the player as its owner.
    const auto Hold = [&](int id, const TCountedPtr<TEnemy>& on) {
        const D3DXVECTOR3 at = on->GetPosition(), up(0, 1, 0);
        auto* mesh = dynamic_cast<TMeshEffect*>(
            effects.Spawn(id, &at, &up, root.Get(), &effectScene, effect_util::kWhite, &scale));
        EXPECT_NE(mesh, nullptr) << id;
        if (mesh) {
            mesh->SetTargetId(on->GetObjectId());
            mesh->SetOwnerId(player->GetObjectId());
        }
        return mesh;
    };
    const auto held = Enemy(D3DXVECTOR3(5, 0, 0));
    // A type-8 hit with this flag set puts the enemy in the held state.
    held->React8(0, 0, 0, 100, true, true, 1.0f, 120.0f, 1);
    ASSERT_EQ(held->GetBasicState(), TEnemy::kStateHeld);
    EXPECT_TRUE(held->GetEffectLink()->IsHeld());
    std::vector<TMeshEffect*> holds;
    for (int id = 700; id <= 707; ++id) holds.push_back(Hold(id, held));
    // After twenty updates with the enemy held, no hold has shattered or launched.
    for (int t = 0; t < 20; ++t) effects.Update();
    for (std::size_t i = 0; i < holds.size(); ++i) {
        ASSERT_NE(holds[i], nullptr);
        EXPECT_FALSE(holds[i]->IsShattering()) << 700 + i << " waits while its enemy is held";
        EXPECT_FALSE(holds[i]->HasLaunched()) << 700 + i;
    }
    // Released, it is let go on the next tick.
    held->ResetBattleState();
    effects.Update();
    for (std::size_t i = 0; i < holds.size(); ++i) EXPECT_TRUE(holds[i]->HasLaunched()) << 700 + i;

    const auto striking = Enemy(D3DXVECTOR3(-5, 0, 0));
    // StartAction(0) puts the enemy in its action state, which does not count as held, so the ring
    // launches and shatters on its first update.
    striking->StartAction(0);
    ASSERT_EQ(striking->GetBasicState(), TEnemy::kStateAction);
    EXPECT_FALSE(striking->GetEffectLink()->IsHeld());
    TMeshEffect* ring = Hold(700, striking);
    ASSERT_NE(ring, nullptr);
    effects.Update();
    EXPECT_TRUE(ring->HasLaunched()) << "an attack does not hold the ring back";
    EXPECT_TRUE(ring->IsShattering());

    // A party member is held in its control mode 16.
    EXPECT_FALSE(player->GetEffectLink()->IsHeld());
    // The same type-8 hit on the player switches its control mode to the hold mode.
    player->React8(0, 0, 0, 100, false, true, 1.0f, 120.0f, 1);
    EXPECT_EQ(player->GetControlMode(), TPartyMember::kModeHold);
    EXPECT_TRUE(player->GetEffectLink()->IsHeld());
}

TEST_F(EnemyTest, AFixedEnemyStandsASpawnedOneAppearsFirst) {
    Record(3);
    // The last argument chooses fixed placement or a spawn with an appearing motion.
    const auto fixed = Place(3, D3DXVECTOR3(5, 0, 0), true);
    const auto spawned = Place(3, D3DXVECTOR3(-5, 0, 0), false);
    EXPECT_EQ(fixed->GetBasicState(), 0);
    EXPECT_EQ(spawned->GetBasicState(), TEnemy::kStateAppear);
    EXPECT_TRUE(fixed->IsAlive());
    EXPECT_EQ(fixed->GetHome(), D3DXVECTOR3(5, 0, 0));
    EXPECT_EQ(fixed->GetPool(), pool.Get());
    // Found by the scene under its object id, the player by its own.
    EXPECT_EQ(scene.FindCharacter(fixed->GetObjectId()), fixed.Get());
    EXPECT_EQ(scene.FindCharacter(-1), nullptr);
}

TEST_F(EnemyTest, ANullDirectionFacesThePlayerAnyOtherIsFlattened) {
    Record(3);
    // The old pool is dropped before MakePool builds one with a distance of 1000.
    pool = TCountedPtr<TEnemyPool>();
    MakePool(10, 1000.0f, {}, {});
    pool->Preload(3);
    const D3DXVECTOR3 at(0, 0, 6), none(0, 0, 0), slanted(1, 5, 0);
    // A zero direction at (0,0,6) turns the enemy toward the player at the origin, so its front
    // points along -z.
    const auto facing = pool->Spawn(3, &at, &none, 100.0f, true);
    const D3DXVECTOR3 f = facing->GetFrontVector();
    EXPECT_NEAR(f.z, -1.0f, 1e-4f) << "toward the player at the origin";
    // Direction (1,5,0) loses its y part, leaving local axis 3 along +x.
    const auto flat = pool->Spawn(3, &at, &slanted, 100.0f, true);
    D3DXVECTOR3 g;
    flat->GetFramePtr()->GetLocalAxis(&g, 3);
    EXPECT_NEAR(g.x, 1.0f, 1e-4f);
    EXPECT_NEAR(g.y, 0.0f, 1e-4f);
}

TEST_F(EnemyTest, TheLevelScalesStatsAndHpWhichNeverPassesItsMaximum) {
    TEnemyRecord& r = Record(3);
    // With these records the max hp comes out 11564 above the base 36, and strength becomes 10.
    r.baseLevel = 98;
    r.growth = {0, 0, 0, 0, 1000};
    r.maxHp = 36;
    r.stats = {5, 6, 7, 8};
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    EXPECT_EQ(e->GetMaxHp(), 11564 + 36);
    EXPECT_EQ(e->GetHp(), e->GetMaxHp());
    EXPECT_EQ(e->GetStr(), 10);
    // Growth of 10000 pushes max hp past 99999, where it is clamped; hp starts full, so the gauge
    // is full.
    r.growth[4] = 10000;
    pool = TCountedPtr<TEnemyPool>();
    const auto huge = Place(3, D3DXVECTOR3(5, 0, 0));
    EXPECT_EQ(huge->GetMaxHp(), 99999);
    EXPECT_EQ(huge->GetHp(), 99999);
    EXPECT_FLOAT_EQ(huge->GetGaugeFill(), 1.0f);
}

TEST_F(EnemyTest, AMaxHpOfZeroShowsAnEmptyGauge) {
    TEnemyRecord& r = Record(3);
    // With a max hp of 0, the gauge reads 0.
    r.maxHp = r.hp = 0;
    r.baseLevel = 0;
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    EXPECT_EQ(e->GetMaxHp(), 0);
    EXPECT_FLOAT_EQ(e->GetGaugeFill(), 0.0f);
}

TEST_F(EnemyTest, DecisionRowsBySituation) {
    // Each situation gives a distance, a second value of 1.3 and then flags in order, and PickRow
    // maps it to a row of the decision table.
    const struct {
        TEnemySituation s;
        int row;
    } cases[] = {
        {{9.0f, 1.3f}, 22},
        {{5.0f, 1.3f, true}, 21},
        {{1.0f, 1.3f, true}, 0},
        {{1.0f, 1.3f, true, true}, 1},
        {{5.0f, 1.3f}, 4},
        {{5.0f, 1.3f, false, true}, 5},
        {{5.0f, 1.3f, false, false, true}, 17},
        {{2.0f, 1.3f, false, false, false, true}, 19},
        {{2.0f, 1.3f, false, false, false, false, true}, 13},
        {{2.0f, 1.3f, false, true, false, false, false, true}, 11},
        {{2.0f, 1.3f}, 2},
        {{1.0f, 1.3f, false, false, true}, 16},
        {{1.0f, 1.3f, false, false, false, false, false, false, true}, 6},
        {{1.0f, 1.3f, false, false, false, false, false, false, false, true}, 14},
        {{1.0f, 1.3f}, 0},
        {{3.0f, 1.3f}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TEnemy::PickRow(c.s), c.row) << c.s.dist;
    // Far away: variant 0 stands in 9 of 10 draws, variant 1 approaches in 8.
    int stands = 0, approaches = 0;
    for (int column = 0; column < 10; ++column) {
        stands += TEnemy::DecisionValue(0, 22, column) == 2;
        approaches += TEnemy::DecisionValue(1, 22, column) == 3;
    }
    EXPECT_EQ(stands, 9);
    EXPECT_EQ(approaches, 8);
    // For variant 0, rows 16 and 17 never give decision 3 in any of the ten columns.
    for (int column = 0; column < 10; ++column)
        for (int row : {16, 17}) EXPECT_NE(TEnemy::DecisionValue(0, row, column), 3);
}

TEST_F(EnemyTest, AppearingAndActingEnemiesDoNotDecide) {
    Record(3);
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0), false);
    // With a zero countdown, RunAi on an appearing enemy sets the countdown to -1 and leaves it
    // appearing.
    e->SetCountdown(0);
    e->RunAi();
    EXPECT_EQ(e->GetCountdown(), -1);
    EXPECT_EQ(e->GetBasicState(), TEnemy::kStateAppear);
    // The appearing motion ends into the standing state; the next step decides at once.
    for (int t = 0; t < kMotionFrames && e->GetBasicState() == TEnemy::kStateAppear; ++t) e->ControlStep();
    e->ControlStep();
    // After the appearing motion, the next step decides and sets a countdown of at least 39.
    EXPECT_GE(e->GetCountdown(), 39);
}

TEST_F(EnemyTest, FlinchKnockDownLaunchAndHoldByHitType) {
    Record(3);
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    // A type-1 hit with no knock bits makes the enemy flinch into state 5, lowers hp by the 5
    // damage, and makes the player lock onto it.
    e->React1(0, 0, 0, 10, true, 1.0f, 120.0f, 5);
    EXPECT_EQ(e->GetBasicState(), 5);
    EXPECT_EQ(e->GetReactionLevel(), TFighter::kLevelFlinch);
    EXPECT_EQ(e->GetHp(), e->GetMaxHp() - 5);
    EXPECT_EQ(player->GetLockTarget().Get(), e.Get());
    // With the knock-down bit, the enemy goes to state 8 at the down level.
    e->React1(0, 0, TFighter::kHitKnockDown, 1000, false, 1.0f, 120.0f, 5);
    EXPECT_EQ(e->GetBasicState(), 8);
    EXPECT_EQ(e->GetReactionLevel(), TFighter::kLevelDown);
    // A weaker hit on the downed enemy is resisted.
    e->React1(0, 0, 0, 10, true, 1.0f, 120.0f, 1);
    EXPECT_EQ(e->GetBasicState(), 8);
    e->ResetBattleState();
    // Type 4 launches the enemy into the air with an upward speed of 0.1, the value passed in the
    // call.
    e->React4(0, 0, 0, 100000, true, 1.0f, 60.0f, 0.1f, 1);
    EXPECT_EQ(e->GetBasicState(), TEnemy::kStateLaunched);
    EXPECT_TRUE(e->IsAirborne());
    EXPECT_FLOAT_EQ(e->GetVelocity().y, 0.1f);
    e->ResetBattleState();
    // A held enemy gets a counter of 400 and ignores shots.
    e->React8(0, 0, 0, 100, true, true, 1.0f, 120.0f, 1);
    EXPECT_EQ(e->GetBasicState(), TEnemy::kStateHeld);
    EXPECT_EQ(e->GetHoldCounter(), 400);
    EXPECT_TRUE(e->IgnoresShots());
    // Held again: knocked down instead.
    e->React8(0, 0, 0, 100, false, true, 1.0f, 120.0f, 1);
    EXPECT_EQ(e->GetBasicState(), 7);
}

TEST_F(EnemyTest, ATimedHoldFreezesTheMotionAndEndsByTheCounter) {
    Record(3);
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    e->React8(0, 0, 0, 100, true, true, 1.0f, 120.0f, 1);
    // For 399 steps the enemy stays held with its animation time frozen at 0; the 400th step
    // releases it at reaction level 1.
    for (int t = 0; t < 399; ++t) e->ControlStep();
    EXPECT_EQ(e->GetBasicState(), TEnemy::kStateHeld);
    EXPECT_FLOAT_EQ(e->GetModel()->GetAnimationTime(), 0.0f);
    e->ControlStep();
    EXPECT_NE(e->GetBasicState(), TEnemy::kStateHeld);
    EXPECT_EQ(e->GetReactionLevel(), 1);
}

TEST_F(EnemyTest, KillingBlows) {
    Record(3);
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    // Type 2 with no knock-down class: down without a slide.
    e->React2(0, 0, 0, 10, true, 1.0f, 120.0f, 1000);
    EXPECT_EQ(e->GetHp(), 0);
    EXPECT_EQ(e->GetBasicState(), 7);
    EXPECT_FLOAT_EQ(e->GetKnockDivisor(), 0.0f);
    // Type 8 kills as an ordinary hit and counts once.
    const auto f = Place(3, D3DXVECTOR3(6, 0, 0));
    // The killed type-8 target goes to state 8 with the 120 divisor from the call.
    f->React8(0, 0, 0, 100, false, false, 1.0f, 120.0f, 1000);
    EXPECT_EQ(f->GetBasicState(), 8);
    EXPECT_EQ(f->GetComboHits(), 1);
    EXPECT_FLOAT_EQ(f->GetKnockDivisor(), 120.0f);
}

TEST_F(EnemyTest, ADeadEnemyLiesDownThenDropsAndIsRemovedAsDefeated) {
    TEnemyRecord& r = Record(3);
    // Gold 100 and a certain common item 7: the kill should leave exactly one pickup event, for
    // item 7.
    r.gold = 100;
    r.commonItem = 7;
    r.commonChance = 1.0f;
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    e->React1(0, 0, 0, 10, true, 1.0f, 120.0f, 1000);
    int ticks = 0;
    // The loop runs up to 100 updates until the pool removes the enemy, which takes at least 15
    // ticks plus one motion's length.
    while (pool->GetLive().count(e->GetObjectId()) && ticks < 100) {
        pool->Update();
        ++ticks;
    }
    EXPECT_GE(ticks, 15 + kMotionFrames);
    EXPECT_FALSE(e->IsAlive());
    EXPECT_TRUE(pool->IsDefeated(3));
    ASSERT_EQ(scene.GetEvents().size(), 1u);
    const auto* drop = dynamic_cast<const TItemPickup*>(scene.GetEvents().front().Get());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetItemId(), 7);
    EXPECT_EQ(drop->GetLifetime(), TItemPickup::kLifetime);
}

TEST_F(EnemyTest, AStealSucceedsOnceAndTakesTheCommonItem) {
    TEnemyRecord& r = Record(3);
    r.commonItem = 7;
    r.commonChance = 1.0f;
    r.gold = 500;
    const auto e = Place(3, D3DXVECTOR3(5, 0, 0));
    TCountedPtr<TGetRender> notices = TGetRender::Create();
    scene.SetNoticeWindow(notices.Get());
    // TrySteal(99) takes nothing and queues no notice; 100000 takes item 7, adds it to the game
    // data and queues a notice of kind 5 with value 7.
    e->TrySteal(99);
    EXPECT_FALSE(e->IsStolen()) << "only the steal attacks steal";
    EXPECT_TRUE(notices->GetQueue().empty());
    e->TrySteal(100000);
    EXPECT_TRUE(e->IsStolen());
    EXPECT_EQ(e->GetCommonItem(), 0);
    EXPECT_NE(GetGameData()->FindItemStack(7), nullptr);
    ASSERT_EQ(notices->GetQueue().size(), 1u);
    EXPECT_EQ(notices->GetQueue().back().kind, 5);
    EXPECT_EQ(notices->GetQueue().back().value, 7);
    scene.SetNoticeWindow(nullptr);
    const std::uint32_t gold = GetGameData()->GetGold();
    // A second steal on the same enemy adds no gold.
    e->TrySteal(100000);
    EXPECT_EQ(GetGameData()->GetGold(), gold);
    // Gold 10: a limit of 1 always steals 0, so nothing.
    r.commonItem = 0;
    r.gold = 10;
    pool = TCountedPtr<TEnemyPool>();
    const auto poor = Place(3, D3DXVECTOR3(5, 0, 0));
    // Twenty tries against gold 10 and no common item never mark the enemy stolen.
    for (int i = 0; i < 20; ++i) poor->TrySteal(100001);
    EXPECT_FALSE(poor->IsStolen());
}

TEST_F(EnemyTest, StoryEnemiesNeverVanishByDistance) {
    Record(3);
    Record(10001);
    // With a distance of 10 and both enemies at x=20, the normal one should vanish; its
    // ControlStep returns false and leaves it dead with hp above 0, while type 10001 stays.
    MakePool(10, 10.0f, {}, {});
    const auto normal = Place(3, D3DXVECTOR3(20, 0, 0));
    const auto story = Place(10001, D3DXVECTOR3(20, 0, 0));
    EXPECT_TRUE(normal->ShouldVanish());
    EXPECT_FALSE(story->ShouldVanish());
    EXPECT_FALSE(normal->ControlStep());
    EXPECT_FALSE(normal->IsAlive());
    EXPECT_GT(normal->GetHp(), 0);
}

}  // namespace
