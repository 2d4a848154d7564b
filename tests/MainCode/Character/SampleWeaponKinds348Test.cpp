// The sample game's members of weapon kinds 3 and 4 (the heroine on "heroine03") and 8 (the
// hero on "hero05" with a weapon in each hand): every move's motion is in the model, every
// strike and skill launches hits the sample's hit table defines, the weapons and skills are in
// the tables, and the combos, air moves and skills play on the real motion lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Field/THitTable.h"
#include "MainCode/Character/TRandom.h"
#include "support/PartyFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct KindSample {
    int kind;
    int member;
    const char* model;
    int motions;
    int lastState;                  // the table's last action state
    std::vector<int> weapons;       // the sample's weapons of the kind
    int skillKind;
    int firstSkill, skillCount;
    std::vector<int> attackStates;  // states whose motion strikes or fires an action code
    std::vector<int> airCombo;      // the air combo's first two strikes: attacker codes 1 and 2
};

const KindSample kKinds[] = {
    {3, 1, "heroine03", 111, 101, {1003, 1300}, 7, 2300, 12,
     {25, 27, 29, 31, 33, 36, 38, 40, 42, 44, 45, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 71, 74, 76, 78, 81, 84,
      86, 88, 90, 92, 94, 96, 98, 100},
     {38, 40}},
    {4, 1, "heroine03", 111, 84, {1400}, 8, 2400, 8,
     {25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 44, 45, 47, 49, 51, 53, 55, 58, 61, 63, 64, 65, 66, 67, 69, 71, 73, 76, 79,
      81, 83},
     {37, 39}},
    {8, 0, "hero05", 89, 90, {1800}, 12, 2800, 10,
     {25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 44, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 66, 69, 71, 73, 75, 76, 77, 78,
      79, 81, 83, 85, 87, 89},
     {37, 39}},
};

class SampleWeaponKinds348Test : public kvtest::PartyInputTest {
protected:
    void SetUp() override {
        PartyInputTest::SetUp();
        random_ = TRandom::Save();
        game_ = kvtest::SampleGameFolder() + "/data/";
        const auto overwrite = fs::copy_options::overwrite_existing;
        for (const char* model : {"heroine03", "hero05"}) {
            fs::copy_file(game_ + "msh06/char06/" + model + ".tob", dir / (std::string("char06/") + model + ".tob"), overwrite);
            fs::copy_file(game_ + "chrdata06/" + model + ".pat", dir / (std::string(model) + ".pat"), overwrite);
            fs::copy_file(game_ + "chrdata06/" + model + ".wpm", dir / (std::string(model) + ".wpm"), overwrite);
        }
        for (const char* mesh : {"rod01", "sword01"})
            fs::copy_file(game_ + "msh06/wepon/" + mesh + ".msh", dir / (std::string("wepon/") + mesh + ".msh"), overwrite);
        LoadSkillTable(game_ + "tbl06/skill.tbl");
        LoadItemTable(game_ + "tbl06/item.tbl");
        LoadWeponTable(game_ + "tbl06/wepon.tbl");
        oldHits_ = THitTable::GetFolder();
        THitTable::SetFolder(game_ + "chrdata06/");
        THitTable::Load("basic.bht");
    }
    void TearDown() override {
        member = TCountedPtr<TPartyMember>();
        TRandom::Restore(random_);
        THitTable::Clear();
        THitTable::SetFolder(oldHits_);
        PartyInputTest::TearDown();
    }
    void Build(const KindSample& k) {
        GetGameData()->GetMember(k.member)->weapon = k.weapons.front();
        member = TPartyMember::Create(host, k.member);
        ASSERT_TRUE(member.Get()) << k.kind;
        member->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void Step(std::uint32_t word = 0) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
        member->UpdateInBattle();
    }
    // Steps until the member is in the action state (or, for a negative value, minus that
    // control mode), at most the ticks given.
    bool StepUntil(int where, int ticks, std::uint32_t word = 0) {
        for (int t = 0; t < ticks; ++t) {
            Step(word);
            const int now = member->GetControlMode() == 19 ? member->GetActionState() : -member->GetControlMode();
            if (now == where) return true;
        }
        return false;
    }
    // The hit ids and action codes of the motion's frames.
    void Events(int motion, std::vector<int>* hits, std::vector<int>* codes) const {
        const TPatternInfo& patterns = member->GetPatternInfo();
        for (std::uint32_t f = 0; f < patterns.GetFrameCount(motion); ++f) {
            const TPatternRecord* r = patterns.GetRecord(motion, static_cast<float>(f));
            if (!r) continue;
            if (r->bodyAttackId) hits->push_back(r->bodyAttackId);
            if (r->actionCode) codes->push_back(r->actionCode);
        }
    }

    std::string game_;
    std::string oldHits_;
    TCountedPtr<TPartyMember> member;
    // The members draw from the shared generator; the tests after these find it as it was.
    TRandom::State random_;
};

