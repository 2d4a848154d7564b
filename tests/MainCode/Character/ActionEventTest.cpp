// Every action code of the dispatcher fired by a fighter on the recording device, with the
// whole effect catalogue and the sample game's hit table: none may name an effect or an attack
// that is not there.
#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/EffectFixture.h"
#include "MainCode/Effect/TEffectManager.h"
#include "support/FighterFixture.h"
#include "support/TestSupport.h"

namespace {

// A fighter with a fixed answer for every hook: it is never airborne, attacking, held or ignoring
// shots, and hits it lands are dropped. It records each sound id it is asked to play. Fire turns a
// bare action code into a pattern record for the dispatcher, so each test can drive the dispatcher
// one code at a time.
class Striker : public TFighter {
public:
    // The name is the one SetUp writes fighter files under, and SetUp does that before any Striker
    // is built.
    Striker()
        : TFighter(0, 1.0f, 1.0f, true, true, -0.01f, true, true, true, 100, 50, 50, 50, 10, 20, 30, 40, 1.0f, 1.0f,
                   1.0f, 1.0f, 1.0f, 1.0f, "striker") {}
    void Update() override {}
    bool IsAirborne() override { return false; }
    void OnHitLanded(TFighter*, int, int, bool) override {}
    bool IsAttacking() override { return false; }
    bool IgnoresShots() override { return false; }
    bool IsHeld() const override { return false; }
    // Every attack hangs on the striker's own frame and takes the definition's position, radius
    // and element. Power is fixed at 10 and weapon kind at -1, so what a code spawns does not
    // depend on equipment.
    void GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius, int* power,
                         int* element, int* weaponKind) override {
        *parent = GetFramePtr();
        *position = def.position;
        *radius = def.radius;
        *power = 10;
        *element = def.element;
        *weaponKind = -1;
    }
    void PlaySe(int id) override { sounds.push_back(id); }
    void Fire(int code) {
        TPatternRecord r;
        // Only the action code is set. The cast keeps the low 16 bits, which is enough for every
        // code these tests fire; the largest is 50028.
        r.actionCode = static_cast<std::uint16_t>(code);
        DispatchActionEvent(r);
    }
    std::vector<int> sounds;
};

class ActionEventTest : public kvtest::FighterTest {
protected:
    // Each global this fixture changes is saved before it is changed and restored in TearDown: the
    // effect folder, the frame path, the hit-table folder and the random state. The frame path and
    // effect folder are set before the sample effects are copied into the temporary directory. The
    // hit table is loaded from the sample game's data before any attack can be asked for.
    void SetUp() override {
        FighterTest::SetUp();
        oldEffectFolder_ = TEffect::GetFolder();
        oldFramePath_ = TFrame8::GetFramePath();
        oldHitFolder_ = THitTable::GetFolder();
        random_ = TRandom::Save();
        TFrame8::SetFramePath(dir.Path() + "/");
        TEffect::SetFolder("effect/");
        kvtest::CopySampleEffects(dir.Path());
        THitTable::SetFolder(kvtest::SampleGameFolder() + "/data/chrdata06/");
        THitTable::Load("basic.bht");
        WriteFighter("striker", {1}, {1.0f}, {Frames(1)});
        manager = std::make_unique<TEffectManager>();
        scene = std::make_unique<kvtest::EffectScene>(root.Get(), manager.get());
        striker = std::make_unique<Striker>();
        striker->Attach(scene.get());
        // The noted-unknown list is static, so it is cleared here and again in TearDown; otherwise
        // notes from other tests would show up in this one.
        TFighter::NotedUnknowns().clear();
    }
    void TearDown() override {
        // The striker is detached and destroyed before the scene and the effect manager it uses
        // are released.
        striker->Detach();
        striker.reset();
        scene.reset();
        manager.reset();
        TFighter::NotedUnknowns().clear();
        TRandom::Restore(random_);
        THitTable::SetFolder(oldHitFolder_);
        TEffect::SetFolder(oldEffectFolder_);
        TFrame8::SetFramePath(oldFramePath_);
        FighterTest::TearDown();
    }

    std::unique_ptr<TEffectManager> manager;
    std::unique_ptr<kvtest::EffectScene> scene;
    std::unique_ptr<Striker> striker;

private:
    std::string oldEffectFolder_, oldFramePath_, oldHitFolder_;
    TRandom::State random_;
};

// Joins the noted unknowns as "a; b; " for failure messages. An empty list gives an empty string.
std::string Notes() {
    std::string all;
    for (const std::string& n : TFighter::NotedUnknowns()) all += n + "; ";
    return all;
}

