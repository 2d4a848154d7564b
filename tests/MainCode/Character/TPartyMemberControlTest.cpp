// The party member's buttons, commands and control modes, on the kind-0 hero.
#include <gtest/gtest.h>

#include <cmath>

#include "MainCode/Data/TItemMeanTable.h"
#include "support/PartyFixture.h"

namespace {

using kvtest::HeroTest;
using kvtest::PartyTest;

// Short names for the button bits used in the per-tick button words below.
constexpr std::uint32_t A = TPartyMember::kAttackButton;
constexpr std::uint32_t B = TPartyMember::kSkillButton;
constexpr std::uint32_t C = TPartyMember::kJumpButton;

TEST_F(PartyTest, TheCommandBufferIsFirstInFirstOutAndHoldsOneLessThanItsCapacity) {
    for (int kind : {0, 11}) {
        auto m = Make(kind == 11 ? 1 : 0, kind);
        // Kind 11, made as member 1, keeps 2 commands and kind 0 keeps 9. Pushes beyond that are
        // dropped, so the pops return 1 up to the limit in order, and then 0 once the buffer is
        // empty.
        const int most = kind == 11 ? 2 : 9;
        for (int i = 0; i < 12; ++i) m->PushCommand(i + 1);
        EXPECT_EQ(m->GetCommandCount(), most) << kind;
        for (int i = 0; i < most; ++i) EXPECT_EQ(m->PopCommand(), i + 1) << kind;
        EXPECT_EQ(m->PopCommand(), 0);
        EXPECT_EQ(m->GetCommandCount(), 0);
    }
    auto m = Make(0, 0);
    m->SetPendingCommand(2, 47);
    m->ClearPendingCommand();
    EXPECT_EQ(m->GetPendingCommand(), 0);
    EXPECT_EQ(m->GetPendingArgument(), 47);  // the argument stays
    m->SetPendingCommand(2, 49);
    int argument = 0;
    // Taking the pending command returns it, writes its argument out and clears it, so the second
    // take returns 0.
    EXPECT_EQ(m->TakePendingCommand(&argument), 2);
    EXPECT_EQ(argument, 49);
    EXPECT_EQ(m->TakePendingCommand(&argument), 0);
    m->PushCommand(1);
    m->SetPendingCommand(1, 0);
    // ResetCommands returns 0 and empties both the queue and the pending command.
    EXPECT_EQ(m->ResetCommands(), 0);
    EXPECT_EQ(m->GetCommandCount(), 0);
    EXPECT_EQ(m->GetPendingCommand(), 0);
}

// The handlers run two ticks after the buttons change.
TEST_F(HeroTest, PressesAndReleasesAreSeenTwoTicksLate) {
    // Each case gives the button word for each tick and the handler calls expected at each tick.
    const struct {
        const char* name;
        std::vector<std::uint32_t> words;  // one per tick, from tick 0
        std::vector<std::pair<int, std::string>> calls;
    } cases[] = {
        {"tap", {A, 0, 0, 0, 0}, {{2, "attack pressed"}, {3, "attack released"}}},
        {"both tapped", {A | B, 0, 0, 0, 0}, {{2, "attack pressed"}, {2, "skill pressed"}, {3, "both released"}}},
        {"both held", {A | B, A | B, A | B, 0, 0, 0, 0},
         {{2, "attack pressed"}, {2, "skill pressed"}, {3, "both released"}}},
        {"one after the other", {A, A, B, B, 0, 0, 0, 0},
         {{2, "attack pressed"}, {4, "skill pressed"}, {4, "attack released"}, {6, "skill released"}}},
        {"overlapping", {A, A | B, B, 0, 0, 0, 0}, {{2, "attack pressed"}, {3, "skill pressed"}, {4, "both released"}}},
    };
    for (const auto& c : cases) {
        // Eight idle ticks flush the two-tick delay so that the presses of the previous case do
        // not reach this one.
        for (int i = 0; i < 8; ++i) Hold(0);
        hero->ResetCommands();
        hero->SetControlMode(19);  // presses only queue
        hero->calls.clear();
        std::vector<std::pair<int, std::string>> seen;
        for (std::size_t t = 0; t < c.words.size(); ++t) {
            Hold(c.words[t]);
            hero->ProcessButtons();
            for (const std::string& call : hero->calls) seen.emplace_back(static_cast<int>(t), call);
            hero->calls.clear();
        }
        EXPECT_EQ(seen, c.calls) << c.name;
    }
}

TEST_F(HeroTest, AHoldActsOnceAfterTwentyTicksAndItsReleaseOnlyResets) {
    Step(A);
    Step(A);
    Step(A);
    EXPECT_EQ(hero->GetAttackHoldTicks(), 1);  // the press, seen now
    Steps(19, A);
    EXPECT_EQ(hero->GetAttackHoldTicks(), 20);
    EXPECT_EQ(hero->GetControlMode(), 0);
    // The twenty-first observed tick fires the hold once and starts action 33. It sets the counter
    // to -1 so that further holding does nothing.
    Step(A);
    EXPECT_EQ(hero->GetAttackHoldTicks(), -1);
    EXPECT_EQ(hero->GetActionState(), 33);  // the ground charge
    Steps(2);
    EXPECT_EQ(hero->GetAttackHoldTicks(), -1);
    EXPECT_EQ(hero->GetActionState(), 33);
    Step();  // the release, seen now, queues nothing; the charge has ended
    EXPECT_EQ(hero->GetAttackHoldTicks(), 0);
    EXPECT_EQ(hero->GetCommandCount(), 0);
    EXPECT_EQ(hero->GetActionState(), 34);
}

TEST_F(HeroTest, ReleasesDuringAnActionQueueAtMostNinePresses) {
    hero->SetActionState(33);
    hero->SetControlMode(19);
    for (int i = 0; i < 12; ++i) {
        Hold(A);
        hero->ProcessButtons();
        Hold(0);
        hero->ProcessButtons();
    }
    // Three idle ticks let the last release, seen two ticks late, reach the queue before the count
    // is checked.
    for (int i = 0; i < 3; ++i) {
        Hold(0);
        hero->ProcessButtons();
    }
    EXPECT_EQ(hero->GetCommandCount(), 9);
}

TEST_F(HeroTest, MpForASkillMustBeMoreThanTheCost) {
    const int mp = hero->GetMp();
    // Spending all the MP fails, plays sound 608 and leaves MP unchanged. One less succeeds and
    // leaves 1.
    EXPECT_FALSE(hero->TrySpendMp(mp));
    EXPECT_EQ(hero->sounds, std::vector<int>{608});
    EXPECT_EQ(hero->GetMp(), mp);
    EXPECT_TRUE(hero->TrySpendMp(mp - 1));
    EXPECT_EQ(hero->GetMp(), 1);
}

TEST_F(HeroTest, ADoubleTapAsksForADash) {
    const std::uint32_t up = TInput::kUp, left = TInput::kLeft;
    const struct {
        const char* name;
        std::vector<std::uint32_t> words;
        bool dash;
    } cases[] = {
        {"tap, 3 ticks, 5 ticks apart", {up, up, up, 0, 0, 0, 0, 0, up}, true},
        {"second press changes direction", {up, 0, up | left}, false},
        {"first press held 10 ticks", {up, up, up, up, up, up, up, up, up, up, 0, up}, false},
        {"first press held 9 ticks", {up, up, up, up, up, up, up, up, up, 0, up}, true},
        {"second press 10 ticks after", {up, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, up}, false},
        {"second press 9 ticks after", {up, 0, 0, 0, 0, 0, 0, 0, 0, 0, up}, true},
    };
    // Both windows are nine ticks long: the first press may be held up to 9 ticks, and up to 9
    // idle ticks may pass before the second press. The second press must carry the same direction
    // word, and that word becomes the dash direction.
    for (const auto& c : cases) {
        // Twelve idle ticks exceed both windows, so each case starts with no earlier tap pending.
        for (int i = 0; i < 12; ++i) {
            Hold(0);
            hero->DetectDoubleTap();
        }
        hero->ClearPendingCommand();
        for (std::uint32_t w : c.words) {
            Hold(w);
            hero->DetectDoubleTap();
        }
        EXPECT_EQ(hero->IsDashRequested(), c.dash) << c.name;
        if (c.dash) { EXPECT_EQ(hero->GetDashDirection(), static_cast<int>(up)) << c.name; }
    }
    // A dash request in idle wins over the held direction.
    hero->SetControlMode(0);
    Step(up);
    // The dash request left by the last case is consumed, turning idle into mode 3 rather than the
    // walk mode 1 that up alone gives.
    EXPECT_EQ(hero->GetControlMode(), 3);
    EXPECT_FALSE(hero->IsDashRequested());
}

TEST_F(HeroTest, JumpsStartFromTheMoveModesAndFastDropsBecomeFalls) {
    for (int mode = 0; mode < 20; ++mode) {
        if (mode == 19) continue;
        hero->SetControlMode(mode);
        hero->SetVelocity(D3DXVECTOR3());
        // Holding 0 and then C gives CheckJump a fresh press rather than a button still held from
        // an earlier mode.
        Hold(0);
        Hold(C);
        hero->CheckJump();
        const bool jumps = mode <= 3;
        EXPECT_EQ(hero->GetControlMode(), jumps ? 4 : mode) << mode;
        if (jumps) {
            EXPECT_FLOAT_EQ(hero->GetVelocity().y, 0.18f);
            EXPECT_FLOAT_EQ(hero->GetCurrentGravity(), -0.007f);
        }
    }
    const struct {
        int mode;
        float vy;
        int after;
    } falls[] = {{2, -0.11f, 5}, {2, -0.09f, 2}, {0, -0.2f, 5}, {3, -0.2f, 5}, {4, -0.2f, 4}, {19, -0.2f, 19}};
    for (const auto& f : falls) {
        hero->SetControlMode(f.mode);
        hero->SetCurrentGravity(-0.01f);
        hero->SetVelocity(D3DXVECTOR3(0, f.vy, 0));
        hero->CheckFall();
        EXPECT_EQ(hero->GetControlMode(), f.after) << f.mode << " " << f.vy;
        if (f.after == 5 && f.mode != 5) { EXPECT_FLOAT_EQ(hero->GetCurrentGravity(), -0.007f); }
    }
}

TEST_F(HeroTest, MovingWalksThenRunsAndStopsWithoutADirection) {
    const std::uint32_t up = TInput::kUp;
    Step(up);
    EXPECT_EQ(hero->GetControlMode(), 1);
    Steps(3, up);
    EXPECT_EQ(hero->GetControlMode(), 1);
    // The fifth tick of holding finds the walk motion ended and switches to the run mode 2.
    Step(up);  // the walk motion ended
    EXPECT_EQ(hero->GetControlMode(), 2);
    Steps(10, up);
    EXPECT_EQ(hero->GetControlMode(), 2);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 0);
    EXPECT_EQ(hero->GetMoveState(), 0);
}