TEST_F(SampleWeaponKinds348Test, EveryMoveHasItsMotionAndEveryStrikeItsHit) {
    for (const KindSample& k : kKinds) {
        Build(k);
        TMesh8* model = member->GetModel();
        ASSERT_EQ(model->GetAnimationCount(), k.motions) << k.model;
        for (int m = 0; m < k.motions; ++m) {
            const auto frames = static_cast<std::uint32_t>(model->GetGeometry()->GetAnimation(m).frameCount);
            EXPECT_EQ(member->GetPatternInfo().GetFrameCount(m), frames) << k.model << " motion " << m;
            EXPECT_EQ(member->GetWeponState().GetFrameCount(m), frames) << k.model << " motion " << m;
        }
        // Every state of the table starts on the sample's model.
        for (int state = 5; state <= k.lastState; ++state) {
            member->SetControlMode(0);
            member->SetActionState(state);
            EXPECT_EQ(member->GetControlMode(), 19) << k.kind << " state " << state;
            EXPECT_EQ(member->GetActionState(), state) << k.kind << " state " << state;
        }
        for (int state : k.attackStates) {
            member->SetControlMode(0);
            member->SetActionState(state);
            std::vector<int> hits, codes;
            Events(model->GetAnimationIndex(), &hits, &codes);
            EXPECT_FALSE(hits.empty() && codes.empty()) << k.kind << " state " << state << " strikes nothing";
            for (int id : hits) EXPECT_TRUE(HasHitDef(id)) << k.kind << " hit " << id;
        }
        // The first two air strikes carry the combo on when they land.
        for (std::size_t i = 0; i < k.airCombo.size(); ++i) {
            member->SetActionState(k.airCombo[i]);
            std::vector<int> hits, codes;
            Events(model->GetAnimationIndex(), &hits, &codes);
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(GetHitDef(hits.front())->attackerCode, static_cast<int>(i) + 1) << k.kind;
        }
    }
}

TEST_F(SampleWeaponKinds348Test, TheWeaponsTeachEverySkillOfTheirKind) {
    for (const KindSample& k : kKinds) {
        std::set<int> taught;
        for (int id : k.weapons) {
            ASSERT_EQ(FindWepon(id).kind, k.kind) << id;
            EXPECT_EQ(FindItem(id).kind, 1) << id;  // carried, bought and equipped as an item
            for (int skill : FindWepon(id).skills)
                if (skill) taught.insert(skill);
        }
        for (int id = k.firstSkill; id < k.firstSkill + k.skillCount; ++id) {
            EXPECT_EQ(FindSkill(id).kind, k.skillKind) << id;
            EXPECT_EQ(taught.count(id), 1u) << id;
        }
    }
    // Kind 8's left hand holds the record 10000 above the weapon.
    EXPECT_EQ(FindWepon(11800).kind, 8);
    Build(kKinds[2]);
    ASSERT_TRUE(member->GetLeftWeapon().Get());
    ASSERT_TRUE(member->GetRightWeapon().Get());
    EXPECT_EQ(member->GetLeftWeapon()->id, 11800);
    EXPECT_EQ(member->GetRightWeapon()->id, 1800);
}

TEST_F(SampleWeaponKinds348Test, EachKindRunsItsGroundComboAirComboAndASkillOnTheSample) {
    for (const KindSample& k : kKinds) {
        Build(k);
        // A tap starts the combo; a press during each step carries it to the fifth.
        std::size_t launched = 0;
        Step(TInput::kA);
        ASSERT_TRUE(StepUntil(25, 5)) << k.kind;
        for (int state : {27, 29, 31, 33}) {
            Step(TInput::kA);
            ASSERT_TRUE(StepUntil(state, 40)) << k.kind << " " << state;
            launched += member->GetAttackObjects().empty() ? 0 : 1;
        }
        EXPECT_GE(launched, 3u) << k.kind;
        EXPECT_TRUE(StepUntil(0, 80)) << k.kind;
        // Jumping and tapping starts the air combo, which falls without a hit.
        member->SetPosition(D3DXVECTOR3(0, 3, 0));
        member->SetControlMode(5);
        Step(TInput::kA);
        const int air = k.airCombo.front();
        ASSERT_TRUE(StepUntil(air, 5)) << k.kind;
        ASSERT_TRUE(StepUntil(air + 1, 40)) << k.kind;
        EXPECT_TRUE(StepUntil(-5, 40)) << k.kind;
        // The first weapon skill from the skill button, then its recovery into idle.
        member->SetPosition(D3DXVECTOR3(0, 0, 0));
        member->SetControlMode(0);
        GetGameData()->SetSkillSlot(k.member, 0, k.firstSkill);
        SetSlot(0);
        Step(TInput::kB);
        const int skillState = member->GetSkillAction(k.firstSkill, false);
        ASSERT_TRUE(StepUntil(skillState, 5)) << k.kind;
        EXPECT_TRUE(StepUntil(skillState + 1, 60)) << k.kind;
        EXPECT_TRUE(StepUntil(0, 60)) << k.kind;
    }
}

}  // namespace
