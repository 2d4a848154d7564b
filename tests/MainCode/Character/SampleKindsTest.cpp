// The sample game's members of weapon kinds 9, 10 and 11: their models, motion patterns and
// weapon poses cover every move of their kinds, what the moves hit with is defined, and they
// fight on the real motion lengths; the bow's arrows fly.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "MainCode/Character/TPartyMemberKind11.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/SampleEffectFiles.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Field/THitTable.h"
#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

struct Kind {
    int kind;
    int member;
    const char* model;
    int states;  // the action-state table's size
    int weapon;  // the sample game's weapon of the kind
};
constexpr Kind kKinds[] = {{9, 1, "heroine06", 83, 1109}, {10, 0, "hero07", 78, 1110}, {11, 1, "heroine08", 75, 1111}};

class SampleKindsTest : public kvtest::PartyInputTest {
protected:
    void SetUp() override {
        PartyInputTest::SetUp();
        const std::string game = kvtest::SampleGameFolder();
        const auto overwrite = fs::copy_options::overwrite_existing;
        for (const Kind& k : kKinds) {
            const std::string name = k.model;
            fs::copy_file(game + "/data/msh06/char06/" + name + ".tob", dir / ("char06/" + name + ".tob"), overwrite);
            fs::copy_file(game + "/data/chrdata06/" + name + ".pat", dir / (name + ".pat"), overwrite);
            fs::copy_file(game + "/data/chrdata06/" + name + ".wpm", dir / (name + ".wpm"), overwrite);
        }
        oldHits_ = THitTable::GetFolder();
        THitTable::SetFolder(game + "/data/chrdata06/");
        THitTable::Load("basic.bht");
    }
    void TearDown() override {
        m = TCountedPtr<TPartyMember>();
        THitTable::Clear();
        THitTable::SetFolder(oldHits_);
        PartyInputTest::TearDown();
    }
    void Build(const Kind& k) {
        m = Make(k.member, k.kind);
        ASSERT_TRUE(m) << k.model;
        m->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void Step(std::uint32_t word = 0) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
        m->UpdateInBattle();
    }
    // Steps until the member is in the mode (and the state, in mode 19); false when it never
    // got there within the ticks.
    bool StepUntil(int mode, int state = 0, int ticks = 200, std::uint32_t word = 0) {
        for (int t = 0; t < ticks; ++t) {
            Step(word);
            if (m->GetControlMode() == mode && (mode != 19 || m->GetActionState() == state)) return true;
        }
        return false;
    }
    int Where() const { return m->GetControlMode() == 19 ? m->GetActionState() : -100 - m->GetControlMode(); }

    TCountedPtr<TPartyMember> m;

private:
    std::string oldHits_;
};

TEST_F(SampleKindsTest, EveryMoveHasItsMotionPatternsPosesAndHits) {
    for (const Kind& k : kKinds) {
        Build(k);
        TMesh8* model = m->GetModel();
        const int motions = model->GetAnimationCount();
        ASSERT_EQ(m->GetPatternInfo().GetMotionCount(), static_cast<std::uint32_t>(motions)) << k.model;
        ASSERT_EQ(m->GetWeponState().GetMotionCount(), static_cast<std::uint32_t>(motions)) << k.model;
        std::set<int> codes;
        for (int motion = 0; motion < motions; ++motion) {
            const auto frames = static_cast<std::uint32_t>(model->GetGeometry()->GetAnimation(motion).frameCount);
            EXPECT_EQ(m->GetPatternInfo().GetFrameCount(motion), frames) << k.model << " motion " << motion;
            EXPECT_EQ(m->GetWeponState().GetFrameCount(motion), frames) << k.model << " motion " << motion;
            for (std::uint32_t f = 0; f < frames; ++f) {
                const TPatternRecord* r = m->GetPatternInfo().GetRecord(motion, static_cast<float>(f));
                ASSERT_NE(r, nullptr);
                if (r->bodyAttackId) { EXPECT_TRUE(HasHitDef(r->bodyAttackId)) << k.model << " motion " << motion; }
                if (r->actionCode) codes.insert(r->actionCode);
            }
        }
        // Every state of the kind starts: its motion is the model's.
        for (int state = 1; state < k.states; ++state) {
            m->SetControlMode(0);
            m->SetActionState(state);
            EXPECT_EQ(Where(), state) << k.model;
        }
        // The bow looses arrows of every kind, the halberd's skill 3007 calls down light and bolts,
        // and nothing else speaks.
        if (k.kind == 11)
            EXPECT_EQ(codes, (std::set<int>{6000, 6001, 6100, 6101, 6102, 6103, 6104, 6105, 6106, 6107, 6108, 6109,
                                            6110, 6500}));
        else if (k.kind == 10)
            EXPECT_EQ(codes, (std::set<int>{8500, 9500})) << k.model;
        else
            EXPECT_TRUE(codes.empty()) << k.model;
    }
}