TEST_F(HeroTest, AModeOutsideTheTableHoldsTheMemberStill) {
    for (int mode : {20, -1, 1000}) {
        hero->SetControlMode(0);
        hero->SetPosition(D3DXVECTOR3(0, 0, 0));
        // Modes 20, -1 and 1000 lie outside 0 to 19. Five ticks of up and jump leave both the mode
        // and the position unchanged.
        hero->SetControlMode(mode);
        Steps(5, TInput::kUp | C);
        EXPECT_EQ(hero->GetControlMode(), mode);
        EXPECT_EQ(hero->GetPosition(), D3DXVECTOR3(0, 0, 0)) << mode;
    }
}

TEST_F(HeroTest, AJumpRisesFallsAndLands) {
    Hold(0);
    Step(C);
    EXPECT_EQ(hero->GetControlMode(), 4);
    EXPECT_TRUE(hero->IsAirborne());
    Steps(2);
    EXPECT_EQ(hero->GetControlMode(), 4);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 5);
    Steps(5);
    EXPECT_EQ(hero->GetControlMode(), 5);
    // Touching ground in the fall mode gives the landing mode 6 with one event and one sound, both
    // 1000. Four more ticks end the landing and return to idle.
    Ground(true);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 6);
    EXPECT_EQ(hero->events, std::vector<int>{1000});
    EXPECT_EQ(hero->sounds, std::vector<int>{1000});
    Ground(false);
    Steps(4);
    EXPECT_EQ(hero->GetControlMode(), 0);
}

