/*
 * Tests that a TFighter loads its motion, pattern and weapon tables, fires pattern events, runs
 * its blinks, keeps its HP and MP within bounds, launches and retires hit volumes, shakes the
 * camera, and keeps combo records. Each test writes a fighter's tables into the fixture directory
 * with WriteFighter and constructs a TestFighter from them. The TestFighter keeps the actions,
 * sounds and hits it receives so they can be checked. Motion is driven through Tick, and hit
 * definitions go into the shared THitTable before LaunchAttack reads them by id.
 */
#include "MainCode/Character/TFighter.h"

#include <gtest/gtest.h>

#include "MainCode/Field/TCamera.h"
#include "pro_common/code/TCommon/my_error.h"
#include "support/FighterFixture.h"

namespace {

using kvtest::BareScene;
using kvtest::TestFighter;

class FighterTest : public kvtest::FighterTest {
protected:
    // Runs one tick of a fighter's pattern step, then advances its motion.
    static void Tick(TestFighter& f) {
        // Events are read at the time the model already shows, before this tick's advance. At rate
        // 1 the first Tick sees time 0 and the n-th sees time n-1, which is why the expected event
        // times match the frame indices.
        f.UpdatePatternEvents();
        f.GetModel()->AdvanceAnimation(true, 1.0f);
    }
};

// Reads the position the frame stores for itself, which is the offset the tests set on a hit
// volume or weapon pose.
D3DXVECTOR3 LocalPosition(const TFrame8* frame) {
    D3DXVECTOR3 p;
    frame->GetPosition(&p);
    return p;
}

// Only the action code is set, so the other fields keep their defaults and the record triggers
// nothing else.
TPatternRecord Action(std::uint16_t code) {
    TPatternRecord r;
    r.actionCode = code;
    return r;
}

TEST_F(FighterTest, ConstructionReadsTheTablesAndHangsDisabledWeaponFrames) {
    WriteFighter("hero", {4}, {1.0f}, {Frames(4)});
    TestFighter f("hero", 80, 100);
    EXPECT_EQ(f.GetPatternInfo().GetMotionCount(), 1u);
    EXPECT_EQ(f.GetWeponState().GetMotionCount(), 1u);
    for (TFrame8* w : {f.GetLeftWeaponFrame(), f.GetRightWeaponFrame()}) {
        EXPECT_FALSE(w->IsEnabled());
        EXPECT_EQ(w->GetParent(), f.GetFramePtr());
    }
    EXPECT_EQ(f.GetLeftWeaponFrame()->GetName(), "heroLWpn");
    EXPECT_EQ(f.GetRightWeaponFrame()->GetName(), "heroRWpn");
    EXPECT_EQ(f.GetHp(), 80);
    EXPECT_EQ(f.GetMaxHp(), 100);
    // Int 30, reaction level 1, reaction counter 4 and blink alpha 0.1 are the values construction
    // gives with these tables. They are pinned here so that any change to them shows up.
    EXPECT_EQ(f.GetInt(), 30);
    EXPECT_EQ(f.GetReactionLevel(), 1);
    EXPECT_EQ(f.GetReactionCounter(), 4);
    EXPECT_FLOAT_EQ(f.GetBlinkAlpha(), 0.1f);

    // The copy builds its own weapon frames under the same names and carries the stats over.
    TestFighter copy(f);
    EXPECT_EQ(copy.GetLeftWeaponFrame()->GetName(), "heroLWpn");
    EXPECT_NE(copy.GetLeftWeaponFrame(), f.GetLeftWeaponFrame());
    EXPECT_EQ(copy.GetHp(), 80);

    // Without the weapon pose file, construction throws my_error instead of building a half-loaded
    // fighter.
    std::remove((dir / "hero.wpm").c_str());
    EXPECT_THROW(TestFighter("hero"), my_error);
}

TEST_F(FighterTest, PatternEventsFireOnceOnTheirRisingEdge) {
    auto motion = Frames(12);
    // Frames 5 to 7 form one held run, and frame 9 is a second run after the zero at frame 8. That
    // makes two rising edges, at times 5 and 9.
    motion[5] = motion[6] = motion[7] = Action(77);
    motion[9] = Action(77);
    motion[10] = Action(78);
    WriteFighter("hero", {12}, {1.0f}, {motion});
    TestFighter f("hero");
    f.GetModel()->SetAnimation(0);
    for (int t = 0; t < 12; ++t) Tick(f);
    // Code 78 follows 77 without a zero frame between: no rising edge, so it does not fire.
    ASSERT_EQ(f.actions.size(), 2u);
    EXPECT_EQ(f.actions[0].code, 77);
    EXPECT_EQ(f.actions[0].time, 5.0f);
    EXPECT_EQ(f.actions[1].time, 9.0f);
}

TEST_F(FighterTest, AtHalfSpeedARecordFiresOnceAndMovesTheFrameOnBothTicks) {
    auto motion = Frames(3);
    motion[1] = Action(5);
    motion[1].seId = 12;
    // The ticks at times 1 and 1.5 both land on frame 1. The action and the sound are
    // edge-triggered and occur once, but the translation is applied on every tick, so z ends at 2
    // × -0.25.
    motion[1].translation = {0, 0, -0.25f};
    WriteFighter("hero", {3}, {0.5f}, {motion});
    TestFighter f("hero");
    f.GetModel()->SetAnimation(0);
    for (int t = 0; t < 4; ++t) Tick(f);  // times 0, 0.5, 1, 1.5
    EXPECT_EQ(f.actions.size(), 1u);
    EXPECT_EQ(f.sounds, std::vector<int>{12});
    // Translated in the model's own axes, twice.
    EXPECT_NEAR(f.GetPosition().z, -0.5f, 1e-6f);
}

TEST_F(FighterTest, AFrameThePatternDoesNotHoldStartsNothing) {
    // The pattern holds two frames of a motion the model plays for four.
    auto motion = Frames(2);
    motion[1] = Action(5);
    WriteFighter("hero", {4}, {1.0f}, {motion});
    TestFighter f("hero");
    f.GetModel()->SetAnimation(0);
    // The ticks see times 0 to 3, and only time 1 falls on a held record. Times 2 and 3, past the
    // pattern's two frames, add no event.
    for (int t = 0; t < 4; ++t) Tick(f);
    EXPECT_EQ(f.actions.size(), 1u);
    f.GetModel()->SetAnimation(0);
    Tick(f);
    Tick(f);
    // The edge fell on the frames the pattern lacks, so the event fires again.
    EXPECT_EQ(f.actions.size(), 2u);
}

TEST_F(FighterTest, ThePatternBlinkIsEndlessAndEndsOnlyAnEndlessBlink) {
    auto motion = Frames(4);
    motion[1].blink = motion[2].blink = 1;
    WriteFighter("hero", {4}, {1.0f}, {motion});
    TestFighter f("hero");
    TMesh8* model = f.GetModel();
    model->SetAnimation(0);
    Tick(f);
    Tick(f);
    EXPECT_EQ(f.GetBlinkDuration(), TFighter::kEndlessBlink);
    EXPECT_FLOAT_EQ(model->GetMaterial(0)->GetMaterial().Emissive.a, 0.1f);
    // Time 2 still holds the flag and time 3 drops it. That ends the endless blink and restores
    // alpha 1.
    Tick(f);
    Tick(f);
    EXPECT_EQ(f.GetBlinkDuration(), 0);
    EXPECT_FLOAT_EQ(model->GetMaterial(0)->GetMaterial().Emissive.a, 1.0f);

    // A timed blink runs on when the pattern's flag falls.
    model->SetAnimation(0);
    Tick(f);
    Tick(f);
    // The timed blink replaces the pattern's endless one, so the flag falling at time 3 leaves it
    // running. The two Ticks do not count it down either.
    f.BeginBlink(true, 30);
    Tick(f);
    Tick(f);
    EXPECT_EQ(f.GetBlinkDuration(), 30);
}

TEST_F(FighterTest, ATimedBlinkSwingsTheAlphaAndEnds) {
    WriteFighter("hero", {4}, {1.0f}, {Frames(4)});
    TestFighter f("hero");
    f.BeginBlink(true, 13);
    std::vector<float> alphas;
    for (int t = 0; t < 13; ++t) {
        f.UpdateBlink();
        alphas.push_back(f.GetModel()->GetMaterial(0)->GetMaterial().Emissive.a);
    }
    // Starting from alpha 0.1, each UpdateBlink adds 0.05 for ten ticks up to 0.6, then subtracts
    // 0.05. The thirteenth and last tick ends the blink and restores 1.0.
    const float expected[] = {0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.55f, 0.5f, 1.0f};
    for (int t = 0; t < 13; ++t) EXPECT_NEAR(alphas[t], expected[t], 1e-5f) << "tick " << t;
    EXPECT_EQ(f.GetBlinkDuration(), 0);
}

TEST_F(FighterTest, HitAndMagicPointsCountAtLeastOneAndStopAtTheirMaxima) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero", 100, 100);
    // An amount below 1 counts as 1. Subtracting 0 takes 100 to 99, and adding -5 then puts back
    // 1, returning HP to 100.
    f.SubtractHp(0);
    EXPECT_EQ(f.GetHp(), 99);
    f.AddHp(-5);
    EXPECT_EQ(f.GetHp(), 100);
    f.AddHp(30);
    EXPECT_EQ(f.GetHp(), 100);
    // Nothing floors the loss, so 100 - 130 leaves -30. MP starts at 50 here: taking 60 leaves
    // -10, and adding 100 stops at the maximum of 50.
    f.SubtractHp(130);
    EXPECT_EQ(f.GetHp(), -30);
    f.SubtractMp(60);
    EXPECT_EQ(f.GetMp(), -10);
    f.AddMp(100);
    EXPECT_EQ(f.GetMp(), 50);
}

