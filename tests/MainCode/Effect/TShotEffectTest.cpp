/*
 * Checks shot effects: a chain of bullets whose head is moved by a TFrameMover while each other
 * bullet takes its leader's place from the tick before. A shot ends by its lifetime, by a hit on
 * its hit volume, or by Kill, then drains its trail into the hidden place at x -1000 one bullet
 * per tick. At its end a shot sets off its end effects. A drop instead leaves a mesh effect that
 * sets them off where it lands. A burst shot spawns its burst and launches an attack only for a
 * caster that still exists, and the ray effect runs a curve to its target with a tail that catches
 * up.
 */
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "MainCode/Effect/THitShot.h"
#include "MainCode/Effect/TRayEffect.h"
#include "MainCode/Effect/TSmashEffect.h"

namespace kvtest {
namespace {

// Moves the head one unit along x a tick; every other bullet goes to its leader's place.
class StraightMover : public TFrameMover {
public:
    // attaches is not owned; when given, it counts the Aim calls made with a camera.
    explicit StraightMover(int* attaches = nullptr) : attaches_(attaches) {}
    void Aim(TShotBullet*, TFrame8*, TFrame8* camera) override {
        if (attaches_ && camera) ++*attaches_;
    }
    void Update(TShotBullet* head, TFrame8*, TFrame8*) override {
        D3DXVECTOR3 p;
        head->GetPosition(&p);
        // Bullets wait hidden at x -1000, so the first move restarts the head from the origin.
        if (p.x < -500) p = D3DXVECTOR3(0, 0, 0);  // the hidden start
        p.x += 1;
        head->SetPosition(&p);
    }
    // Copies the leader's current place. The trail lags one tick only because this runs before the
    // head moves, which the trail check below relies on.
    void Follow(TShotBullet* bullet, TShotBullet* leader) override {
        D3DXVECTOR3 p;
        leader->GetPosition(&p);
        bullet->SetPosition(&p);
    }

private:
    int* attaches_;
};

class ShotEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
    }
    static D3DXVECTOR3 At(TShotBullet* b) {
        D3DXVECTOR3 p;
        b->GetPosition(&p);
        return p;
    }
    const D3DXVECTOR3 scale{1, 1, 1};
};

