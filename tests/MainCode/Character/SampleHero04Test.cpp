// The sample game's hero with weapons of kinds 5, 6 and 7 ("hero04"): its model, event
// patterns and weapon poses agree motion by motion, every move of the three kinds strikes
// with a hit definition of the sample's hit table, and each kind's weapon is in the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "MainCode/Data/TItemTable.h"
#include "MainCode/Field/THitTable.h"
#include "support/FieldFixture.h"
#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The member with the attacks it launches and the action codes it fires recorded.
template <int Kind>
class RecordingMember : public TPartyMemberKind<Kind> {
public:
    RecordingMember(TFieldLoop* host, const TPartyRecord& record) : TPartyMemberKind<Kind>(host, record, "hero04") {}
    void PlaySe(int) override {}
    void LaunchBodyAttack(const TPatternRecord& r) override { attacks.push_back(r.bodyAttackId); }
    void DispatchActionEvent(const TPatternRecord& r) override { actions.push_back(r.actionCode); }
    std::vector<int> attacks;
    std::vector<int> actions;
};

class SampleHero04Test : public kvtest::PartyInputTest {
protected:
    void SetUp() override {
        PartyInputTest::SetUp();
        const std::string game = kvtest::SampleGameFolder();
        const auto overwrite = fs::copy_options::overwrite_existing;
        fs::copy_file(game + "/data/msh06/char06/hero04.tob", dir / "char06/hero04.tob", overwrite);
        fs::copy_file(game + "/data/chrdata06/hero04.pat", dir / "hero04.pat", overwrite);
        fs::copy_file(game + "/data/chrdata06/hero04.wpm", dir / "hero04.wpm", overwrite);
        oldHits_ = THitTable::GetFolder();
        THitTable::SetFolder(game + "/data/chrdata06/");
        THitTable::Load("basic.bht");
    }
    void TearDown() override {
        hero_.reset();
        THitTable::Clear();
        THitTable::SetFolder(oldHits_);
        PartyInputTest::TearDown();
    }
    template <int Kind>
    RecordingMember<Kind>* Build() {
        Equip(0, Kind);
        auto* m = new RecordingMember<Kind>(host, *GetGameData()->GetMember(0));
        hero_.reset(m);
        m->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
        return m;
    }
    void Step(std::uint32_t word = 0) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
        hero_->UpdateInBattle();
    }
    // Runs a move from its first state until the member leaves the action, landing it when
    // it waits for the ground; the states it passed.
    std::vector<int> Run(int state) {
        hero_->SetControlMode(0);
        hero_->SetGroundState(0, true, false, false, false, D3DXVECTOR3(0, 1, 0));
        hero_->SetActionState(state);
        std::vector<int> states{state};
        for (int t = 0; t < 400 && hero_->GetControlMode() == 19; ++t) {
            // A plunge waits for the ground: it lands after a while.
            hero_->SetGroundState(0, true, false, t == 40, false, D3DXVECTOR3(0, 1, 0));
            Step();
            if (hero_->GetControlMode() == 19 && hero_->GetActionState() != states.back())
                states.push_back(hero_->GetActionState());
        }
        return states;
    }
    // Every move of the kind, from the attack button and from each weapon skill's two presses,
    // launches an attack the hit table defines.
    template <int Kind>
    void ExpectEveryMoveStrikes(int firstSkill, int skills) {
        RecordingMember<Kind>* m = Build<Kind>();
        std::vector<int> starts = {25, 27, 29, 31, 33, 35, 37, 39};
        for (int skill = firstSkill; skill < firstSkill + skills; ++skill) {
            ASSERT_TRUE(m->GetShortPressMap().count(skill)) << skill;
            starts.push_back(m->GetShortPressMap().at(skill));
            starts.push_back(m->GetLongPressMap().at(skill));
        }
        for (int start : starts) {
            m->attacks.clear();
            const std::vector<int> states = Run(start);
            EXPECT_NE(m->GetControlMode(), 19) << "kind " << Kind << " state " << start << " never ends";
            ASSERT_FALSE(m->attacks.empty()) << "kind " << Kind << " state " << start;
            for (int id : m->attacks) EXPECT_TRUE(HasHitDef(id)) << "kind " << Kind << " state " << start << " hit " << id;
        }
    }

    std::unique_ptr<TPartyMember> hero_;

private:
    std::string oldHits_;
};