TEST_F(SampleKindsTest, TheSampleWeaponsAreOfTheirKindsWithTheirSkills) {
    // The sample game's own tables rather than the fixture's.
    const std::string game = kvtest::SampleGameFolder() + "/data/tbl06/";
    LoadWeponTable(game + "wepon.tbl");
    LoadSkillTable(game + "skill.tbl");
    for (const Kind& k : kKinds) {
        const TWeponRecord& weapon = FindWepon(k.weapon);
        EXPECT_EQ(weapon.kind, k.kind) << k.weapon;
        EXPECT_TRUE(IsWeponUsableBy(k.member, k.weapon)) << k.weapon;
        for (std::int32_t skill : weapon.skills)
            if (skill) { EXPECT_EQ(FindSkill(skill).kind, k.kind + 4) << skill; }
    }
    const int firstSkill[] = {2900, 3000, 3100}, skills[] = {10, 8, 8};
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < skills[i]; ++s) EXPECT_EQ(FindSkill(firstSkill[i] + s).kind, kKinds[i].kind + 4) << firstSkill[i] + s;
}

TEST_F(SampleKindsTest, EachKindRunsItsGroundComboAirMoveAndASkill) {
    for (const Kind& k : kKinds) {
        Build(k);
        // The ground combo on presses: three steps for kinds 9 and 10, the repeated shot for 11.
        const std::vector<int> combo = k.kind == 11 ? std::vector<int>{25, 27} : std::vector<int>{25, 27, 29};
        for (int i = 0; i < 8; ++i) Step();
        Step(A);
        ASSERT_TRUE(StepUntil(19, 25, 5)) << k.model;
        for (std::size_t i = 1; i < combo.size(); ++i) {
            Step(A);
            ASSERT_TRUE(StepUntil(19, combo[i], 60)) << k.model << " " << combo[i];
        }
        EXPECT_TRUE(StepUntil(0, 0, 80)) << k.model;
        // Released in a fall: the kind's air attack, then a fall again.
        m->SetPosition(D3DXVECTOR3(0, 5, 0));
        m->SetControlMode(5);
        for (int i = 0; i < 8; ++i) Step();
        Step(A);
        const int air = k.kind == 9 ? 33 : k.kind == 10 ? 34 : 31;
        ASSERT_TRUE(StepUntil(19, air, 5)) << k.model;
        EXPECT_TRUE(StepUntil(5, 0, 80)) << k.model;
        // A ground skill from the skill button, and its recovery into idle.
        m->SetPosition(D3DXVECTOR3(0, 0, 0));
        m->SetControlMode(0);
        const int skill = k.kind == 9 ? 2900 : k.kind == 10 ? 3000 : 3100;
        FindSkill(skill).kind = k.kind + 4;
        GetGameData()->SetSkillSlot(k.member, 0, skill);
        SetSlot(0);
        for (int i = 0; i < 8; ++i) Step();
        Step(B);
        const int state = k.kind == 9 ? 41 : k.kind == 10 ? 46 : 41;
        ASSERT_TRUE(StepUntil(19, state, 5)) << k.model;
        EXPECT_TRUE(StepUntil(0, 0, 80)) << k.model;
    }
}

TEST_F(SampleKindsTest, TheBowsShotsLooseArrowsOnTheirFrames) {
    kvtest::CopySampleEffects(dir.Path());
    struct Globals {
        std::string effects = TEffect::GetFolder(), frames = TFrame8::GetFramePath();
        TRandom::State random = TRandom::Save();  // the effects draw from it
        ~Globals() {
            TEffect::SetFolder(effects);
            TFrame8::SetFramePath(frames);
            TRandom::Restore(random);
        }
    } restore;
    TEffect::SetFolder("effect/");
    TFrame8::SetFramePath(dir.Path() + "/");
    TEffectManager effects;
    kvtest::BareScene scene(root.Get(), &effects);
    Build(kKinds[2]);
    m->Attach(&scene);
    // The first shot: one arrow with its hit volume, flying forward (minus z).
    m->SetActionState(25);
    for (int t = 0; t < 40 && m->GetAttackObjects().empty(); ++t) {
        Step();
        effects.Update();
    }
    ASSERT_EQ(m->GetAttackObjects().size(), 1u);
    TShotEffect* arrow = nullptr;
    for (const auto& e : effects.GetLive())
        if (auto* shot = dynamic_cast<TShotEffect*>(e.Get()); shot && shot->GetLeadFrame() == m->GetAttackObjects().front()->GetParentFrame())
            arrow = shot;
    ASSERT_NE(arrow, nullptr);
    D3DXVECTOR3 p0, p1;
    arrow->GetLeadFrame()->GetWorldPosition(&p0);
    effects.Update();
    arrow->GetLeadFrame()->GetWorldPosition(&p1);
    EXPECT_NEAR(p1.z - p0.z, -0.15f, 1e-3f);
    effects.Clear();
    m->Detach();
}

}  // namespace