TEST_F(FighterTest, LaunchAttackBuildsTheDefinitionsVolumeWithItsRadiusAndElement) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero");
    THitDef timed;
    timed.id = 5;
    timed.volumeKind = 0;
    timed.lifetime = 7;
    timed.position = {0, 1, -1};
    timed.radius = 0.8f;
    timed.element = 2;
    // Selector 2 hangs the volume under the right weapon frame. The default record used for id 999
    // below hangs its volume under the fighter's own frame instead.
    timed.parentSelector = 2;
    THitTable::Insert(timed);
    THitDef counted = timed;
    counted.id = 6;
    counted.volumeKind = 1;
    counted.maxHits = 3;
    THitTable::Insert(counted);
    THitDef both = counted;
    both.id = 7;
    both.volumeKind = 2;
    THitTable::Insert(both);

    // The id is read in its low 16 bits.
    const auto a = f.LaunchAttack(0x10005);
    ASSERT_TRUE(a);
    EXPECT_NE(dynamic_cast<THitVolumeTimed*>(a.Get()), nullptr);
    EXPECT_EQ(static_cast<THitVolumeTimed*>(a.Get())->GetLifetimeLeft(), 7);
    EXPECT_FLOAT_EQ(a->GetRadius(), 0.8f);
    EXPECT_EQ(a->GetElement(), 2);
    // A plain launch reports weapon kind -1, whereas a body attack carries the fighter's own kind,
    // as a later test shows.
    EXPECT_EQ(a->GetWeaponKind(), -1);
    EXPECT_EQ(a->GetPower(), 42);
    EXPECT_EQ(a->GetOwnerId(), f.GetObjectId());
    EXPECT_EQ(a->GetParentFrame(), f.GetRightWeaponFrame());
    EXPECT_EQ(a->GetHitFrame()->GetParent(), f.GetRightWeaponFrame());
    EXPECT_EQ(LocalPosition(a->GetHitFrame()), D3DXVECTOR3(0, 1, -1));

    const D3DXVECTOR3 there(3, 0, 0);
    // An explicit parent and position replace the definition's selector and offset, so the volume
    // hangs under root at (3, 0, 0).
    const auto b = f.LaunchAttack(6, root.Get(), &there);
    ASSERT_NE(dynamic_cast<THitVolumeCounted*>(b.Get()), nullptr);
    EXPECT_EQ(static_cast<THitVolumeCounted*>(b.Get())->GetHitsLeft(), 3);
    EXPECT_EQ(b->GetParentFrame(), root.Get());
    EXPECT_EQ(LocalPosition(b->GetHitFrame()), there);
    EXPECT_NE(dynamic_cast<THitVolumeCountedTimed*>(f.LaunchAttack(7).Get()), nullptr);
    // An id the table lacks takes the record of id 0, here made with the defaults.
    const auto d = f.LaunchAttack(999);
    ASSERT_NE(dynamic_cast<THitVolumeTimed*>(d.Get()), nullptr);
    EXPECT_FLOAT_EQ(d->GetRadius(), 0.5f);
    EXPECT_EQ(d->GetParentFrame(), f.GetFramePtr());
    // Every launch, including the one that fell back to the default record, stays in the attack
    // list: ids 0x10005, 6, 7 and 999 make four.
    EXPECT_EQ(f.GetAttackObjects().size(), 4u);
}

