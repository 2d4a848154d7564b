// Weapon kinds 5, 6 and 7: one model, the same basic moves, each kind its own skills.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/SampleEffectFiles.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "support/KindFixture.h"

namespace {

constexpr int kIdle = -100;  // the action left for control mode 0
constexpr int kFall = -105;  // ... for control mode 5
constexpr int kWait = -1;    // still in the state
constexpr int kAttack = 1000;  // a pending attack rather than a state
constexpr int kNone = 0;

constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;

// The member without sounds or action events of its own.
template <int Kind>
class QuietMember : public TPartyMemberKind<Kind> {
public:
    QuietMember(TFieldLoop* host, const TPartyRecord& record) : TPartyMemberKind<Kind>(host, record, "hero04") {}
    void PlaySe(int) override {}
    void DispatchActionEvent(const TPatternRecord& record) override { events.push_back(record.actionCode); }
    std::vector<int> events;
};

// The hero of kind 5, 6 or 7 on a "hero04" whose motions all have four frames of one step.
class Kind567Test : public kvtest::AnyKindTest {
protected:
    void SetUp() override {
        AnyKindTest::SetUp();
        WriteKindModel("hero04", 121);
        // The weapon skills of the three kinds, and one of kind 0's.
        std::vector<TSkillRecord> skills;
        auto add = [&](int id, int kind) {
            TSkillRecord r;
            r.id = id;
            r.kind = kind;
            skills.push_back(r);
        };
        add(100, 1);
        add(2005, 4);
        for (int i = 0; i < 12; ++i) add(2500 + i, 9);
        for (int i = 0; i < 8; ++i) add(2600 + i, 10);
        for (int i = 0; i < 8; ++i) add(2700 + i, 11);
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        LoadSkillTable(dir / "tbl/skill.tbl");
    }
    void TearDown() override {
        actor = nullptr;
        hero.reset();
        AnyKindTest::TearDown();
    }
    void Build(int kind) {
        actor = nullptr;
        hero.reset();
        Equip(0, kind);
        const TPartyRecord& record = *GetGameData()->GetMember(0);
        if (kind == 5) hero = std::make_unique<QuietMember<5>>(host, record);
        if (kind == 6) hero = std::make_unique<QuietMember<6>>(host, record);
        if (kind == 7) hero = std::make_unique<QuietMember<7>>(host, record);
        actor = hero.get();
        hero->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    // Presses the button for the ticks given (a tap or a hold past twenty), then lets go;
    // the action state, or minus the control mode.
    int PressButton(std::uint32_t button, bool held) {
        for (int i = 0; i < 8; ++i) Hold(0);
        return PressFor(button, held ? 23 : 1);
    }

    std::unique_ptr<TPartyMember> hero;
};

struct Row {
    int state, motion, end;
};

// States 25-40, the same in the three kinds but for the charge's motion and recovery.
std::vector<Row> Basics(int chargeMotion, int chargeRecovery) {
    return {{25, 37, 26}, {26, 38, kIdle}, {27, 39, 28}, {28, 40, kIdle}, {29, 41, 30},
            {30, 42, kIdle}, {31, chargeMotion, 32}, {32, chargeRecovery, kIdle}, {33, 43, kWait},
            {34, 44, kIdle}, {35, 45, kWait}, {36, 46, kIdle}, {37, 47, 38}, {38, 42, kIdle},
            {39, 48, 40}, {40, 42, kIdle}};
}

std::vector<Row> Rows(int kind) {
    std::vector<Row> rows;
    std::vector<Row> skills;
    if (kind == 5) {
        rows = Basics(49, 50);
        skills = {{41, 53, 42},  {42, 50, kIdle},  {43, 53, 44},  {44, 50, kIdle},  {45, 55, 46},   {46, 40, kIdle},
                  {47, 56, 48},  {48, 40, kIdle},  {49, 57, 50},  {50, 58, kIdle},  {51, 59, 52},   {52, 58, kIdle},
                  {53, 60, 54},  {54, 61, 55},     {55, 62, kFall}, {56, 63, 57},   {57, 64, 58},   {58, 62, kFall},
                  {59, 65, kWait}, {60, 66, kIdle}, {61, 67, kWait}, {62, 68, kIdle}, {63, 88, 64},  {64, 50, kIdle},
                  {65, 89, 66},  {66, 50, kIdle},  {67, 90, 68},  {68, 76, kIdle},  {69, 91, 70},   {70, 76, kIdle},
                  {71, 96, 72},  {72, 97, 73},     {73, 62, kFall}, {74, 98, 75},   {75, 99, 76},   {76, 62, kFall},
                  {77, 100, 78}, {78, 40, kIdle},  {79, 101, 80}, {80, 40, kIdle},  {81, 108, kWait}, {82, 109, kIdle},
                  {83, 110, kWait}, {84, 111, kIdle}, {85, 112, 86}, {86, 40, kIdle}, {87, 113, 88},  {88, 40, kIdle},
                  {89, 118, 90}, {90, 50, kIdle},  {91, 118, 92}, {92, 50, kIdle}};
    } else if (kind == 6) {
        rows = Basics(51, 40);
        skills = {{41, 69, 42},  {42, 50, kIdle},  {43, 70, 44},  {44, 50, kIdle},  {45, 71, 46},  {46, 50, kIdle},
                  {47, 72, 48},  {48, 50, kIdle},  {49, 73, 50},  {50, 58, kIdle},  {51, 74, 52},  {52, 58, kIdle},
                  {53, 75, 54},  {54, 76, kIdle},  {55, 77, 56},  {56, 76, kIdle},  {57, 92, 58},  {58, 42, kIdle},
                  {59, 93, 60},  {60, 42, kIdle},  {61, 102, 62}, {62, 50, kIdle},  {63, 103, 64}, {64, 50, kIdle},
                  {65, 114, 66}, {66, 40, kIdle},  {67, 115, 68}, {68, 40, kIdle},  {69, 119, 70}, {70, 50, kIdle},
                  {71, 119, 72}, {72, 50, kIdle}};
    } else {
        rows = Basics(52, 42);
        skills = {{41, 78, 42},  {42, 42, kIdle},  {43, 79, 44},   {44, 42, kIdle},   {45, 80, 46},  {46, 42, kIdle},
                  {47, 81, 48},  {48, 42, kIdle},  {49, 82, 50},   {50, 40, kIdle},   {51, 83, 52},  {52, 40, kIdle},
                  {53, 84, 54},  {54, 85, 55},     {55, 62, kFall}, {56, 86, 57},     {57, 87, 58},  {58, 62, kFall},
                  {59, 94, 60},  {60, 50, kIdle},  {61, 95, 62},   {62, 50, kIdle},   {63, 104, kWait}, {64, 105, kIdle},
                  {65, 106, kWait}, {66, 107, kIdle}, {67, 116, 68}, {68, 76, kIdle}, {69, 117, 70}, {70, 76, kIdle},
                  {71, 120, 72}, {72, 42, kIdle},  {73, 120, 74},  {74, 42, kIdle}};
    }
    rows.insert(rows.end(), skills.begin(), skills.end());
    return rows;
}

TEST_F(Kind567Test, EachStatePlaysItsMotionAndEndsWhereItsTableSays) {
    const int sizes[] = {93, 73, 75};
    for (int kind : {5, 6, 7}) {
        Build(kind);
        EXPECT_EQ(hero->GetDefaultAction(), 31);
        for (const Row& row : Rows(kind)) {
            hero->SetControlMode(0);
            Raise(0);
            hero->SetActionState(row.state);
            ASSERT_EQ(Where(), row.state) << "kind " << kind;
            EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), row.motion) << "kind " << kind << " state " << row.state;
            int ticks = 0;
            EXPECT_EQ(RunToEnd(row.state, nullptr, &ticks), row.end) << "kind " << kind << " state " << row.state;
            if (row.end != kWait) { EXPECT_EQ(ticks, kFrames) << "kind " << kind << " state " << row.state; }
        }
        // The table ends with the last row; the common block opens it.
        EXPECT_EQ(Rows(kind).back().state + 1, sizes[kind - 5]);
        hero->SetControlMode(2);
        hero->SetActionState(sizes[kind - 5]);
        EXPECT_EQ(hero->GetControlMode(), 2) << kind;
        hero->SetActionState(5);
        EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), 22) << kind;
    }
}