TEST_F(HeroTest, AFlinchIsCancelledOnlyBySkill5WithMpEarlyInTheMotion) {
    const struct {
        const char* name;
        int skill, hp, mp;
        float time;
        std::uint32_t word;
        bool recovers;
    } cases[] = {
        {"all", 5, 50, 20, 1.9f, B, true},  {"late", 5, 50, 20, 2.0f, B, false},
        {"MP 19", 5, 50, 19, 0.0f, B, false}, {"HP 0", 5, 0, 20, 0.0f, B, false},
        {"skill 4", 4, 50, 20, 0.0f, B, false}, {"no B", 5, 50, 20, 0.0f, 0, false},
    };
    // Recovery needs every condition at once: skill 5 in slot 0, HP above 0, at least 20 MP (all
    // of which it takes), a motion time below 2.0, and B held. A fresh member for each case keeps
    // earlier cases from carrying over.
    for (int mode : {7, 8, 9, 10})
        for (const auto& c : cases) {
            auto m = std::make_unique<kvtest::RecordingHero>(host, *GetGameData()->GetMember(0));
            GetGameData()->SetSkillSlot(0, 0, c.skill);
            SetSlot(0);
            m->SubtractHp(m->GetHp() - c.hp);
            m->SubtractMp(m->GetMp() - c.mp);
            m->SetReactionLevel(10);
            m->SetKnockDivisor(10);
            m->SetControlMode(mode);
            m->GetModel()->SetAnimationTime(c.time);
            Hold(c.word);
            m->UpdateInBattle();
            EXPECT_EQ(m->GetActionState() == 21 && m->GetControlMode() == 19, c.recovers) << c.name << " " << mode;
            if (c.recovers) {
                EXPECT_EQ(m->GetMp(), 0);
                EXPECT_EQ(m->GetReactionLevel(), 1);
            }
        }
}

