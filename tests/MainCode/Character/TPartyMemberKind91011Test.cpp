// Weapon kinds 9, 10 and 11: their tables, the buttons' moves, the skills, and kind 11's
// arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "MainCode/Character/TPartyMemberKind11.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/SampleEffectFiles.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/THitVolume.h"
#include "support/KindFixture.h"

namespace {

// Drives party members of weapon kinds 9, 10 and 11 through their action tables, button presses,
// skill slots and hit reactions, and checks the arrows kind 11 launches. Kind91011MovesTest builds
// one member per test on a model written in SetUp; each test then sets an action state or presses
// a button and reads back where the member ended, in the encodings the constants here give.
// ArrowTest adds an effect manager and a bare scene, equips member 1 and builds a RecordingBow
// from its record, then fires action codes through DispatchActionEvent. It reads the arrows from
// the manager's live effects and the hit volumes from the bow's attack objects. Its Globals member
// saves the effect folder, frame path and random state when the fixture is constructed and
// restores them after TearDown.
constexpr int kIdle = -100;  // the action left for control mode 0
constexpr int kFall = -105;  // ... for control mode 5
constexpr int kLand = -106;  // ... for control mode 6
constexpr int kWait = -1;    // still in the state
// The same 1000 offset is used by CheckSkills, which reports 1000 plus the pending argument: 1063
// means state 63 is pending, and a bare 1000 means argument 0.
constexpr int kAttack = 1000;  // a pending attack rather than a state
constexpr int kNone = 0;

// Button masks shared by every test: Tap and CheckAttackButton press A, and CheckSkills presses B.
constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

// The bow with the sounds it plays recorded.
class RecordingBow : public TPartyMemberKind11 {
public:
    // Loads heroine08, one of the three models the fixture's SetUp writes.
    RecordingBow(TFieldLoop* host, const TPartyRecord& record) : TPartyMemberKind11(host, record, "heroine08") {}
    // Records each sound id instead of playing it, so the arrow tests can count one sound 103 per
    // launched arrow.
    void PlaySe(int id) override { sounds.push_back(id); }
    std::vector<int> sounds;
};

// Members of kinds 9 (the heroine), 10 (the hero) and 11 (the heroine) on models whose
// motions all have four frames of one step.
class Kind91011MovesTest : public kvtest::AnyKindTest {
protected:
    void SetUp() override {
        AnyKindTest::SetUp();
        // The three models are written once per test, before any member is built.
        for (const char* model : {"heroine06", "hero07", "heroine08"}) WriteKindModel(model, 80);
        // The weapon skills of the three kinds (skill kinds 13, 14 and 15).
        for (int i = 0; i < 10; ++i) FindSkill(2900 + i).kind = 13;
        for (int i = 0; i < 8; ++i) FindSkill(3000 + i).kind = 14;
        for (int i = 0; i < 8; ++i) FindSkill(3100 + i).kind = 15;
    }
    void TearDown() override {
        // The actor alias is cleared before the counted pointer drops the member, so no stale
        // alias is left while the base TearDown runs.
        actor = nullptr;
        m = TCountedPtr<TPartyMember>();
        AnyKindTest::TearDown();
    }
    void Build(int kind) {
        // Kind 10 goes to member 0 and kinds 9 and 11 to member 1. Each call replaces the previous
        // member, which the guard test relies on when it builds several kinds in one test.
        m = Make(kind == 10 ? 0 : 1, kind);
        actor = m.Get();
        // Asserting after the assignment keeps actor consistent with m even when Make returns
        // null.
        ASSERT_TRUE(m);
        // Its own axes are the world's: backward is plus z.
        m->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    // A tap of the attack button, judged as the buttons are: two ticks late.
    void Tap() { PressFor(A, 1); }
    struct Button {
        int mode;
        bool held;  // past twenty ticks, else a tap
        bool high;
        int expected;  // the action state, or the control mode left as it was (negative)
    };
    // Each case is its own press. PressIn is given the control mode and a setup that sets the
    // chain flag and raises the member 3.0 or leaves it on the ground. It holds A for 23 ticks
    // when the case is held, past the twenty-tick threshold, or for 1 tick when tapped. For
    // example, {5, true, false, -5} expects a held press in mode 5 on the ground to leave mode 5
    // untouched.
    void CheckAttackButton(const std::vector<Button>& cases) {
        for (const Button& c : cases) {
            const int where = PressIn(c.mode, A, c.held ? 23 : 1, [&] {
                m->SetChain(true);
                Raise(c.high ? 3.0f : 0.0f);
            });
            EXPECT_EQ(where, c.expected) << "mode " << c.mode << (c.held ? " held" : " tapped");
        }
    }
    struct SkillCase {
        int skill;
        int mode;
        bool held;
        int expected;  // the action state, the pending state in mode 19 (+1000), or -mode
    };
    // In mode 19 the skill is pressed during the state given.
    void CheckSkills(const std::vector<SkillCase>& cases, int busyState) {
        for (const SkillCase& c : cases) {
            int where = PressIn(c.mode == 19 ? 0 : c.mode, B, c.held ? 23 : 1, [&] {
                if (c.mode == 19) m->SetActionState(busyState);
                GetGameData()->SetSkillSlot(0, 0, c.skill);
                GetGameData()->SetSkillSlot(1, 0, c.skill);
                SetSlot(0);
            });
            // A queued skill shows as pending command 2 with the state as its argument: skill 2905
            // pressed while busy in 41 expects 1063, that is, pending state 63. Any other pending
            // command reports 0.
            if (c.mode == 19) where = m->GetPendingCommand() == 2 ? 1000 + m->GetPendingArgument() : 0;
            EXPECT_EQ(where, c.expected) << "skill " << c.skill << " mode " << c.mode;
        }
    }

    // Built by Build and released in TearDown; the fixture's actor aliases it.
    TCountedPtr<TPartyMember> m;
};

// ---- Kind 9 ----

TEST_F(Kind91011MovesTest, Kind9EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    Build(9);
    // Kind 9's default action is state 31, the same as kind 10's; kind 11's is 29.
    EXPECT_EQ(m->GetDefaultAction(), 31);
    // Each row is {state, motion, next}. Starting state 25 plays motion 37 and ends into 26, while
    // 26 plays 38 and returns to control mode 0. A kWait row such as 35 stays in its state when
    // the motion ends, and kFall rows leave into mode 5.
    CheckRows({
        {25, 37, 26},   {26, 38, kIdle}, {27, 39, 28},   {28, 40, kIdle}, {29, 41, 30},   {30, 42, kIdle},
        {31, 49, 32},   {32, 42, kIdle}, {33, 43, 34},   {34, 44, kFall}, {35, 45, kWait}, {36, 46, kIdle},
        {37, 47, 38},   {38, 42, kIdle}, {39, 48, 40},   {40, 42, kIdle}, {41, 50, 42},   {42, 51, kIdle},
        {43, 52, 44},   {44, 51, kIdle}, {45, 53, 46},   {46, 42, kIdle}, {47, 54, 48},   {48, 42, kIdle},
        {49, 55, 50},   {50, 51, kIdle}, {51, 56, 52},   {52, 51, kIdle}, {53, 57, 54},   {54, 58, 55},
        {55, 59, kFall}, {56, 60, 57},   {57, 61, 58},   {58, 59, kFall}, {59, 62, 60},   {60, 63, kFall},
        {61, 64, 62},   {62, 63, kFall}, {63, 65, 64},   {64, 44, kFall}, {65, 66, 66},   {66, 44, kFall},
        {67, 67, 68},   {68, 68, kIdle}, {69, 69, 70},   {70, 68, kIdle}, {71, 70, 72},   {72, 63, kFall},
        {73, 71, 74},   {74, 63, kFall}, {75, 72, 76},   {76, 42, kIdle}, {77, 73, 78},   {78, 42, kIdle},
        {79, 74, 80},   {80, 63, kFall}, {81, 74, 82},   {82, 63, kFall},
        // The common block is every kind's.
        {5, 22, 6},     {21, 34, 22},    {24, 35, kIdle},
    });
    // States 0 to 89 cover every table row and beyond. Only the eight hover and air-skill states
    // listed count as air actions, so any change to the air set shows up here.
    for (int state = 0; state < 90; ++state) {
        const bool air = state == 59 || state == 61 || state == 63 || state == 65 || state == 71 || state == 73 ||
                         state == 79 || state == 81;
        EXPECT_EQ(m->IsAirAction(state), air) << state;
    }
}

TEST_F(Kind91011MovesTest, Kind9PendingCommandsAndQueuedPressesChooseTheNextState) {
    Build(9);
    // Rows are read as {state, pending, queued presses, high, chain, expected}. {25, kNone, 1,
    // ...} steps the combo to 27 on one queued press, while {25, kAttack, ...} turns a pending
    // attack into the charge, 31.
    CheckTransitions({
        // Three combo steps; the third has none after it.
        {25, kNone, 1, false, false, 27}, {27, kNone, 1, false, false, 29}, {29, kNone, 1, false, false, 30},
        {25, kAttack, 0, false, false, 31}, {25, 41, 0, false, false, 41}, {25, 59, 0, false, false, 26},
        {31, kAttack, 0, false, false, 32}, {31, 45, 0, false, false, 45},
        // The hovering air attack: no queue, a plunge when high, and a pending air skill.
        {33, kNone, 2, true, false, 34}, {33, kAttack, 0, true, false, 35}, {33, kAttack, 0, false, false, 34},
        {33, 63, 0, true, false, 63}, {33, 41, 0, true, false, 34},
        // The other hovers take no pending air state.
        {59, 61, 0, true, false, 60}, {59, kAttack, 0, true, false, 35}, {71, kAttack, 0, false, false, 72},
        // The air step of the jump-off skill.
        {54, kNone, 1, false, false, 33}, {54, kAttack, 0, false, false, 35}, {54, 63, 0, false, false, 63},
        {54, 56, 0, false, false, 55}, {57, 45, 0, false, false, 58},
        // The landing of the air charge and the skills.
        {36, kAttack, 0, false, false, 31}, {36, 45, 0, false, false, 45}, {41, 43, 0, false, false, 42},
        {41, kAttack, 0, false, false, 31}, {41, 45, 0, false, false, 45}, {75, 77, 0, false, false, 76},
    });
}

TEST_F(Kind91011MovesTest, Kind9ButtonsAndSkillsStartTheMoveOfTheControlMode) {
    Build(9);
    // Taps start the combo 25 on the ground and the hover 33 in the air. Held presses start the
    // charge 31, or the plunge 35 when high; a held press low in mode 5 starts nothing.
    CheckAttackButton({
        {0, false, false, 25}, {2, false, false, 25}, {3, false, false, 37}, {4, false, false, 33},
        {5, false, true, 33},  {0, true, false, 31},  {3, true, false, 39},  {5, true, true, 35},
        {5, true, false, -5}, {5, false, true, 33},
    });
    // No chain flag for this kind to clear.
    EXPECT_TRUE(m->IsChainSet());
    // Skill ids from 2900 start kind 9's moves. Ids of kind 10's family, such as 3000, start
    // nothing in mode 0 and show as pending argument 0 (1000) in mode 19. The low id 1 reaches
    // common state 5.
    CheckSkills({
        {2900, 0, false, 41}, {2900, 2, true, 43},  {2903, 0, true, 56},   {2904, 5, false, 59},
        {2909, 4, true, 81},  {2904, 0, false, -0}, {2900, 5, false, -5},  {2905, 19, false, 1063},
        {2908, 19, true, 1077}, {1, 0, false, 5},   {3000, 0, false, -0},  {3000, 19, false, 1000},
    }, 41);
}

TEST_F(Kind91011MovesTest, Kind9HitsGiveNoLiftAndNoChain) {
    Build(9);
    // A hit while hovering in 33 with one press queued: codes 1 to 3 give no lift, no step forward
    // and no chain flag, and they leave the queue holding its one press.
    m->SetActionState(33);
    m->PushCommand(1);
    m->SetVelocity(D3DXVECTOR3());
    for (int code : {1, 2, 3}) m->OnHitLanded(nullptr, code, 10, false);
    EXPECT_FLOAT_EQ(m->GetVelocity().y, 0.0f);
    EXPECT_NEAR(m->GetPosition().z, 0.0f, 1e-6f);
    EXPECT_FALSE(m->IsChainSet());
    EXPECT_EQ(m->GetCommandCount(), 1);
}

// ---- Kind 10 ----

TEST_F(Kind91011MovesTest, Kind10EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    Build(10);
    // Kind 10 shares kind 9's default action but none of its table past row 30.
    EXPECT_EQ(m->GetDefaultAction(), 31);
    CheckRows({
        {25, 37, 26},   {26, 38, kIdle}, {27, 39, 28},   {28, 40, kIdle}, {29, 41, 30},   {30, 42, kIdle},
        {31, 53, 32},   {32, 54, 33},    {33, 55, kFall}, {34, 43, 35},   {35, 44, kFall}, {36, 45, 37},
        {37, 46, kFall}, {38, 47, 39},   {39, 48, kFall}, {40, 49, kWait}, {41, 50, kIdle}, {42, 51, 43},
        {43, 42, kIdle}, {44, 52, 45},   {45, 42, kIdle}, {46, 56, 47},   {47, 57, kIdle}, {48, 58, 49},
        {49, 57, kIdle}, {50, 59, 51},   {51, 60, kIdle}, {52, 61, 53},   {53, 60, kIdle}, {54, 62, 55},
        {55, 42, kIdle}, {56, 63, 57},   {57, 42, kIdle}, {58, 64, 59},   {59, 38, kIdle}, {60, 65, 61},
        {61, 38, kIdle}, {62, 66, 63},   {63, 67, kIdle}, {64, 68, 65},   {65, 67, kIdle}, {66, 69, 67},
        {67, 38, kIdle}, {68, 70, 69},   {69, 38, kIdle}, {70, 71, 71},   {71, 72, kFall}, {72, 73, 73},
        {73, 72, kFall}, {74, 74, 75},   {75, 38, kIdle}, {76, 74, 77},   {77, 38, kIdle},
    });
    // Only the two air-skill states 70 and 72 count as air actions for kind 10.
    for (int state = 0; state < 90; ++state) EXPECT_EQ(m->IsAirAction(state), state == 70 || state == 72) << state;
}

TEST_F(Kind91011MovesTest, Kind10ChargeJumpsOffAndTheAirComboGoesOnOnHits) {
    Build(10);
    // The charge leaves the ground.
    int ticks = 0;
    // RunToEnd plays state 31 to its end and reports the state it went to, 32. The jump-off leaves
    // a vertical speed of 0.18 under a gravity of -0.007.
    EXPECT_EQ(RunToEnd(31, nullptr, &ticks), 32);
    EXPECT_FLOAT_EQ(m->GetVelocity().y, 0.18f);
    EXPECT_FLOAT_EQ(m->GetCurrentGravity(), -0.007f);
    // The air combo runs 34, 36, 38 and 39, and each step is taken only with the chain flag set. A
    // queued press in 34 without the flag only recovers into 35.
    CheckTransitions({
        {25, kNone, 1, false, false, 27}, {27, kNone, 1, false, false, 29}, {29, kNone, 1, false, false, 30},
        {25, kAttack, 0, false, false, 31}, {29, 50, 0, false, false, 50},
        // Its air step: a press starts the air combo, a pending attack the plunge at any
        // height, a pending air skill starts, the charge itself does not.
        {32, kNone, 1, false, false, 34}, {32, kAttack, 0, false, false, 40}, {32, 70, 0, false, false, 70},
        {32, 31, 0, false, false, 33}, {32, 46, 0, false, false, 33},
        // The air combo goes on only on the chain flag.
        {34, kNone, 1, true, false, 35}, {34, kNone, 0, true, true, 36}, {36, kNone, 0, true, true, 38},
        {38, kNone, 0, true, true, 39}, {34, kAttack, 0, true, false, 40}, {34, kAttack, 0, false, false, 35},
        {36, 72, 0, true, false, 72}, {34, 46, 0, true, false, 35},
        {41, kAttack, 0, false, false, 31}, {41, 50, 0, false, false, 50}, {42, kAttack, 0, false, false, 31},
        {70, kAttack, 0, true, false, 40}, {70, 72, 0, true, false, 71}, {46, 48, 0, false, false, 47},
    });
}

TEST_F(Kind91011MovesTest, Kind10ButtonsAndSkillsStartTheMoveOfTheControlMode) {
    Build(10);
    // Kind 10 taps into 25 from modes 0 and 1 and into 34 in the air. A held press high in mode 6
    // plunges into 40 as it does in mode 5.
    CheckAttackButton({
        {0, false, false, 25}, {1, false, false, 25}, {3, false, false, 42}, {4, false, false, 34},
        {5, false, false, 34}, {0, true, false, 31},  {2, true, false, 31},  {3, true, false, 44},
        {5, true, true, 40},   {5, true, false, -5},  {6, true, true, 40},   {5, false, true, 34},
    });
    // The release in the air clears the chain flag.
    EXPECT_FALSE(m->IsChainSet());
    // {2, 0, true, 11} shows a low id reaching a common state when held; 2900, a kind 9 skill,
    // starts nothing here.
    CheckSkills({
        {3000, 0, false, 46}, {3007, 0, true, 76},  {3003, 1, true, 60},  {3006, 0, false, -0},
        {3006, 5, false, 70}, {3006, 4, true, 72},  {3001, 5, false, -5}, {3005, 19, true, 1068},
        {2900, 0, false, -0}, {2, 0, true, 11},
    }, 46);
}

TEST_F(Kind91011MovesTest, Kind10HitsOfTheAirComboLiftAndSetTheChain) {
    Build(10);
    // In state 34 with one queued press, a code 2 hit gives a lift of 0.06 and moves the member
    // 0.2 toward minus z, which is forward since backward is plus z. It also sets the chain flag
    // and consumes the queued press.
    m->SetActionState(34);
    m->PushCommand(1);
    m->SetVelocity(D3DXVECTOR3());
    m->OnHitLanded(nullptr, 2, 10, false);
    EXPECT_FLOAT_EQ(m->GetVelocity().y, 0.06f);
    EXPECT_NEAR(m->GetPosition().z, -0.2f, 1e-6f);
    EXPECT_TRUE(m->IsChainSet());
    EXPECT_EQ(m->GetCommandCount(), 0);
}

// ---- Kind 11 ----

TEST_F(Kind91011MovesTest, Kind11EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    Build(11);
    // Kind 11 must be built as TPartyMemberKind11, the class the arrow tests construct directly.
    ASSERT_NE(dynamic_cast<TPartyMemberKind11*>(m.Get()), nullptr);
    EXPECT_EQ(m->GetDefaultAction(), 29);
    // The command queue has a capacity of 3, while the repeat test sees at most two presses queued
    // during a shot.
    EXPECT_EQ(m->GetCommandCapacity(), 3);
    CheckRows({
        {25, 37, 26},   {26, 38, kIdle}, {27, 39, 28},   {28, 38, kIdle}, {29, 48, 30},   {30, 49, kIdle},
        {31, 40, 32},   {32, 41, kFall}, {33, 42, 34},   {34, 41, kFall}, {35, 43, 36},   {36, 44, kFall},
        {37, 45, 38},   {38, 46, kIdle}, {39, 47, 40},   {40, 46, kIdle}, {41, 50, 42},   {42, 38, kIdle},
        {43, 51, 44},   {44, 38, kIdle}, {45, 52, 46},   {46, 38, kIdle}, {47, 53, 48},   {48, 38, kIdle},
        {49, 54, 50},   {50, 55, 51},    {51, 56, kFall}, {52, 57, 53},   {53, 58, 54},   {54, 56, kFall},
        {55, 59, 56},   {56, 60, kIdle}, {57, 61, 58},   {58, 60, kIdle}, {59, 62, 60},   {60, 44, kFall},
        {61, 63, 62},   {62, 44, kFall}, {63, 64, 64},   {64, 38, kIdle}, {65, 65, 66},   {66, 38, kIdle},
        {67, 66, 68},   {68, 41, kFall}, {69, 67, 70},   {70, 41, kFall}, {71, 68, 72},   {72, 38, kIdle},
        {73, 68, 74},   {74, 38, kIdle},
    });
    // States 59, 61, 67 and 69 are kind 11's only air actions.
    for (int state = 0; state < 90; ++state)
        EXPECT_EQ(m->IsAirAction(state), state == 59 || state == 61 || state == 67 || state == 69) << state;
}

TEST_F(Kind91011MovesTest, Kind11AirShotsSinkRepeatAndTurnIntoTheChargeAtAnyHeight) {
    Build(11);
    // The air shot 31 steps to 33 on a queued press and turns into the charge 35 on a pending
    // attack, whether high or not. With the chain flag set and nothing queued it recovers into 32.
    CheckTransitions({
        {25, kAttack, 0, false, false, 29}, {25, 41, 0, false, false, 41}, {29, kAttack, 0, false, false, 30},
        {29, 45, 0, false, false, 45},
        {31, kNone, 1, false, false, 33}, {31, kAttack, 0, false, false, 35}, {31, 59, 0, false, false, 59},
        {31, 41, 0, true, false, 32},     {31, kNone, 0, true, true, 32},    {33, kAttack, 0, false, false, 35},
        // The air charge drops a pending attack but takes an air skill.
        {35, kAttack, 0, true, false, 36}, {35, 67, 0, true, false, 67},
        {50, kNone, 1, true, false, 31},  {50, kAttack, 0, false, false, 35}, {50, 67, 0, true, false, 67},
        {53, 49, 0, true, false, 54},     {59, kAttack, 0, true, false, 35},  {59, kAttack, 0, false, false, 60},
    });
    // Sinking while the shot plays, whatever it is falling at; the chain flag goes at its end.
    Raise(3.0f);
    m->SetActionState(31);
    m->SetVelocity(D3DXVECTOR3(0, -0.3f, 0));
    m->SetChain(true);
    Step();
    EXPECT_FLOAT_EQ(m->GetVelocity().y, -0.01f);
    // kFrames more steps finish the shot's motion, so it ends into 32 and the chain flag set above
    // is gone.
    for (int t = 0; t < kFrames; ++t) Step();
    EXPECT_EQ(Where(), 32);
    EXPECT_FALSE(m->IsChainSet());
    // The air charge hovers, and at its end leaves the chain flag as it is.
    m->SetActionState(35);
    m->SetVelocity(D3DXVECTOR3(0, -0.3f, 0));
    m->SetChain(true);
    Step();
    // Unlike the shot, the charge holds vertical speed at 0.
    EXPECT_FLOAT_EQ(m->GetVelocity().y, 0.0f);
    for (int t = 0; t < kFrames; ++t) Step();
    EXPECT_EQ(Where(), 36);
    EXPECT_TRUE(m->IsChainSet());
}

TEST_F(Kind91011MovesTest, Kind11ShotsRepeatWhilePressesAreQueuedTwoAtMost) {
    Build(11);
    // Three releases during the first shot queue two: the shot repeats twice, then recovers.
    for (int i = 0; i < 8; ++i) Hold(0);
    Tap();
    ASSERT_EQ(Where(), 25);
    // Three taps during shot 25 queue only two presses; the third is dropped.
    for (int i = 0; i < 3; ++i) Tap();
    EXPECT_EQ(m->GetCommandCount(), 2);
    // Restarting 25 keeps the two queued presses and makes the tick count begin at the shot's
    // first frame.
    m->SetActionState(25);
    std::vector<int> motionsStarted;
    int ticks = 0;
    // The loop stops when the member leaves control mode 19, or after 40 ticks. A motion start is
    // a tick that ends at animation time 0: 27 for each queued press, then the recovery 28. With
    // 25 that makes four motions of kFrames ticks each.
    for (; ticks < 40 && m->GetControlMode() == 19; ++ticks) {
        Step();
        if (m->GetControlMode() == 19 && m->GetModel()->GetAnimationTime() == 0.0f)
            motionsStarted.push_back(m->GetActionState());
    }
    EXPECT_EQ(motionsStarted, (std::vector<int>{27, 27, 28}));
    EXPECT_EQ(ticks, 4 * kFrames);
    EXPECT_EQ(Where(), kIdle);
    // In the air the same: each queued press shoots again.
    Raise(3.0f);
    // In the air the two presses are pushed directly: 31 repeats as 33 twice, recovers through 34
    // and falls.
    m->SetActionState(31);
    m->PushCommand(1);
    m->PushCommand(1);
    motionsStarted.clear();
    for (int t = 0; t < 40 && m->GetControlMode() == 19; ++t) {
        Step();
        if (m->GetControlMode() == 19 && m->GetModel()->GetAnimationTime() == 0.0f)
            motionsStarted.push_back(m->GetActionState());
    }
    EXPECT_EQ(motionsStarted, (std::vector<int>{33, 33, 34}));
    EXPECT_EQ(Where(), kFall);
}

TEST_F(Kind91011MovesTest, Kind11LandingLeavesTheAirShotsAndDropsTheTaps) {
    Build(11);
    // For each air state with one press queued, a tick on the ground lands the member into mode 6
    // and empties the queue. Ground is set back to false so that the next case starts in the air.
    for (int state : {31, 33, 35}) {
        m->ResetCommands();
        m->SetActionState(state);
        m->PushCommand(1);
        Step();
        Ground(true);
        Step();
        Ground(false);
        EXPECT_EQ(Where(), kLand) << state;
        EXPECT_EQ(m->GetCommandCount(), 0) << state;
    }
}

TEST_F(Kind91011MovesTest, Kind11ButtonsAndSkillsStartTheMoveOfTheControlMode) {
    Build(11);
    CheckAttackButton({
        {0, false, false, 25}, {3, false, false, 37}, {4, false, false, 31}, {5, false, false, 31},
        {0, true, false, 29},  {3, true, false, 39},  {5, true, true, 35},   {5, true, false, -5},
    });
    CheckSkills({
        {3100, 0, false, 41}, {3102, 0, true, 52}, {3104, 5, false, 59}, {3106, 4, true, 69},
        {3104, 0, false, -0}, {3107, 0, true, 73}, {3105, 2, false, 63}, {3103, 19, true, 1057},
        {3006, 0, false, -0}, {4, 0, false, 17},
    }, 41);
}

// ---- Guards ----

TEST_F(Kind91011MovesTest, AStateOrMotionTheKindLacksEndsTheActionIntoIdle) {
    const struct {
        int kind;
        int badState;
    } cases[] = {{9, 83}, {9, -1}, {10, 78}, {10, 5000}, {11, 75}, {11, -3}};
    for (const auto& c : cases) {
        Build(c.kind);
        // Outside an action nothing starts.
        m->SetControlMode(2);
        m->SetActionState(c.badState);
        // With control mode 2 the bad state is ignored and the mode stays 2.
        EXPECT_EQ(m->GetControlMode(), 2) << c.kind;
        // Inside one the action ends, its commands with it.
        m->SetActionState(25);
        m->PushCommand(1);
        // A queued press and a pending command are set so the test can show that both are dropped.
        m->SetPendingCommand(2, 41);
        m->SetActionState(c.badState);
        EXPECT_EQ(Where(), kIdle) << c.kind << " " << c.badState;
        EXPECT_EQ(m->GetCommandCount(), 0);
        EXPECT_EQ(m->GetPendingCommand(), 0);
    }
    // A model without the motion of a state: the combo ends instead of playing on.
    WriteFighter("heroine06", std::vector<int>(38, kFrames), std::vector<float>(38, 1.0f),
                 std::vector<kvtools::PatternMotion>(38, Frames(kFrames)));
    Build(9);
    m->PushCommand(1);
    m->SetActionState(25);  // motion 37
    ASSERT_EQ(Where(), 25);
    // After one motion's kFrames ticks the queued press would start 27, which has no motion, so
    // the action ends into idle.
    for (int t = 0; t < kFrames; ++t) Step();
    EXPECT_EQ(Where(), kIdle);  // 27 plays motion 39
}

// ---- Arrows ----

class ArrowTest : public Kind91011MovesTest {
protected:
    void SetUp() override {
        // The sample effect files are copied into the temp folder, and both folder paths point at
        // it before any effect is made. Equip runs before the RecordingBow is built from member
        // 1's record.
        Kind91011MovesTest::SetUp();
        kvtest::CopySampleEffects(dir.Path());
        TEffect::SetFolder("effect/");
        TFrame8::SetFramePath(dir.Path() + "/");
        effects = std::make_unique<TEffectManager>();
        const D3DXVECTOR3 up(0, 1, 0);
        // Registers a ring mesh effect under id 700, with world up as its axis, before the bow is
        // attached.
        effects->Register(700, new TMeshEffect("ring02_mesh.msh", 504, 200, 1, 0.01f, 0.001f, 0.02f, 0, false, 0, &up, nullptr));
        scene = std::make_unique<kvtest::BareScene>(root.Get(), effects.get());
        Equip(1, 11);
        bow = std::make_unique<RecordingBow>(host, *GetGameData()->GetMember(1));
        bow->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
        bow->Attach(scene.get());
    }
    void TearDown() override {
        // Teardown undoes setup in reverse: the bow leaves the scene and the live effects are
        // dropped before the bow, the scene and the manager are destroyed, and then the base
        // fixture tears down.
        bow->Detach();
        effects->Clear();
        bow.reset();
        scene.reset();
        effects.reset();
        Kind91011MovesTest::TearDown();
    }
    void Fire(int code) {
        // A zeroed pattern record with only actionCode set is enough to dispatch a code.
        TPatternRecord r{};
        r.actionCode = static_cast<std::uint16_t>(code);
        bow->DispatchActionEvent(r);
    }
    std::vector<TShotEffect*> Arrows() {
        // Keeps only shot effects whose lead frame holds a mesh named like the bow's arrow mesh,
        // so sparks, rings and glints are left out.
        std::vector<TShotEffect*> out;
        for (const auto& e : effects->GetLive())
            if (auto* shot = dynamic_cast<TShotEffect*>(e.Get()); shot && shot->GetLeadFrame())
                for (const TMesh8& mesh : shot->GetLeadFrame()->GetMeshes())
                    if (mesh.GetName() == bow->GetArrowMesh().GetName()) out.push_back(shot);
        return out;
    }
    // The way the arrow went in one update of the effects.
    static D3DXVECTOR3 Heading(TShotEffect* arrow, const D3DXVECTOR3& from) {
        // Reads the lead frame's world position after an update and normalises its offset from the
        // hand's start point. The tests compare the result with expected directions through a dot
        // product.
        D3DXVECTOR3 at;
        arrow->GetLeadFrame()->GetWorldPosition(&at);
        D3DXVECTOR3 d = at - from;
        D3DXVec3Normalize(&d, &d);
        return d;
    }
    std::vector<THitVolume*> Volumes() {
        std::vector<THitVolume*> out;
        // Keeps the bow's attack objects in their order, which the first arrow test pairs index by
        // index with Arrows().
        for (const auto& v : bow->GetAttackObjects()) out.push_back(v.Get());
        return out;
    }

