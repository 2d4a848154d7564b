// Weapon kind 0's moves and the action-state families that run them.
#include "MainCode/Character/TPartyMemberKind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "pro_common/code/TCommon/my_error.h"
#include "support/PartyFixture.h"
#include "MainCode/Effect/SampleEffectFiles.h"

namespace {


// A and B are the attack and skill button masks that Hold feeds to ProcessButtons in the input
// tests below.
constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

using Kind0Test = kvtest::HeroTest;

// The shared tables are those of kinds 0 to 10 and the kinds' facts those of 0 to 11 (the bow's
// table is its class's own): asking for any other kind is a fault that must not run a stand-in
// table nor hold the weapon in a stand-in kind's hands.
TEST(PartyControlTableTest, OnlyTheKindsThatHaveATableOrFactsGiveThem) {
    // Each case pairs one query with kinds that must answer and kinds that must throw; for
    // example, the action tables of kinds 0 and 10 must each hold more than 25 rows, while kind 11
    // has command capacity 3 but no shared table.
    const struct {
        const char* what;
        std::function<void(int)> ask;
        std::vector<int> kinds, faults;
    } cases[] = {
        {"action table", [](int kind) { EXPECT_GT(TPartyControlTable::Actions(kind).size(), 25u) << kind; },
         {0, 10}, {-1, 11, 12, std::numeric_limits<int>::max()}},
        {"kind facts", [](int kind) { EXPECT_EQ(GetPartyKindInfo(kind).commandCapacity, kind == 11 ? 3 : 10) << kind; },
         {0, 10, 11}, {-1, 12, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}},
    };
    // SCOPED_TRACE tags every failure with the query's name, so a failure inside the shared lambda
    // shows which table was asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int kind : c.kinds) c.ask(kind);
        for (int kind : c.faults) {
            // The expected outcome for a fault kind is a my_error; any other exception type is not
            // caught here and escapes the test.
            try {
                c.ask(kind);
                ADD_FAILURE() << kind << " was answered";
            } catch (const my_error& e) {
                // The message must name the kind asked for, for example "weapon kind -1" or
                // "weapon kind 2147483647".
                EXPECT_NE(std::string(e.what()).find("weapon kind " + std::to_string(kind)), std::string::npos) << e.what();
            }
        }
    }
}

// Every state of the kind with no input: its motion, and what its end leads to.
TEST_F(Kind0Test, EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    // Each row is {action state, animation index it plays, state its end leads to with no input};
    // for example, {1, 19, 2} plays motion 19 and then enters 2, and row {2, 20, kIdle} shows that
    // 2 ends in kIdle.
    const int rows[][3] = {
        {1, 19, 2},      {2, 20, kIdle},   {3, 21, 4},       {4, 20, kIdle},   {5, 22, 6},       {6, 23, kIdle},
        {7, 24, 8},      {8, 23, kIdle},   {9, 25, 10},      {10, 26, kIdle},  {11, 27, 12},     {12, 26, kIdle},
        {13, 28, 14},    {14, 29, kIdle},  {15, 30, 16},     {16, 29, kIdle},  {17, 31, 18},     {18, 32, kIdle},
        {19, 33, 20},    {20, 32, kIdle},  {21, 34, 22},     {22, 35, kIdle},  {23, 36, 24},     {24, 35, kIdle},
        {25, 37, 26},    {26, 38, kIdle},  {27, 39, 28},     {28, 40, kIdle},  {29, 41, 30},     {30, 42, kIdle},
        {31, 43, 32},    {32, 44, kIdle},  {33, 56, 34},     {34, 42, kIdle},  {35, 45, 36},     {36, 46, kFall},
        {37, 47, 38},    {38, 48, kFall},  {39, 49, 40},     {40, 50, kFall},  {41, 51, kWait},  {42, 52, kIdle},
        {43, 53, 44},    {44, 54, kIdle},  {45, 55, 46},     {46, 54, kIdle},  {47, 58, 48},     {48, 59, kIdle},
        {49, 60, 50},    {50, 59, kIdle},  {51, 61, 52},     {52, 54, kIdle},  {53, 62, 54},     {54, 54, kIdle},
        {55, 63, 56},    {56, 54, kIdle},  {57, 64, 58},     {58, 54, kIdle},  {59, 65, 60},     {60, 66, 61},
        {61, 67, kFall}, {62, 68, 63},     {63, 69, 64},     {64, 70, kFall},  {65, 71, kWait},  {66, 72, kIdle},
        {67, 73, kWait}, {68, 74, kIdle},  {69, 83, 70},     {70, 84, kFall},  {71, 85, 72},     {72, 84, kFall},
        {73, 86, 74},    {74, 59, kIdle},  {75, 87, 76},     {76, 59, kIdle},  {77, 91, 78},     {78, 84, kFall},
        {79, 92, 80},    {80, 84, kFall},  {81, 93, 82},     {82, 89, kIdle},  {83, 94, 84},     {84, 89, kIdle},
        {85, 97, 86},    {86, 84, kFall},  {87, 98, 88},     {88, 84, kFall},  {89, 99, 90},     {90, 40, kIdle},
        {91, 100, 92},   {92, 40, kIdle},  {93, 103, 94},    {94, 59, kIdle},  {95, 104, 96},    {96, 59, kIdle},
        {97, 105, 98},   {98, 59, kIdle},  {99, 106, 100},   {100, 59, kIdle}, {101, 109, 102},  {102, 110, 103},
        {103, 67, kFall}, {104, 111, 105}, {105, 112, 106},  {106, 67, kFall}, {107, 113, 108},  {108, 40, kIdle},
        {109, 114, 110}, {110, 40, kIdle}, {111, 117, 112},  {112, 118, 113},  {113, 67, kFall}, {114, 117, 115},
        {115, 118, 116}, {116, 67, kFall},
    };
    for (const auto& row : rows) {
        // Control mode 0 is set again before every row, so no row starts from the mode the
        // previous row's end left behind.
        hero->SetControlMode(0);
        hero->SetActionState(row[0]);
        ASSERT_EQ(hero->GetActionState(), row[0]);
        EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), row[1]) << row[0];
        int ticks = 0;
        // RunToEnd returns the state reached when the motion ends and writes into ticks the number
        // of ticks it took.
        EXPECT_EQ(RunToEnd(row[0], nullptr, &ticks), row[2]) << row[0];
        // States that end in kWait are not held to the kFrames tick count.
        if (row[2] != kWait) { EXPECT_EQ(ticks, kFrames) << row[0]; }
    }
}

