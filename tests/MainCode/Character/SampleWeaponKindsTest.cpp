// The sample game's members of weapon kinds 1 and 2: their weapons and skills are in the
// tables, their models, event patterns and weapon poses agree motion by motion, and every
// attacking move strikes with a hit the hit table defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/THitTable.h"
#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// One row per weapon kind. It holds the hero model and the heroine model that the kind's member
// can be built with, the weapon ids that must belong to the kind, and the states the move tests
// drive.
struct KindSample {
    int kind;
    const char* model;
    const char* heroineModel;
    std::vector<int> weapons;
    // The kind's skills are the ids firstSkill through firstSkill + skills - 1, for example 2100
    // to 2109 for kind 1.
    int firstSkill, skills;
    // The states that strike: the combo steps, charges, air strikes, landings and skills.
    std::vector<int> strikes;
};

// Appends every second number from `from` through `to` after the numbers already in more. For
// example, Odd(47, 51, {25}) gives {25, 47, 49, 51}. When from > to, more comes back unchanged.
std::vector<int> Odd(int from, int to, std::vector<int> more = {}) {
    for (int s = from; s <= to; s += 2) more.push_back(s);
    return more;
}

// The largest strike sets how far the motion test walks the states: 85 + 1 for kind 1 and 107 + 1
// for kind 2.
const KindSample kSamples[] = {
    {1, "hero01", "heroine01", {1101}, 2100, 10, Odd(47, 85, {25, 27, 29, 31, 33, 35, 37, 39, 42, 43, 45})},
    {2, "hero02", "heroine02", {1102, 1202}, 2200, 14,
     Odd(67, 85, {25, 27, 29, 31, 33, 35, 37, 39, 41, 44, 45, 47, 49, 51, 53, 55, 57, 59, 62, 65, 88, 91, 93, 95, 97,
                  99, 101, 103, 105, 107})},
};

// SetUp copies the four sample models' mesh, pattern and weapon-pose files from the sample game
// into the scratch folder, then points the hit table at the game's hit definitions. The hit
// table's folder and the shared generator's state are saved first and restored in TearDown, so
// later tests see them unchanged.
class SampleWeaponKindsTest : public kvtest::PartyInputTest {
protected:
    void SetUp() override {
        PartyInputTest::SetUp();
        game = kvtest::SampleGameFolder();
        const auto overwrite = fs::copy_options::overwrite_existing;
        for (const char* model : {"hero01", "hero02", "heroine01", "heroine02"}) {
            const std::string name(model);
            fs::copy_file(game + "/data/msh06/char06/" + name + ".tob", dir / ("char06/" + name + ".tob"), overwrite);
            fs::copy_file(game + "/data/chrdata06/" + name + ".pat", dir / (name + ".pat"), overwrite);
            fs::copy_file(game + "/data/chrdata06/" + name + ".wpm", dir / (name + ".wpm"), overwrite);
        }
        oldHitFolder_ = THitTable::GetFolder();
        oldRandom_ = TRandom::Save();  // the moves' sparks draw from the shared generator
        THitTable::SetFolder(game + "/data/chrdata06/");
        // The hit file is named without a folder, so SetFolder must come before Load.
        THitTable::Load("basic.bht");
    }
    void TearDown() override {
        THitTable::SetFolder(oldHitFolder_);
        TRandom::Restore(oldRandom_);
        PartyInputTest::TearDown();
    }
    // Equips member 0 for the kind, then builds the matching subclass from member 0's game data
    // and the given model. Only kinds 1 and 2 are built.
    std::unique_ptr<TPartyMember> Build(int kind, const char* model) {
        Equip(0, kind);
        std::unique_ptr<TPartyMember> m;
        if (kind == 1) m = std::make_unique<TPartyMemberKind1>(host, *GetGameData()->GetMember(0), model);
        if (kind == 2) m = std::make_unique<TPartyMemberKind2>(host, *GetGameData()->GetMember(0), model);
        m->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
        return m;
    }

    std::string game;

private:
    std::string oldHitFolder_;
    TRandom::State oldRandom_;
};