    struct Globals {
        // These members are initialised when the fixture is constructed, before SetUp changes the
        // globals. The destructor runs after TearDown, so each later test sees the globals
        // unchanged.
        std::string effects = TEffect::GetFolder(), frames = TFrame8::GetFramePath();
        TRandom::State random = TRandom::Save();
        ~Globals() {
            TEffect::SetFolder(effects);
            TFrame8::SetFramePath(frames);
            TRandom::Restore(random);
        }
    } restore;
    std::unique_ptr<TEffectManager> effects;
    std::unique_ptr<kvtest::BareScene> scene;
    std::unique_ptr<RecordingBow> bow;
};

TEST_F(ArrowTest, EachCodeLaunchesItsArrowsWithTheirHitVolumes) {
    const struct {
        int code;
        int arrows;
        int flags, maxHits, duration;
        float damage, rate;
        int attacker;
    } cases[] = {
        {6100, 1, 0x81, 1, 40, 0.7f, 0.7f, -1},  {6101, 1, 0x81, 1, 30, 0.8f, 0.7f, -1},
        {6102, 1, 0x81, 1, 30, 0.8f, 0.7f, -1},  {6103, 1, 0x81, 3, 40, 0.4f, 0.7f, -1},
        {6104, 1, 0x81, 5, 40, 0.25f, 0.7f, -1}, {6105, 3, 0xA1, 1, 40, 0.4f, 1.0f, -1},
        {6106, 5, 0xA1, 1, 40, 0.4f, 1.0f, -1},  {6107, 3, 0xA1, 1, 40, 0.4f, 1.0f, -1},
        {6108, 5, 0xA1, 1, 40, 0.4f, 1.0f, -1},  {6109, 1, 0x289, 1, 40, 1.5f, 1.0f, 4},
        {6110, 1, 0x289, 1, 40, 1.5f, 1.0f, 5},  {6500, 2, 0x81, 1, 50, 1.0f, 1.0f, -1},
    };
    // Every volume carries the same power: strength plus the left weapon's attack.
    const int power = bow->GetStr() + bow->GetLeftWeapon()->attack;
    for (const auto& c : cases) {
        // Clearing the effects and re-attaching the bow gives each code a fresh start, so the
        // counts below see only that code's launches.
        effects->Clear();
        bow->Detach();
        bow->Attach(scene.get());
        bow->sounds.clear();
        Fire(c.code);
        const auto arrows = Arrows();
        ASSERT_EQ(static_cast<int>(arrows.size()), c.arrows) << c.code;
        // One sound 103 plays per arrow.
        EXPECT_EQ(bow->sounds, std::vector<int>(c.arrows, 103)) << c.code;
        // The spark arrows trail sparks.
        EXPECT_EQ(effects->GetLiveCount(), static_cast<std::size_t>(c.code == 6500 ? 2 * c.arrows : c.arrows));
        const auto volumes = Volumes();
        ASSERT_EQ(static_cast<int>(volumes.size()), c.arrows) << c.code;
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            auto* v = dynamic_cast<THitVolumeCountedTimed*>(volumes[i]);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetHitFlags(), c.flags) << c.code;
            EXPECT_EQ(v->GetHitsLeft(), c.maxHits) << c.code;
            // A volume lives for the shot's bullet count plus its duration minus one. With
            // duration 40 and, say, 3 bullets, that is 42.
            EXPECT_EQ(v->GetLifetimeLeft(), static_cast<int>(arrows[i]->GetBulletCount()) + c.duration - 1) << c.code;
            EXPECT_EQ(arrows[i]->GetLifetime(), c.duration) << c.code;
            EXPECT_FLOAT_EQ(v->GetDamageFactor(), c.damage) << c.code;
            EXPECT_FLOAT_EQ(v->GetMotionRate(), c.rate) << c.code;
            // The knock divisor is the motion rate times 120: 84 for a rate of 0.7 and 120 for
            // 1.0.
            EXPECT_FLOAT_EQ(v->GetKnockDivisor(), c.rate * 120) << c.code;
            EXPECT_FLOAT_EQ(v->GetRadius(), 0.5f);
            EXPECT_EQ(v->GetReHitDelay(), 5);
            EXPECT_EQ(v->GetAttackerCode(), c.attacker) << c.code;
            EXPECT_EQ(v->GetOwnerId(), bow->GetObjectId());
            EXPECT_EQ(v->GetPower(), power);
            EXPECT_EQ(v->GetWeaponKind(), 11);
            // Each volume is parented to its arrow's lead frame, so it moves with the arrow.
            EXPECT_EQ(v->GetParentFrame(), arrows[i]->GetLeadFrame());
        }
    }
}