// Judging by the comments on the cases, each Transition reads {start state, pending command,
// queued presses, high, chain flag, expected state}; for example, {35, kAttack, 0, true, false,
// 41} plunges when high, but with the high flag false the same case gives 36.
TEST_F(Kind0Test, PendingCommandsAndQueuedPressesChooseTheNextState) {
    const int kAttack = kPendingAttack;
    const int kNone = kNoPending;
    const std::vector<Transition> cases = {
        // Ground combo: a queued press goes on, a pending attack charges, a pending ground
        // state starts, an air state is dropped.
        {25, kNone, 1, false, false, 27}, {29, kNone, 1, false, false, 31}, {31, kNone, 1, false, false, 32},
        {25, kAttack, 0, false, false, 33}, {25, 47, 0, false, false, 47}, {25, 65, 0, false, false, 26},
        {25, -1, 0, false, false, 26},
        // The charge drops a pending attack but takes a ground state.
        {33, kAttack, 0, false, false, 34}, {33, 51, 0, false, false, 51}, {33, 69, 0, false, false, 34},
        {42, kAttack, 0, false, false, 33}, {43, 55, 0, false, false, 55},
        // Skills never chain into themselves.
        {47, kAttack, 0, false, false, 33}, {47, 47, 0, false, false, 48}, {47, 49, 0, false, false, 48},
        {47, 51, 0, false, false, 51}, {66, kAttack, 0, false, false, 33}, {66, 73, 0, false, false, 73},
        // The air combo goes on only on the chain flag; a pending attack plunges when high.
        {35, kNone, 1, true, false, 36}, {35, kNone, 0, true, true, 37}, {37, kNone, 0, true, true, 39},
        {39, kNone, 0, true, true, 40}, {35, kAttack, 0, true, false, 41}, {35, 65, 0, true, false, 65},
        {35, 47, 0, true, false, 36}, {35, kAttack, 0, false, false, 36},
        // The air follow-ups of the rising skills.
        {60, kNone, 1, true, false, 35}, {60, kAttack, 0, false, false, 41}, {60, 69, 0, true, false, 69},
        {60, 47, 0, true, false, 61}, {105, kNone, 1, true, false, 35},
        // Hovers: a pending attack plunges only when high; no pending air state starts.
        {69, kAttack, 0, true, false, 41}, {69, kAttack, 0, false, false, 70}, {69, 71, 0, true, false, 70},
    };
    // Each case is checked alone. Afterward, a case that starts in the air-combo states 35 to 39
    // must leave the chain flag cleared.
    for (const Transition& c : cases) {
        CheckTransitions({c});
        EXPECT_FALSE(hero->IsChainSet() && c.state >= 35 && c.state <= 39) << c.state;
    }
}