TEST_F(Kind567Test, OnlyThePlungingSkillsAreAirActions) {
    const std::vector<int> air[] = {{59, 61, 81, 83}, {}, {63, 65}};
    for (int kind : {5, 6, 7}) {
        Build(kind);
        for (int state = 0; state < 100; ++state) {
            const bool expected = std::find(air[kind - 5].begin(), air[kind - 5].end(), state) != air[kind - 5].end();
            EXPECT_EQ(hero->IsAirAction(state), expected) << "kind " << kind << " state " << state;
        }
    }
}

TEST_F(Kind567Test, PendingCommandsAndQueuedPressesChooseTheNextState) {
    const struct {
        int kind;
        int state;
        int pending;  // kAttack, a state, or kNone
        int queued;   // presses in the queue
        bool high;
        int expected;
    } cases[] = {
        // The ground combo has three steps; a pending attack charges, a ground skill starts,
        // an air skill is dropped.
        {5, 25, kNone, 1, false, 27}, {6, 27, kNone, 1, false, 29}, {7, 29, kNone, 1, false, 30},
        {5, 25, kAttack, 0, false, 31}, {5, 27, 45, 0, false, 45}, {5, 25, 59, 0, false, 26},
        {7, 29, 63, 0, false, 30}, {6, 29, 67, 0, false, 67},
        // The charge takes a ground skill and drops a pending attack.
        {5, 31, kAttack, 0, false, 32}, {7, 31, 41, 0, false, 41}, {5, 31, 81, 0, false, 32},
        // The plunges' landing attacks and the dash attacks.
        {5, 34, kAttack, 0, false, 31}, {6, 36, 53, 0, false, 53}, {7, 37, kAttack, 0, false, 31},
        {5, 39, 85, 0, false, 85},
        // Skills chain into others but never into themselves; a pending attack charges.
        {5, 41, 43, 0, false, 42}, {5, 43, 41, 0, false, 44}, {5, 41, 45, 0, false, 45},
        {6, 69, 71, 0, false, 70}, {6, 41, kAttack, 0, false, 31}, {7, 71, 73, 0, false, 72},
        {5, 60, kAttack, 0, false, 31}, {5, 82, 41, 0, false, 41}, {7, 64, 59, 0, false, 59},
        // The air follow-ups of the rising skills: a press plunges, a pending attack is the
        // air charge, an air skill starts, a ground skill is dropped.
        {5, 54, kNone, 1, true, 33}, {5, 57, kAttack, 0, true, 35}, {5, 54, 81, 0, true, 81},
        {5, 72, 59, 0, true, 59}, {5, 54, 41, 0, true, 55}, {5, 75, kNone, 0, true, 76},
        {7, 54, 63, 0, true, 63}, {7, 57, 65, 0, true, 65}, {7, 54, 41, 0, true, 55}, {7, 57, kNone, 1, true, 33},
    };
    for (const auto& c : cases) {
        Build(c.kind);
        Raise(c.high ? 3.0f : 0.0f);
        const int result = RunToEnd(c.state, [&] {
            for (int i = 0; i < c.queued; ++i) hero->PushCommand(1);
            if (c.pending == kAttack) hero->SetPendingCommand(1, 0);
            if (c.pending != kAttack && c.pending != kNone) hero->SetPendingCommand(2, c.pending);
        });
        EXPECT_EQ(result, c.expected) << "kind " << c.kind << " state " << c.state << " pending " << c.pending;
    }
}

