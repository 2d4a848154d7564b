// The common skills played through their moves, the states that run them, and the party's own
// action codes, on the whole effect catalogue and the sample game's hit table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <memory>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/EffectFixture.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TParticleEffect.h"
#include "MainCode/Effect/TTimelineEffect.h"
#include "MainCode/Field/TimeStop.h"
#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

// The hero of weapon kind 0 with its sounds and voices recorded.
class SkillHero : public TPartyMemberKind0 {
public:
    // Loads the fighter files written under "hero01", so WriteFighter must run before a hero is
    // built; SetUp and the short-motion test both keep that order.
    SkillHero(TFieldLoop* host, const TPartyRecord& record) : TPartyMemberKind0(host, record, "hero01") {}
    // Records each sound id in call order instead of playing it; tests clear the vector before
    // checking for ids such as 608 or 651.
    void PlaySe(int id) override { sounds.push_back(id); }
    // Records each voice code; the tests treat the first voice as the tick on which a move's event
    // fired.
    void PlayActionVoice(int code) override { voices.push_back(code); }
    // One tick of the running action state's handler, as the action mode runs it.
    void RunAction() { (this->*GetCurrentAction()->family)(*GetCurrentAction()); }
    // Never cleared by the class itself, so each check clears it first or compares from the start
    // of a fresh hero.
    std::vector<int> sounds;
    std::vector<int> voices;
};

class SkillTest : public kvtest::PartyInputTest {
protected:
    // Every one of these motions gets kFrames frames at rate 1.0, so the hold frames 5 and 6 that
    // the moves wait on lie inside each motion.
    static constexpr int kMotions = 119;
    static constexpr int kFrames = 12;

    // Each global that is changed here (effect folder, frame path, hit folder, random state) is
    // saved first, so TearDown can put it back. Seeding 99 makes the random draws behind the
    // condition tests repeatable.
    void SetUp() override {
        PartyInputTest::SetUp();
        oldEffectFolder_ = TEffect::GetFolder();
        oldFramePath_ = TFrame8::GetFramePath();
        oldHitFolder_ = THitTable::GetFolder();
        random_ = TRandom::Save();
        TRandom::Seed(99);
        // Points the frame path at the temporary folder, so the fighter files WriteFighter puts
        // there are found when the hero is built.
        TFrame8::SetFramePath(dir.Path() + "/");
        TEffect::SetFolder("effect/");
        kvtest::CopySampleEffects(dir.Path());
        THitTable::SetFolder(kvtest::SampleGameFolder() + "/data/chrdata06/");
        THitTable::Load("basic.bht");
        WriteFighter("hero01", std::vector<int>(kMotions, kFrames), std::vector<float>(kMotions, 1.0f),
                     std::vector<kvtools::PatternMotion>(kMotions, Frames(kFrames)));
        Equip(0, 0);
        TPartyRecord& record = *GetGameData()->GetMember(0);
        // MP starts at 5000, well above every cost in the skill table, so no move is refused for
        // lack of MP unless a test lowers it.
        record.maxMp = record.mp = 5000;
        record.maxHp = 5000;
        // HP 100 of 5000 leaves room to see heals. For example, skill 144 takes it to 600.
        record.hp = 100;
        manager = std::make_unique<TEffectManager>();
        scene = std::make_unique<kvtest::EffectScene>(root.Get(), manager.get());
        // Built from the record after the MP and HP edits, and only after the hit table is loaded.
        hero = std::make_unique<SkillHero>(host, record);
        scene->SetPlayer(hero.get());
        hero->Attach(scene.get());
        // Cleared so each test sees only the unknown names its own calls note.
        TFighter::NotedUnknowns().clear();
    }
    // Tears down in reverse: the hero leaves the scene before the scene drops it as player, the
    // hero goes before the scene and manager, then the saved globals are restored in the reverse
    // order of SetUp.
    void TearDown() override {
        hero->Detach();
        scene->SetPlayer(nullptr);
        hero.reset();
        scene.reset();
        manager.reset();
        TFighter::NotedUnknowns().clear();
        TRandom::Restore(random_);
        THitTable::SetFolder(oldHitFolder_);
        TEffect::SetFolder(oldEffectFolder_);
        TFrame8::SetFramePath(oldFramePath_);
        PartyInputTest::TearDown();
    }
    // Starts the skill's state and runs its move to the end; the ticks it ran.
    int Play(int skillId, bool held) {
        hero->ResetBattleState();
        hero->SetSkillCallback(skillId, held);
        hero->SetActionState(held ? 3 : 1);
        const TPartyMember::SkillHandler move = hero->GetFirstSkillCallback();
        int ticks = 0;
        // The 5000-tick cap ends a move that never finishes. The loop updates effects and attack
        // objects after each tick, as the game does.
        while ((hero.get()->*move)() && ticks < 5000) {
            ++ticks;
            manager->Update();
            hero->UpdateAttackObjects();
        }
        return ticks;
    }
    // Joins the noted names with "; " for failure messages; this is empty when nothing was noted.
    static std::string Notes() {
        std::string all;
        for (const std::string& n : TFighter::NotedUnknowns()) all += n + "; ";
        return all;
    }

