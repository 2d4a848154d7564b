/*
 * Tests item-mean effect states, the TItemEffect holder built on them, and the colour packing
 * helpers. The fixture writes three item-mean records to a temporary table and loads it.
 * MakeItemMeanState copies one record into a counted state whose Tick counts its duration down.
 * TItemEffect applies such a state and shows its boost values while it runs, then drops them when
 * time runs out or on Clear.
 */
#include "MainCode/Data/TItemMeanTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "TableFixtures.h"
#include "support/GameGlobals.h"

namespace {

class ItemEffectTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        // The last field of each record is its duration in ticks, and the one before it is the
        // cost. Record 20 lasts 3 ticks with a first boost of 10. Record 21 lasts 100 ticks with
        // boosts in slots 1 and 3. Record 22 sets only entries of the second array.
        kvtest::WriteTable(dir / "itemmean.tbl",
                           std::vector<TItemMeanRecord>{{20, 0, 100, 0, {10, 0, 0, 0}, {}, 50, 3},
                                                        {21, 0, 0, 0, {0, 7, 0, 5}, {}, 10, 100},
                                                        {22, 0, 0, 0, {}, {1, 1, 0, 0, 0, 0}, 0, 60}});
        LoadItemMeanTable(dir / "itemmean.tbl");
    }
    kvtest::TempDir dir;
};

TEST_F(ItemEffectTest, StateCopiesTheRecordAndCountsItsDurationDown) {
    auto state = MakeItemMeanState(20);
    ASSERT_TRUE(state);
    EXPECT_EQ(state.UseCount(), 1);
    EXPECT_EQ(state->id, 20);
    EXPECT_EQ(state->countdown, 3);
    EXPECT_EQ(state->hp, 100);
    EXPECT_EQ(state->boosts[0], 10);
    EXPECT_EQ(state->cost, 50);
    // Tick returns true while time remained before the call. A countdown of 3 gives three trues,
    // then false from then on.
    EXPECT_TRUE(state->Tick());
    EXPECT_TRUE(state->Tick());
    EXPECT_TRUE(state->Tick());
    EXPECT_FALSE(state->Tick());
    EXPECT_FALSE(state->Tick());
}

TEST_F(ItemEffectTest, BoostsLastTheirDurationThenEnd) {
    TItemEffect effect;
    EXPECT_FALSE(effect.IsActive());
    effect.Apply(MakeItemMeanState(20));
    for (int tick = 0; tick < 3; ++tick) {
        effect.Tick();
        // The boost holds through all three ticks and ends on the fourth.
        EXPECT_EQ(effect.GetValue(0), 10) << tick;
        EXPECT_TRUE(effect.IsActive());
    }
    effect.Tick();
    EXPECT_EQ(effect.GetValue(0), 0);
    EXPECT_FALSE(effect.IsActive());
    EXPECT_TRUE(effect.GetState());  // the run-out state stays held until the next apply or clear
}

TEST_F(ItemEffectTest, ASecondApplyReplacesTheBoostsAndRestartsTheTime) {
    TItemEffect effect;
    effect.Apply(MakeItemMeanState(20));
    effect.Tick();
    effect.Tick();
    // Applying 21 after two ticks of 20 replaces all four boosts, so slot 0 drops to 0. It also
    // restarts the time with 21's 100-tick duration, so the effect is still active after 50 ticks.
    effect.Apply(MakeItemMeanState(21));
    EXPECT_EQ(effect.GetValue(0), 0);
    EXPECT_EQ(effect.GetValue(1), 7);
    EXPECT_EQ(effect.GetValue(3), 5);
    for (int tick = 0; tick < 50; ++tick) effect.Tick();
    EXPECT_TRUE(effect.IsActive());
}

TEST_F(ItemEffectTest, ApplyingTheHeldStateAgainKeepsOneShareAndClearReleasesIt) {
    TItemEffect effect;
    auto state = MakeItemMeanState(21);
    effect.Apply(state);
    // The effect holds one share besides the local one, and applying the same pointer again must
    // not add a second share.
    EXPECT_EQ(state.UseCount(), 2);
    effect.Apply(state);
    EXPECT_EQ(state.UseCount(), 2);
    effect.Clear();
    EXPECT_FALSE(effect.GetState());
    EXPECT_EQ(effect.GetValue(1), 0);
    EXPECT_EQ(state.UseCount(), 1);
}

TEST_F(ItemEffectTest, AnEmptyStateLeavesNoBoost) {
    TItemEffect effect;
    effect.Apply(MakeItemMeanState(21));
    // An empty pointer clears the previous boosts. The Tick that follows runs with no state held.
    effect.Apply(TCountedPtr<TItemMeanState>());
    EXPECT_FALSE(effect.IsActive());
    EXPECT_EQ(effect.GetValue(1), 0);
    effect.Tick();
}

// Records the arguments of SetColor so the test can read what ColourFromFloats passed.
struct FakeSprite {
    std::uint32_t colour = 0;
    int vertex = 99;
    void SetColor(std::uint32_t c, int v) {
        colour = c;
        vertex = v;
    }
};

TEST(ColourFromFloats, ChannelsAreTruncatedAndPacked) {
    // Each channel is scaled by 255 and truncated, then packed with alpha in the top byte above
    // red, green and blue. For example, 0.5 becomes 127, which is 0x7F.
    EXPECT_EQ(ColourWordFromFloats(1.0f, 0.5f, 0.0f, 1.0f), 0xFFFF7F00u);
    EXPECT_EQ(ColourWordFromFloats(0.0f, 0.0f, 1.0f, 0.5f), 0x7F0000FFu);
    // Taken modulo 256: a channel of 2.0 is 510, whose low byte is 0xFE.
    EXPECT_EQ(ColourWordFromFloats(2.0f, 0.0f, 0.0f, 0.0f), 0x00FE0000u);
    FakeSprite sprite;
    ColourFromFloats(sprite, 1.0f, 1.0f, 1.0f, 1.0f, -1);
    EXPECT_EQ(sprite.colour, 0xFFFFFFFFu);
    EXPECT_EQ(sprite.vertex, -1);
}

}  // namespace