TEST_F(Kind567Test, QueuedPressesCarryTheThreeStepGroundCombo) {
    for (int kind : {5, 6, 7}) {
        for (int presses : {0, 1, 2, 4}) {
            Build(kind);
            for (int i = 0; i < presses; ++i) hero->PushCommand(1);
            std::vector<int> states = Chain(25);
            EXPECT_EQ(states.back(), kIdle);
            states.pop_back();
            const std::vector<std::vector<int>> expected = {{25, 26}, {25, 27, 28}, {25, 27, 29, 30}, {25, 27, 29, 30}};
            EXPECT_EQ(states, expected[std::min(presses, 3)]) << "kind " << kind << " presses " << presses;
            EXPECT_EQ(hero->GetCommandCount(), 0);  // the rest dropped at the end
        }
    }
}

TEST_F(Kind567Test, TheAttackButtonStartsTheMoveOfTheControlMode) {
    const struct {
        int mode;
        bool held;
        bool high;
        int expected;  // the action state, or minus the control mode left as it was
    } cases[] = {
        {0, false, false, 25}, {1, false, false, 25}, {2, false, false, 25}, {3, false, false, 37},
        {4, false, false, 33}, {5, false, true, 33},  {0, true, false, 31},  {1, true, false, 31},
        {3, true, false, 39},  {5, true, true, 35},   {4, true, true, 35},   {5, true, false, -5},
        {6, true, true, 35},   {6, false, false, 25},
    };
    for (int kind : {5, 6, 7}) {
        for (const auto& c : cases) {
            Build(kind);
            hero->SetControlMode(c.mode);
            Raise(c.high ? 3.0f : 0.0f);
            EXPECT_EQ(PressButton(A, c.held), c.expected) << "kind " << kind << " mode " << c.mode << (c.held ? " held" : " tapped");
        }
        // Held during an action: a pending attack; tapped: a queued press.
        Build(kind);
        hero->SetActionState(25);
        PressButton(A, true);
        EXPECT_EQ(hero->GetPendingCommand(), 1);
        PressButton(A, false);
        EXPECT_EQ(hero->GetCommandCount(), 1);
    }
}