// Each case gives a number of queued presses and the states Chain(25) passes through; for example,
// 3 presses give 25, 27, 29, 31, 32 and then idle, and 5 presses give the same path because the
// combo has only three follow-ups.
TEST_F(Kind0Test, QueuedPressesCarryTheGroundCombo) {
    const struct {
        int presses;
        std::vector<int> states;
    } cases[] = {
        {0, {25, 26, kIdle}},
        {1, {25, 27, 28, kIdle}},
        {2, {25, 27, 29, 30, kIdle}},
        {3, {25, 27, 29, 31, 32, kIdle}},
        {5, {25, 27, 29, 31, 32, kIdle}},
    };
    for (const auto& c : cases) {
        // Clearing the queue first keeps one case's leftover presses out of the next case.
        hero->ResetCommands();
        hero->SetControlMode(0);
        for (int i = 0; i < c.presses; ++i) hero->PushCommand(1);
        EXPECT_EQ(Chain(25), c.states) << c.presses;
        // Even when there are more presses than follow-ups, the queue is empty once the combo has
        // ended.
        EXPECT_EQ(hero->GetCommandCount(), 0) << c.presses;  // the rest dropped at the end
    }
}

// Each case is {control mode, held, high, expected}. For example, {5, true, false, -5} shows that
// holding the button in mode 5 while low starts nothing, whereas the same hold while high starts
// 41.
TEST_F(Kind0Test, TheAttackButtonStartsTheMoveOfTheControlMode) {
    const struct {
        int mode;
        bool held;  // past twenty ticks, else a tap
        bool high;
        int expected;  // the action state, or the control mode left as it was (negative)
    } cases[] = {
        {0, false, false, 25}, {1, false, false, 25}, {2, false, false, 25}, {3, false, false, 43},
        {5, false, false, 35}, {4, false, true, 35},  {0, true, false, 33},  {2, true, false, 33},
        {3, true, false, 45},  {5, true, true, 41},   {5, true, false, -5},  {6, true, true, 41},
    };
    for (const auto& c : cases) {
        // Eight ticks with no buttons clear the button history that the previous case left.
        for (int i = 0; i < 8; ++i) Hold(0);
        hero->ResetCommands();
        hero->SetControlMode(c.mode);
        Raise(c.high ? 3.0f : 0.0f);
        // A hold is 23 ticks, past the twenty-tick limit; a tap is one tick. Three released ticks
        // follow, so a tap is read on its release.
        const int ticks = c.held ? 23 : 1;
        for (int t = 0; t < ticks; ++t) {
            Hold(A);
            hero->ProcessButtons();
        }
        for (int t = 0; t < 3; ++t) {
            Hold(0);
            hero->ProcessButtons();
        }
        // A started action puts the member in control mode 19, so the result is the action state
        // there and otherwise the mode negated.
        const int where = hero->GetControlMode() == 19 ? hero->GetActionState() : -hero->GetControlMode();
        EXPECT_EQ(where, c.expected) << "mode " << c.mode << (c.held ? " held" : " tapped");
    }
}