TEST_F(FighterTest, AVolumeKindOutsideZeroToTwoLaunchesNothing) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero");
    for (int kind : {3, -1}) {
        THitDef bad;
        bad.id = 40;
        bad.volumeKind = kind;
        THitTable::Insert(bad);
        EXPECT_FALSE(f.LaunchAttack(40));
        TPatternRecord body;
        body.bodyAttackId = 40;
        // The body-attack path reads the same table and must refuse the kind too. It leaves no
        // volume and hangs no hit frame under the fighter.
        f.LaunchBodyAttack(body);
        EXPECT_TRUE(f.GetAttackObjects().empty());
        EXPECT_TRUE(f.GetFramePtr()->GetChildren().size() == 2u);  // the weapon frames alone
    }
}

TEST_F(FighterTest, ABodyAttackKeepsTheFightersRadiusElementAndWeaponKind) {
    auto motion = Frames(2);
    motion[1].bodyAttackId = 9;
    WriteFighter("hero", {2}, {1.0f}, {motion});
    TestFighter f("hero");
    THitDef def;
    def.id = 9;
    def.volumeKind = 1;
    THitTable::Insert(def);
    f.GetModel()->SetAnimation(0);
    // The second Tick reads frame 1, whose bodyAttackId launches id 9. The radius of 9, element 5
    // and weapon kind 3 come from the fighter, not from the definition's default radius of 0.5.
    Tick(f);
    Tick(f);
    ASSERT_EQ(f.GetAttackObjects().size(), 1u);
    const THitVolume& v = *f.GetAttackObjects().front();
    EXPECT_FLOAT_EQ(v.GetRadius(), 9.0f);
    EXPECT_EQ(v.GetElement(), 5);
    EXPECT_EQ(v.GetWeaponKind(), 3);
}