TEST_F(Kind567Test, SkillsStartFromTheButtonByTheirFormAndTheMode) {
    const struct {
        int kind;
        int skill;
        int mode;
        bool held;
        int expected;  // the action state, the pending state in mode 19 (+1000), or -mode
    } cases[] = {
        {5, 2500, 0, false, 41}, {5, 2500, 0, true, 43},  {5, 2503, 0, true, 56},  {5, 2507, 2, false, 71},
        {5, 2504, 0, false, -0}, {5, 2504, 5, false, 59}, {5, 2509, 4, true, 83},  {5, 2511, 0, true, 91},
        {5, 2508, 5, false, -5}, {5, 2510, 19, false, 1085}, {5, 2509, 19, true, 1083},
        {6, 2600, 0, false, 41}, {6, 2607, 0, true, 71},  {6, 2603, 1, true, 55},  {6, 2605, 5, false, -5},
        {6, 2606, 5, true, -5},  {6, 2604, 19, false, 1057},
        {7, 2703, 0, false, 53}, {7, 2705, 5, false, 63}, {7, 2705, 4, true, 65},  {7, 2705, 0, false, -0},
        {7, 2706, 0, true, 69},  {7, 2707, 0, false, 71},
        // Common skills map alike in the three kinds; skills of another kind start nothing.
        {5, 1, 0, false, 5},     {6, 2, 0, true, 11},     {7, 4, 0, false, 17},    {5, 100, 0, false, 1},
        {7, 2500, 0, false, -0}, {5, 2600, 0, false, -0}, {6, 2005, 19, false, 1000}, {6, 2612, 0, false, -0},
    };
    for (const auto& c : cases) {
        Build(c.kind);
        hero->SetControlMode(c.mode == 19 ? 0 : c.mode);
        if (c.mode == 19) hero->SetActionState(25);
        Raise(3.0f);
        GetGameData()->SetSkillSlot(0, 0, c.skill);
        SetSlot(0);
        int where = PressButton(B, c.held);
        if (c.mode == 19) {
            EXPECT_EQ(hero->GetActionState(), 25);
            where = hero->GetPendingCommand() == 2 ? 1000 + hero->GetPendingArgument() : 0;
        }
        EXPECT_EQ(where, c.expected) << "kind " << c.kind << " skill " << c.skill << " mode " << c.mode;
    }
}