    std::unique_ptr<TEffectManager> manager;
    std::unique_ptr<kvtest::EffectScene> scene;
    std::unique_ptr<SkillHero> hero;

private:
    std::string oldEffectFolder_, oldFramePath_, oldHitFolder_;
    TRandom::State random_;
};

// Each row is a skill id with the MP its short and long press spend. Ids 107, 118 and 159 cost
// nothing. Every skill must also name only effects and attacks the catalogue and hit table know.
TEST_F(SkillTest, EverySkillMoveSpendsItsMpAndNamesOnlyKnownEffectsAndAttacks) {
    struct Row {
        int id, shortMp, longMp;
    };
    const Row rows[] = {
        {100, 12, 22},   {101, 20, 37},   {102, 35, 65},   {103, 50, 90},   {104, 75, 140},  {105, 95, 175},
        {106, 65, 125},  {110, 12, 22},   {111, 20, 37},   {112, 35, 65},   {113, 50, 90},   {114, 75, 140},
        {115, 95, 175},  {116, 65, 125},  {120, 12, 22},   {121, 20, 37},   {122, 35, 65},   {123, 50, 90},
        {124, 75, 140},  {125, 95, 175},  {126, 65, 125},  {130, 12, 22},   {131, 20, 37},   {132, 35, 65},
        {133, 50, 90},   {134, 75, 140},  {135, 95, 175},  {136, 65, 125},  {140, 25, 45},   {141, 40, 75},
        {142, 70, 130},  {143, 100, 180}, {144, 150, 280}, {145, 190, 350}, {146, 130, 250}, {150, 12, 22},
        {151, 20, 37},   {152, 35, 65},   {153, 50, 90},   {154, 75, 140},  {155, 95, 175},  {156, 65, 125},
        {107, 0, 0},     {118, 0, 0},     {159, 0, 0},
    };
    for (const Row& r : rows)
        for (bool held : {false, true}) {
            // Refills before each play. Otherwise earlier spending could leave MP at or below the
            // next cost, and the next test shows such a move is refused.
            hero->AddMp(5000);
            const int before = hero->GetMp();
            Play(r.id, held);
            EXPECT_EQ(before - hero->GetMp(), held ? r.longMp : r.shortMp) << "skill " << r.id << (held ? " long" : " short");
            EXPECT_TRUE(TFighter::NotedUnknowns().empty()) << "skill " << r.id << ": " << Notes();
            // Clears leftovers so the next row starts with no attacks or effects from this one.
            hero->ClearAttackObjects();
            manager->Clear();
        }
}