TEST_F(ArrowTest, FansTurnAboutTheHandsAxesTheUnturnedArrowFirst) {
    // The hand's start point and axes are read once, before any firing. The expected directions
    // turn its third axis by each fan angle about the first axis, or about the second for 6107 and
    // 6108.
    TFrame8* hand = bow->GetRightWeaponFrame();
    D3DXVECTOR3 start, third, first, second;
    hand->GetWorldPosition(&start);
    hand->GetWorldAxis(&third, 3);
    hand->GetWorldAxis(&first, 1);
    hand->GetWorldAxis(&second, 2);
    const struct {
        int code;
        std::vector<float> degrees;
        bool secondAxis;
    } cases[] = {
        {6105, {0, 30, -30}, false},
        {6106, {0, 15, -15, 30, -30}, false},
        {6107, {0, 30, -30}, true},
        {6108, {0, 15, -15, 30, -30}, true},
    };
    for (const auto& c : cases) {
        effects->Clear();
        Fire(c.code);
        effects->Update();
        const auto arrows = Arrows();
        ASSERT_EQ(arrows.size(), c.degrees.size());
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            // It flies against the turned third axis of the hand.
            D3DXMATRIX turn;
            // 0.017453292 is pi/180, which turns degrees into radians.
            D3DXMatrixRotationAxis(&turn, c.secondAxis ? &second : &first, c.degrees[i] * 0.017453292f);
            D3DXVECTOR3 expected;
            D3DXVec3TransformNormal(&expected, &third, &turn);
            D3DXVec3Normalize(&expected, &expected);
            const D3DXVECTOR3 d = Heading(arrows[i], start);
            // A dot product of -1 means the arrow flew exactly against the turned axis; the first
            // arrow of each fan has angle 0.
            EXPECT_NEAR(D3DXVec3Dot(&d, &expected), -1.0f, 1e-4f) << c.code << " arrow " << i;
        }
    }
}