TEST_F(Kind567Test, ARisingSkillJumpsIntoItsFollowUpAndAPlungeWaitsForTheGround) {
    for (int kind : {5, 7}) {
        Build(kind);
        EXPECT_EQ(RunToEnd(56), 57) << kind;
        EXPECT_FLOAT_EQ(hero->GetVelocity().y, 0.18f);
        EXPECT_FLOAT_EQ(hero->GetCurrentGravity(), -0.007f);
        EXPECT_EQ(RunToEnd(57), 58) << kind;
        EXPECT_EQ(RunToEnd(58), kFall) << kind;
    }
    // The plunges hold their last frame until the landing, then play their landing attack,
    // even when the landing comes before the motion's end.
    const struct {
        int kind, state, landing, landingMotion;
    } plunges[] = {{5, 33, 34, 44}, {6, 35, 36, 46}, {5, 81, 82, 109}, {7, 65, 66, 107}};
    for (const auto& p : plunges) {
        Build(p.kind);
        Ground(false);
        hero->SetActionState(p.state);
        for (int t = 0; t < 10; ++t) Step();
        EXPECT_EQ(Where(), p.state) << p.state;
        Ground(true);
        Step();
        EXPECT_EQ(Where(), p.landing) << p.state;
        EXPECT_EQ(hero->GetModel()->GetAnimationIndex(), p.landingMotion) << p.state;
        Ground(false);
        hero->SetActionState(p.state);
        Ground(true);
        Step();
        EXPECT_EQ(Where(), p.landing) << p.state << " landing at once";
        Ground(false);
    }
}

TEST_F(Kind567Test, ABadStateAskedForDuringAnActionEndsItIntoIdle) {
    for (int kind : {5, 6, 7}) {
        Build(kind);
        // A pending state the table lacks, at the end of a combo step.
        hero->SetActionState(25);
        hero->SetPendingCommand(2, 500);
        for (int t = 0; t < kFrames; ++t) Step();
        EXPECT_EQ(Where(), kIdle) << kind;
        // Started straight from an action: the action ends, the commands go.
        hero->SetActionState(27);
        hero->PushCommand(1);
        hero->SetActionState(1000);
        EXPECT_EQ(hero->GetControlMode(), 0) << kind;
        EXPECT_EQ(hero->GetCommandCount(), 0) << kind;
        // Outside an action it starts nothing.
        hero->SetControlMode(2);
        for (int state : {-1, 0, 93, 5000}) {
            hero->SetActionState(state);
            EXPECT_EQ(hero->GetControlMode(), 2) << kind << " state " << state;
        }
    }
}

TEST_F(Kind567Test, AStateWhoseMotionTheModelLacksEndsTheActionIntoIdle) {
    // A model file short of motions: those from 61 on are missing.
    WriteFighter("hero04", std::vector<int>(61, kFrames), std::vector<float>(61, 1.0f),
                 std::vector<kvtools::PatternMotion>(61, Frames(kFrames)));
    Build(5);
    hero->SetActionState(63);  // motion 88
    EXPECT_EQ(hero->GetControlMode(), 0);
    hero->SetActionState(25);
    ASSERT_EQ(Where(), 25);
    hero->SetPendingCommand(2, 77);  // skill 2508, motion 100
    for (int t = 0; t < kFrames; ++t) Step();
    EXPECT_EQ(Where(), kIdle);
    EXPECT_EQ(hero->GetPendingCommand(), 0);
    // A rising skill whose air follow-up is missing ends in idle at its take-off's end.
    int ticks = 0;
    EXPECT_EQ(RunToEnd(53, nullptr, &ticks), kIdle);
    EXPECT_EQ(ticks, kFrames);
}