TEST_F(ShotEffectTest, TheTrailFollowsTheHeadThenDrainsIntoItsHidingPlace) {
    // Lifetime 3 and four bullets; the first colour channel of the trail falls by a quarter per
    // bullet.
    manager->Register(1, new TAddAnimShot("effect.ptx/fire", 3, 4, true, &scale));
    auto* shot = static_cast<TShotEffect*>(Spawn(1));
    int attaches = 0;
    shot->SetMover(new StraightMover(&attaches));
    shot->SetMover(nullptr);  // refused
    ASSERT_NE(shot->GetMover(), nullptr);
    ASSERT_EQ(shot->GetBulletCount(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(shot->GetBullet(k)->GetColour()[0], 1.0f - static_cast<float>(k) / 4) << k;
        EXPECT_EQ(At(shot->GetBullet(k)).x, -1000) << "hidden at start";
    }
    EXPECT_TRUE(shot->Update());
    EXPECT_TRUE(shot->Update());
    EXPECT_EQ(At(shot->GetBullet(0)).x, 2);
    EXPECT_EQ(At(shot->GetBullet(1)).x, 1) << "the place its leader had before this tick";
    EXPECT_TRUE(shot->Update());
    // The third update ends the lifetime, hides the head and starts the drain.
    EXPECT_TRUE(shot->IsFinishing());
    EXPECT_EQ(At(shot->GetBullet(0)).x, -1000);
    EXPECT_EQ(UpdatesUntilEnd(shot), 4) << "one drain tick per bullet";
    // Trail bullets 1 to 3 aim on all 3 + 4 ticks, giving 21 calls, and the head aims on its 3
    // flying ticks, giving 3 more: 24.
    EXPECT_EQ(attaches, (3 + 4) * 3 + 3) << "the trail every tick, the head while it flies";
}

TEST_F(ShotEffectTest, OneBulletEndsOneTickAfterItsLifeAndForeverNeverFinishes) {
    manager->Register(1, new TAddShot("effect.ptx/smoke", 2, 1, true, &scale));
    manager->Register(2, new TAddShot("effect.ptx/smoke", -1, 3, true, &scale));
    TEffect* one = Spawn(1);
    // Lifetime 2 with one bullet: two flying updates and one drain update.
    EXPECT_EQ(UpdatesUntilEnd(one), 3);
    TEffect* forever = Spawn(2);
    static_cast<TShotEffect*>(forever)->SetMover(new StraightMover);
    // A lifetime of -1 never ends by itself, and 0 marks no end within 300 updates.
    EXPECT_EQ(UpdatesUntilEnd(forever, 300), 0);
    forever->Kill();
    // Kill lets it end on the next update.
    EXPECT_EQ(UpdatesUntilEnd(forever), 1);
}

TEST_F(ShotEffectTest, AnimatedBulletsShowTheNextCellEachTickWhileTheHeadKeepsItsOwn) {
    auto cell = [](TShotBullet* b) {
        const auto* v = reinterpret_cast<const effect_util::Vertex*>(b->GetMesh()->LockVerticesReadOnly(0));
        return std::make_pair(v[2].u, v[2].v);
    };
    manager->Register(1, new TAlphaAnimShot("effect.ptx/dark", 10, 2, false, &scale));
    auto* shot = static_cast<TShotEffect*>(Spawn(1));
    shot->SetMover(new StraightMover);
    const auto head = cell(shot->GetBullet(0));
    const auto tail = static_cast<TTexturedBullet*>(shot->GetBullet(1));
    // The tail's cell index at build time; each update moves it one cell on, through four cells in
    // v-first order.
    const std::uint32_t built = tail->GetCellTick();
    const float order[4][2] = {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}};
    shot->Update();
    // After one update the tail shows cell (built + 1) mod 4.
    EXPECT_EQ(cell(shot->GetBullet(1)), std::make_pair(order[(built + 1) % 4][0], order[(built + 1) % 4][1]));
    EXPECT_EQ(cell(shot->GetBullet(0)), head);
    // The head keeps its own cell, and this kind's material carries preset 2300.
    EXPECT_EQ(shot->GetBullet(0)->GetMesh()->GetMaterial(0)->GetPresetCode(), 2300);
}

TEST_F(ShotEffectTest, AHitEndsTheFlightAndTheDrainSwitchesAStillLiveVolumeOff) {
    manager->Register(1, new TAddHitShot("effect.ptx/impact03", 50, 2, true, &scale));
    auto* shot = static_cast<TAddHitShot*>(Spawn(1));
    shot->SetMover(new StraightMover);
    TCountedPtr<THitVolume> volume = MakeVolume(4, root.Get());
    shot->SetHitVolume(volume);
    // The shot takes its owner id from the hit volume.
    EXPECT_EQ(shot->GetOwnerId(), 4);
    shot->Update();
    // Switching the volume off between updates counts as a hit, so the next update ends the flight
    // and lets go of the volume.
    volume->Deactivate();
    shot->Update();
    EXPECT_TRUE(shot->IsFinishing());
    EXPECT_FALSE(shot->GetHitVolume()) << "let go once it hit";

    auto* late = static_cast<TAddHitShot*>(Spawn(1));
    late->SetMover(new StraightMover);
    late->SetLifetime(2);
    TCountedPtr<THitVolume> live = MakeVolume(4, root.Get());
    late->SetHitVolume(live);
    // Two flying updates, then two drain updates; the drain switches off the volume that is still
    // active.
    EXPECT_EQ(UpdatesUntilEnd(late), 2 + 2);
    EXPECT_FALSE(live->IsActive());
}

