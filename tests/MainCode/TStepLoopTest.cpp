/*
 * Tests the fixed-step loop in TStepLoop against a fake clock. ScriptedLoop installs its own tick
 * and paint handlers, returns scripted tick results and counts calls, so each test can see how
 * many ticks and draws one Update ran. The cases cover catch-up over whole 1000/60 ms intervals,
 * carrying the remainder into the next call, early exits and quit bits, clock wrap, restarting
 * after a long stop, and switching handlers during a tick.
 */
#include "MainCode/TStepLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing.h"

namespace {

// A state whose ticks return scripted results and which counts its calls.
class ScriptedLoop : public TStepLoop {
public:
    explicit ScriptedLoop(std::vector<int> results = {}) : TStepLoop(nullptr), results_(std::move(results)) {
        SetUpdateHandler(&ScriptedLoop::Tick);
        SetDrawHandler(&ScriptedLoop::Paint);
    }
    int ticks = 0;
    int draws = 0;
    bool switchAfterFirst = false;
    int otherTicks = 0;

private:
    int Tick() {
        // Ticks past the end of the script return kContinue, so a loop built with no results keeps
        // going.
        const int r = ticks < static_cast<int>(results_.size()) ? results_[ticks] : kContinue;
        ++ticks;
        // The new handler is taken up on the next tick of the same Update, as the switching test
        // checks.
        if (switchAfterFirst) SetUpdateHandler(&ScriptedLoop::Other);
        return r;
    }
    int Other() {
        ++otherTicks;
        return kContinue;
    }
    void Paint() { ++draws; }
    std::vector<int> results_;
};

class StepLoopTest : public ::testing::Test {
protected:
    // The clock starts well above zero so that loops built after it have a nonzero base to advance
    // from.
    platform::FakeClock clock{100000};
};

TEST_F(StepLoopTest, TooEarlyCallsNeitherHandler) {
    ScriptedLoop loop;
    clock.Advance(16);
    EXPECT_EQ(loop.Update(), 2);
    EXPECT_EQ(loop.ticks, 0);
    EXPECT_EQ(loop.draws, 0);
}

TEST_F(StepLoopTest, CatchUpRunsWholeTicksThenOneDraw) {
    struct Case {
        DWORD pause;
        int ticks;
    };
    // 100 ms is just short of six intervals in doubles; 110 ms gives six.
    for (const Case c : {Case{17, 1}, Case{100, 5}, Case{110, 6}, Case{1000, 60}}) {
        ScriptedLoop loop;
        const double start = loop.GetTimer().last;
        clock.Advance(c.pause);
        loop.Update();
        EXPECT_EQ(loop.ticks, c.ticks) << c.pause;
        EXPECT_EQ(loop.draws, 1) << c.pause;
        // The base moves by whole intervals only, so 17 ms moves it by 16.667 and keeps 0.333 for
        // the next call.
        EXPECT_NEAR(loop.GetTimer().last, start + c.ticks * (1000.0 / 60), 1e-6) << c.pause;
    }
}

TEST_F(StepLoopTest, RemainderCountsTowardsTheNextCall) {
    ScriptedLoop loop;
    clock.Advance(110);  // six ticks, 10 ms left over
    loop.Update();
    clock.Advance(7);    // 17 ms since the last boundary
    loop.Update();
    // 110 − 6 × 16.667 leaves 10 ms, and adding 7 gives 17 ms, which is past one more interval.
    EXPECT_EQ(loop.ticks, 7);
}

TEST_F(StepLoopTest, FinishedTickEndsTheCallBeforeTheDraw) {
    ScriptedLoop loop({2, 1, 2});
    const double start = loop.GetTimer().last;
    clock.Advance(100);
    // 100 ms is enough for five ticks, but the second result, 1, ends the call, so the third
    // scripted tick never runs.
    EXPECT_EQ(loop.Update(), 1);
    EXPECT_EQ(loop.ticks, 2);
    EXPECT_EQ(loop.draws, 0);
    EXPECT_DOUBLE_EQ(loop.GetTimer().last, start + 1000.0 / 60);  // not advanced by the finishing tick
}

TEST_F(StepLoopTest, QuitFromAnEarlierTickIsNotLost) {
    ScriptedLoop loop({4, 2});
    clock.Advance(34);
    // Two ticks are due; the quit bit 4 from the first is kept even though the second returns 2.
    EXPECT_EQ(loop.Update() & 4, 4);
    EXPECT_EQ(loop.ticks, 2);
}

TEST_F(StepLoopTest, ClockWrapResetsWithoutABurst) {
    clock.Set(0xFFFFFFF0u);
    ScriptedLoop loop;
    // The reading drops below the base, so Update rebases instead of treating the gap as a huge
    // wrap-around interval.
    clock.Set(20);  // wrapped
    EXPECT_EQ(loop.Update(), 2);
    EXPECT_EQ(loop.ticks, 0);
    clock.Advance(17);
    loop.Update();
    EXPECT_EQ(loop.ticks, 1);
}

TEST_F(StepLoopTest, StartAfterLongStopRunsNoBurst) {
    ScriptedLoop loop;
    loop.Stop();
    clock.Advance(5000);
    // Start rebases the timer, so the 5000 ms stop does not turn into a 300-tick burst.
    loop.Start();
    clock.Advance(17);
    loop.Update();
    EXPECT_EQ(loop.ticks, 1);
}

TEST_F(StepLoopTest, DrawCallsOnlyTheDrawHandler) {
    ScriptedLoop loop;
    clock.Advance(1000);
    loop.Draw();
    EXPECT_EQ(loop.draws, 1);
    EXPECT_EQ(loop.ticks, 0);
}

TEST_F(StepLoopTest, HandlerSwitchedDuringATickTakesEffectOnTheNextTick) {
    ScriptedLoop loop;
    loop.switchAfterFirst = true;
    // 60 ms covers three whole 16.667 ms intervals, which gives one Tick followed by two Other.
    clock.Advance(60);  // three ticks
    loop.Update();
    EXPECT_EQ(loop.ticks, 1);
    EXPECT_EQ(loop.otherTicks, 2);
}

TEST_F(StepLoopTest, StoppedFlagDoesNotGateUpdate) {
    ScriptedLoop loop;
    EXPECT_TRUE(loop.IsStopped());  // stopped until started
    clock.Advance(34);
    loop.Update();
    EXPECT_EQ(loop.ticks, 2);
}

}  // namespace