// Each case lands a hit of one code from air state 35 with one press queued. Code 1 lifts by 0.05,
// carries 0.2 along minus z and sets the chain; code 3 lifts and carries but sets no chain; a
// repeat hit and code -1 change nothing.
TEST_F(Kind0Test, HitsOfTheAirComboLiftAndCarryAndLetItGoOn) {
    const struct {
        int code;
        bool alreadyHit;
        float vy, forward;
        bool chain;
    } cases[] = {
        {1, false, 0.05f, 0.2f, true}, {2, false, 0.06f, 0.2f, true}, {3, false, 0.07f, 0.1f, false},
        {1, true, 0.0f, 0.0f, false},  {-1, false, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        hero->ResetCommands();
        hero->SetChain(false);
        hero->SetVelocity(D3DXVECTOR3());
        hero->SetPosition(D3DXVECTOR3());
        hero->SetActionState(35);
        hero->PushCommand(1);
        // The target is null and the fourth argument is 10.
        hero->OnHitLanded(nullptr, c.code, 10, c.alreadyHit);
        EXPECT_FLOAT_EQ(hero->GetVelocity().y, c.vy) << c.code;
        EXPECT_NEAR(hero->GetPosition().z, -c.forward, 1e-6f) << c.code;
        EXPECT_EQ(hero->IsChainSet(), c.chain) << c.code;
        // Codes 1 and 2 take the press from the queue; the others leave it.
        EXPECT_EQ(hero->GetCommandCount(), c.chain ? 0 : 1) << c.code;
    }
}

// The expected value is the action state, or -mode when nothing starts; in mode 19 it is 1000 plus
// the pending argument when the pending command is 2. For example, {2005, 19, false, 1069} leaves
// command 2 pending with argument 69.
TEST_F(Kind0Test, SkillsStartFromTheButtonByTheirFormAndTheMode) {
    const struct {
        int skill;
        int mode;
        bool held;
        int expected;  // the action state, the pending state in mode 19 (+1000), or -mode
    } cases[] = {
        {2000, 0, false, 47}, {2000, 2, true, 49},  {2003, 0, true, 62},    {2004, 0, false, -0},
        {2004, 5, false, 65}, {2004, 4, true, 67},  {2000, 5, false, -5},   {2005, 19, false, 1069},
        {2001, 19, true, 1053}, {1, 0, false, 5},   {2, 0, true, 11},       {5, 0, false, -0},
        {2105, 0, false, -0}, {2105, 19, false, 1000}, {2999, 0, false, -0},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 8; ++i) Hold(0);
        hero->ResetCommands();
        // Mode 19 is reached by starting action 47 from mode 0, because SetActionState puts the
        // member in mode 19.
        hero->SetControlMode(c.mode == 19 ? 0 : c.mode);
        if (c.mode == 19) hero->SetActionState(47);
        // The skill is written into slot 0 and slot 0 is selected, so B triggers that skill.
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        const int ticks = c.held ? 23 : 1;
        for (int t = 0; t < ticks; ++t) {
            Hold(B);
            hero->ProcessButtons();
        }
        for (int t = 0; t < 3; ++t) {
            Hold(0);
            hero->ProcessButtons();
        }
        int where = hero->GetControlMode() == 19 ? hero->GetActionState() : -hero->GetControlMode();
        // In mode 19 the press must not interrupt 47; only what it leaves pending is checked.
        if (c.mode == 19) {
            EXPECT_EQ(hero->GetActionState(), 47);
            where = hero->GetPendingCommand() == 2 ? 1000 + hero->GetPendingArgument() : 0;
        }
        EXPECT_EQ(where, c.expected) << "skill " << c.skill << " mode " << c.mode;
    }
}

// Running 62 to its end leaves an upward velocity of 0.18 under gravity of -0.007, and then 63 and
// 64 play out into kFall.
TEST_F(Kind0Test, ARisingSkillJumpsIntoItsAirFollowUpAndFalls) {
    int ticks = 0;
    EXPECT_EQ(RunToEnd(62, nullptr, &ticks), 63);
    EXPECT_FLOAT_EQ(hero->GetVelocity().y, 0.18f);
    EXPECT_FLOAT_EQ(hero->GetCurrentGravity(), -0.007f);
    EXPECT_EQ(RunToEnd(63), 64);
    EXPECT_EQ(RunToEnd(64), kFall);
}

TEST_F(Kind0Test, LandingEndsThePlungeAndLeavesTheAirActions) {
    // The plunge waits for the ground, even before its motion has ended.
    hero->SetActionState(41);
    // One tick in the air first, so the landing arrives while the plunge's motion is still
    // running.
    Step();
    Ground(true);
    Step();
    EXPECT_EQ(Where(), 42);
    Ground(false);
    // Hovering, falling and air-combo states leave the action through the landing.
    for (int state : {69, 36, 35}) {
        hero->ResetCommands();
        hero->events.clear();
        hero->SetActionState(state);
        hero->PushCommand(1);
        Step();
        Ground(true);
        Step();
        Ground(false);
        EXPECT_EQ(Where(), kLand) << state;
        EXPECT_EQ(hero->events, std::vector<int>{1000}) << state;
        EXPECT_EQ(hero->GetCommandCount(), 0) << state;
    }
    // A hover holds the member in the air while its motion plays.
    hero->SetActionState(69);
    hero->SetVelocity(D3DXVECTOR3(0, -0.3f, 0));
    Step();
    EXPECT_FLOAT_EQ(hero->GetVelocity().y, 0.0f);
}