TEST_F(SampleHero04Test, ModelPatternsAndPosesAgreeOnEveryMotion) {
    TPartyMember* m = Build<5>();
    TMesh8* model = m->GetModel();
    ASSERT_EQ(model->GetAnimationCount(), 121);
    EXPECT_EQ(m->GetPatternInfo().GetMotionCount(), 121u);
    EXPECT_EQ(m->GetWeponState().GetMotionCount(), 121u);
    for (int motion = 0; motion < 121; ++motion) {
        const auto frames = static_cast<std::uint32_t>(model->GetGeometry()->GetAnimation(motion).frameCount);
        EXPECT_GT(frames, 0u) << motion;
        EXPECT_EQ(m->GetPatternInfo().GetFrameCount(motion), frames) << motion;
        EXPECT_EQ(m->GetWeponState().GetFrameCount(motion), frames) << motion;
    }
}

TEST_F(SampleHero04Test, EveryMoveOfKind5StrikesWithADefinedHit) { ExpectEveryMoveStrikes<5>(2500, 12); }
TEST_F(SampleHero04Test, EveryMoveOfKind6StrikesWithADefinedHit) { ExpectEveryMoveStrikes<6>(2600, 8); }
TEST_F(SampleHero04Test, EveryMoveOfKind7StrikesWithADefinedHit) { ExpectEveryMoveStrikes<7>(2700, 8); }

TEST_F(SampleHero04Test, TheHoldingSkillsHitWithTheRingCodes) {
    // Kind 5's skill 2505 and kind 6's skill 2603 wrap their victim in a ring: the short press
    // with attacker code 4, the long press with 5.
    const struct {
        int kind, state, code;
    } cases[] = {{5, 63, 4}, {5, 65, 5}, {6, 53, 4}, {6, 55, 5}};
    for (const auto& c : cases) {
        const std::vector<int>* attacks = c.kind == 5 ? &Build<5>()->attacks : &Build<6>()->attacks;
        Run(c.state);
        std::set<int> codes;
        for (int id : *attacks) codes.insert(GetHitDef(id)->attackerCode);
        EXPECT_TRUE(codes.count(c.code)) << "kind " << c.kind << " state " << c.state;
    }
}

TEST_F(SampleHero04Test, TheHeroRunsTheGroundComboAndTheChargeOnTheRealLengths) {
    Build<6>();
    Step(TInput::kA);
    for (int t = 0; t < 3; ++t) Step();
    ASSERT_EQ(hero_->GetActionState(), 25);
    for (int state : {27, 29}) {
        Step(TInput::kA);
        bool reached = false;
        for (int t = 0; t < 40 && !reached; ++t) {
            Step();
            reached = hero_->GetControlMode() == 19 && hero_->GetActionState() == state;
        }
        ASSERT_TRUE(reached) << state;
    }
    for (int t = 0; t < 80 && hero_->GetControlMode() == 19; ++t) Step();
    EXPECT_EQ(hero_->GetControlMode(), 0);
    // Held past twenty ticks: kind 6's charge on its own motion.
    for (int t = 0; t < 26; ++t) Step(TInput::kA);
    EXPECT_EQ(hero_->GetActionState(), 31);
    EXPECT_EQ(hero_->GetModel()->GetAnimationIndex(), 51);
}

TEST_F(SampleHero04Test, EachKindHasAnItemWeaponWithItsSkillsAndMesh) {
    const std::string tables = kvtest::SampleGameFolder() + "/data/tbl06/";
    LoadWeponTable(tables + "wepon.tbl");
    LoadSkillTable(tables + "skill.tbl");
    LoadItemTable(tables + "item.tbl");
    std::set<int> kinds;
    for (int id : {1001, 1055, 1056, 1057}) {
        const TWeponRecord& w = FindWepon(id);
        ASSERT_EQ(w.id, id);
        kinds.insert(w.kind);
        // The item of the same id is a weapon that can be carried and equipped.
        EXPECT_EQ(FindItem(id).id, id);
        EXPECT_EQ(FindItem(id).kind, 1) << id;
        EXPECT_TRUE(IsWeponUsableBy(0, id)) << id;
        for (int skill : w.skills) {
            if (skill == 0) continue;
            EXPECT_EQ(FindSkill(skill).id, skill) << skill;
            EXPECT_EQ(FindSkill(skill).kind, w.kind + 4) << skill;
            EXPECT_EQ(skill / 100 - 20, w.kind) << skill;
        }
        EXPECT_TRUE(fs::exists(kvtest::SampleGameFolder() + "/data/msh06/wepon/" + w.mesh + ".msh")) << w.mesh;
    }
    EXPECT_EQ(kinds, (std::set<int>{5, 6, 7}));
}

