// Party members on the recording device: the tables a member reads, a weapon of every kind,
// the models of every kind, and a field host whose input, battle display and player they use.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Data/TableFixtures.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "support/FighterFixture.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"
#include "tools/TableWriter.h"

namespace kvtest {

constexpr int kWeaponOfKind = 1100;  // weapon 1100 + k is of kind k
// The motions of every kind's model: as many as the moves of the kinds play.
constexpr int kModelMotions = 120;

// The tables and models a member is built from; members are built on `host`, none here.
class PartyFixture : public FighterTest {
protected:
    // Motions of every model: enough for the action states of every kind, whose motions
    // the member checks before it starts them.
    static constexpr int kModelMotions = 121;
    void SetUp() override {
        FighterTest::SetUp();
        std::filesystem::create_directories(dir / "tbl");
        std::filesystem::create_directories(dir / "wepon");
        oldTableFolder_ = GetTableFolder();
        SetTableFolder(dir.Path() + "/tbl/");
        for (const char* table : {"ex.tbl", "abp.tbl"}) {
            kvtools::TableWriter w;
            for (std::uint32_t v : {10u, 20u, 30u}) w.Row(v);
            ASSERT_TRUE(w.Write(dir / (std::string("tbl/") + table)));
        }
        std::vector<TSkillRecord> skills(3);
        skills[0].id = 100;
        skills[0].kind = 1;
        skills[1].id = 2005;
        skills[1].kind = 4;  // a skill of weapon kind 0
        skills[2].id = 2105;
        skills[2].kind = 5;  // a skill of weapon kind 1
        kvtest::WriteTable(dir / "tbl/skill.tbl", skills);
        std::vector<THrdefRecord> heroes(2);
        heroes[0].id = 0;
        heroes[0].characterTables = "orlo";
        heroes[0].model = "hero00";
        heroes[1].id = 1;
        heroes[1].characterTables = "sela";
        kvtest::WriteTable(dir / "tbl/hrdef.tbl", heroes);
        kvtest::WriteTable(dir / "tbl/item.tbl", std::vector<TItemRecord>(1));
        kvtest::WriteTable(dir / "tbl/svp.tbl", std::vector<TSvpRecord>(1));
        LoadGameTables();
        GetGameData()->NewGame();
        std::vector<TWeponRecord> wepons;
        for (int kind = 0; kind < 12; ++kind) wepons.push_back({kWeaponOfKind + kind, "w", kind, 10, 1.0f, kind % 7, {}, "blade"});
        wepons.push_back({kWeaponOfKind + 8 + 10000, "w", 8, 10, 1.0f, 3, {}, "blade"});
        kvtest::WriteTable(dir / "tbl/wepon.tbl", wepons);
        LoadWeponTable(dir / "tbl/wepon.tbl");
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "wepon/blade.msh",
                                            kvtools::BuildMesh(kvtools::MakeBox("blade", 0.1f, 0.1f, 1.0f))));
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/sword01.msh",
                                            kvtools::BuildMesh(kvtools::MakeTrailStrip("sword01", 8))));
        // The bow's arrow, which kind 11 loads as it is built.
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/arw00.msh",
                                            kvtools::BuildMesh(kvtools::MakeBox("arw00", 0.02f, 0.02f, 0.6f))));
        for (const char* status : {"poison", "sickness", "confusion", "fear", "slow", "silence", "boost"})
            ASSERT_TRUE(kvtools::WriteFileBytes(dir / (std::string("effect/icon_status_") + status + ".msh"),
                                                kvtools::BuildMesh(kvtools::MakeBox(status, 1, 1, 1))));
        for (const char* model : {"hero00", "hero01", "heroine01", "hero02", "heroine02", "heroine03", "hero04", "hero05",
                                  "heroine06", "hero07", "heroine08"})
            WriteFighter(model, std::vector<int>(kModelMotions, 2), std::vector<float>(kModelMotions, 1.0f),
                         std::vector<kvtools::PatternMotion>(kModelMotions, Frames(2)));
    }
    void TearDown() override {
        FreeGameTables();
        SetTableFolder(oldTableFolder_);
        FighterTest::TearDown();
    }
    // The member's equipped weapon becomes one of the kind.
    static void Equip(int member, int kind) { GetGameData()->GetMember(member)->weapon = kWeaponOfKind + kind; }
    TCountedPtr<TPartyMember> Make(int member, int kind) {
        Equip(member, kind);
        return TPartyMember::Create(host, member);
    }

    TFieldLoop* host = nullptr;

private:
    std::string oldTableFolder_;
};