TEST_F(SkillTest, MovesHoldOnTheirFrameAndRefuseMpNotAboveTheCost) {
    // A single event fires on the first tick past frame 4.5 and never holds.
    hero->SetSkillCallback(100, false);
    hero->SetActionState(1);
    // Five ticks pass silently. Only the sixth tick, the first past frame 4.5, fires voice 10000.
    for (int tick = 0; tick < 5; ++tick) hero->RunAction();
    EXPECT_TRUE(hero->voices.empty());
    hero->RunAction();
    EXPECT_EQ(hero->voices, std::vector<int>{10000});

    // Forward bursts: uncharged from frame 5, three steps eight ticks apart, the fifth point
    // never reached; charged from frame 6.
    for (bool charged : {false, true}) {
        hero->voices.clear();
        hero->ResetBattleState();
        hero->SetSkillCallback(102, charged);
        hero->SetActionState(charged ? 3 : 1);
        // Counts ticks until the first voice. Uncharged 102 fires on tick 6 at animation time 5.0
        // with 10002; charged fires on tick 7 at 6.0 with 11002.
        int ticks = 0;
        while (hero->voices.empty()) {
            hero->RunAction();
            ++ticks;
        }
        EXPECT_EQ(ticks, charged ? 7 : 6);
        EXPECT_FLOAT_EQ(hero->GetModel()->GetAnimationTime(), charged ? 6.0f : 5.0f);
        EXPECT_EQ(hero->voices.front(), charged ? 11002 : 10002);
    }

    // MP equal to the cost is refused with sound 608: no voice, no effect.
    hero->SubtractMp(hero->GetMp() - 35);
    hero->voices.clear();
    hero->sounds.clear();
    // Snapshot so that any effect the refused move spawned would show as a rise in the live count.
    const std::size_t live = manager->GetLiveCount();
    Play(102, false);
    EXPECT_EQ(hero->GetMp(), 35);
    EXPECT_EQ(hero->sounds, std::vector<int>{608});
    EXPECT_TRUE(hero->voices.empty());
    EXPECT_EQ(manager->GetLiveCount(), live);
}

TEST_F(SkillTest, AMotionThatEndsBeforeItsHoldFrameEndsTheMove) {
    // Every motion of four frames: the hold frames 5 and 6 are never reached.
    hero->Detach();
    scene->SetPlayer(nullptr);
    WriteFighter("hero01", std::vector<int>(kMotions, 4), std::vector<float>(kMotions, 1.0f),
                 std::vector<kvtools::PatternMotion>(kMotions, Frames(4)));
    // Reassigning destroys the detached old hero and builds a new one on the four-frame files from
    // the same record.
    hero = std::make_unique<SkillHero>(host, *GetGameData()->GetMember(0));
    scene->SetPlayer(hero.get());
    hero->Attach(scene.get());
    const int mp = hero->GetMp();
    for (bool charged : {false, true}) {
        // With four-frame motions, both presses end after 3 ticks, spend no MP and fire no voice,
        // because their hold frames never come.
        EXPECT_EQ(Play(102, charged), 3) << (charged ? "charged" : "uncharged") << ": ends with its motion";
        EXPECT_EQ(hero->GetMp(), mp);
        EXPECT_TRUE(hero->voices.empty());
    }
}

TEST_F(SkillTest, HomingStrikeWithoutEnemiesPaysThenOnlyFinishesItsMotion) {
    hero->sounds.clear();
    const int before = hero->GetMp();
    // With no enemies in the scene, skill 115 still spends its 95 MP and fires 10015, but finds no
    // homing target and plays no sound.
    Play(115, false);
    EXPECT_EQ(before - hero->GetMp(), 95);
    EXPECT_EQ(hero->voices, std::vector<int>{10015});
    EXPECT_TRUE(hero->GetHomingTargets().empty());
    EXPECT_TRUE(hero->sounds.empty());
}

TEST_F(SkillTest, HealsAddHpAndTheTimedEffect) {
    Play(144, false);
    EXPECT_EQ(hero->GetHp(), 600);
    // Brings HP back to 100 so skill 146's heal is measured from the same start: 100 + 500 = 600.
    hero->SubtractHp(hero->GetHp() - 100);
    Play(146, false);  // code 10046 heals as 11043 does
    EXPECT_EQ(hero->GetHp(), 600);
}

