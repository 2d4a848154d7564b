/*
 * Checks two integer interpolators. TLerpInt walks from a start value to an end value in a fixed
 * number of integer steps, forward or back. TIntCycle repeats such a walk, either swinging back
 * and forth or jumping back to the start like a saw, and does so without end or for a set number
 * of repeats.
 */
#include "MainCode/Menu/TIntCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MainCode/Field/TLerpInt.h"

namespace {

TEST(LerpInt, StepsInIntegersTruncatingTowardZeroAndBack) {
    TLerpInt x;
    // The span of 210 over 10 steps gives 21 a step, so the values are -194 + 21·k and reach 16
    // exactly on the tenth.
    x.Set(-194, 16, 10, 0);
    EXPECT_EQ(x.Value(), -194);
    std::vector<int> seen;
    while (x.Step()) seen.push_back(x.Value());
    EXPECT_EQ(seen, (std::vector<int>{-173, -152, -131, -110, -89, -68, -47, -26, -5, 16}));
    EXPECT_FALSE(x.Step());
    EXPECT_EQ(x.Value(), 16);
    TLerpInt down;
    // The fourth argument starts the walk at step index 1. StepBack then returns to index 0 and
    // reports false once no step is left.
    down.Set(0, -7, 3, 1);
    EXPECT_EQ(down.Value(), -2);  // -7 / 3 truncated toward zero
    EXPECT_TRUE(down.StepBack());
    EXPECT_EQ(down.Value(), 0);
    EXPECT_FALSE(down.StepBack());
    EXPECT_EQ(down.StepIndex(), 0);
}

TEST(IntCycle, SwingsBetweenItsEndsWithoutEndOrStopsAfterItsRepeats) {
    TIntCycle wobble;
    wobble.Set(-3, 3, 10, TIntCycle::kEndless, true);
    std::vector<int> values;
    for (int i = 0; i < 40; ++i) {
        wobble.Step();
        values.push_back(wobble.Value());
    }
    EXPECT_EQ(values[9], 3);   // at the end after 10 steps
    EXPECT_EQ(values[11], 2);  // and straight back
    // Over 40 steps the swing reaches both ends and never leaves -3..3.
    EXPECT_EQ(*std::min_element(values.begin(), values.end()), -3);
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 3);

    TIntCycle once;
    // With a single repeat the walk stops at its far end of 4 rather than swinging back.
    once.Set(0, 4, 4, 1, true);
    for (int i = 0; i < 20; ++i) once.Step();
    EXPECT_EQ(once.Value(), 4);
    TIntCycle saw;
    // A false last argument makes a saw: after reaching 2 it jumps to 0 instead of coming back
    // down.
    saw.Set(0, 2, 2, TIntCycle::kEndless, false);
    std::vector<int> teeth;
    for (int i = 0; i < 6; ++i) {
        saw.Step();
        teeth.push_back(saw.Value());
    }
    EXPECT_EQ(teeth, (std::vector<int>{1, 2, 0, 1, 2, 0}));
}

}  // namespace