TEST_F(FighterTest, PostUpdatePosesTheWeaponsAndDropsEndedAttacks) {
    std::vector<kvtools::WeponPose> poses(2);
    poses[1].leftPosition = {1, 0, 0};
    poses[1].rightPosition = {0, 0, -2};
    WriteFighter("hero", {3}, {1.0f}, {Frames(3)}, poses, {{0, 1, 1}});
    TestFighter f("hero");
    THitDef def;
    def.id = 1;
    def.lifetime = 2;
    THitTable::Insert(def);
    const auto volume = f.LaunchAttack(1);
    f.SetVoiceCoolDown(1);
    TMesh8* model = f.GetModel();
    model->SetAnimation(0);
    // Time 1 selects pose 1, so the weapon frames take that pose's left and right positions.
    model->SetAnimationTime(1.0f);
    f.PostUpdate();
    EXPECT_EQ(LocalPosition(f.GetLeftWeaponFrame()), D3DXVECTOR3(1, 0, 0));
    EXPECT_EQ(LocalPosition(f.GetRightWeaponFrame()), D3DXVECTOR3(0, 0, -2));
    // Each PostUpdate counts the voice cooldown down by one and holds it at 0, as the second call
    // confirms.
    EXPECT_EQ(f.GetVoiceCoolDown(), 0);
    // A lifetime of 2 survives one PostUpdate. The second call ends the volume, deactivates it and
    // unhooks its hit frame from its parent.
    EXPECT_EQ(f.GetAttackObjects().size(), 1u);
    f.PostUpdate();
    EXPECT_TRUE(f.GetAttackObjects().empty());
    EXPECT_FALSE(volume->IsActive());
    EXPECT_EQ(volume->GetHitFrame()->GetParent(), nullptr);
    EXPECT_EQ(f.GetVoiceCoolDown(), 0);
}