// Members on a field host of their own, with no scene: its input (the window's) is the
// members' input, its battle display their display, its skill gauge their slot.
class PartyTest : public PartyFixture {
protected:
    void SetUp() override {
        PartyFixture::SetUp();
        // The battle display's pictures: one of each gauge's own, for the draws to tell apart.
        const auto picture = [](const char* name, std::uint32_t width, std::uint32_t height) {
            const auto image = kvtools::GenerateImage(width, height, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
            return kvtools::PtxItem{name, kvtools::MakePtxEntry(image, 1)};
        };
        WritePtx("sprite.ptx", {picture("word", 128, 128), picture("guage09", 256, 160), picture("bar00", 256, 16),
                                picture("ring01_c", 256, 256), picture("ring_cursor00", 32, 32),
                                picture("ring_cursor01", 24, 24), picture("guage06", 256, 64),
                                picture("window22", 64, 64)});
        for (const char* pack : {"itm_icon.ptx", "face.ptx", "itemicon.ptx", "skl_icon.ptx"}) WritePtx(pack, {});
        window.SetInput(TCountedPtr<TInput>(new TInput(dir / "input.ini", 8, TInput::kDefaultKeys, TInput::kDefaultPadInputs)));
        fieldLoop = TCountedPtr<TFieldLoop>(new TFieldLoop(&window));
        host = fieldLoop.Get();
    }
    void TearDown() override {
        SetTimeStop(false, nullptr, nullptr);
        host = nullptr;
        fieldLoop = TCountedPtr<TFieldLoop>();
        PartyFixture::TearDown();
    }
    // The host's skill gauge slot, which the members read and keep.
    int Slot() const { return host->GetSkillGauge()->GetSelected(); }
    void SetSlot(int slot) { host->GetSkillGauge()->SetSelected(slot); }
    // Which of the pictures of "sprite.ptx" the draws since the last question used, in their
    // order (a run of draws of one picture once); the record starts afresh.
    std::vector<std::string> DrawnPictures(const std::vector<std::string>& pictures) {
        std::vector<std::string> drawn;
        for (const auto& d : device.Recorder()->draws)
            for (const std::string& name : pictures)
                if (const TTexture8* t = TTexture8::Find("sprite.ptx/" + name); t && d.texture == t->GetTexture())
                    if (drawn.empty() || drawn.back() != name) drawn.push_back(name);
        device.Recorder()->draws.clear();
        return drawn;
    }

    TGameWnd window{0, "KvPartyClass", "party", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0};
    TCountedPtr<TFieldLoop> fieldLoop;
};

class PartyInputTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        input = host->GetInput();
    }
    void Press(std::uint32_t now, std::uint32_t before = 0) {
        input->SetButtons(0, now);
        input->SetButtons(1, before);
    }
    TInput* input = nullptr;
};

// The kind-0 hero with what it plays, dispatches and is asked recorded.
class RecordingHero : public TPartyMemberKind0 {
public:
    RecordingHero(TFieldLoop* host, const TPartyRecord& record) : TPartyMemberKind0(host, record, "hero01") {}
    void PlaySe(int id) override { sounds.push_back(id); }
    void DispatchActionEvent(const TPatternRecord& record) override { events.push_back(record.actionCode); }
    void PlayDeathVoice() override { ++deathVoices; }
    void OnAttackPressed() override { calls.push_back("attack pressed"); }
    void OnSkillPressed() override { calls.push_back("skill pressed"); }
    void OnBothReleased() override { calls.push_back("both released"); }
    void OnAttackReleased() override {
        calls.push_back("attack released");
        TPartyMemberKind0::OnAttackReleased();
    }
    void OnSkillReleased() override {
        calls.push_back("skill released");
        TPartyMemberKind0::OnSkillReleased();
    }

    std::vector<int> sounds;
    std::vector<int> events;
    std::vector<std::string> calls;
    int deathVoices = 0;
};

// Drives one party member (the fixture's `actor`) tick by tick on a model whose motions all
// have four frames of one step (a motion started on one tick has ended on the fourth tick
// after), and tells where its actions went.
class MemberDriveTest : public PartyInputTest {
protected:
    static constexpr int kFrames = 4;
    // Where the member went when it left the action: control mode 0, 5 or 6.
    static constexpr int kIdle = -100;
    static constexpr int kFall = -105;
    static constexpr int kLand = -106;
    static constexpr int kWait = -1;  // still in the state