// For each kind, every listed weapon must be of that kind and have a mesh file. Each skill in the
// kind's range must have skill kind = kind + 4, must be taught by one of those weapons, and must
// map to a positive action for both values of the flag.
TEST_F(SampleWeaponKindsTest, TheWeaponsTeachTheKindsSkills) {
    // The members are indexed by k.kind - 1, which relies on kSamples holding exactly kinds 1 and
    // 2.
    std::unique_ptr<TPartyMember> members[2] = {Build(1, "hero01"), Build(2, "hero02")};
    LoadWeponTable(game + "/data/tbl06/wepon.tbl");
    LoadSkillTable(game + "/data/tbl06/skill.tbl");
    for (const KindSample& k : kSamples) {
        TPartyMember* member = members[k.kind - 1].get();
        std::set<int> taught;
        for (int weapon : k.weapons) {
            const TWeponRecord& w = FindWepon(weapon);
            EXPECT_EQ(w.kind, k.kind) << weapon;
            EXPECT_TRUE(kvtest::FileExists(game + "/data/msh06/wepon/" + w.mesh + ".msh")) << w.mesh;
            // A zero in a weapon's skill list is an empty slot and is skipped.
            for (int s : w.skills)
                if (s) taught.insert(s);
        }
        for (int id = k.firstSkill; id < k.firstSkill + k.skills; ++id) {
            EXPECT_EQ(FindSkill(id).kind, k.kind + 4) << id;
            EXPECT_TRUE(taught.count(id)) << id;
            EXPECT_GT(member->GetSkillAction(id, false), 0) << id;
            EXPECT_GT(member->GetSkillAction(id, true), 0) << id;
            // Kind 1 tells air skills by their icons and has none.
            const int icon = FindSkill(id).icon;
            // Icons 32 to 36 mark air skills, so a kind-1 skill's icon must fall outside that
            // range.
            if (k.kind == 1) { EXPECT_TRUE(icon < 32 || icon > 36) << id; }
        }
    }
}

// For each kind and both of its models, the pattern and weapon-pose tables must hold one entry per
// model animation, with matching frame counts. Every state from 1 through the last strike + 1 must
// then be enterable.
TEST_F(SampleWeaponKindsTest, ModelPatternsAndPosesAgreeOnEveryMotion) {
    for (const KindSample& k : kSamples) {
        for (const char* name : {k.model, k.heroineModel}) {
            auto member = Build(k.kind, name);
            TMesh8* model = member->GetModel();
            const int motions = model->GetAnimationCount();
            EXPECT_EQ(member->GetPatternInfo().GetMotionCount(), static_cast<std::uint32_t>(motions)) << name;
            EXPECT_EQ(member->GetWeponState().GetMotionCount(), static_cast<std::uint32_t>(motions)) << name;
            for (int m = 0; m < motions; ++m) {
                const auto frames = static_cast<std::uint32_t>(model->GetGeometry()->GetAnimation(m).frameCount);
                EXPECT_EQ(member->GetPatternInfo().GetFrameCount(m), frames) << name << " " << m;
                EXPECT_EQ(member->GetWeponState().GetFrameCount(m), frames) << name << " " << m;
            }
            // Every state of the kind's table, to the last recovery, plays a motion of the model:
            // one whose motion the model lacks would start nothing.
            const int last = *std::max_element(k.strikes.begin(), k.strikes.end()) + 1;
            // For example, kind 1 walks states 1 to 86.
            for (int s = 1; s <= last; ++s) {
                // Clearing commands and the control mode before each SetActionState starts every
                // state from the same footing, not from the state left by the previous pass.
                member->ResetCommands();
                member->SetControlMode(0);
                member->SetActionState(s);
                EXPECT_EQ(member->GetActionState(), s) << name << " state " << s;
            }
        }
    }
}

// For every strike state, at least one frame of the state's motion must name a nonzero body attack
// id, and each such id must be defined in the hit table. Played with no input, the motion must
// then add attack objects on some tick.
TEST_F(SampleWeaponKindsTest, EveryAttackingMoveStrikesWithADefinedHit) {
    for (const KindSample& k : kSamples) {
        auto member = Build(k.kind, k.model);
        for (int state : k.strikes) {
            member->ResetCommands();
            member->SetControlMode(0);
            member->SetActionState(state);
            ASSERT_EQ(member->GetActionState(), state);
            // The motion is read back from the model, so the pattern check follows whichever
            // animation the state actually started.
            const int motion = member->GetModel()->GetAnimationIndex();
            // The strikes of the motion's events name hits of the table.
            int strikes = 0;
            for (std::uint32_t f = 0; f < member->GetPatternInfo().GetFrameCount(motion); ++f) {
                // A null record, such as a frame the table does not hold, counts as no strike.
                const TPatternRecord* r = member->GetPatternInfo().GetRecord(motion, static_cast<float>(f));
                const int id = r ? r->bodyAttackId : 0;
                if (id == 0) continue;
                ++strikes;
                EXPECT_TRUE(HasHitDef(id)) << k.model << " state " << state << " hit " << id;
            }
            EXPECT_GT(strikes, 0) << k.model << " state " << state;
            // Played out, the motion launches its strike.
            int launched = 0;
            // At most 80 ticks. The loop stops early once the control mode leaves 19 or the state
            // changes, since later ticks would belong to another move.
            for (int t = 0; t < 80 && member->GetControlMode() == 19 && member->GetActionState() == state; ++t) {
                const std::size_t before = member->GetAttackObjects().size();
                // Shifts the eight-slot button history: each slot takes the slot below it, and
                // slot 0 gets this tick's word, here no buttons.
                for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
                input->SetButtons(0, 0);
                member->UpdateInBattle();
                // Counts ticks, not objects, so a tick that launches several objects adds one.
                if (member->GetAttackObjects().size() > before) ++launched;
            }
            EXPECT_GT(launched, 0) << k.model << " state " << state;
        }
    }
}

