// A party member of one weapon kind on a model whose motions all have four frames of one
// step (a motion started on one tick has ended on the fourth tick after), with the helpers
// that run its action states and tell where it went.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "MainCode/Character/TRandom.h"
#include "support/PartyFixture.h"

namespace kvtest {

template <int Kind>
class KindTest : public PartyInputTest {
protected:
    static constexpr int kFrames = 4;
    // Where the member went when it left the action: control mode 0, 5 or 6.
    static constexpr int kIdle = -100;
    static constexpr int kFall = -105;
    static constexpr int kLand = -106;
    static constexpr int kWait = -1;  // still in the state

    void SetUp() override {
        PartyInputTest::SetUp();
        oldRandom_ = TRandom::Save();  // hit effects draw from the shared generator
        const char* model = GetPartyKindInfo(Kind).models[0];
        WriteFighter(model, std::vector<int>(kModelMotions, kFrames), std::vector<float>(kModelMotions, 1.0f),
                     std::vector<kvtools::PatternMotion>(kModelMotions, Frames(kFrames)));
        Equip(0, Kind);
        member = std::make_unique<TPartyMemberKind<Kind>>(nullptr, *GetGameData()->GetMember(0), model);
        // Its own axes are the world's: backward is plus z.
        member->PlaceAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1));
    }
    void TearDown() override {
        member.reset();
        TRandom::Restore(oldRandom_);
        PartyInputTest::TearDown();
    }
    // One tick of input: the history moves on and the word is this tick's.
    void Hold(std::uint32_t word) {
        for (int age = 7; age > 0; --age) input->SetButtons(age, input->GetButtons(age - 1));
        input->SetButtons(0, word);
    }
    void Step(std::uint32_t word = 0) {
        Hold(word);
        member->UpdateInBattle();
    }
    // The collision's answer for this tick: on the ground (a landing when landed) or in the air.
    void Ground(bool landed) { member->SetGroundState(0, true, false, landed, false, D3DXVECTOR3(0, 1, 0)); }
    void Raise(float y) { member->SetPosition(D3DXVECTOR3(0, y, 0)); }

    int Where() const {
        if (member->GetControlMode() == 19) return member->GetActionState();
        return -100 - member->GetControlMode();
    }
    // Starts the state, lets set-up run, then steps until the action moves on: the state
    // that follows, or where the member went; with the ticks it took.
    int RunToEnd(int state, const std::function<void()>& setUp = nullptr, int* ticks = nullptr) {
        member->StartAction(state);
        if (setUp) setUp();
        for (int t = 1; t <= 2 * kFrames; ++t) {
            Step();
            if (member->GetControlMode() != 19 || member->GetActionState() != state) {
                if (ticks) *ticks = t;
                return Where();
            }
        }
        return kWait;
    }
    // Runs the chain from the state until the member leaves the action; the states it passed.
    std::vector<int> Chain(int state) {
        std::vector<int> states{state};
        member->StartAction(state);
        for (int t = 0; t < 60 && member->GetControlMode() == 19; ++t) {
            Step();
            if (member->GetControlMode() == 19 && member->GetActionState() != states.back())
                states.push_back(member->GetActionState());
        }
        states.push_back(Where());
        return states;
    }
    // Each row {state, motion, where its end leads with no input}: the state plays its
    // motion and ends after its four frames.
    void CheckRows(const std::vector<std::array<int, 3>>& rows) {
        for (const auto& row : rows) {
            member->ResetCommands();
            member->SetControlMode(0);
            member->StartAction(row[0]);
            ASSERT_EQ(member->GetActionState(), row[0]);
            EXPECT_EQ(member->GetModel()->GetAnimationIndex(), row[1]) << row[0];
            int ticks = 0;
            EXPECT_EQ(RunToEnd(row[0], nullptr, &ticks), row[2]) << row[0];
            if (row[2] != kWait) EXPECT_EQ(ticks, kFrames) << row[0];
        }
    }
    // A press of the button for the ticks given (past twenty ticks: a hold), then its release,
    // in the control mode; the action state it started, or minus the control mode left.
    int PressIn(int mode, std::uint32_t button, int ticks) {
        for (int i = 0; i < 8; ++i) Hold(0);
        member->ResetCommands();
        member->SetControlMode(mode);
        for (int t = 0; t < ticks; ++t) {
            Hold(button);
            member->ProcessButtons();
        }
        for (int t = 0; t < 3; ++t) {
            Hold(0);
            member->ProcessButtons();
        }
        return member->GetControlMode() == 19 ? member->GetActionState() : -member->GetControlMode();
    }

    std::unique_ptr<TPartyMemberKind<Kind>> member;

private:
    TRandom::State oldRandom_;
};

}  // namespace kvtest