TEST_F(HeroTest, FlinchesAndKnockDownsSlideToAStop) {
    const struct {
        int mode;
        float rate;
        float direction;
        int after;
        int endTick;  // the tick the motion ends
    } cases[] = {{7, 1.0f, 1, 0, 4}, {8, 1.0f, -1, 0, 4}, {7, 0.5f, 1, 0, 7}, {9, 0.5f, 1, 11, 4}, {10, 1.0f, -1, 12, 4}};
    // Mode 7 at half rate lasts seven ticks instead of four. Modes 9 and 10 end in modes 11 and
    // 12, while modes 7 and 8 return to 0.
    for (const auto& c : cases) {
        hero->SetPosition(D3DXVECTOR3());
        hero->SetKnockDivisor(10);
        hero->SetControlMode(c.mode);
        hero->SetMotionRate(c.rate);
        std::vector<float> slides;
        for (int t = 1; t <= c.endTick; ++t) {
            const float before = hero->GetPosition().z;
            EXPECT_EQ(hero->GetControlMode(), c.mode) << c.mode << " tick " << t;
            Step();
            slides.push_back(hero->GetPosition().z - before);
        }
        EXPECT_EQ(hero->GetControlMode(), c.after) << c.mode;
        // Largest first: (last frame - time) / divisor x rate, backward for 7 and 9.
        EXPECT_NEAR(slides[0], c.direction * 3.0f / 10 * c.rate, 1e-5f) << c.mode;
        for (std::size_t i = 1; i < slides.size(); ++i) EXPECT_LE(std::fabs(slides[i]), std::fabs(slides[i - 1]));
        // Each of these modes puts the motion rate back to 1 when it ends.
        EXPECT_FLOAT_EQ(hero->GetMotionRate(), 1.0f);
    }
}

TEST_F(HeroTest, AKnockBackDivisorOf0OrLessMovesNothing) {
    for (float divisor : {0.0f, -5.0f}) {
        for (int mode : {7, 9, 13, 14}) {
            hero->SetPosition(D3DXVECTOR3());
            hero->SetKnockDivisor(divisor);
            hero->SetControlMode(mode);
            // Even with an upward velocity in modes 13 and 14, the position must stay at the
            // origin.
            hero->SetVelocity(D3DXVECTOR3(0, 1, 0));
            Step();
            EXPECT_EQ(hero->GetPosition(), D3DXVECTOR3()) << mode << " " << divisor;
        }
    }
}

TEST_F(HeroTest, LaunchedFallsBouncesAndLiesDown) {
    hero->SetKnockDivisor(8);
    hero->SetControlMode(13);
    hero->SetVelocity(D3DXVECTOR3(0, 0.1f, 0));
    Step();
    EXPECT_EQ(hero->GetControlMode(), 13);
    EXPECT_NEAR(hero->GetPosition().z, 0.1f, 1e-6f);  // 0.8 / 8 backward
    // Once the upward speed is gone, the launch turns into mode 14. Ground contact then gives mode
    // 15, after which the member lies in 11 and gets up to 0.
    hero->SetVelocity(D3DXVECTOR3(0, 0, 0));
    Step();
    EXPECT_EQ(hero->GetControlMode(), 14);
    Ground(true);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 15);
    Ground(false);
    Steps(4);
    EXPECT_EQ(hero->GetControlMode(), 11);
    Steps(4);
    EXPECT_EQ(hero->GetControlMode(), 0);
    EXPECT_EQ(hero->GetBlinkDuration(), 60 - 1);  // the blink of getting up has begun
}