TEST_F(SkillTest, CommonSkillStatesChainAShortPressIntoALongOneButNothingAfterALongOne) {
    hero->SetSkillCallback(100, false);
    hero->SetActionState(1);
    // Chosen during state 1: the long press of 101 becomes the chained move.
    hero->SetSkillCallback(101, true);
    // A long press chosen during state 1 sets a chained callback distinct from the running one,
    // which takes over when state 1 ends.
    hero->SetPendingCommand(TPartyMember::kPendingState, 3);
    EXPECT_NE(hero->GetChainedSkillCallback(), hero->GetFirstSkillCallback());
    const TPartyMember::SkillHandler chained = hero->GetChainedSkillCallback();
    // Runs state 1 to its end (at most 40 ticks). The state must then be 3, with the chained
    // callback first and its tick count reset to 0.
    for (int tick = 0; tick < 40 && hero->GetActionState() == 1; ++tick) hero->RunAction();
    EXPECT_EQ(hero->GetActionState(), 3);
    EXPECT_EQ(hero->GetFirstSkillCallback(), chained);
    EXPECT_EQ(hero->GetSkillTicks(), 0);
    EXPECT_FALSE(hero->IsSkillDone());
    // After the long press, another common skill is dropped and its recovery (4) follows.
    hero->SetPendingCommand(TPartyMember::kPendingState, 1);
    for (int tick = 0; tick < 200 && hero->GetActionState() == 3; ++tick)
        hero->RunAction();
    EXPECT_EQ(hero->GetActionState(), 4);
    // A pending attack after a short press starts the kind's default action.
    hero->SetSkillCallback(107, false);
    hero->SetActionState(1);
    // A queued attack after a short press leaves state 1 for the kind's default action instead of
    // another skill.
    hero->SetPendingCommand(TPartyMember::kPendingAttack, 0);
    for (int tick = 0; tick < 40 && hero->GetActionState() == 1; ++tick) hero->RunAction();
    EXPECT_EQ(hero->GetActionState(), hero->GetDefaultAction());
}

TEST_F(SkillTest, EveryPartyCodeSpawnsFromTheCatalogueAndTheTable) {
    std::vector<int> codes = {10, 11, 5500, 5501, 5502, 5503, 8000, 8001, 8002, 8003, 8004, 8100, 8101, 8500, 9000,
                              9500, 10043, 10045, 10046, 11043, 11045};
    // Adds codes base+0 to base+6 for each of the six bases, so 42 codes join the 21 fixed ones.
    for (int base : {5000, 5100, 5200, 7000, 7100, 7200})
        for (int k = 0; k <= 6; ++k) codes.push_back(base + k);
    for (int code : codes) {
        const std::size_t live = manager->GetLiveCount();
        TPatternRecord r;
        // Every listed code, up to 11045, fits the 16-bit action code field.
        r.actionCode = static_cast<std::uint16_t>(code);
        hero->DispatchActionEvent(r);
        EXPECT_GT(manager->GetLiveCount(), live) << "code " << code;
        EXPECT_TRUE(TFighter::NotedUnknowns().empty()) << "code " << code << ": " << Notes();
        for (int tick = 0; tick < 5; ++tick) {
            manager->Update();
            hero->UpdateAttackObjects();
        }
    }
}