    // One tick of input: the history moves on and the word is this tick's.
    void Hold(std::uint32_t word) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
    }
    // One battle step with the word held.
    void Step(std::uint32_t word = 0) {
        Hold(word);
        actor->UpdateInBattle();
    }
    void Steps(int n, std::uint32_t word = 0) {
        for (int i = 0; i < n; ++i) Step(word);
    }
    // The collision's answer for this tick: on the ground (a landing when landed) or in the air.
    void Ground(bool landed) { actor->SetGroundState(0, true, false, landed, false, D3DXVECTOR3(0, 1, 0)); }
    void Raise(float y) { actor->SetPosition(D3DXVECTOR3(0, y, 0)); }

    int Where() const {
        if (actor->GetControlMode() == 19) return actor->GetActionState();
        return -100 - actor->GetControlMode();
    }
    // Starts the state, lets set-up run, then steps until the action moves on: the state
    // that follows, or where the member went; with the ticks it took.
    int RunToEnd(int state, const std::function<void()>& setUp = nullptr, int* ticks = nullptr) {
        actor->SetActionState(state);
        if (setUp) setUp();
        for (int t = 1; t <= 2 * kFrames; ++t) {
            Step();
            if (actor->GetControlMode() != 19 || actor->GetActionState() != state) {
                if (ticks) *ticks = t;
                return Where();
            }
        }
        return kWait;
    }
    // Runs the chain from the state until the member leaves the action; the states it passed.
    std::vector<int> Chain(int state) {
        std::vector<int> states{state};
        actor->SetActionState(state);
        for (int t = 0; t < 60 && actor->GetControlMode() == 19; ++t) {
            Step();
            if (actor->GetControlMode() == 19 && actor->GetActionState() != states.back())
                states.push_back(actor->GetActionState());
        }
        states.push_back(Where());
        return states;
    }
    // Each row {state, motion, where its end leads with no input}, started on the ground: the
    // state plays its motion and ends after its four frames.
    void CheckRows(const std::vector<std::array<int, 3>>& rows) {
        for (const auto& row : rows) {
            actor->ResetCommands();
            actor->SetControlMode(0);
            Raise(0);
            actor->SetActionState(row[0]);
            ASSERT_EQ(actor->GetActionState(), row[0]);
            EXPECT_EQ(actor->GetModel()->GetAnimationIndex(), row[1]) << row[0];
            int ticks = 0;
            EXPECT_EQ(RunToEnd(row[0], nullptr, &ticks), row[2]) << row[0];
            if (row[2] != kWait) {
                EXPECT_EQ(ticks, kFrames) << row[0];
            }
        }
    }
    // The state run with presses queued, a pending command and the chain flag set at its start,
    // at a height: the state it leads to, or where the member went.
    static constexpr int kPendingAttack = 1000;  // a pending attack rather than a pending state
    static constexpr int kNoPending = 0;
    struct Transition {
        int state;
        int pending;  // kPendingAttack, a state, or kNoPending
        int queued;   // presses in the queue
        bool high;    // higher than 1.4 above the ground
        bool chain;
        int expected;
    };
    void CheckTransitions(const std::vector<Transition>& cases) {
        for (const Transition& c : cases) {
            actor->ResetCommands();
            actor->SetControlMode(0);
            Raise(c.high ? 3.0f : 0.0f);
            const int result = RunToEnd(c.state, [&] {
                for (int i = 0; i < c.queued; ++i) actor->PushCommand(1);
                if (c.pending == kPendingAttack) actor->SetPendingCommand(1, 0);
                if (c.pending != kPendingAttack && c.pending != kNoPending) actor->SetPendingCommand(2, c.pending);
                actor->SetChain(c.chain);
            });
            EXPECT_EQ(result, c.expected) << c.state << " pending " << c.pending << " queued " << c.queued;
        }
    }
    // A press of the button for the ticks given (past twenty ticks: a hold), then its release,
    // in the control mode (set-up runs once the mode is set); the action state it started, or
    // minus the control mode left.
    int PressIn(int mode, std::uint32_t button, int ticks, const std::function<void()>& setUp = nullptr) {
        for (int i = 0; i < 8; ++i) Hold(0);
        actor->ResetCommands();
        actor->SetControlMode(mode);
        if (setUp) setUp();
        return PressFor(button, ticks);
    }
    // The same in whatever mode the member is in.
    int PressFor(std::uint32_t button, int ticks) {
        for (int t = 0; t < ticks; ++t) {
            Hold(button);
            actor->ProcessButtons();
        }
        for (int t = 0; t < 3; ++t) {
            Hold(0);
            actor->ProcessButtons();
        }
        return actor->GetControlMode() == 19 ? actor->GetActionState() : -actor->GetControlMode();
    }

    TPartyMember* actor = nullptr;
};

// The hero of weapon kind 0, recording what it plays and is asked.
class HeroTest : public MemberDriveTest {
protected:
    static constexpr int kMotions = 119;
    void SetUp() override {
        MemberDriveTest::SetUp();
        WriteFighter("hero01", std::vector<int>(kMotions, kFrames), std::vector<float>(kMotions, 1.0f),
                     std::vector<kvtools::PatternMotion>(kMotions, Frames(kFrames)));
        Equip(0, 0);
        hero = std::make_unique<RecordingHero>(host, *GetGameData()->GetMember(0));
        actor = hero.get();
        // Its own axes are the world's: backward is plus z.
        hero->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void TearDown() override {
        actor = nullptr;
        hero.reset();
        MemberDriveTest::TearDown();
    }

    std::unique_ptr<RecordingHero> hero;
};

}  // namespace kvtest
