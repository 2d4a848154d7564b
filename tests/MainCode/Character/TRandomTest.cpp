#include "MainCode/Character/TRandom.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Each test runs in a process of its own, so this one sees the generator as the program starts.
TEST(TRandom, UnseededDrawsAsIfSeededWith5489) {
    EXPECT_EQ(TRandom::Next(), 3499211612u);
    TRandom::Seed(5489);
    EXPECT_EQ(TRandom::Next(), 3499211612u);
}

TEST(TRandom, FollowsTheReferenceGeneratorAcrossRegenerations) {
    for (std::uint32_t seed : {0u, 1u, 123456789u, 0xFFFFFFFFu}) {
        TRandom::Seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(TRandom::Next(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(TRandom, Next31IsTheSameDrawShifted) {
    TRandom::Seed(42);
    std::mt19937 reference(42);
    EXPECT_EQ(TRandom::Next31(), reference() >> 1);
    EXPECT_EQ(TRandom::Next(), reference());
}

}  // namespace
