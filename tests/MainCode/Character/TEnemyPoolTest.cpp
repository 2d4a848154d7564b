/*
 * Tests for TEnemyPool and TEnemySpawnPoint on the EnemyFixture. Point and Fixed build spawn-point
 * and fixed-enemy records, and MakePool builds a pool from a maximum count, a distance and the two
 * record lists. The tests cover which type ids the static ClassOf serves and with which class, and
 * the starting timer of a spawn point. They also cover how RespawnStep picks a point by readiness,
 * distance and list order, how fixed enemies count toward the maximum, and how a point is freed
 * when its enemy vanishes or dies. Range queries and a healing action are checked last.
 */
#include "MainCode/Character/TEnemyPool.h"

#include <gtest/gtest.h>

#include "support/EnemyFixture.h"

namespace {

// Builds a spawn point record with a 50-unit territory; the default facing (1,1,1) has no zero
// component, unlike the case tested near the end.
TSpawnPointRecord Point(int type, const D3DXVECTOR3& at, std::uint32_t delay = 1,
                        const D3DXVECTOR3& facing = D3DXVECTOR3(1, 1, 1)) {
    TSpawnPointRecord p;
    p.typeId = static_cast<std::uint32_t>(type);
    p.position = at;
    p.direction = facing;
    p.respawnDelay = delay;
    p.territoryRadius = 50.0f;
    return p;
}

TFixedEnemyRecord Fixed(int type, const D3DXVECTOR3& at) {
    TFixedEnemyRecord f;
    f.typeId = static_cast<std::uint32_t>(type);
    f.position = at;
    return f;
}

class EnemyPoolTest : public kvtest::EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        Record(3);
        Record(5);
    }
};

TEST_F(EnemyPoolTest, TheFactoryServesItsTypeIdsWithTheirClasses) {
    // The loop scans ids from -5 to 10099; ClassOf gives a kind below 0 for an unserved id, and
    // every served id must lie in 0..79 or 10000..10027.
    int perKind[6] = {};
    int served = 0;
    for (int id = -5; id < 10100; ++id) {
        const TEnemyClassParams p = TEnemyPool::ClassOf(id);
        if (p.kind < 0) continue;
        ++served;
        ++perKind[p.kind];
        EXPECT_TRUE((id >= 0 && id <= 79) || (id >= 10000 && id <= 10027)) << id;
    }
    // The 108 served ids split over the six kinds as 72, 5, 17, 2, 10 and 2.
    EXPECT_EQ(served, 108);
    EXPECT_EQ(perKind[0], 72);
    EXPECT_EQ(perKind[1], 5);
    EXPECT_EQ(perKind[2], 17);
    EXPECT_EQ(perKind[3], 2);
    EXPECT_EQ(perKind[4], 10);
    EXPECT_EQ(perKind[5], 2);
    // Ids 10000 and 76 share kind, variant and action count.
    const TEnemyClassParams a = TEnemyPool::ClassOf(10000), b = TEnemyPool::ClassOf(76);
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.variant, 1);
    EXPECT_EQ(a.actionCount, 3);
    EXPECT_EQ(b.kind, a.kind);
    EXPECT_EQ(b.variant, a.variant);
    EXPECT_EQ(b.actionCount, a.actionCount);
    EXPECT_EQ(TEnemyPool::ClassOf(56).auraIndex, 6);
    EXPECT_TRUE(TEnemyPool::ClassOf(10027).aggressive);
    EXPECT_EQ(TEnemyPool::ClassOf(10024).revivalLimit, 1);
}

TEST_F(EnemyPoolTest, EveryClassIsBuiltFromItsRecord) {
    // The record lists are empty, so only CreateEnemy is exercised here, not spawning.
    MakePool(10, 100.0f, {}, {});
    const struct {
        int id;
        bool (*is)(TEnemy*);
    } cases[] = {
        {3, [](TEnemy* e) { return dynamic_cast<TEnemyKind0*>(e) != nullptr; }},
        {22, [](TEnemy* e) { return dynamic_cast<TEnemyKind1*>(e) != nullptr; }},
        {2, [](TEnemy* e) { return dynamic_cast<TEnemyKind2*>(e) != nullptr; }},
        {10024, [](TEnemy* e) { return dynamic_cast<TEnemyKind3*>(e) != nullptr; }},
        {59, [](TEnemy* e) { return dynamic_cast<TEnemyKind4*>(e) != nullptr; }},
        {10025, [](TEnemy* e) { return dynamic_cast<TEnemyKind5*>(e) != nullptr; }},
    };
    // Each id must build its kind's class, report its type id as its kind, start in state 0 and
    // not yet be alive.
    for (const auto& c : cases) {
        Record(c.id);
        const TCountedPtr<TEnemy> e = pool->CreateEnemy(c.id);
        ASSERT_TRUE(e) << c.id;
        EXPECT_TRUE(c.is(e.Get())) << c.id;
        EXPECT_EQ(e->GetKind(), c.id);
        EXPECT_EQ(e->GetBasicState(), 0);
        EXPECT_FALSE(e->IsAlive());
    }
    // Ids just past each served range build nothing.
    for (int id : {80, 9999, 10028}) EXPECT_FALSE(pool->CreateEnemy(id)) << id;
}

