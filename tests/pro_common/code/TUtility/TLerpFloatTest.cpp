/*
 * Exercises TLerpFloat: Set(from, to, steps, start) puts the value at the start step, and each
 * Step moves one equal step, returning false once it reaches the end, where the value is exactly
 * to. From 1 to 2 in 4 steps gives 1.25, 1.5, 1.75, 2.0; zero steps, or a start past the count,
 * land on to.
 */
#include "pro_common/code/TUtility/TLerpFloat.h"

#include <gtest/gtest.h>

namespace {

TEST(LerpFloat, MovesInEqualStepsAndEndsExactly) {
    TLerpFloat f;
    f.Set(1.0f, 2.0f, 4, 1);
    EXPECT_FLOAT_EQ(f.Value(), 1.25f);
    f.Set(1.0f, 2.0f, 4, 0);
    EXPECT_EQ(f.Value(), 1.0f);
    for (float expected : {1.25f, 1.5f, 1.75f, 2.0f}) {
        EXPECT_TRUE(f.Step());
        EXPECT_FLOAT_EQ(f.Value(), expected);
    }
    EXPECT_FALSE(f.Step());
    EXPECT_EQ(f.Value(), 2.0f);
    EXPECT_EQ(f.StepIndex(), 4);
}

TEST(LerpFloat, NoStepsEndsAtTheFirstStep) {
    TLerpFloat f;
    f.Set(3.0f, -1.0f, 0, 0);
    EXPECT_EQ(f.Value(), 3.0f);
    EXPECT_FALSE(f.Step());
    EXPECT_EQ(f.Value(), -1.0f);
    // A step past the end is pulled back to it.
    f.Set(0.0f, 1.0f, 2, 5);
    EXPECT_FALSE(f.Step());
    EXPECT_EQ(f.StepIndex(), 2);
    EXPECT_EQ(f.Value(), 1.0f);
}

}  // namespace