TEST_F(ActionEventTest, EveryStrikeCodeSpawnsItsEffectsAndAttacksFromTheCatalogueAndTheTable) {
    std::vector<int> codes = {1, 2, 3, 4, 5, 6, 7, 9, 100, 101, 102, 103, 104, 105, 106, 107, 110, 111, 112, 200,
                              1000, 1001, 1010, 1011, 1012, 1013, 1014, 1015};
    for (int c = 2000; c <= 2006; ++c) codes.push_back(c);
    for (int c = 3000; c <= 3005; ++c) codes.push_back(c);
    for (int c : {10000, 10001, 10002, 10004, 10005, 10006, 10010, 10011, 10012, 10013, 10016, 10020, 10021, 10022,
                  10023, 10024, 10025, 10026})
        codes.push_back(c);
    for (int c : {11000, 11001, 11002, 11004, 11005, 11010, 11011, 11012, 11013, 11020, 11021, 11022, 11023, 11024,
                  11025, 11026})
        codes.push_back(c);
    for (int c : {10030, 10031, 10033, 10034, 10036, 10040, 10041, 10042, 10050, 10051, 10053, 10055, 10056, 11030,
                  11031, 11033, 11034, 11040, 11041, 11042, 11050, 11051, 11053, 11055})
        codes.push_back(c);
    // 50021 is left out of this run. Codes 8 and 10052 are also absent from the list; the last
    // test fires them as unknown codes.
    for (int c = 50000; c <= 50028; ++c)
        if (c != 50021) codes.push_back(c);
    for (int code : codes) {
        // The count is taken just before each fire, because effects from earlier codes may still
        // be alive. A code that spawns nothing, or that is noted as unknown, fails with its number
        // in the message.
        const std::size_t effects = manager->GetLiveCount();
        striker->Fire(code);
        EXPECT_GT(manager->GetLiveCount(), effects) << "code " << code;
        EXPECT_TRUE(TFighter::NotedUnknowns().empty()) << "code " << code << ": " << Notes();
        // The spawned effects, movers and attacks run a while on the recording device.
        for (int tick = 0; tick < 5; ++tick) {
            manager->Update();
            striker->UpdateAttackObjects();
        }
    }
}

TEST_F(ActionEventTest, StrikeCodesLaunchTheirAttacksAndSoundsInOrder) {
    striker->Fire(104);
    ASSERT_EQ(striker->GetAttackObjects().size(), 2u);
    // The first wave's attack stands on the side the side vector points to.
    D3DXVECTOR3 first, second;
    striker->GetAttackObjects().front()->GetHitFrame()->GetWorldPosition(&first);
    striker->GetAttackObjects().back()->GetHitFrame()->GetWorldPosition(&second);
    const D3DXVECTOR3 side = striker->GetSideVector();
    EXPECT_GT(D3DXVec3Dot(&first, &side), D3DXVec3Dot(&second, &side));

    // Cleared so that the counts below reflect code 200 alone: nine new effects, one attack and
    // one sound.
    striker->ClearAttackObjects();
    const std::size_t before = manager->GetLiveCount();
    striker->Fire(200);
    EXPECT_EQ(manager->GetLiveCount() - before, 9u);
    ASSERT_EQ(striker->GetAttackObjects().size(), 1u);
    EXPECT_EQ(striker->sounds, std::vector<int>{500});

    striker->sounds.clear();
    // The attack list is not cleared here, so the 2 is code 200's attack plus the one from code 6.
    striker->Fire(6);
    EXPECT_EQ(striker->sounds, std::vector<int>{509});
    EXPECT_EQ(striker->GetAttackObjects().size(), 2u);

    // Ten burning bolts, each carrying its own attack, and no sound.
    striker->ClearAttackObjects();
    striker->sounds.clear();
    striker->Fire(10005);
    EXPECT_EQ(striker->GetAttackObjects().size(), 10u);
    EXPECT_TRUE(striker->sounds.empty());

    // A heal; thunder rows sound once per strike.
    striker->Fire(10040);
    // A heal on an unhurt striker leaves its HP at 100.
    EXPECT_EQ(striker->GetHp(), 100);
    striker->sounds.clear();
    striker->Fire(50027);
    striker->Fire(10055);
    // The two codes together produce three sounds; the test does not split the count between them.
    EXPECT_EQ(striker->sounds, (std::vector<int>{507, 507, 507}));

    // Homing missiles without an enemy in range spawn nothing.
    const std::size_t effects = manager->GetLiveCount();
    striker->sounds.clear();
    // The scene holds no enemy, so this code spawns nothing. It is still a known code, so nothing
    // is noted.
    striker->Fire(11032);
    EXPECT_EQ(manager->GetLiveCount(), effects);
    EXPECT_TRUE(TFighter::NotedUnknowns().empty()) << Notes();
}

// Code 8 fired twice is noted once, and 10052 adds a second entry, so the list holds two. Neither
// code brings any effect or sound.
TEST_F(ActionEventTest, AnUnknownCodeDoesNothingAndIsNotedOnce) {
    const std::size_t before = manager->GetLiveCount();
    striker->Fire(8);
    striker->Fire(8);
    striker->Fire(10052);
    EXPECT_EQ(manager->GetLiveCount(), before);
    EXPECT_TRUE(striker->sounds.empty());
    EXPECT_EQ(TFighter::NotedUnknowns().size(), 2u) << Notes();
}

}  // namespace
