// Weapon kind 1's moves: kind 0's basic chains with its own charge, ten ground skills, and a
// skill button whose long press tells air skills by their icons.
#include <gtest/gtest.h>

#include "support/KindFixture.h"

namespace {

constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;
constexpr int kAirIconSkill = 2150;  // a skill of this kind whose icon is an air skill's

class Kind1Test : public kvtest::KindTest<1> {
protected:
    void SetUp() override {
        KindTest::SetUp();
        std::vector<TSkillRecord> skills;
        for (int id = 2100; id <= 2109; ++id) skills.push_back({id, "s", 5, 20, "", {}});
        skills.push_back({kAirIconSkill, "air", 5, 33, "", {}});
        skills.push_back({2005, "kind 0", 4, 20, "", {}});
        skills.push_back({100, "common", 1, 5, "", {}});
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        LoadSkillTable(dir / "tbl/skill.tbl");
    }
};

TEST_F(Kind1Test, EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    CheckRows({
        {25, 37, 26},    {26, 38, kIdle},  {27, 39, 28},    {28, 40, kIdle}, {29, 41, 30},    {30, 42, kIdle},
        {31, 43, 32},    {32, 44, kIdle},  {33, 57, 34},    {34, 40, kIdle}, {35, 45, 36},    {36, 46, kFall},
        {37, 47, 38},    {38, 48, kFall},  {39, 49, 40},    {40, 50, kFall}, {41, 51, kWait}, {42, 52, kIdle},
        {43, 53, 44},    {44, 54, kIdle},  {45, 55, 46},    {46, 54, kIdle}, {47, 75, 48},    {48, 40, kIdle},
        {49, 76, 50},    {50, 40, kIdle},  {51, 77, 52},    {52, 54, kIdle}, {53, 78, 54},    {54, 54, kIdle},
        {55, 79, 56},    {56, 59, kIdle},  {57, 80, 58},    {58, 59, kIdle}, {59, 81, 60},    {60, 59, kIdle},
        {61, 82, 62},    {62, 59, kIdle},  {63, 88, 64},    {64, 89, kIdle}, {65, 90, 66},    {66, 89, kIdle},
        {67, 95, 68},    {68, 40, kIdle},  {69, 96, 70},    {70, 40, kIdle}, {71, 101, 72},   {72, 59, kIdle},
        {73, 102, 74},   {74, 59, kIdle},  {75, 107, 76},   {76, 54, kIdle}, {77, 108, 78},   {78, 54, kIdle},
        {79, 115, 80},   {80, 59, kIdle},  {81, 116, 82},   {82, 59, kIdle}, {83, 119, 84},   {84, 40, kIdle},
        {85, 119, 86},   {86, 40, kIdle},
    });
}

TEST_F(Kind1Test, TheSkillMapsGiveEachWeaponSkillItsTwoStates) {
    const int rows[][3] = {{2100, 47, 49}, {2101, 51, 53}, {2102, 55, 57}, {2103, 59, 61}, {2104, 63, 65},
                           {2105, 67, 69}, {2106, 71, 73}, {2107, 75, 77}, {2108, 79, 81}, {2109, 83, 85},
                           {1, 5, 7},      {5, 21, 23},    {100, 1, 3},    {2005, -1, -1}, {0, 0, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(member->GetSkillAction(row[0], false), row[1]) << row[0];
        EXPECT_EQ(member->GetSkillAction(row[0], true), row[2]) << row[0];
    }
    for (int state = 25; state <= 86; ++state) EXPECT_FALSE(member->IsAirAction(state)) << state;
    EXPECT_EQ(member->GetDefaultAction(), 33);
}

TEST_F(Kind1Test, TheAttackButtonStartsKind0sMoves) {
    const struct {
        int mode;
        int ticks;  // 1 a tap, 23 a hold
        bool high;
        int expected;
    } cases[] = {{0, 1, false, 25}, {3, 1, false, 43}, {5, 1, false, 35}, {2, 23, false, 33},
                 {3, 23, false, 45}, {5, 23, true, 41}, {5, 23, false, -5}};
    for (const auto& c : cases) {
        Raise(c.high ? 3.0f : 0.0f);
        EXPECT_EQ(PressIn(c.mode, A, c.ticks), c.expected) << c.mode << " " << c.ticks;
    }
}

TEST_F(Kind1Test, TheChargeAndTheGroundComboRunOnQueuedPresses) {
    EXPECT_EQ(Chain(33), (std::vector<int>{33, 34, kIdle}));
    member->ResetCommands();
    member->SetControlMode(0);
    for (int i = 0; i < 3; ++i) member->PushCommand(1);
    EXPECT_EQ(Chain(25), (std::vector<int>{25, 27, 29, 31, 32, kIdle}));
}

TEST_F(Kind1Test, ALongPressTellsAnAirSkillByItsIcon) {
    const struct {
        int skill;
        int mode;
        int expected;  // the state started, or minus the control mode left
    } cases[] = {
        {2103, 0, 61},            // a ground skill on the ground
        {2103, 5, -5},            // ... not while falling
        {kAirIconSkill, 0, -0},   // an air icon: nothing on the ground
        {kAirIconSkill, 2, -2},
        {kAirIconSkill, 5, -5},   // ... and the state 0 its map gives starts nothing in the air
    };
    for (const auto& c : cases) {
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        EXPECT_EQ(PressIn(c.mode, B, 23), c.expected) << c.skill << " mode " << c.mode;
    }
}

TEST_F(Kind1Test, AnAirIconSkillWithAStateStartsInTheAir) {
    // Mapped to a ground state, the air-icon skill still starts while falling and never on foot.
    std::vector<TSkillRecord> skills{{2103, "air", 5, 34, "", {}}};
    kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
    LoadSkillTable(dir / "tbl/skill.tbl");
    GetGameData()->SetSkillSlot(0, 0, 2103);
    SetSlot(0);
    EXPECT_EQ(PressIn(5, B, 23), 61);
    EXPECT_EQ(PressIn(0, B, 23), -0);
    // A short press asks the state, which is never an air move: nothing while falling.
    EXPECT_EQ(PressIn(5, B, 1), -5);
}

TEST_F(Kind1Test, TheAirComboTakesNoPendingSkill) {
    Raise(3.0f);
    const int where = RunToEnd(35, [&] { member->SetPendingCommand(2, 49); });
    EXPECT_EQ(where, 36);
    EXPECT_EQ(member->GetPendingCommand(), 0);
}

TEST_F(Kind1Test, ABadStateOrMotionEndsTheActionIntoIdle) {
    // A pending state beyond the table.
    EXPECT_EQ(RunToEnd(25, [&] { member->SetPendingCommand(2, 87); }), kIdle);
    EXPECT_EQ(member->GetCommandCount(), 0);
    // Skill 2109's motion beyond a model that lacks it.
    WriteFighter("hero01", std::vector<int>(100, kFrames), std::vector<float>(100, 1.0f),
                 std::vector<kvtools::PatternMotion>(100, Frames(kFrames)));
    auto shortModel = std::make_unique<TPartyMemberKind1>(host, *GetGameData()->GetMember(0), "hero01");
    shortModel->SetActionState(47);
    ASSERT_EQ(shortModel->GetControlMode(), 19);
    shortModel->PushCommand(1);
    shortModel->SetActionState(83);
    EXPECT_EQ(shortModel->GetControlMode(), 0);
    EXPECT_EQ(shortModel->GetCommandCount(), 0);
    // Outside an action a bad state changes nothing.
    shortModel->SetControlMode(2);
    shortModel->SetActionState(83);
    EXPECT_EQ(shortModel->GetControlMode(), 2);
}

}  // namespace
