// Weapon kinds 3 and 4 (the heroine on "heroine03") and 8 (the hero on "hero05", a weapon in
// each hand): their action-state tables, skill maps, attack-button moves and the guard that
// ends an action whose next state or motion the tables lack.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Character/TRandom.h"
#include "support/KindFixture.h"

namespace {

constexpr int I = -100;  // the action left for control mode 0 (idle)
constexpr int F = -105;  // ... for control mode 5 (fall)
constexpr int W = -1;    // still in the state: it waits for the ground
constexpr int kAttack = 1000;  // a pending attack rather than a pending state
constexpr int kNone = 0;

constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

// States 5-24: the common block every kind shares; {state, motion, where its end leads}.
const std::vector<std::array<int, 3>> kCommonRows = {
    {5, 22, 6},   {6, 23, I},   {7, 24, 8},   {8, 23, I},   {9, 25, 10},  {10, 26, I}, {11, 27, 12},
    {12, 26, I},  {13, 28, 14}, {14, 29, I},  {15, 30, 16}, {16, 29, I},  {17, 31, 18}, {18, 32, I},
    {19, 33, 20}, {20, 32, I},  {21, 34, 22}, {22, 35, I},  {23, 36, 24}, {24, 35, I},
};

class KindMovesTest : public kvtest::AnyKindTest {
protected:
    void SetUp() override {
        AnyKindTest::SetUp();
        // The weapon skills of the three kinds (skill kinds 7, 8 and 12), the common skills
        // 1 and 2, a skill of kind 0's and one of kind 7 that no map holds.
        std::vector<TSkillRecord> skills;
        auto add = [&](int id, int kind) {
            TSkillRecord r;
            r.id = id;
            r.kind = kind;
            skills.push_back(r);
        };
        add(1, 0);
        add(2, 0);
        add(2005, 4);
        add(2399, 7);
        for (int id = 2300; id <= 2311; ++id) add(id, 7);
        for (int id = 2400; id <= 2407; ++id) add(id, 8);
        for (int id = 2800; id <= 2809; ++id) add(id, 12);
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        LoadSkillTable(dir / "tbl/skill.tbl");
    }
    void TearDown() override {
        actor = nullptr;
        member = TCountedPtr<TPartyMember>();
        AnyKindTest::TearDown();
    }
    // The member of the kind (the heroine for 3 and 4, the hero for 8), standing at the
    // origin facing minus z.
    void Build(int kind, int motions = 111) {
        WriteKindModel(kind == 8 ? "hero05" : "heroine03", motions);
        member = Make(kind == 8 ? 0 : 1, kind);
        actor = member.Get();
        ASSERT_TRUE(member.Get());
        member->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    // The attack button held past twenty ticks or tapped in the control mode: the action state
    // it starts, or minus the control mode left as it was.
    int PressAttack(int mode, bool held, bool high) {
        return PressIn(mode, A, held ? 23 : 1, [&] { Raise(high ? 3.0f : 0.0f); });
    }
    // The skill selected and the skill button held or tapped in the control mode.
    int PressSkill(int skill, int mode, bool held) {
        return PressIn(mode, B, held ? 23 : 1, [&] {
            Raise(mode == 4 || mode == 5 ? 3.0f : 0.0f);
            GetGameData()->SetSkillSlot(member->GetMemberIndex(), 0, skill);
            SetSlot(0);
        });
    }

    TCountedPtr<TPartyMember> member;
};

TEST_F(KindMovesTest, Kind3StatesPlayTheirMotionsAndEndWhereTheTableSays) {
    Build(3);
    CheckRows(kCommonRows);
    CheckRows({
        {25, 37, 26}, {26, 38, I},  {27, 39, 28}, {28, 40, I},  {29, 41, 30}, {30, 42, I},  {31, 43, 32},
        {32, 38, I},  {33, 44, 34}, {34, 45, I},  {35, 56, 36}, {36, 57, 37}, {37, 58, F},  {38, 46, 39},
        {39, 47, F},  {40, 48, 41}, {41, 49, F},  {42, 50, 43}, {43, 51, F},  {44, 52, W},  {45, 53, I},
        {46, 54, 47}, {47, 45, I},  {48, 55, 49}, {49, 45, I},  {50, 60, 51}, {51, 45, I},  {52, 61, 53},
        {53, 45, I},  {54, 62, 55}, {55, 38, I},  {56, 63, 57}, {57, 38, I},  {58, 64, 59}, {59, 65, I},
        {60, 66, 61}, {61, 65, I},  {62, 67, 63}, {63, 47, F},  {64, 68, 65}, {65, 47, F},  {66, 69, 67},
        {67, 51, F},  {68, 70, 69}, {69, 51, F},  {70, 84, 71}, {71, 85, 72}, {72, 77, F},  {73, 86, 74},
        {74, 87, 75}, {75, 77, F},  {76, 88, 77}, {77, 47, F},  {78, 89, 79}, {79, 47, F},  {80, 92, 81},
        {81, 93, 82}, {82, 77, F},  {83, 94, 84}, {84, 95, 85}, {85, 77, F},  {86, 96, 87}, {87, 47, F},
        {88, 97, 89}, {89, 47, F},  {90, 101, 91}, {91, 45, I}, {92, 102, 93}, {93, 45, I}, {94, 103, 95},
        {95, 99, F},  {96, 104, 97}, {97, 99, F}, {98, 109, 99}, {99, 99, F}, {100, 109, 101}, {101, 99, F},
    });
    // The charge jumps off like a jump.
    member->ResetCommands();
    EXPECT_EQ(RunToEnd(35), 36);
    EXPECT_FLOAT_EQ(member->GetVelocity().y, 0.18f);
    EXPECT_FLOAT_EQ(member->GetCurrentGravity(), -0.007f);
}

TEST_F(KindMovesTest, Kind4StatesPlayTheirMotionsAndEndWhereTheTableSays) {
    Build(4);
    CheckRows(kCommonRows);
    CheckRows({
        {25, 37, 26}, {26, 38, I},  {27, 39, 28}, {28, 40, I},  {29, 41, 30}, {30, 42, I},  {31, 43, 32},
        {32, 38, I},  {33, 44, 34}, {34, 45, I},  {35, 59, 36}, {36, 45, I},  {37, 46, 38}, {38, 47, F},
        {39, 48, 40}, {40, 49, F},  {41, 50, 42}, {42, 51, F},  {43, 52, W},  {44, 53, I},  {45, 54, 46},
        {46, 45, I},  {47, 55, 48}, {48, 45, I},  {49, 71, 50}, {50, 45, I},  {51, 72, 52}, {52, 45, I},
        {53, 73, 54}, {54, 38, I},  {55, 74, 56}, {56, 38, I},  {57, 75, 58}, {58, 76, 59}, {59, 77, F},
        {60, 78, 61}, {61, 79, 62}, {62, 77, F},  {63, 80, W},  {64, 81, I},  {65, 82, W},  {66, 83, I},
        {67, 90, 68}, {68, 65, I},  {69, 91, 70}, {70, 65, I},  {71, 98, 72}, {72, 99, F},  {73, 100, 74},
        {74, 99, F},  {75, 105, 76}, {76, 106, 77}, {77, 77, F}, {78, 107, 79}, {79, 108, 80}, {80, 77, F},
        {81, 110, 82}, {82, 45, I}, {83, 110, 84}, {84, 45, I},
    });
}

TEST_F(KindMovesTest, Kind8StatesPlayTheirMotionsAndEndWhereTheTableSays) {
    Build(8, 89);
    CheckRows(kCommonRows);
    CheckRows({
        {25, 37, 26}, {26, 38, I},  {27, 39, 28}, {28, 40, I},  {29, 41, 30}, {30, 42, I},  {31, 43, 32},
        {32, 44, I},  {33, 45, 34}, {34, 46, I},  {35, 58, 36}, {36, 59, I},  {37, 47, 38}, {38, 48, F},
        {39, 49, 40}, {40, 50, F},  {41, 51, 42}, {42, 52, F},  {43, 53, W},  {44, 54, I},  {45, 55, 46},
        {46, 56, I},  {47, 57, 48}, {48, 56, I},  {49, 60, 50}, {50, 61, I},  {51, 62, 52}, {52, 61, I},
        {53, 63, 54}, {54, 64, I},  {55, 65, 56}, {56, 64, I},  {57, 66, 58}, {58, 61, I},  {59, 67, 60},
        {60, 61, I},  {61, 68, 62}, {62, 59, I},  {63, 69, 64}, {64, 59, I},  {65, 70, 66}, {66, 71, 67},
        {67, 72, F},  {68, 73, 69}, {69, 74, 70}, {70, 75, F},  {71, 76, 72}, {72, 59, I},  {73, 77, 74},
        {74, 59, I},  {75, 78, W},  {76, 79, I},  {77, 80, W},  {78, 81, I},  {79, 82, 80}, {80, 83, I},
        {81, 84, 82}, {82, 83, I},  {83, 85, 84}, {84, 86, F},  {85, 87, 86}, {86, 86, F},  {87, 88, 88},
        {88, 61, I},  {89, 88, 90}, {90, 61, I},
    });
}

TEST_F(KindMovesTest, Kind3PressesPendingCommandsAndHitsChooseTheNextState) {
    Build(3);
    CheckTransitions({
        // The five-step combo goes on on queued presses; a pending attack charges.
        {25, kNone, 1, false, false, 27}, {31, kNone, 1, false, false, 33}, {33, kNone, 1, false, false, 34},
        {25, kAttack, 0, false, false, 35}, {33, kAttack, 0, false, false, 35}, {25, 50, 0, false, false, 50},
        {25, 62, 0, false, false, 26}, {25, kAttack, 1, false, false, 27},
        // The charge's air step: a press starts the air combo, a pending attack the plunge, an
        // air skill starts, a ground skill is dropped.
        {36, kNone, 1, true, false, 38}, {36, kAttack, 0, true, false, 44}, {36, 62, 0, true, false, 62},
        {36, 50, 0, true, false, 37},
        // The air combo goes on only on hits; the last step always ends.
        {38, kNone, 0, true, true, 40}, {40, kNone, 0, true, true, 42}, {38, kNone, 1, true, false, 39},
        {42, kNone, 0, true, true, 43}, {38, kAttack, 0, true, false, 44}, {38, kAttack, 0, false, false, 39},
        {38, 64, 0, true, false, 64},
        // The landing of the plunge, the dash moves and the skills.
        {45, kAttack, 0, false, false, 35}, {45, 54, 0, false, false, 54}, {46, 58, 0, false, false, 58},
        {50, kAttack, 0, false, false, 35}, {50, 52, 0, false, false, 51}, {50, 54, 0, false, false, 54},
        {62, kAttack, 0, true, false, 44}, {62, kAttack, 0, false, false, 63}, {62, 64, 0, true, false, 63},
        // A jump-off skill's air step never chains into its own skill.
        {71, kNone, 1, true, false, 38}, {71, 70, 0, true, false, 72}, {71, 73, 0, true, false, 72},
        {71, 62, 0, true, false, 62}, {84, kAttack, 0, true, false, 44}, {84, 86, 0, true, false, 86},
    });
}

TEST_F(KindMovesTest, Kinds4And8PressesPendingCommandsAndHitsChooseTheNextState) {
    Build(4);
    CheckTransitions({
        // The ground charge drops a pending attack and takes a ground skill.
        {35, kAttack, 0, false, false, 36}, {35, 49, 0, false, false, 49}, {35, 63, 0, false, false, 36},
        {33, kNone, 1, false, false, 34},   {37, kNone, 0, true, true, 39},  {41, kNone, 0, true, true, 42},
        {37, kAttack, 0, true, false, 43},  {58, kNone, 1, true, false, 37}, {58, 71, 0, true, false, 71},
        {58, 57, 0, true, false, 59},       {61, 60, 0, true, false, 62},    {79, kAttack, 0, true, false, 43},
        {64, kAttack, 0, false, false, 35}, {64, 67, 0, false, false, 67},   {44, kAttack, 0, false, false, 35},
        {71, kAttack, 0, true, false, 43},  {81, 83, 0, false, false, 82},
    });
    Build(8, 89);
    CheckTransitions({
        {35, kAttack, 0, false, false, 36}, {35, 49, 0, false, false, 49}, {35, 83, 0, false, false, 36},
        {31, kNone, 1, false, false, 33},   {37, kNone, 0, true, true, 39},  {39, kNone, 0, true, true, 41},
        {41, kNone, 0, true, true, 42},     {66, kNone, 1, true, false, 37}, {66, 65, 0, true, false, 67},
        {66, 68, 0, true, false, 67},       {66, 83, 0, true, false, 83},    {69, kAttack, 0, false, false, 43},
        {76, kAttack, 0, false, false, 35}, {76, 49, 0, false, false, 49},   {76, kNone, 0, false, false, I},
        {83, kAttack, 0, true, false, 43},  {85, kAttack, 0, false, false, 86}, {87, 89, 0, false, false, 88},
    });
}

TEST_F(KindMovesTest, TheAttackButtonStartsTheMoveOfTheControlMode) {
    const struct {
        int kind, mode;
        bool held, high;
        int expected;
    } cases[] = {
        {3, 0, false, false, 25}, {3, 6, false, false, 25}, {3, 3, false, false, 46}, {3, 5, false, false, 38},
        {3, 4, false, true, 38},  {3, 0, true, false, 35},  {3, 2, true, false, 35},  {3, 3, true, false, 48},
        {3, 5, true, true, 44},   {3, 5, true, false, -5},
        {4, 1, false, false, 25}, {4, 3, false, false, 45}, {4, 5, false, false, 37}, {4, 0, true, false, 35},
        {4, 3, true, false, 47},  {4, 4, true, true, 43},
        {8, 0, false, false, 25}, {8, 3, false, false, 45}, {8, 4, false, false, 37}, {8, 1, true, false, 35},
        {8, 3, true, false, 47},  {8, 5, true, true, 43},   {8, 5, true, false, -5},
    };
    int built = -1;
    for (const auto& c : cases) {
        if (c.kind != built) Build(built = c.kind, c.kind == 8 ? 89 : 111);
        EXPECT_EQ(PressAttack(c.mode, c.held, c.high), c.expected)
            << "kind " << c.kind << " mode " << c.mode << (c.held ? " held" : " tapped");
    }
    // Held during an action it becomes the pending attack; tapped, a queued press.
    member->SetActionState(25);
    for (int t = 0; t < 23; ++t) {
        Hold(A);
        member->ProcessButtons();
    }
    EXPECT_EQ(member->GetPendingCommand(), 1);
    for (int t = 0; t < 3; ++t) {
        Hold(0);
        member->ProcessButtons();
    }
    EXPECT_EQ(member->GetCommandCount(), 0);  // the release after the hold does nothing
    member->ResetCommands();
    for (std::uint32_t word : {A, 0u, 0u, 0u}) {
        Hold(word);
        member->ProcessButtons();
    }
    EXPECT_EQ(member->GetCommandCount(), 1);
}

TEST_F(KindMovesTest, SkillsStartFromTheButtonByTheirFormAndTheMode) {
    const struct {
        int kind, skill, mode;
        bool held;
        int expected;  // the action state, or minus the control mode left as it was
    } cases[] = {
        {3, 2300, 0, false, 50}, {3, 2300, 0, true, 52},  {3, 2302, 2, true, 60},  {3, 2303, 0, false, -0},
        {3, 2303, 5, false, 62}, {3, 2305, 0, true, 73},  {3, 2307, 0, false, 80}, {3, 2309, 0, true, 92},
        {3, 2311, 4, true, 100}, {3, 2310, 5, false, 94}, {3, 2300, 5, false, -5}, {3, 1, 0, false, 5},
        {3, 2, 0, true, 11},     {3, 2005, 0, false, -0}, {3, 2399, 0, false, -0},
        {4, 2400, 0, false, 49}, {4, 2402, 0, true, 60},  {4, 2403, 0, false, -0}, {4, 2403, 5, false, 63},
        {4, 2403, 4, true, 65},  {4, 2405, 5, true, 73},  {4, 2406, 0, true, 78},  {4, 2407, 0, true, 83},
        {4, 2405, 0, false, -0}, {4, 2300, 0, false, -0},
        {8, 2800, 0, false, 49}, {8, 2804, 0, false, 65}, {8, 2804, 0, true, 68},  {8, 2806, 0, false, -0},
        {8, 2806, 5, false, 75}, {8, 2806, 4, true, 77},  {8, 2808, 0, true, -0},  {8, 2808, 5, true, 85},
        {8, 2809, 0, true, 89},  {8, 1, 0, true, 7},      {8, 2400, 0, false, -0},
    };
    int built = -1;
    for (const auto& c : cases) {
        if (c.kind != built) Build(built = c.kind, c.kind == 8 ? 89 : 111);
        EXPECT_EQ(PressSkill(c.skill, c.mode, c.held), c.expected)
            << "kind " << c.kind << " skill " << c.skill << " mode " << c.mode;
    }
}

TEST_F(KindMovesTest, EachKindMapsItsOwnSkillsOnlyAndHasItsConstants) {
    const struct {
        int kind;
        int charge;
        std::vector<int> air;
        std::vector<std::array<int, 3>> skills;  // {id, short, long}
        int otherKindSkill;
    } kinds[] = {
        {3, 35, {62, 64, 66, 68, 76, 78, 86, 88, 94, 96, 98, 100},
         {{2300, 50, 52}, {2301, 54, 56}, {2302, 58, 60}, {2303, 62, 64}, {2304, 66, 68}, {2305, 70, 73},
          {2306, 76, 78}, {2307, 80, 83}, {2308, 86, 88}, {2309, 90, 92}, {2310, 94, 96}, {2311, 98, 100}},
         2400},
        {4, 35, {63, 65, 71, 73},
         {{2400, 49, 51}, {2401, 53, 55}, {2402, 57, 60}, {2403, 63, 65}, {2404, 67, 69}, {2405, 71, 73},
          {2406, 75, 78}, {2407, 81, 83}},
         2800},
        {8, 35, {75, 77, 83, 85},
         {{2800, 49, 51}, {2801, 53, 55}, {2802, 57, 59}, {2803, 61, 63}, {2804, 65, 68}, {2805, 71, 73},
          {2806, 75, 77}, {2807, 79, 81}, {2808, 83, 85}, {2809, 87, 89}},
         2300},
    };
    for (const auto& k : kinds) {
        Build(k.kind, k.kind == 8 ? 89 : 111);
        EXPECT_EQ(member->GetDefaultAction(), k.charge);
        int airCount = 0;
        for (int s = -1; s < 130; ++s) airCount += member->IsAirAction(s);
        EXPECT_EQ(airCount, static_cast<int>(k.air.size())) << k.kind;
        for (int s : k.air) EXPECT_TRUE(member->IsAirAction(s)) << k.kind << " " << s;
        for (const auto& s : k.skills) {
            EXPECT_EQ(member->GetSkillAction(s[0], false), s[1]) << s[0];
            EXPECT_EQ(member->GetSkillAction(s[0], true), s[2]) << s[0];
        }
        for (int id = 1; id <= 5; ++id) {
            EXPECT_EQ(member->GetSkillAction(id, false), 1 + 4 * id);
            EXPECT_EQ(member->GetSkillAction(id, true), 3 + 4 * id);
        }
        EXPECT_EQ(member->GetSkillAction(0, false), 0);
        EXPECT_EQ(member->GetSkillAction(k.otherKindSkill, false), -1) << k.kind;
    }
    // A skill of the kind that its maps lack gives no action and is remembered with 0.
    Build(3);
    auto* kind3 = dynamic_cast<TPartyMemberKind3*>(member.Get());
    ASSERT_NE(kind3, nullptr);
    EXPECT_EQ(kind3->GetSkillAction(2399, true), 0);
    EXPECT_EQ(kind3->GetLongPressMap().count(2399), 1u);
    EXPECT_EQ(kind3->GetShortPressMap().count(2399), 0u);
}

TEST_F(KindMovesTest, KindEightHoldsAWeaponInEachHandAndTheHeroineKindsOneInTheLeft) {
    const struct {
        int kind;
        int left, right;  // weapon ids, 0 none
    } cases[] = {
        {8, kvtest::kWeaponOfKind + 8 + 10000, kvtest::kWeaponOfKind + 8},
        {3, kvtest::kWeaponOfKind + 3, 0},
        {4, kvtest::kWeaponOfKind + 4, 0},
    };
    for (const auto& c : cases) {
        Build(c.kind, c.kind == 8 ? 89 : 111);
        const auto& left = member->GetLeftWeapon();
        const auto& right = member->GetRightWeapon();
        EXPECT_EQ(left.Get() ? left->id : 0, c.left) << c.kind;
        EXPECT_EQ(right.Get() ? right->id : 0, c.right) << c.kind;
    }
}

TEST_F(KindMovesTest, AirComboHitsLiftTheMemberAndLetTheComboGoOn) {
    for (int kind : {3, 4, 8}) {
        Build(kind, kind == 8 ? 89 : 111);
        const int first = kind == 3 ? 38 : 37;
        member->SetActionState(first);
        member->PushCommand(1);
        member->OnHitLanded(nullptr, 1, 10, false);
        EXPECT_FLOAT_EQ(member->GetVelocity().y, 0.05f) << kind;
        EXPECT_NEAR(member->GetPosition().z, -0.2f, 1e-6f) << kind;
        EXPECT_TRUE(member->IsChainSet()) << kind;
        EXPECT_EQ(member->GetCommandCount(), 0) << kind;
        // A new air combo from a fall starts without the flag of the last one.
        member->SetControlMode(5);
        Raise(3.0f);
        EXPECT_EQ(PressAttack(5, false, true), first) << kind;
        EXPECT_FALSE(member->IsChainSet()) << kind;
    }
}

TEST_F(KindMovesTest, LandingEndsTheDropSkillsIntoTheirGroundFinisher) {
    const struct {
        int kind, state, finisher;
    } cases[] = {{4, 63, 64}, {4, 65, 66}, {8, 75, 76}, {8, 77, 78}};
    for (const auto& c : cases) {
        Build(c.kind, c.kind == 8 ? 89 : 111);
        Raise(3.0f);
        member->SetActionState(c.state);
        for (int t = 0; t < 10; ++t) Step();
        EXPECT_EQ(Where(), c.state) << c.state;  // the motion has ended; the drop goes on
        member->SetGroundState(0, true, false, true, false, D3DXVECTOR3(0, 1, 0));
        Step();
        EXPECT_EQ(Where(), c.finisher) << c.state;
    }
}

TEST_F(KindMovesTest, AStateOrMotionTheTablesLackEndsTheActionIntoIdle) {
    // A model without the skill motions (60 and later): the combo plays, a skill cannot.
    Build(3, 60);
    member->SetControlMode(2);
    for (int state : {-1, 0, 102, 5000, 50}) {
        member->SetActionState(state);
        EXPECT_EQ(member->GetControlMode(), 2) << state;  // outside an action nothing starts
    }
    // A pending skill whose motion the model lacks ends the combo step into idle.
    member->SetActionState(25);
    member->PushCommand(1);
    member->SetPendingCommand(2, 50);
    member->SetActionState(50);
    EXPECT_EQ(member->GetControlMode(), 0);
    EXPECT_EQ(member->GetCommandCount(), 0);
    EXPECT_EQ(member->GetPendingCommand(), 0);
    member->SetActionState(25);
    member->SetPendingCommand(2, 52);
    for (int t = 0; t < kFrames; ++t) Step();
    EXPECT_EQ(member->GetControlMode(), 0);
    // A state past the table's end, asked for during an action, ends it too.
    for (int kind : {3, 4, 8}) {
        Build(kind, kind == 8 ? 89 : 111);
        member->SetActionState(25);
        member->SetActionState(kind == 3 ? 102 : kind == 4 ? 85 : 91);
        EXPECT_EQ(member->GetControlMode(), 0) << kind;
    }
}

}  // namespace

namespace {

TEST_F(KindMovesTest, ASaveWithAWeaponOfTheKindPlaysTheKind) {
    struct RestoreSaves {
        std::string folder = GetSaveFolder();
        ~RestoreSaves() { SetSaveFolder(folder); }
    } restore;
    std::filesystem::create_directories(dir / "save");
    SetSaveFolder(dir.Path() + "/save/");
    for (int kind : {3, 4, 8}) {
        const int index = kind == 8 ? 0 : 1;
        Equip(index, kind);
        ASSERT_EQ(GetGameData()->Save(kind), kSaveOk) << kind;
        Equip(index, kind == 8 ? 0 : 2);
        ASSERT_EQ(GetGameData()->Load(kind, -1), kSaveOk) << kind;
        const TCountedPtr<TPartyMember> m = TPartyMember::Create(host, index);
        ASSERT_TRUE(m) << kind;
        EXPECT_EQ(m->GetFramePtr()->GetName(), kind == 8 ? "hero05" : "heroine03");
        const bool ofKind = (kind == 3 && dynamic_cast<TPartyMemberKind3*>(m.Get())) ||
                            (kind == 4 && dynamic_cast<TPartyMemberKind4*>(m.Get())) ||
                            (kind == 8 && dynamic_cast<TPartyMemberKind8*>(m.Get()));
        EXPECT_TRUE(ofKind) << kind;
    }
}

}  // namespace