// A standing target that takes the hits as any fighter does.
class Target : public kvtest::TestFighter {
public:
    Target() : TestFighter("target", 100000, 100000) {}
    void ReceiveHit(THitVolume* volume) override { TFighter::ReceiveHit(volume); }
};

TEST_F(SampleHero04Test, EachKindFightsATargetWithItsComboItsPlungeAndItsSkills) {
    LoadSkillTable(kvtest::SampleGameFolder() + "/data/tbl06/skill.tbl");
    WriteFighter("target", {2}, {1.0f}, {Frames(2)});
    const struct {
        int kind;
        int skill, skillState;
        int airSkill, airSkillState, airSkillLanding;  // kind 6 has no air skill
    } cases[] = {
        {5, 2501, 45, 2509, 81, 82},
        {6, 2603, 53, 0, 0, 0},
        {7, 2700, 41, 2705, 63, 64},
    };
    for (const auto& c : cases) {
        kvtest::BareScene scene(root.Get());
        const TCountedPtr<TPartyMember> member = Make(0, c.kind);
        ASSERT_TRUE(member) << c.kind;
        Target target;
        member->Attach(&scene);
        scene.SetPlayer(member.Get());  // the hits find their attacker through the scene
        target.Attach(&scene);
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        float height = 0;
        bool landed = false;
        std::vector<int> states;
        std::map<int, int> dealt;  // the target's HP lost during each state
        int lastHp = target.GetHp();
        auto tick = [&](std::uint32_t word) {
            for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
            input->SetButtons(0, word);
            member->SetGroundState(0, true, false, landed, false, D3DXVECTOR3(0, 1, 0));
            member->UpdateInBattle();
            scene.GetCollisionWorld()->NotifyFighters(member.Get());
            member->SetPosition(D3DXVECTOR3(0, height, 0));  // the lunges would carry it through the target
            target.SetPosition(D3DXVECTOR3(0, height, -1.0f));  // a foe in the air meets the plunge
            const int state = member->GetControlMode() == 19 ? member->GetActionState() : 0;
            dealt[state] += lastHp - target.GetHp();
            lastHp = target.GetHp();
            if (states.empty() || states.back() != state) states.push_back(state);
        };
        auto idle = [&](int ticks) {
            for (int t = 0; t < ticks; ++t) tick(0);
        };
        // The ground combo: a tap, then a tap during the first two steps.
        tick(TInput::kA);
        idle(4);
        for (int t = 0; t < 400 && member->GetControlMode() == 19; ++t) {
            const int state = member->GetActionState();
            tick((state == 25 || state == 27) && t % 8 < 2 ? TInput::kA : 0);
        }
        // The skill, tapped.
        idle(10);
        tick(TInput::kB);
        for (int t = 0; t < 200 && (member->GetControlMode() == 19 || t < 5); ++t) tick(0);
        // The plunge from high above: it strikes as it drops and bursts on the landing.
        auto plunge = [&](std::uint32_t button) {
            idle(10);
            height = 3.0f;
            member->SetControlMode(5);
            tick(button);
            idle(30);
            height = 0;
            landed = true;
            for (int t = 0; t < 200 && (member->GetControlMode() == 19 || t < 5); ++t) tick(0);
            landed = false;
        };
        plunge(TInput::kA);
        if (c.airSkill) {
            GetGameData()->SetSkillSlot(0, 0, c.airSkill);
            plunge(TInput::kB);
        }
        std::vector<int> expected = {25, 27, 29, c.skillState, 33, 34};
        if (c.airSkill) expected.insert(expected.end(), {c.airSkillState, c.airSkillLanding});
        std::vector<int> strikes;
        for (int state : states)
            if (std::find(expected.begin(), expected.end(), state) != expected.end()) strikes.push_back(state);
        EXPECT_EQ(strikes, expected) << "kind " << c.kind;
        for (int state : expected) EXPECT_GT(dealt[state], 0) << "kind " << c.kind << " state " << state;
        target.Detach();
        member->Detach();
        scene.SetPlayer(nullptr);  // the member goes before the scene
    }
}

}  // namespace