TEST_F(HeroTest, DownWithoutHpCountsTheDeathDown) {
    hero->SubtractHp(hero->GetHp());
    ASSERT_EQ(hero->GetHp(), 0);
    hero->SetControlMode(11);
    // With no HP, the down mode lowers HP by one per tick and plays the death voice only on the
    // first tick. After 26 ticks the death is reported finished while the mode stays 11.
    Step();
    EXPECT_EQ(hero->GetHp(), -1);
    EXPECT_EQ(hero->deathVoices, 1);
    Steps(25);
    EXPECT_EQ(hero->GetHp(), -26);
    EXPECT_EQ(hero->deathVoices, 1);
    EXPECT_EQ(hero->GetControlMode(), 11);
    EXPECT_TRUE(hero->IsDeathFinished());
}

TEST_F(HeroTest, AnItemTakesEffectOnceAfterFourAndAHalfFrames) {
    std::vector<TItemMeanRecord> means(2);
    means[0].id = 7;
    means[0].hp = 30;
    means[0].cost = 300;
    means[0].boosts = {5, 0, 0, 2};
    means[1].id = 8;
    means[1].cures = {1, 0, 0, 0, 0, 1};
    kvtest::WriteTable(dir / "tbl/itemmean.tbl", means);
    LoadItemMeanTable(dir / "tbl/itemmean.tbl");
    // Motion 18 of a longer model: six frames.
    WriteFighter("hero01", std::vector<int>(119, 6), std::vector<float>(119, 1.0f),
                 std::vector<kvtools::PatternMotion>(119, Frames(6)));
    TPartyRecord& record = *GetGameData()->GetMember(0);
    // The gauge starts at 700 of 1000, so the item's cost of 300 brings it to exactly 1000.
    record.useGaugeMax = 1000;
    record.useGauge = 700;
    record.hp = 10;
    GetGameData()->AddItem(7, 2);
    auto m = std::make_unique<kvtest::RecordingHero>(host, record);
    m->UseRingItem(7);
    ASSERT_EQ(m->GetControlMode(), 18);
    // These ticks see times 0 to 4, none of them past 4.5, so HP stays at 10.
    for (int t = 0; t < 5; ++t) m->ControlUseItem();
    EXPECT_EQ(m->GetHp(), 10);
    m->ControlUseItem();  // time 5 > 4.5
    EXPECT_EQ(m->GetHp(), 40);
    EXPECT_EQ(m->GetItemGaugeUsed(), 1000);  // capped at the capacity
    // The item's HP of 30 added to 10 gives 40. The events and the sound come once, and the stack
    // of two drops to one.
    EXPECT_EQ(m->events, (std::vector<int>{2000, 2002, 2005}));
    EXPECT_EQ(m->sounds, std::vector<int>{503});
    ASSERT_NE(GetGameData()->FindItemStack(7), nullptr);
    EXPECT_EQ(GetGameData()->FindItemStack(7)->count, 1);
    EXPECT_TRUE(GetGameData()->GetItemEffect(0)->IsActive());
    m->ControlUseItem();
    EXPECT_EQ(m->GetControlMode(), 0);
    EXPECT_EQ(m->GetHp(), 40);
    // Cures alone: their events and the sound, no timed effect.
    GetGameData()->GetItemEffect(0)->Clear();
    GetGameData()->AddItem(8, 1);
    record.useGauge = 0;
    m = std::make_unique<kvtest::RecordingHero>(host, record);
    m->UseRingItem(8);
    for (int t = 0; t < 6; ++t) m->ControlUseItem();
    // Cure flags at positions 0 and 5 give two 2006 events.
    EXPECT_EQ(m->events, (std::vector<int>{2006, 2006}));
    EXPECT_EQ(m->sounds, std::vector<int>{503});
    EXPECT_FALSE(GetGameData()->GetItemEffect(0)->IsActive());
}

TEST_F(HeroTest, TheRecoveryAttackStrikesOnceAndTheHoldWaitsOutItsCounter) {
    hero->SetControlMode(17);
    hero->GetModel()->SetAnimationTime(2);
    hero->ControlRecoveryAttack();
    EXPECT_TRUE(hero->GetAttackObjects().empty());

    // Mode 16 waits while the reaction counter of 2 runs out. On the second tick it returns to
    // idle with the reaction level reset to 1.
    hero->SetControlMode(16);
    hero->SetReactionLevel(100);
    hero->SetReactionCounter(2);
    hero->SetStaggerBy200(true);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 16);
    Step();
    EXPECT_EQ(hero->GetControlMode(), 0);
    EXPECT_EQ(hero->GetReactionLevel(), 1);
}

}  // namespace