TEST_F(Kind0Test, HitsOfCodes4And5HoldTheVictimInARing) {
    // The effect manager builds every effect of the catalogue from the sample's files.
    kvtest::CopySampleEffects(dir.Path());
    // The folders and the generator (the ring's fragments draw from it) go back as found.
    struct Globals {
        // The destructor puts both folders and the random state back even when an ASSERT below
        // ends the test early.
        std::string effects = TEffect::GetFolder(), frames = TFrame8::GetFramePath();
        TRandom::State random = TRandom::Save();
        ~Globals() {
            TEffect::SetFolder(effects);
            TFrame8::SetFramePath(frames);
            TRandom::Restore(random);
        }
    } restore;
    TEffect::SetFolder("effect/");
    TFrame8::SetFramePath(dir.Path() + "/");
    TEffectManager effects;
    const D3DXVECTOR3 up(0, 1, 0);
    // Effect ids 700 and 701 are registered so the hits can find them.
    effects.Register(700, new TMeshEffect("ring02_mesh.msh", 504, 200, 1, 0.01f, 0.001f, 0.02f, 0, false, 0, &up, nullptr));
    effects.Register(701, new TMeshEffect("ring02_mesh.msh", 504, 300, 1, 0.05f, 0.005f, 0.02f, 0, false, 0, &up, nullptr));
    kvtest::BareScene scene(root.Get(), &effects);
    hero->Attach(&scene);
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    kvtest::TestFighter foe("foe");
    // The foe stands at z 2, so a ring 0.1 short of it sits at z 1.9.
    foe.SetPosition(D3DXVECTOR3(1, 0, 2));
    const struct {
        int code;
        bool alreadyHit;
        int id;  // the effect spawned, 0 none
        std::uint32_t duration;
    } cases[] = {{4, false, 700, 300}, {5, false, 701, 500}, {4, true, 0, 0}};
    for (const auto& c : cases) {
        // Clearing before each hit makes the live count reflect only that hit.
        effects.Clear();
        hero->OnHitLanded(&foe, c.code, 10, c.alreadyHit);
        ASSERT_EQ(effects.GetLiveCount(), c.id ? 1u : 0u) << c.code;
        if (!c.id) continue;
        auto* ring = dynamic_cast<TMeshEffect*>(effects.GetLive().front().Get());
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetTargetId(), foe.GetObjectId());
        EXPECT_EQ(ring->GetOwnerId(), hero->GetObjectId());
        EXPECT_EQ(ring->GetDuration(), c.duration);
        D3DXVECTOR3 at;
        ring->GetRoot()->GetPosition(&at);
        EXPECT_NEAR(at.z, 1.9f, 1e-5f);  // 0.1 short of the victim
    }
    // The live effects are cleared and the member detached before the scene and the manager go out
    // of scope.
    effects.Clear();
    hero->Detach();
}

// Mode 2 moves 0.05 a tick. Holding Up for one step must carry states 35 and 36 to z -0.05, while
// states 37 to 39 stay put.
TEST_F(Kind0Test, TheFirstAirStrikeAndItsFallDriftWithTheHeldDirection) {
    const struct {
        int state;
        bool drifts;
    } cases[] = {{35, true}, {36, true}, {37, false}, {38, false}, {39, false}};
    for (const auto& c : cases) {
        hero->SetControlMode(2);  // the run's speed, 0.05 a tick
        // The raise keeps the member airborne, so the air states are not ended by a landing.
        Raise(3.0f);
        hero->SetActionState(c.state);
        Step(TInput::kUp);
        EXPECT_NEAR(hero->GetPosition().z, c.drifts ? -0.05f : 0.0f, 1e-6f) << c.state;
    }
}

// An action state outside the table must leave the control mode at 2 and make the action state
// read 0.
TEST_F(Kind0Test, AStateTheTableLacksStartsNothing) {
    hero->SetControlMode(2);
    for (int state : {-1, 0, 117, 5000}) {
        hero->SetActionState(state);
        EXPECT_EQ(hero->GetControlMode(), 2) << state;
        EXPECT_EQ(hero->GetActionState(), 0) << state;
    }
    // State 64 is not an air action, although it ends in kFall.
    EXPECT_FALSE(hero->IsAirAction(64));
    for (int state : {65, 67, 69, 71, 77, 79, 85, 87}) EXPECT_TRUE(hero->IsAirAction(state)) << state;
    EXPECT_EQ(hero->GetDefaultAction(), 33);
}

}  // namespace