TEST_F(SkillTest, PartyCodesAuraCountsHealsAndCures) {
    // Returns how many effects the dispatch of one action code made live.
    const auto fire = [&](int code) {
        const std::size_t live = manager->GetLiveCount();
        TPatternRecord r;
        r.actionCode = static_cast<std::uint16_t>(code);
        hero->DispatchActionEvent(r);
        return manager->GetLiveCount() - live;
    };
    // Auras 5000 and 7000 add three effects each; 5200 adds six, three on each hand.
    EXPECT_EQ(fire(5000), 3u);
    EXPECT_EQ(fire(7000), 3u);
    EXPECT_EQ(fire(5200), 6u) << "three on each hand";
    // A weapon row of an element outside 0-6 shows element 0's auras and colour.
    FindWepon(kvtest::kWeaponOfKind).element = 9;
    EXPECT_EQ(fire(5003), 3u);
    EXPECT_EQ(fire(10), 1u);
    EXPECT_TRUE(TFighter::NotedUnknowns().empty()) << Notes();
    hero->StartStatusTimer(TPartyMember::kPoison, 5000);
    hero->StartStatusTimer(TPartyMember::kSilence, 5000);
    // Cures poison and silence and heals from the starting 100 HP to 350. 10046 then adds 500
    // more, to 850.
    fire(10043);
    EXPECT_FALSE(hero->IsStatusRunning(TPartyMember::kPoison));
    EXPECT_FALSE(hero->IsStatusRunning(TPartyMember::kSilence));
    EXPECT_EQ(hero->GetHp(), 350);
    fire(10046);
    EXPECT_EQ(hero->GetHp(), 850) << "10046 heals as 11043";
    // The light bolt bursts where it ends, with the attack of its element.
    hero->ClearAttackObjects();
    fire(5501);
    for (int tick = 0; tick < 120; ++tick) manager->Update();
    // After 120 updates the light bolt has added two attack objects: its own volume, and the burst
    // where it ends.
    EXPECT_EQ(hero->GetAttackObjects().size(), 2u) << "its own volume, then its burst";
    hero->ClearAttackObjects();
    // Serials are taken in order, so effects numbered below this mark come from earlier codes and
    // are skipped in the scan below.
    const int mark = manager->GetNextSerial();
    fire(8500);
    EXPECT_EQ(hero->GetAttackObjects().size(), 3u) << "three bolts, each with its attack";
    // Each bolt bursts where it lands, a little under the ground (it aims half a unit under but
    // falls on a slant): an impact (603) raised by 0.3 and a spray of stars (915), both in the
    // element's colour.
    std::map<int, D3DXVECTOR3> impacts, stars;
    std::set<std::vector<float>> colours;
    const float landing = hero->GetGroundHeight() - 0.5f;
    for (int tick = 0; tick < 120; ++tick) {
        manager->Update();
        // Records each new impact (a model effect) or star spray (particles) once, by serial, at
        // the world position of its first update, with its first three colour floats.
        for (const auto& effect : manager->GetLive()) {
            if (effect->GetSerial() < mark) continue;
            const bool impact = dynamic_cast<TAddModelEffect*>(effect.Get()) != nullptr;
            if (!impact && !dynamic_cast<TParticleEffect*>(effect.Get())) continue;
            if ((impact ? impacts : stars).count(effect->GetSerial())) continue;
            (impact ? impacts : stars)[effect->GetSerial()] = effect_util::WorldPosition(effect->GetRoot().Get());
            colours.emplace(effect->GetColour(), effect->GetColour() + 3);
        }
    }
    ASSERT_EQ(impacts.size(), 3u);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(colours, (std::set<std::vector<float>>{{0.3f, 0.5f, 0.5f}})) << "element 0's colour";
    // Pairs the i-th impact with the i-th spray in serial order. The stars must land between half
    // a unit under the ground and the ground, with the impact 0.3 above them at the same x and z.
    for (auto i = impacts.begin(), s = stars.begin(); i != impacts.end(); ++i, ++s) {
        EXPECT_GT(s->second.y, landing - 0.01f);
        EXPECT_LT(s->second.y, hero->GetGroundHeight());
        EXPECT_NEAR(i->second.y - s->second.y, 0.3f, 1e-4f);
        EXPECT_NEAR(i->second.x, s->second.x, 1e-4f);
        EXPECT_NEAR(i->second.z, s->second.z, 1e-4f);
    }
    const std::size_t before = TFighter::NotedUnknowns().size();
    // An unknown code spawns nothing and notes exactly one unknown.
    EXPECT_EQ(fire(4999), 0u);
    EXPECT_EQ(TFighter::NotedUnknowns().size(), before + 1);
}