TEST_F(ArrowTest, SparkArrowsDrawAFreshAngleEach) {
    // Seeding 1234 and saving the state lets the test draw the two angles itself and then restore
    // the state, so the bow draws the same two numbers. Next() % 60 - 30 falls in -30 to 29; a
    // draw of 75 would give 15 - 30 = -15 degrees.
    TRandom::Seed(1234);
    const TRandom::State before = TRandom::Save();
    const int a0 = static_cast<int>(TRandom::Next() % 60) - 30;
    const int a1 = static_cast<int>(TRandom::Next() % 60) - 30;
    TRandom::Restore(before);
    TFrame8* hand = bow->GetRightWeaponFrame();
    D3DXVECTOR3 start, third, first;
    hand->GetWorldPosition(&start);
    hand->GetWorldAxis(&third, 3);
    hand->GetWorldAxis(&first, 1);
    Fire(6500);
    effects->Update();
    const auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 2u);
    const int angles[2] = {a0, a1};
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(angles[i], -30);
        EXPECT_LE(angles[i], 29);
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &first, static_cast<float>(angles[i]) * 0.017453292f);
        D3DXVECTOR3 expected;
        D3DXVec3TransformNormal(&expected, &third, &turn);
        D3DXVec3Normalize(&expected, &expected);
        const D3DXVECTOR3 d = Heading(arrows[i], start);
        EXPECT_NEAR(D3DXVec3Dot(&d, &expected), -1.0f, 1e-4f) << i;
    }
}