TEST_F(EnemyPoolTest, SpawnPointsStartNearTheirDelay) {
    // The starting timer is drawn near the delay: 600 gives 598 or 599, and 3600 gives 3540 to
    // 3599; twenty rounds sample the random draw.
    for (int i = 0; i < 20; ++i) {
        const TEnemySpawnPoint p600(Point(3, D3DXVECTOR3(0, 0, 0), 600));
        EXPECT_GE(p600.GetTimer(), 598u);
        EXPECT_LE(p600.GetTimer(), 599u);
        const TEnemySpawnPoint p3600(Point(3, D3DXVECTOR3(0, 0, 0), 3600));
        EXPECT_GE(p3600.GetTimer(), 3540u);
        EXPECT_LE(p3600.GetTimer(), 3599u);
    }
    // A delay long enough to make the start negative counts from 0, not from a huge number.
    const TEnemySpawnPoint slow(Point(3, D3DXVECTOR3(0, 0, 0), 400000));
    // The timer is unsigned, so a start that wrapped below zero would show as a value above the
    // delay.
    EXPECT_LT(slow.GetTimer(), 400000u);
}

TEST_F(EnemyPoolTest, FixedEnemiesCountTowardTheMaximum) {
    // With a maximum of 1 the fixed enemy fills the limit, so five respawn steps add nothing.
    auto& p = MakePool(1, 100.0f, {Fixed(3, D3DXVECTOR3(4, 0, 0))}, {Point(5, D3DXVECTOR3(-5, 0, 0))});
    EXPECT_EQ(p.GetLiveCount(), 1);
    for (int t = 0; t < 5; ++t) p.RespawnStep();
    EXPECT_EQ(p.GetLiveCount(), 1);
    // A maximum of 0 still places the fixed enemy.
    auto& none = MakePool(0, 100.0f, {Fixed(3, D3DXVECTOR3(4, 0, 0))}, {Point(5, D3DXVECTOR3(-5, 0, 0))});
    for (int t = 0; t < 5; ++t) none.RespawnStep();
    EXPECT_EQ(none.GetLiveCount(), 1) << "the fixed enemy still stands";
}

TEST_F(EnemyPoolTest, TheNearestReadyPointInRangeSpawnsFirstEarlierOnTies) {
    // With a distance of 20 and the player at the origin, the points lie 1.5, 25, 6 (on z) and 6
    // (on x) away; with a delay of 1, no point is ready before the first step.
    auto& p = MakePool(10, 20.0f,
                       {}, {Point(3, D3DXVECTOR3(1.5f, 0, 0)), Point(3, D3DXVECTOR3(25, 0, 0)),
                            Point(5, D3DXVECTOR3(0, 0, 6)), Point(3, D3DXVECTOR3(6, 0, 0))});
    auto& points = p.GetSpawnPoints();
    EXPECT_EQ(p.PickSpawnPoint(), points.end()) << "no point has waited its delay yet";
    // The two points at distance 6 win: point 2 first because it is listed earlier, then point 3.
    p.RespawnStep();
    ASSERT_EQ(p.GetLive().size(), 1u);
    EXPECT_EQ(p.GetLive().begin()->second->GetKind(), 5);
    EXPECT_TRUE(points[2].GetBound());
    p.RespawnStep();
    ASSERT_EQ(p.GetLive().size(), 2u);
    EXPECT_TRUE(points[3].GetBound()) << "the same distance as point 2: listed later";
    // Point 0 at 1.5 is too near and point 1 at 25 is beyond 20, so a third step spawns nothing.
    p.RespawnStep();
    EXPECT_EQ(p.GetLive().size(), 2u) << "the rest are too near or too far";
}

TEST_F(EnemyPoolTest, AnOccupiedPointWaits) {
    // The fixed enemy at (5,0,1) stands one unit from the point, which keeps the point from being
    // picked.
    auto& p = MakePool(10, 20.0f, {Fixed(3, D3DXVECTOR3(5, 0, 1))}, {Point(3, D3DXVECTOR3(5, 0, 0))});
    EXPECT_EQ(p.PickSpawnPoint(), p.GetSpawnPoints().end());
}