// A script's costume change: kept in the member's flag (560 the hero, 561 the heroine; values
// outside 0-2 are costume 0) and shown on the model at once.
TEST_F(SkillTest, TheCostumeGoesInTheMembersFlagAndOnItsModel) {
    namespace fs = std::filesystem;
    // Copies the sample costume textures into the temporary folder, which then serves as the
    // texture folder.
    fs::copy(kvtest::SampleGameFolder() + "/data/ptx06/hero.ptx", dir.Path() + "/hero.ptx",
             fs::copy_options::overwrite_existing);
    const std::string oldTextures = TTexture8::GetFolder();
    TTexture8::SetFolder(dir.Path() + "/");
    TMaterial8* costume = hero->GetModel()->EditMaterial(0);
    ASSERT_NE(costume, nullptr);
    // Starts the hero's first material on the base texture, so variants 3 and -1 are seen falling
    // back to it.
    costume->SetTexture(TTexture8::Load("hero.ptx/hero"));
    TGameData* data = GetGameData();
    // The heroine's flag is set to 1 to show that a change of the hero's costume leaves it alone.
    data->SetFlag(561, 1);
    struct Case {
        int variant;
        std::uint8_t flag;
        const char* texture;
    } cases[] = {{2, 2, "hero.ptx/hero02"}, {1, 1, "hero.ptx/hero01"}, {3, 0, "hero.ptx/hero"}, {-1, 0, "hero.ptx/hero"}};
    for (const Case& c : cases) {
        hero->SetSkinVariant(c.variant);
        EXPECT_EQ(data->GetFlag(560), c.flag) << c.variant;
        EXPECT_EQ(hero->GetModel()->GetMaterial(0)->GetTexture().GetName(), c.texture) << c.variant;
    }
    EXPECT_EQ(data->GetFlag(561), 1) << "the heroine's costume stays";
    data->SetFlag(561, 0);
    TTexture8::SetFolder(oldTextures);
}

// A hit of the given flags and status bits from nobody in the scene, power 1000.
TCountedPtr<THitVolume> Hit(TFrame8* parent, int flags, int statusBits) {
    const D3DXVECTOR3 at(0, 0, 0);
    return TCountedPtr<THitVolume>(
        new THitVolumeTimed(-5, parent, &at, 10, flags, 0, statusBits, -1, 0, 1000, 1.0f, 1.0f, 1.0f, 30.0f, 0, 0));
}

TEST_F(SkillTest, AHitBreaksTimeStopThenLandsAndMayInflictItsConditions) {
    SetTimeStop(true, root.Get(), nullptr);
    ASSERT_TRUE(IsTimeStopped());
    // 4100 HP keeps the power-1000 hit from knocking the hero out, so the flinch can be seen.
    hero->AddHp(4000);
    const int hp = hero->GetHp();
    const std::size_t live = manager->GetLiveCount();
    hero->sounds.clear();
    // The hit must end the time stop, play 651 first, add effects, cost HP and set control mode 8.
    hero->ReceiveHit(Hit(root.Get(), 1, 0).Get());
    EXPECT_FALSE(IsTimeStopped());
    EXPECT_EQ(hero->sounds.front(), 651);
    EXPECT_GT(manager->GetLiveCount(), live) << "the break's flash and the hit's effects";
    EXPECT_LT(hero->GetHp(), hp);
    EXPECT_EQ(hero->GetControlMode(), 8) << "flinched";

    // A Water rate of 0 never poisons; a Fire rate of 20 always silences (2000 against a
    // draw mod 1000).
    TPartyRecord record = *GetGameData()->GetMember(0);
    record.rates = {20.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    SkillHero other(host, record);
    other.Attach(scene.get());
    other.ReceiveHit(Hit(root.Get(), 1, 0x01 | 0x20).Get());
    EXPECT_TRUE(other.IsStatusRunning(TPartyMember::kSilence));
    EXPECT_EQ(other.GetStatusTimer(TPartyMember::kSilence).ticks, 5000);
    EXPECT_FALSE(other.IsStatusRunning(TPartyMember::kPoison));
    // Detached before it goes out of scope at the end of the test.
    other.Detach();
}

TEST_F(SkillTest, TheGuardSkillCountersACounterableHit) {
    hero->AddHp(4000);
    // State 17 counters a hit of flag 1: no damage, a return to the default action and a 30-tick
    // blink.
    hero->SetActionState(17);
    const int hp = hero->GetHp();
    hero->ReceiveHit(Hit(root.Get(), 1, 0).Get());
    EXPECT_EQ(hero->GetHp(), hp) << "no damage";
    EXPECT_EQ(hero->GetActionState(), hero->GetDefaultAction());
    EXPECT_EQ(hero->GetBlinkDuration(), 30);
    // Flag 0x80 cannot be countered.
    hero->SetActionState(19);
    // Flag 0x80 in 0x81 makes the hit uncounterable, so HP falls.
    hero->ReceiveHit(Hit(root.Get(), 0x81, 0).Get());
    EXPECT_LT(hero->GetHp(), hp);
}

}  // namespace
