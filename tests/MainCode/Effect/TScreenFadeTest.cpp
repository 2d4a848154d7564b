/*
 * Checks a full-screen colour fade built from a step count, a colour code and a mode. The code and
 * mode together choose the start and end colours. StepForward returns true until the end has been
 * reached and then drawn once. StepBack returns false from the call that reaches the start onward,
 * and zero steps finish at once.
 */
#include "MainCode/Effect/TScreenFade.h"

#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace {

class ScreenFadeTest : public ::testing::Test {
protected:
    kvtest::TestDevice device;
};

TEST_F(ScreenFadeTest, ColourCodesAndModesGiveTheirEnds) {
    struct Case {
        int code, mode;
        D3DCOLOR start, end;
    };
    for (const Case& c : {Case{15, 0xF000, 0x00000000u, 0xFF000000u}, Case{0, 0x0F00, 0xFFFFFFFFu, 0x00FFFFFFu},
                          Case{240, 0xF000, 0x00FFFFFFu, 0xFFFFFFFFu}, Case{15, 0x0F00, 0xFF000000u, 0x00000000u}}) {
        // By these cases, mode 0xF000 takes alpha from 0 up to 0xFF and mode 0x0F00 takes it from
        // 0xFF down to 0.
        TScreenFade fade(100, c.code, c.mode);
        EXPECT_EQ(fade.GetColor(), c.start) << c.code << " " << c.mode;
        fade.Finish();
        EXPECT_EQ(fade.GetColor(), c.end) << c.code << " " << c.mode;
    }
    TScreenFade half(100, 15, 0xF000);
    for (int i = 0; i < 50; ++i) half.StepForward();
    // 50 of 100 steps give an alpha of 0xFF * 50 / 100 = 127, which is 0x7F.
    EXPECT_EQ(half.GetColor(), 0x7F000000u);
}

TEST_F(ScreenFadeTest, ForwardReportsTheEndOnlyAfterItWasDrawnAndBackStopsAtTheStart) {
    TScreenFade fade(3, 15, 0xF000);
    int trues = 0;
    while (fade.StepForward()) {
        ++trues;
        // Drawing each shown step lets the drawn end stop the loop, giving three trues for three
        // steps.
        fade.Draw(0, 0, 640, 480);
        ASSERT_LT(trues, 10);
    }
    EXPECT_EQ(trues, 3);
    EXPECT_TRUE(fade.IsFinished());
    EXPECT_EQ(fade.GetStep(), 3);
    // Back to the start: false on the call that reaches it, and there it stays.
    EXPECT_TRUE(fade.StepBack());
    EXPECT_TRUE(fade.StepBack());
    EXPECT_FALSE(fade.StepBack());
    EXPECT_FALSE(fade.StepBack());
    EXPECT_EQ(fade.GetColor(), 0x00000000u);
    // Once shown, the end counts as reached at once.
    for (int i = 0; i < 3; ++i) fade.StepForward();
    EXPECT_TRUE(fade.IsFinished());
}

TEST_F(ScreenFadeTest, NoStepsEndsAtOnceWithoutDividing) {
    TScreenFade fade(0, 15, 0xF000);
    EXPECT_TRUE(fade.StepForward());
    EXPECT_EQ(fade.GetColor(), 0xFF000000u);
    fade.Draw(0, 0, 640, 480);
    EXPECT_FALSE(fade.StepForward());
    TScreenFade other(10, 0, 0xF00);
    other.Finish();
    // Finish alone does not count as finished until the end colour has been drawn.
    EXPECT_FALSE(other.IsFinished());
    other.Draw(0, 0, 640, 480);
    EXPECT_TRUE(other.IsFinished());
}

}  // namespace