TEST_F(FighterTest, AttacksTestOthersButNeverTheFighterItself) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero");
    TestFighter foe("foe");
    THitDef def;
    def.id = 3;
    def.volumeKind = 1;
    def.position = {0, 1, 0};
    THitTable::Insert(def);
    f.LaunchAttack(3);
    // The fighter's own volumes are never tested against itself, so its hitsTaken list stays
    // empty.
    f.TestAttacksOn(&f);
    EXPECT_TRUE(f.hitsTaken.empty());
    f.TestAttacksOn(&foe);
    ASSERT_EQ(foe.hitsTaken.size(), 1u);
    EXPECT_EQ(foe.hitsTaken[0], f.GetAttackObjects().front().Get());
    // A blinking fighter cannot be hit.
    THitTable::Insert([&] {
        THitDef again = def;
        again.id = 4;
        return again;
    }());
    foe.BeginBlink(false, 10);
    // While foe blinks, neither the earlier volume nor the new id 4 volume adds a hit, so the
    // count stays at one.
    f.LaunchAttack(4);
    f.TestAttacksOn(&foe);
    EXPECT_EQ(foe.hitsTaken.size(), 1u);
}

TEST_F(FighterTest, CameraShakesByLevel) {
    const std::uint8_t levels[] = {0, 1, 5, 6};
    auto motion = Frames(1);
    WriteFighter("hero", {1}, {1.0f}, {motion});
    TestFighter f("hero");
    TCountedPtr<TFrame8> target = CreateFrame("CameraTarget");
    for (std::uint8_t level : levels) {
        // A fresh camera for each level keeps one level's shake out of the next.
        // SetCamera(nullptr) afterwards drops the pointer before this camera goes out of scope.
        TCamera camera(0, root.Get(), target.Get(), nullptr);
        f.SetCamera(&camera);
        TPatternRecord r;
        r.shakeLevel = level;
        f.CameraShake(r);
        const bool shakes = level == 1 || level == 5;
        EXPECT_EQ(camera.IsShakeIdle(), !shakes) << int(level);
        if (level == 5) {
            EXPECT_EQ(camera.GetShakeCycles(), 20);
            EXPECT_EQ(camera.GetShakeOffset(1), D3DXVECTOR3(0.15f, 0.15f, 0.15f));
        }
        if (level == 1) {
            EXPECT_EQ(camera.GetShakeOffset(0), D3DXVECTOR3(-0.025f, -0.025f, -0.025f));
        }
        f.SetCamera(nullptr);
    }
}

TEST_F(FighterTest, AttachRegistersTheFighterAndDetachEndsItsAttacks) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero");
    BareScene scene(root.Get());
    f.Attach(&scene);
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().count(f.GetObjectId()), 1u);
    // The volume is parented to root so that Detach can be seen unhooking its hit frame: root ends
    // with no children.
    const auto volume = f.LaunchAttack(0, root.Get());
    f.Detach();
    EXPECT_TRUE(f.GetAttackObjects().empty());
    EXPECT_FALSE(volume->IsActive());
    EXPECT_EQ(root->GetChildren().size(), 0u);
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().count(f.GetObjectId()), 0u);
}

TEST_F(FighterTest, DamageCountsTheComboAndTheResetKeepsTheBest) {
    WriteFighter("hero", {1}, {1.0f}, {Frames(1)});
    TestFighter f("hero", 100, 100);
    f.TakeDamage(30);
    f.TakeDamage(100000);
    // The 100000 hit stops HP at 0 and counts as a second hit, yet the combo damage stays at 30.
    EXPECT_EQ(f.GetHp(), 0);
    EXPECT_EQ(f.GetComboDamage(), 30);
    EXPECT_EQ(f.GetComboHits(), 2);
    EXPECT_EQ(f.GetGroundHits(), 2);
    // With the reaction level raised, the hits count as air hits. 120 hits of 100 pass both caps:
    // the damage stops at 9999 and each hit counter at 99.
    f.SetReactionLevel(100000);
    for (int i = 0; i < 120; ++i) f.TakeDamage(100);
    EXPECT_EQ(f.GetComboDamage(), 9999);
    EXPECT_EQ(f.GetComboHits(), 99);
    EXPECT_EQ(f.GetAirHits(), 99);
    f.ResetBattleState();
    EXPECT_EQ(f.GetComboDamage(), 0);
    EXPECT_EQ(f.GetAirHits(), 0);
    EXPECT_EQ(f.GetReactionLevel(), 1);
    EXPECT_EQ(f.GetBestComboDamage(), 9999);
    // The reset clears the running counts but keeps the best combo damage and the best ground
    // hits.
    EXPECT_EQ(f.GetBestGroundHits(), 2);
}

}  // namespace