TEST_F(EnemyPoolTest, AVanishedEnemyFreesItsPointAtOnceADeadOneAfterTheDelay) {
    // The pool has a distance of 10 and the point a 50-tick delay; moving the player to x=30 puts
    // the enemy out of range so it vanishes.
    auto& p = MakePool(10, 10.0f, {}, {Point(3, D3DXVECTOR3(5, 0, 0), 50)});
    TEnemySpawnPoint& point = p.GetSpawnPoints()[0];
    while (p.GetLive().empty()) p.Update();
    TCountedPtr<TEnemy> e = p.GetLive().begin()->second;
    // The player walks away: the enemy vanishes, the point is ready on its next tick.
    player->GetFramePtr()->SetPositionXYZ(30, 0, 0);
    for (int t = 0; t < 10 && !p.GetLive().empty(); ++t) p.Update();
    EXPECT_TRUE(p.GetLive().empty());
    // Vanishing does not mark the type defeated.
    EXPECT_FALSE(p.IsDefeated(3));
    player->GetFramePtr()->SetPositionXYZ(0, 0, 0);
    p.Update();
    EXPECT_EQ(p.GetLive().size(), 1u) << "ready at once";
    // Killed: the point waits its full delay.
    e = p.GetLive().begin()->second;
    // A killing hit; the loop runs until the pool removes the dead enemy, and the next loop counts
    // how long the point takes to spawn again.
    e->React1(0, 0, 0, 10, true, 1.0f, 120.0f, 100000);
    int ticks = 0;
    while (!p.GetLive().empty()) {
        p.Update();
        ++ticks;
    }
    EXPECT_TRUE(p.IsDefeated(3));
    ticks = 0;
    while (p.GetLive().empty() && ticks < 200) {
        p.Update();
        ++ticks;
    }
    // The count falls within one tick of the 50-tick delay.
    EXPECT_GE(ticks, 49);
    EXPECT_LE(ticks, 51);
    (void)point;
}

TEST_F(EnemyPoolTest, ARandomFacingForADirectionWithAZero) {
    // Facing (1,0,0) has zero y and z, so the point picks a random unit facing with non-negative x
    // and z.
    const TEnemySpawnPoint p(Point(3, D3DXVECTOR3(0, 0, 0), 1, D3DXVECTOR3(1, 0, 0)));
    const D3DXVECTOR3 d = p.GetDirection();
    EXPECT_GE(d.x, 0.0f);
    EXPECT_GE(d.z, 0.0f);
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-4f);
}

TEST_F(EnemyPoolTest, EnemiesInRangeByAscendingObjectId) {
    // Twelve enemies stand 0.1 apart from x=2 and one at x=50; a radius of 5 around x=2 fills all
    // ten output slots.
    MakePool(100, 100.0f, {}, {});
    for (int i = 0; i < 12; ++i) Place(3, D3DXVECTOR3(2.0f + i * 0.1f, 0, 0));
    Place(3, D3DXVECTOR3(50, 0, 0));
    int out[10];
    const D3DXVECTOR3 centre(2, 0, 0);
    EXPECT_EQ(pool->FindEnemiesInRange(&centre, 5.0f, out, 10), 10);
    std::vector<int> ids;
    for (const auto& [id, e] : pool->GetLive()) ids.push_back(id);
    // The output follows ascending object id, the same order GetLive iterates.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], ids[i]);
    const D3DXVECTOR3 far(50, 0, 0);
    EXPECT_EQ(pool->FindEnemiesInRange(&far, 1.0f, out, 10), 1);
    // One enemy is found near x=50, and the slot after it is set to -1.
    EXPECT_EQ(out[1], -1);
    // An unknown negative id returns an empty pointer.
    EXPECT_FALSE(pool->GetEnemy(-7));
    EXPECT_EQ(pool->GetLive().size(), 13u);
}

TEST_F(EnemyPoolTest, AnUnservedTypeSpawnsNothingAndHidesNoFartherPoint) {
    // Type 9999 is unserved: its fixed enemy is not placed and its nearer point never binds, while
    // the type-3 point at 8 spawns.
    auto& p = MakePool(10, 100.0f, {Fixed(9999, D3DXVECTOR3(4, 0, 0))},
                       {Point(9999, D3DXVECTOR3(-5, 0, 0)), Point(3, D3DXVECTOR3(8, 0, 0))});
    EXPECT_EQ(p.GetLiveCount(), 0);
    p.Update();
    ASSERT_EQ(p.GetLive().size(), 1u) << "the farther point of a served type spawns";
    EXPECT_EQ(p.GetLive().begin()->second->GetKind(), 3);
    EXPECT_TRUE(p.GetSpawnPoints()[1].GetBound());
    for (int t = 0; t < 5; ++t) p.Update();
    EXPECT_EQ(p.GetLive().size(), 1u);
    EXPECT_FALSE(p.GetSpawnPoints()[0].GetBound());
}

TEST_F(EnemyPoolTest, TheHealingCallHealsEveryEnemyNearby) {
    MakePool(100, 100.0f, {}, {});
    const auto caster = Place(3, D3DXVECTOR3(5, 0, 0));
    const auto other = Place(3, D3DXVECTOR3(6, 0, 0));
    other->TakeDamage(50);
    TPatternRecord call;
    // Action code 50021 dispatched by the caster heals the damaged enemy nearby back to full.
    call.actionCode = 50021;
    caster->DispatchActionEvent(call);
    EXPECT_EQ(other->GetHp(), other->GetMaxHp());
}

}  // namespace