TEST_F(ShotEffectTest, ADropLeavesItsMeshWhereTheHeadEndsInTheCastersName) {
    const D3DXVECTOR3 offset(0, 0, 0), unit(1, 1, 1);
    manager->Register(501, new TMeshEffect("rock01_mesh.msh", 506, 1, 1, 0.05f, 0.005f, 0.02f, 1, true, 2301, &offset,
                                           &unit));
    manager->Register(500, new TDropFollowUpShot("rock01_mesh.msh", 501, 3, 1, true, &scale));
    auto* drop = static_cast<TDropFollowUpShot*>(Spawn(500));
    drop->SetMover(new StraightMover);
    drop->SetHitVolume(MakeVolume(6, root.Get()));
    EXPECT_EQ(drop->GetBullet(0)->GetMesh()->GetMaterial(0)->GetPresetCode(), 1200);
    for (int i = 0; i < 3; ++i) drop->Update();
    // When the lifetime ends after three updates, the drop spawns its follow-up, mesh effect 501,
    // next to itself.
    ASSERT_EQ(manager->GetLiveCount(), 2u);
    auto* mesh = dynamic_cast<TMeshEffect*>(manager->GetLive().back().Get());
    ASSERT_NE(mesh, nullptr);
    // The mesh takes the caster's id, 6, from the drop's hit volume, and lands at x 3, where three
    // one-unit moves left the head.
    EXPECT_EQ(mesh->GetOwnerId(), 6);
    D3DXVECTOR3 at;
    mesh->GetRoot()->GetWorldPosition(&at);
    EXPECT_EQ(at, D3DXVECTOR3(3, 0, 0));
}

// Where a shot ends, its end bursts go off in the order they were added: a plain shot spawns
// them itself, a drop hands them to the mesh it leaves, which spawns them where it landed.
TEST_F(ShotEffectTest, EndBurstsGoOffWhereTheShotEnds) {
    const D3DXVECTOR3 none(0, 0, 0), unit(1, 1, 1), raised(0, 0.3f, 0), wide(0.6f, 1, 0.6f);
    manager->Register(603, new TAddModelEffect("bomb01.frm", 5, 0.1f, false));
    manager->Register(915, new TAddModelEffect("bomb01.frm", 5, 0.1f, false));
    manager->Register(513, new TMeshEffect("rock01_mesh.msh", 506, 1, 1, 0.05f, 0.005f, 0.01f, 1, true, 0, &none,
                                           &unit));
    manager->Register(512, new TDropFollowUpShot("rock01_mesh.msh", 513, 3, 1, false, &scale));
    manager->Register(52, new TAddShot("effect.ptx/fire", 2, 3, true, &scale));
    const RGBA red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto arm = [&](TShotEffect* shot) {
        shot->SetMover(new StraightMover);
        // Burst 603 is placed with the raised offset and the wide scale and tinted red; 915 has
        // neither and is blue.
        shot->AddEndEffect(603, &raised, &wide, &red);
        shot->AddEndEffect(915, nullptr, nullptr, &blue);
    };
    // The bursts alive, as (position, first colour channel), in spawn order.
    const auto bursts = [&] {
        std::vector<std::pair<D3DXVECTOR3, float>> out;
        for (const auto& effect : manager->GetLive()) {
            if (!dynamic_cast<TAddModelEffect*>(effect.Get())) continue;
            D3DXVECTOR3 at;
            effect->GetRoot()->GetWorldPosition(&at);
            out.emplace_back(at, effect->GetColour()[0]);
        }
        return out;
    };

    auto* drop = static_cast<TDropFollowUpShot*>(Spawn(512));
    arm(drop);
    ASSERT_EQ(drop->GetEndEffects().Size(), 2u);
    std::unique_ptr<TEffect> copy(drop->Clone());
    EXPECT_EQ(static_cast<TShotEffect*>(copy.get())->GetEndEffects().Size(), 0u) << "a clone starts bare";
    for (int i = 0; i < 2; ++i) manager->Update();
    // Only two of the drop's three flying updates have run, so nothing has landed.
    EXPECT_TRUE(bursts().empty()) << "still falling";
    for (int i = 0; i < 3; ++i) manager->Update();
    auto seen = bursts();
    ASSERT_EQ(seen.size(), 2u) << "the mesh left where the drop ended sets them off";
    // The raised offset lifts the red burst 0.3 above the landing point at x 3.
    EXPECT_EQ(seen[0].first, D3DXVECTOR3(3, 0.3f, 0));
    EXPECT_EQ(seen[0].second, 1.0f);
    EXPECT_EQ(seen[1].first, D3DXVECTOR3(3, 0, 0));
    EXPECT_EQ(seen[1].second, 0.0f);

    manager->Clear();
    auto* plain = static_cast<TShotEffect*>(Spawn(52));
    arm(plain);
    manager->Update();
    EXPECT_TRUE(bursts().empty());
    manager->Update();
    // Lifetime 2, so the second update ends the flight at x 2 and the bursts spawn on that same
    // update.
    EXPECT_TRUE(plain->IsFinishing());
    seen = bursts();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, D3DXVECTOR3(2, 0.3f, 0));
    EXPECT_EQ(seen[1].first, D3DXVECTOR3(2, 0, 0));
}