// Member 0 gets weapon 1101 (kind 1) and member 1 weapon 1102 (kind 2). The game is saved to slot
// 7, reset with NewGame and loaded back. Create must then build each member as its weapon kind's
// subclass with the saved weapon and skill.
TEST_F(SampleWeaponKindsTest, ASaveSwitchesTheMembersToTheKinds) {
    LoadWeponTable(game + "/data/tbl06/wepon.tbl");
    LoadSkillTable(game + "/data/tbl06/skill.tbl");
    fs::create_directories(dir / "save");
    fs::copy(game + "/data/msh06/wepon", dir / "wepon", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // The save folder and the weapon meshes are put in dir before here makes it the working
    // folder. here lives to the end of the test.
    kvtest::WorkingFolder here(dir.Path());
    TGameData* data = GetGameData();
    data->GetMember(0)->weapon = 1101;
    data->SetSkillSlot(0, 0, 2103);
    data->GetMember(1)->weapon = 1102;
    data->SetSkillSlot(1, 0, 2210);
    ASSERT_EQ(data->Save(7), 0);
    // NewGame comes between Save and Load, so the checks below read what Load(7) restored.
    data->NewGame();
    ASSERT_EQ(data->Load(7, -1), 0);
    const auto hero = TPartyMember::Create(host, 0);
    ASSERT_NE(dynamic_cast<TPartyMemberKind1*>(hero.Get()), nullptr);
    EXPECT_EQ(hero->GetWeaponId(), 1101);
    // Skill 2103 in member 0's first slot maps to action 61 when the flag is true.
    EXPECT_EQ(hero->GetSkillAction(data->GetSkillSlot(0, 0), true), 61);
    const auto heroine = TPartyMember::Create(host, 1);
    ASSERT_NE(dynamic_cast<TPartyMemberKind2*>(heroine.Get()), nullptr);
    EXPECT_EQ(heroine->GetWeaponId(), 1102);
    // A kind-2 weapon on member 1 gives the kind's heroine model, which has 97 animations.
    EXPECT_EQ(heroine->GetModel()->GetAnimationCount(), 97);  // heroine02
    // 2210, the air skill the fight test uses for kind 2, maps to an air action.
    EXPECT_TRUE(heroine->IsAirAction(heroine->GetSkillAction(data->GetSkillSlot(1, 0), false)));
}

// A standing target that takes the hits as any fighter does.
class Target : public kvtest::TestFighter {
public:
    Target() : TestFighter("target", 100000, 100000) {}
    // Hits go straight to TFighter::ReceiveHit, so the target loses HP as a fighter does.
    void ReceiveHit(THitVolume* volume) override { TFighter::ReceiveHit(volume); }
};

// Each kind runs its ground combo, a ground skill, an air combo and, for kind 2 only, an air
// skill. The attacking states must appear in that order, and each one must take HP from the
// target.
TEST_F(SampleWeaponKindsTest, EachKindFightsATargetWithItsCombosAndASkill) {
    LoadSkillTable(game + "/data/tbl06/skill.tbl");
    WriteFighter("target", {2}, {1.0f}, {Frames(2)});
    const struct {
        int kind;
        const char* model;
        int skill;
        std::vector<int> combo;  // the states a press during each step runs through
        int skillState;
        std::vector<int> air;  // the air combo on hits
        int airSkill, airSkillState;  // kind 1 has no air skill
    } cases[] = {
        {1, "hero01", 2103, {25, 27, 29, 31}, 59, {35, 37, 39}, 0, 0},
        {2, "hero02", 2207, {25, 27, 29, 31, 33}, 79, {37, 39, 41}, 2210, 93},
    };
    for (const auto& c : cases) {
        kvtest::BareScene scene(root.Get());
        auto member = Build(c.kind, c.model);
        Target target;
        member->Attach(&scene);
        scene.SetPlayer(member.get());  // the hits find their attacker through the scene
        target.Attach(&scene);
        // The target stands 1 unit along minus z from the member at the origin.
        target.SetPosition(D3DXVECTOR3(0, 0, -1.0f));
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        float height = 0;
        std::vector<int> states;
        std::map<int, int> dealt;  // the target's HP lost during each state
        int lastHp = target.GetHp();
        // One battle tick: shift the input history and press word, update the member, and let the
        // collision world deliver hits. It then pins both fighters back at height, and books the
        // HP the target lost to the member's state, or to 0 outside mode 19.
        auto tick = [&](std::uint32_t word) {
            for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
            input->SetButtons(0, word);
            member->UpdateInBattle();
            scene.GetCollisionWorld()->NotifyFighters(member.get());
            member->SetPosition(D3DXVECTOR3(0, height, 0));  // the lunges would carry it through the target
            target.SetPosition(D3DXVECTOR3(0, height, -1.0f));
            const int state = member->GetControlMode() == 19 ? member->GetActionState() : 0;
            // For example, HP falling from 100000 to 99950 during state 27 adds 50 to dealt[27].
            dealt[state] += lastHp - target.GetHp();
            lastHp = target.GetHp();
            // Only changes are recorded, so a state held for many ticks appears once, while a
            // state entered again after another appears again.
            if (states.empty() || states.back() != state) states.push_back(state);
        };
        // The combo: a tap, then a tap during every step but the last.
        tick(TInput::kA);
        // A tap of A, then four idle ticks so the first step can begin before the loop reads the
        // state.
        for (int t = 0; t < 4; ++t) tick(0);
        for (int t = 0; t < 400 && member->GetControlMode() == 19; ++t) {
            const int state = member->GetActionState();
            // A is pressed on the first two of every eight ticks during any combo step but the
            // last. The last step gets no press, so the combo ends and the loop stops; 400 ticks
            // is the cap.
            const bool step = state != c.combo.back() && std::find(c.combo.begin(), c.combo.end(), state) != c.combo.end();
            tick(step && t % 8 < 2 ? TInput::kA : 0);
        }
        // The skill, tapped.
        for (int t = 0; t < 10; ++t) tick(0);
        tick(TInput::kB);
        // The t < 5 clause keeps ticking for five ticks even before the skill puts the member in
        // mode 19.
        for (int t = 0; t < 200 && (member->GetControlMode() == 19 || t < 5); ++t) tick(0);
        // The air combo, high above the ground, with a press during each strike: each hit
        // lets it go on.
        for (int t = 0; t < 10; ++t) tick(0);
        height = 3.0f;
        member->SetPosition(D3DXVECTOR3(0, height, 0));
        // Mode 5 is the mode this test uses for falling, set right after lifting the member to
        // height 3. The tick lambda then holds it at that height.
        member->SetControlMode(5);
        tick(TInput::kA);
        for (int t = 0; t < 4; ++t) tick(0);
        for (int t = 0; t < 400 && member->GetControlMode() == 19; ++t) {
            const int state = member->GetActionState();
            const bool step = state != c.air.back() && std::find(c.air.begin(), c.air.end(), state) != c.air.end();
            tick(step && t % 8 < 2 ? TInput::kA : 0);
        }
        // An air skill, tapped while falling.
        if (c.airSkill) {
            for (int t = 0; t < 10; ++t) tick(0);
            member->SetControlMode(5);
            // The air skill replaces the ground skill in slot 0 before B is tapped.
            GetGameData()->SetSkillSlot(0, 0, c.airSkill);
            tick(TInput::kB);
            for (int t = 0; t < 200 && (member->GetControlMode() == 19 || t < 5); ++t) tick(0);
        }
        // For example, kind 1 expects {25, 27, 29, 31, 59, 35, 37, 39}.
        std::vector<int> expected = c.combo;
        expected.push_back(c.skillState);
        expected.insert(expected.end(), c.air.begin(), c.air.end());
        if (c.airSkill) expected.push_back(c.airSkillState);
        std::vector<int> strikes;
        // Starts at index 1, leaving out the state recorded on the first tick. Only expected
        // states are kept, so recoveries and 0 drop out.
        for (std::size_t i = 1; i < states.size(); ++i)
            if (std::find(expected.begin(), expected.end(), states[i]) != expected.end()) strikes.push_back(states[i]);
        EXPECT_EQ(strikes, expected) << c.model;
        // A state never entered reads 0 from dealt and fails here.
        for (int state : expected) EXPECT_GT(dealt[state], 0) << c.model << " state " << state;
        target.Detach();
        member->Detach();
        scene.SetPlayer(nullptr);  // the member goes before the scene
    }
}

}  // namespace