TEST_F(ArrowTest, AStaggerArrowHoldsItsVictimInARing) {
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    kvtest::TestFighter foe("foe");
    foe.SetPosition(D3DXVECTOR3(1, 0, 2));
    effects->Clear();
    // A first hit with code 4 raises one ring effect bound to the foe's id, lasting 300.
    bow->OnHitLanded(&foe, 4, 10, false);
    ASSERT_EQ(effects->GetLiveCount(), 1u);
    auto* ring = dynamic_cast<TMeshEffect*>(effects->GetLive().front().Get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetTargetId(), foe.GetObjectId());
    EXPECT_EQ(ring->GetDuration(), 300u);
    // A hit of a counted volume's later target changes nothing.
    effects->Clear();
    bow->OnHitLanded(&foe, 4, 10, true);
    EXPECT_EQ(effects->GetLiveCount(), 0u);
    // Codes 1 to 3 give the bow no lift.
    bow->SetVelocity(D3DXVECTOR3());
    bow->OnHitLanded(&foe, 1, 10, false);
    EXPECT_FLOAT_EQ(bow->GetVelocity().y, 0.0f);
    EXPECT_FALSE(bow->IsChainSet());
}

TEST_F(ArrowTest, AnArrowFliesOnStraightWhenWhatItHitIsGone) {
    // Code 6103 launches one arrow whose volume may hit three times.
    Fire(6103);
    auto arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    auto* volume = dynamic_cast<THitVolumeCounted*>(Volumes().front());
    {
        WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
        kvtest::TestFighter foe("foe");
        D3DXVECTOR3 at;
        effects->Update();
        arrows.front()->GetLeadFrame()->GetWorldPosition(&at);
        foe.SetPosition(at);
        volume->TestTarget(&foe);
        EXPECT_EQ(volume->GetHitsLeft(), 2);
    }  // the foe is gone
    // Two more updates of the effects and the volume must each move the arrow by the same step of
    // 0.15, so its course no longer depends on the foe it hit.
    D3DXVECTOR3 p0, p1, p2;
    arrows.front()->GetLeadFrame()->GetWorldPosition(&p0);
    effects->Update();
    volume->Update();
    arrows.front()->GetLeadFrame()->GetWorldPosition(&p1);
    effects->Update();
    volume->Update();
    arrows.front()->GetLeadFrame()->GetWorldPosition(&p2);
    const D3DXVECTOR3 s1 = p1 - p0, s2 = p2 - p1;
    EXPECT_NEAR(D3DXVec3Length(&s1), 0.15f, 1e-4f);
    EXPECT_NEAR(s1.x, s2.x, 1e-5f);
    EXPECT_NEAR(s1.y, s2.y, 1e-5f);
    EXPECT_NEAR(s1.z, s2.z, 1e-5f);
}