TEST_F(ShotEffectTest, ABurstSpawnsWhereItEndsAndLaunchesOnlyForACasterStillThere) {
    manager->Register(114, new TAddModelEffect("bomb01.frm", 5, 0.1f, false));
    const D3DXVECTOR3 offset(0, 1, 0);
    manager->Register(551, new TAlphaAnimBurstShot("effect.ptx/dark", 114, -1, 2, 3, true, 500, 2504, &offset, &scale));
    auto cast = [&](int caster) {
        auto* shot = static_cast<TAlphaAnimBurstShot*>(Spawn(551));
        shot->SetMover(new StraightMover);
        shot->SetHitVolume(MakeVolume(caster, root.Get()));
        shot->Update();
        shot->Update();
        return shot;
    };
    {
        // The caster with id 2 exists only inside this block, so the second cast has none.
        FakeCharacter caster(2);
        cast(2);
        ASSERT_EQ(caster.attacks.size(), 1u);
        EXPECT_EQ(caster.attacks[0].attackId, 2504);
        // The attack starts where the shot ended, at x 2 after two updates, raised by the one-unit
        // offset.
        EXPECT_EQ(caster.attacks[0].position, D3DXVECTOR3(2, 1, 0));
        EXPECT_EQ(caster.sounds, std::vector<int>{500});
    }
    const int before = manager->GetNextSerial();
    cast(2);  // the caster has gone
    // Nothing is launched, yet the shot and its burst each still take a serial.
    EXPECT_EQ(manager->GetNextSerial(), before + 2) << "the shot and its burst";
}

TEST_F(ShotEffectTest, TheRayRunsItsCurveToTheTargetAndItsTailCatchesUp) {
    manager->Register(10000, new TRayEffect("sword01.msh"));
    auto* ray = static_cast<TRayEffect*>(Spawn(10000));
    const int n = ray->GetPointCount();
    EXPECT_EQ(n, 13) << "the sample strip: twelve quads, a point per edge";
    EXPECT_EQ(UpdatesUntilEnd(ray), n) << "no steps: arrived at once, then the tail";

    auto target = std::make_unique<FakeCharacter>(3);
    // Target 3 stands at x 4 with size 2, and the ray's end is its position raised by that size.
    target->GetFrame()->SetPositionXYZ(4, 0, 0);
    target->size = 2;
    auto* homing = static_cast<TRayEffect*>(Spawn(10000));
    homing->SetPath(3, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(3, 1, 0), 0, 1, 10);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(homing->Update());
    EXPECT_EQ(homing->GetEnd(), D3DXVECTOR3(4, 2, 0)) << "the target's head";
    // The tail grows by one point per update while the ray runs.
    EXPECT_EQ(homing->GetTrailLength(), 5);
    target.reset();
    // Once the target is destroyed the end stops following it, and 11 updates in all let the ray
    // arrive.
    for (int i = 0; i < 6; ++i) homing->Update();
    EXPECT_EQ(homing->GetEnd(), D3DXVECTOR3(4, 2, 0)) << "frozen once the target has gone";
    EXPECT_TRUE(homing->HasArrived());
    EXPECT_NEAR(homing->GetTrail()[0].x, 4.0f, 1e-5f);
    EXPECT_EQ(UpdatesUntilEnd(homing), n - 1);
    homing->Kill();
}

}  // namespace
}  // namespace kvtest
