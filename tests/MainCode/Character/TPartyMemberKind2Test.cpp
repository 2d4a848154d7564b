// Weapon kind 2's moves: a five-step ground combo, the air combo and charges on its own
// states, fourteen weapon skills with hovers and rising skills, and hits that only lift.
#include <gtest/gtest.h>

#include "MainCode/Effect/SampleEffectFiles.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "support/KindFixture.h"

namespace {

// A and B are the button bits handed to PressIn: A is the attack button and B is the skill button.
constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

class Kind2Test : public kvtest::KindTest<2> {
protected:
    // The fourteen weapon skills 2200 to 2213 are written with skill kind 6. Skill 2105 is written
    // with kind 5, so no map of this kind holds it and GetSkillAction gives -1 for it both ways.
    void SetUp() override {
        KindTest::SetUp();
        std::vector<TSkillRecord> skills;
        for (int id = 2200; id <= 2213; ++id) skills.push_back({id, "s", 6, 20, "", {}});
        skills.push_back({2105, "kind 1", 5, 20, "", {}});
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        // The table has to be loaded once it is written, because GetSkillAction and the skill
        // button look skills up in it.
        LoadSkillTable(dir / "tbl/skill.tbl");
    }
};

// Each row is {state, motion, where its end leads}. kIdle and kFall end into those control modes,
// while kWait (state 43) keeps the state until the member lands.
TEST_F(Kind2Test, EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    CheckRows({
        {25, 37, 26},    {26, 38, kIdle},   {27, 39, 28},     {28, 40, kIdle},  {29, 41, 30},    {30, 42, kIdle},
        {31, 43, 32},    {32, 44, kIdle},   {33, 45, 34},     {34, 46, kIdle},  {35, 58, 36},    {36, 59, kIdle},
        {37, 47, 38},    {38, 48, kFall},   {39, 49, 40},     {40, 50, kFall},  {41, 51, 42},    {42, 52, kFall},
        {43, 53, kWait}, {44, 54, kIdle},   {45, 55, 46},     {46, 56, kIdle},  {47, 57, 48},    {48, 56, kIdle},
        {49, 60, 50},    {50, 61, kIdle},   {51, 62, 52},     {52, 61, kIdle},  {53, 63, 54},    {54, 64, kIdle},
        {55, 65, 56},    {56, 64, kIdle},   {57, 66, 58},     {58, 67, kIdle},  {59, 68, 60},    {60, 67, kIdle},
        {61, 69, 62},    {62, 70, 63},      {63, 71, kFall},  {64, 72, 65},     {65, 73, 66},    {66, 71, kFall},
        {67, 74, 68},    {68, 52, kFall},   {69, 75, 70},     {70, 52, kFall},  {71, 76, 72},    {72, 48, kFall},
        {73, 77, 74},    {74, 48, kFall},   {75, 78, 76},     {76, 79, kIdle},  {77, 80, 78},    {78, 79, kIdle},
        {79, 81, 80},    {80, 82, kIdle},   {81, 83, 82},     {82, 82, kIdle},  {83, 84, 84},    {84, 64, kIdle},
        {85, 85, 86},    {86, 64, kIdle},   {87, 86, 88},     {88, 87, 89},     {89, 71, kFall}, {90, 88, 91},
        {91, 89, 92},    {92, 71, kFall},   {93, 90, 94},     {94, 52, kFall},  {95, 91, 96},    {96, 52, kFall},
        {97, 92, 98},    {98, 52, kFall},   {99, 93, 100},    {100, 52, kFall}, {101, 94, 102},  {102, 61, kIdle},
        {103, 95, 104},  {104, 61, kIdle},  {105, 96, 106},   {106, 64, kIdle}, {107, 96, 108},  {108, 64, kIdle},
    });
}

TEST_F(Kind2Test, TheSkillMapsAndTheAirStates) {
    // Each row is {skill, short-press state, long-press state}. Common skill 3 follows the 1 + 4n
    // and 3 + 4n rule, giving 13 and 15.
    const int rows[][3] = {{2200, 49, 51},   {2201, 53, 55}, {2202, 57, 59}, {2203, 61, 64}, {2204, 67, 69},
                           {2205, 71, 73},   {2206, 75, 77}, {2207, 79, 81}, {2208, 83, 85}, {2209, 87, 90},
                           {2210, 93, 95},   {2211, 97, 99}, {2212, 101, 103}, {2213, 105, 107}, {3, 13, 15},
                           {2105, -1, -1}};
    for (const auto& row : rows) {
        EXPECT_EQ(member->GetSkillAction(row[0], false), row[1]) << row[0];
        EXPECT_EQ(member->GetSkillAction(row[0], true), row[2]) << row[0];
    }
    // Only the hover states count as air actions, and the loop checks every state from 0 to 108
    // against this list.
    const std::vector<int> air{67, 69, 71, 73, 93, 95, 97, 99};
    for (int state = 0; state <= 108; ++state)
        EXPECT_EQ(member->IsAirAction(state), std::find(air.begin(), air.end(), state) != air.end()) << state;
    // 35 is the charge, the state that a pending attack leads to from the ground combo.
    EXPECT_EQ(member->GetDefaultAction(), 35);
}

// Each queued press carries the combo one step. Two presses reach 29, which then ends into 30.
// Four reach 33, the fifth step. Six end the same way, and the count check shows the spare presses
// are cleared.
TEST_F(Kind2Test, QueuedPressesCarryTheFiveStepCombo) {
    const struct {
        int presses;
        std::vector<int> states;
    } cases[] = {
        {0, {25, 26, kIdle}},
        {2, {25, 27, 29, 30, kIdle}},
        {4, {25, 27, 29, 31, 33, 34, kIdle}},
        {6, {25, 27, 29, 31, 33, 34, kIdle}},
    };
    for (const auto& c : cases) {
        // Presses and the control mode left by the previous case would otherwise change where the
        // chain goes.
        member->ResetCommands();
        member->SetControlMode(0);
        for (int i = 0; i < c.presses; ++i) member->PushCommand(1);
        EXPECT_EQ(Chain(25), c.states) << c.presses;
        EXPECT_EQ(member->GetCommandCount(), 0) << c.presses;
    }
}

// The tap rows show modes 0 and 2 start 25, mode 3 starts 45, and modes 4 and 5 start the air
// combo 37. The hold rows show mode 1 starts the charge 35, mode 3 starts 47, and modes 5 and 6
// start the plunge 43 only when high. A hold in mode 5 on the ground starts nothing (-5).
TEST_F(Kind2Test, TheAttackButtonStartsTheMoveOfTheControlMode) {
    const struct {
        int mode;
        int ticks;  // 1 a tap, 23 a hold
        bool high;
        int expected;
    } cases[] = {{0, 1, false, 25},  {2, 1, false, 25}, {3, 1, false, 45},  {4, 1, false, 37},
                 {5, 1, true, 37},   {1, 23, false, 35}, {3, 23, false, 47}, {5, 23, true, 43},
                 {5, 23, false, -5}, {6, 23, true, 43}};
    for (const auto& c : cases) {
        // The height is set before each press because the plunge checks it: 3.0 counts as high and
        // 0 as ground level.
        Raise(c.high ? 3.0f : 0.0f);
        EXPECT_EQ(PressIn(c.mode, A, c.ticks), c.expected) << c.mode << " " << c.ticks;
    }
}

TEST_F(Kind2Test, PendingCommandsAndQueuedPressesChooseTheNextState) {
    const int kAttack = kPendingAttack;
    const int kNone = kNoPending;
    // Each row is {state, pending, queued presses, high, chain flag, expected next state}. For
    // example, 29 with the air state 67 pending is on the ground, so the skill is dropped and 29
    // ends into 30.
    CheckTransitions({
        // The ground states charge into 35 and take ground skills only.
        {25, kAttack, 0, false, false, 35}, {33, kAttack, 0, false, false, 35}, {31, 53, 0, false, false, 53},
        {29, 67, 0, false, false, 30},      {35, kAttack, 0, false, false, 36}, {35, 75, 0, false, false, 75},
        {44, kAttack, 0, false, false, 35}, {49, 49, 0, false, false, 50},      {49, kAttack, 0, false, false, 35},
        {47, 101, 0, false, false, 101},
        // The air combo goes on on the chain flag, plunges into 43 when high, takes air skills.
        {37, kNone, 1, true, false, 38},    {37, kNone, 0, true, true, 39},     {39, kNone, 0, true, true, 41},
        {41, kNone, 0, true, true, 42},     {37, kAttack, 0, true, false, 43},  {37, 93, 0, true, false, 93},
        {39, 49, 0, true, false, 40},
        // The rising skills' air follow-ups.
        {62, kNone, 1, true, false, 37},    {62, kAttack, 0, false, false, 43}, {65, 97, 0, true, false, 97},
        {88, 87, 0, true, false, 89},       {91, 71, 0, true, false, 71},       {91, 61, 0, true, false, 92},
        // Hovers: a pending attack plunges only when high; a pending air state does not start.
        {67, kAttack, 0, true, false, 43},  {93, kAttack, 0, true, false, 43},  {99, 67, 0, true, false, 100},
    });
}

TEST_F(Kind2Test, AHoverLowAboveTheGroundSpendsAPendingAttackAndStillFalls) {
    // At 0.5 the member is too low to plunge, so the pending attack (1, 0) is spent without
    // leaving the hover.
    Raise(0.5f);
    member->SetActionState(71);
    member->SetPendingCommand(1, 0);
    // The downward speed set here shows that the hover zeroes vertical velocity on its first step.
    member->SetVelocity(D3DXVECTOR3(0, -0.2f, 0));
    Step();
    EXPECT_FLOAT_EQ(member->GetVelocity().y, 0.0f);  // held in the air while the motion plays
    int ticks = 1;
    // The cap of 10 ticks keeps the loop finite if the state never leaves 71.
    while (Where() == 71 && ticks < 10) {
        Step();
        ++ticks;
    }
    EXPECT_EQ(Where(), 72);
    EXPECT_EQ(ticks, kFrames + 1);  // the spent press costs one tick
    // 48 is the motion that state 72 plays in the row table.
    EXPECT_EQ(member->GetModel()->GetAnimationIndex(), 48);
}

// 2204's short state 67 is a hover, so it starts nothing on foot (-0) but starts while falling.
// 2212's short state 101 is a ground state, so it starts nothing in mode 5.
TEST_F(Kind2Test, SkillsStartFromTheButtonByTheirForm) {
    const struct {
        int skill;
        int mode;
        int ticks;
        int expected;
    } cases[] = {
        {2200, 0, 1, 49},  {2209, 2, 23, 90}, {2203, 0, 1, 61},  {2204, 0, 1, -0}, {2204, 5, 1, 67},
        {2211, 4, 23, 99}, {2210, 5, 23, 95}, {2212, 5, 1, -5},  {2213, 3, 23, 107},
    };
    for (const auto& c : cases) {
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        EXPECT_EQ(PressIn(c.mode, B, c.ticks), c.expected) << c.skill << " mode " << c.mode;
    }
}

TEST_F(Kind2Test, TheLongRisingSkillJumpsIntoItsFollowUpAndFalls) {
    // Ending state 90 launches the member like a jump: vertical speed 0.18 and gravity -0.007
    // before state 91.
    EXPECT_EQ(RunToEnd(90), 91);
    EXPECT_FLOAT_EQ(member->GetVelocity().y, 0.18f);
    EXPECT_FLOAT_EQ(member->GetCurrentGravity(), -0.007f);
    EXPECT_EQ(RunToEnd(91), 92);
    EXPECT_EQ(RunToEnd(92), kFall);
}

TEST_F(Kind2Test, HitsLiftAndCarryButHoldNoVictimInARing) {
    kvtest::CopySampleEffects(dir.Path());
    // The destructor puts the effect folder and frame path back even if the test leaves early.
    struct Globals {
        std::string effects = TEffect::GetFolder(), frames = TFrame8::GetFramePath();
        ~Globals() {
            TEffect::SetFolder(effects);
            TFrame8::SetFramePath(frames);
        }
    } restore;
    TEffect::SetFolder("effect/");
    TFrame8::SetFramePath(dir.Path() + "/");
    TEffectManager effects;
    const D3DXVECTOR3 up(0, 1, 0);
    // Two ring effects, 700 and 701, are registered so that a hit spawning one would show in
    // GetLiveCount. Every case expects none live.
    effects.Register(700, new TMeshEffect("ring02_mesh.msh", 504, 200, 1, 0.01f, 0.001f, 0.02f, 0, false, 0, &up, nullptr));
    effects.Register(701, new TMeshEffect("ring02_mesh.msh", 504, 300, 1, 0.05f, 0.005f, 0.02f, 0, false, 0, &up, nullptr));
    kvtest::BareScene scene(root.Get(), &effects);
    member->Attach(&scene);
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    kvtest::TestFighter foe("foe");
    // Codes 1 to 3 lift the member by vy and move it forward along minus z. Codes 1 and 2 also set
    // the chain flag and spend the queued press. Code 2 on an already-hit victim, and codes 4 and
    // 5, change nothing.
    const struct {
        int code;
        bool alreadyHit;
        float vy, forward;
        bool chain;
    } cases[] = {
        {1, false, 0.05f, 0.2f, true}, {2, false, 0.06f, 0.2f, true}, {3, false, 0.07f, 0.1f, false},
        {2, true, 0.0f, 0.0f, false},  {4, false, 0.0f, 0.0f, false}, {5, false, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        // Each case starts from state 37 with one queued press, a cleared chain flag, zero
        // velocity and the origin, so the values read afterwards come from this hit alone.
        member->ResetCommands();
        member->SetChain(false);
        member->SetVelocity(D3DXVECTOR3());
        member->SetPosition(D3DXVECTOR3());
        member->SetActionState(37);
        member->PushCommand(1);
        member->OnHitLanded(&foe, c.code, 10, c.alreadyHit);
        EXPECT_FLOAT_EQ(member->GetVelocity().y, c.vy) << c.code;
        EXPECT_NEAR(member->GetPosition().z, -c.forward, 1e-6f) << c.code;
        EXPECT_EQ(member->IsChainSet(), c.chain) << c.code;
        EXPECT_EQ(member->GetCommandCount(), c.chain ? 0 : 1) << c.code;
        EXPECT_EQ(effects.GetLiveCount(), 0u) << c.code;
    }
    // The scene and the effect manager are locals, so the effects are cleared and the member
    // detached before they are destroyed.
    effects.Clear();
    member->Detach();
}

TEST_F(Kind2Test, ABadPendingStateEndsTheActionIntoIdle) {
    // 109 is one past the last state, 108, and 5000 lies far beyond it. As a pending state, each
    // ends state 49 into idle.
    for (int bad : {109, 5000}) {
        member->SetControlMode(0);
        EXPECT_EQ(RunToEnd(49, [&] { member->SetPendingCommand(2, bad); }), kIdle) << bad;
    }
}

}  // namespace