TEST_F(ArrowTest, TheBowsCodesAreItsOwnAndNoneElseNotesThemAsUnknown) {
    // Checks the shared set of unknown-code notes for this code's message.
    const auto noted = [](int code) {
        return TFighter::NotedUnknowns().count("unknown action code " + std::to_string(code)) != 0;
    };
    // The set is shared across tests, so it is cleared here at the start and again at the end.
    TFighter::NotedUnknowns().clear();
    for (int code : {6000, 6001, 6100, 6104, 6105, 6108, 6109, 6110, 6500}) {
        Fire(code);
        EXPECT_FALSE(noted(code)) << code;
    }
    // Codes of the party and of every fighter still run for the bow, unnoted.
    Fire(8100);
    Fire(1);
    EXPECT_FALSE(noted(8100));
    EXPECT_FALSE(noted(1));
    // A code no one knows is noted once; the bow's codes mean nothing to other kinds.
    Fire(6111);
    EXPECT_TRUE(noted(6111));
    // A kind 9 member given code 6100 does note it, so the bow's codes are handled only by kind
    // 11.
    Build(9);
    TPatternRecord r{};
    r.actionCode = 6100;
    m->DispatchActionEvent(r);
    EXPECT_TRUE(noted(6100));
    TFighter::NotedUnknowns().clear();
}

TEST_F(ArrowTest, TheMuzzleGlintSitsOnTheRightHand) {
    // Codes 6000 and 6001 each raise one effect whose root is parented to the right weapon frame,
    // and neither plays a sound.
    for (int code : {6000, 6001}) {
        effects->Clear();
        Fire(code);
        ASSERT_EQ(effects->GetLiveCount(), 1u) << code;
        EXPECT_EQ(effects->GetLive().front()->GetRoot()->GetParent(), bow->GetRightWeaponFrame()) << code;
        EXPECT_TRUE(bow->sounds.empty());
    }
}

}  // namespace