TEST_F(Kind567Test, HitsGiveNoLiftAndKinds5And6HoldTheVictimInARing) {
    kvtest::CopySampleEffects(dir.Path());
    struct Globals {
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
    effects.Register(700, new TMeshEffect("ring02_mesh.msh", 504, 200, 1, 0.01f, 0.001f, 0.02f, 0, false, 0, &up, nullptr));
    effects.Register(701, new TMeshEffect("ring02_mesh.msh", 504, 300, 1, 0.05f, 0.005f, 0.02f, 0, false, 0, &up, nullptr));
    kvtest::BareScene scene(root.Get(), &effects);
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    kvtest::TestFighter foe("foe");
    foe.SetPosition(D3DXVECTOR3(1, 0, 2));
    const struct {
        int kind, code;
        bool alreadyHit;
        int id;  // the effect spawned, 0 none
        std::uint32_t duration;
    } cases[] = {
        {5, 4, false, 700, 300}, {5, 5, false, 701, 500}, {6, 5, false, 701, 500}, {6, 4, true, 0, 0},
        {7, 4, false, 0, 0},     {7, 5, false, 0, 0},     {5, 1, false, 0, 0},     {6, 2, false, 0, 0},
        {7, 3, false, 0, 0},
    };
    for (const auto& c : cases) {
        Build(c.kind);
        hero->Attach(&scene);
        effects.Clear();
        hero->SetActionState(25);
        hero->PushCommand(1);
        hero->OnHitLanded(&foe, c.code, 10, c.alreadyHit);
        // No lift, no step, the queued press untouched, no chain.
        EXPECT_EQ(hero->GetVelocity(), D3DXVECTOR3(0, 0, 0)) << c.kind << " code " << c.code;
        EXPECT_EQ(hero->GetPosition(), D3DXVECTOR3(0, 0, 0)) << c.kind << " code " << c.code;
        EXPECT_EQ(hero->GetCommandCount(), 1);
        EXPECT_FALSE(hero->IsChainSet());
        ASSERT_EQ(effects.GetLiveCount(), c.id ? 1u : 0u) << c.kind << " code " << c.code;
        if (c.id) {
            auto* ring = dynamic_cast<TMeshEffect*>(effects.GetLive().front().Get());
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->GetTargetId(), foe.GetObjectId());
            EXPECT_EQ(ring->GetOwnerId(), hero->GetObjectId());
            EXPECT_EQ(ring->GetDuration(), c.duration);
        }
        effects.Clear();
        hero->Detach();
    }
}

TEST_F(Kind567Test, TheFactoryBuildsTheThreeKindsOnOneModelWithTheRightHand) {
    for (int kind : {5, 6, 7}) {
        const TCountedPtr<TPartyMember> m = Make(0, kind);
        ASSERT_TRUE(m) << kind;
        EXPECT_EQ(m->GetFramePtr()->GetName(), "hero04");
        EXPECT_TRUE(m->GetRightWeapon()) << kind;
        EXPECT_FALSE(m->GetLeftWeapon()) << kind;
        EXPECT_EQ(m->GetSkillAction(2500 + 100 * (kind - 5), true), 43) << kind;
        // The heroine cannot use these kinds.
        EXPECT_FALSE(PartyFixture::Make(1, kind)) << kind;
    }
}

TEST_F(Kind567Test, ASaveOfTheHeroWithAWeaponOfTheKindPlaysTheKind) {
    // The save folder and the generator (loading draws from it) go back as found.
    const std::string oldSaves = GetSaveFolder();
    const TRandom::State random = TRandom::Save();
    std::filesystem::create_directories(dir / "save");
    SetSaveFolder(dir.Path() + "/save/");
    for (int kind : {5, 6, 7}) {
        Equip(0, kind);
        ASSERT_EQ(GetGameData()->Save(kind), kSaveOk) << kind;
        Equip(0, 0);
        ASSERT_EQ(GetGameData()->Load(kind, -1), kSaveOk) << kind;
        const TCountedPtr<TPartyMember> m = TPartyMember::Create(host, 0);
        ASSERT_TRUE(m) << kind;
        EXPECT_EQ(m->GetFramePtr()->GetName(), "hero04");
        const bool ofKind = (kind == 5 && dynamic_cast<TPartyMemberKind5*>(m.Get())) ||
                            (kind == 6 && dynamic_cast<TPartyMemberKind6*>(m.Get())) ||
                            (kind == 7 && dynamic_cast<TPartyMemberKind7*>(m.Get()));
        EXPECT_TRUE(ofKind) << kind;
    }
    SetSaveFolder(oldSaves);
    TRandom::Restore(random);
}

}  // namespace
