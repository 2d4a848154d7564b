/*
 * Checks the item ring, which opens while button 0x80 is held. It has eight places one eighth of a
 * turn apart (kQuarter is pi / 4) and turns one place per press of 0x1 or 0x2. On release it uses
 * the item at the front and closes as far as it opened. The fixture gives item 20 an icon, fills
 * ring slots 1 and 2, creates the ring over the atlas and resets it for the fake member. Tick
 * presses the given buttons, runs one Update and returns the sound mixed on that tick.
 */
#include "MainCode/Effect/TItemRing.h"

#include <cmath>

#include "HudFixture.h"
#include "MainCode/Data/TItemTable.h"

namespace {

using kvtest::CharOf;

constexpr float kQuarter = 0.7853982f;

class ItemRingTest : public kvtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        FindItem(20).icon = "potion";
        *GetGameData()->GetRingSlot(1) = {20, 12};
        *GetGameData()->GetRingSlot(2) = {21, 7};
        TItemRing::Create(ring, atlas.get());
        ring->Reset(member);
    }
    void TearDown() override {
        ring = TCountedPtr<TItemRing>();
        HudTest::TearDown();
    }
    // One tick with these buttons down; the sound it played.
    std::int16_t Tick(std::uint32_t buttons) {
        member.Press(buttons);
        ring->Update(member);
        return Mixed();
    }

    kvtest::FakeMember member;
    TCountedPtr<TItemRing> ring;
};

TEST_F(ItemRingTest, UpTurnsThePlaceBeforeSlotZeroToTheFront) {
    // The opening tick plays no sound.
    EXPECT_EQ(Tick(0x80), 0);
    EXPECT_TRUE(ring->IsOpen());
    // Up brings place 7, the one before slot 0, to the front, and its angle runs from 7 to 8
    // eighths.
    EXPECT_EQ(Tick(0x80 | 0x1), kTurnValue);
    EXPECT_EQ(ring->GetSelected(), 7);
    EXPECT_FLOAT_EQ(ring->GetSlotAngle(7).Start(), 7 * kQuarter);
    EXPECT_FLOAT_EQ(ring->GetSlotAngle(7).End(), 8 * kQuarter) << "a full turn: the front";
    EXPECT_EQ(Tick(0x80 | 0x1), 0) << "holding does not repeat";
    EXPECT_EQ(ring->GetSelected(), 7);
    // Turning acts on a press edge, so letting go of 0x1 while 0x80 stays held arms it again.
    Tick(0x80);
    EXPECT_EQ(Tick(0x80 | 0x1 | 0x2), kTurnValue) << "up and down on one tick: only up";
    EXPECT_EQ(ring->GetSelected(), 6);
}

TEST_F(ItemRingTest, ATurnUnderWayJumpsToItsTargetFirst) {
    Tick(0x80);
    Tick(0x80 | 0x2);
    Tick(0x80);
    Tick(0x80 | 0x2);
    // The second down press arrives while the first turn is still running. The first turn snaps to
    // -1 eighth, the new one goes from there to -2, and the selection lands on 2.
    EXPECT_FLOAT_EQ(ring->GetTurn().Start(), -kQuarter);
    EXPECT_FLOAT_EQ(ring->GetTurn().End(), -2 * kQuarter);
    EXPECT_EQ(ring->GetSelected(), 2);
}

TEST_F(ItemRingTest, ReleasingUsesTheFrontItemAndClosesAsFarAsItOpened) {
    Tick(0x80);
    Tick(0x80 | 0x2);
    for (int i = 0; i < 3; ++i) Tick(0x80);
    // After five open ticks the slide is at step 4.
    EXPECT_EQ(ring->GetSlide().StepIndex(), 4);
    Tick(0);
    const int opened = ring->GetSlide().StepIndex();
    EXPECT_EQ(opened, 5) << "the releasing tick still slides in";
    // Slot 1, the front place after one down press, holds item 20, so that item is used once.
    EXPECT_EQ(member.used, std::vector<std::int32_t>{20});
    EXPECT_EQ(ring->GetHandler(), &TItemRing::OnClosing);
    int closing = 0;
    while (ring->GetHandler() == &TItemRing::OnClosing && closing < 50) {
        Tick(0);
        ++closing;
    }
    // Closing takes one tick per opened step plus one, here 6 for the 5 opened.
    EXPECT_EQ(closing, opened + 1);
    EXPECT_EQ(ring->GetSelected(), 1) << "until the first closed tick";
    Tick(0);
    // The selection and slot angles reset only on the first tick after closing ends.
    EXPECT_EQ(ring->GetSelected(), 0);
    EXPECT_FLOAT_EQ(ring->GetSlotAngle(3).Value(), 3 * kQuarter);
}

TEST_F(ItemRingTest, NothingIsUsedFromTheEmptyPlaceOrAnEmptySlot) {
    struct Case {
        std::uint32_t turn;
        int presses;
    } cases[] = {{0, 0}, {0x2, 3}, {0x1, 1}};
    *GetGameData()->GetRingSlot(3) = {0, 0};
    *GetGameData()->GetRingSlot(7) = {20, 0};
    // Slot 0 has never been filled, slot 3 is emptied, and slot 7 keeps item 20 with a count of 0.
    // Three downs bring slot 3 to the front and one up brings slot 7, so none of the three
    // releases may use anything.
    for (const Case& c : cases) {
        while (ring->IsOpen()) Tick(0);
        // Each case starts from a closed ring, and this extra tick is the first closed tick, which
        // resets the selection.
        Tick(0);
        Tick(0x80);
        for (int i = 0; i < c.presses; ++i) {
            Tick(0x80 | c.turn);
            Tick(0x80);
        }
        Tick(0);
        // The release must move the ring out of OnOpen even when nothing is used.
        EXPECT_FALSE(ring->GetHandler() == &TItemRing::OnOpen) << c.presses;
    }
    EXPECT_TRUE(member.used.empty());
}

TEST_F(ItemRingTest, AOneTickPressOpensAndClosesUsingNothing) {
    Tick(0x80);
    Tick(0);
    // Opened and released at once, the ring closes with slot 0, which is empty, at the front.
    EXPECT_EQ(ring->GetHandler(), &TItemRing::OnClosing);
    EXPECT_TRUE(member.used.empty());
}

TEST_F(ItemRingTest, CountsAndIconsFollowTheRingSlots) {
    // Count cells read tens then units, with '#' for a blank tens digit or an empty slot.
    EXPECT_EQ(std::string({CharOf(ring->GetCountDigit(1, 0)), CharOf(ring->GetCountDigit(1, 1))}), "12");
    EXPECT_EQ(std::string({CharOf(ring->GetCountDigit(2, 0)), CharOf(ring->GetCountDigit(2, 1))}), "#7");
    EXPECT_EQ(std::string({CharOf(ring->GetCountDigit(0, 0)), CharOf(ring->GetCountDigit(3, 1))}), "##");
    EXPECT_EQ(ring->GetIcon(1).GetTexture().GetName(), "itemicon.ptx/potion");
    // Empty slots 0 and 3 get an icon with no texture.
    EXPECT_EQ(ring->GetIcon(0).GetTexture().GetTexture(), nullptr);
    EXPECT_EQ(ring->GetIcon(3).GetTexture().GetTexture(), nullptr);
    GetGameData()->GetRingSlot(1)->count = 11;
    Tick(0x80);
    Tick(0x80);
    EXPECT_EQ(CharOf(ring->GetCountDigit(1, 1)), '1') << "counts refresh while open";
}

TEST_F(ItemRingTest, DrawsNothingClosedAndTheRingPlacesAndCursorOpen) {
    auto* recorder = device.Recorder();
    recorder->draws.clear();
    ring->Draw();
    // A closed ring draws nothing.
    EXPECT_TRUE(recorder->draws.empty());
    for (int i = 0; i < 11; ++i) Tick(0x80);
    recorder->draws.clear();
    ring->Draw();
    // The ring, two places with icons, sixteen count cells, the cursor.
    ASSERT_EQ(recorder->draws.size(), 1u + 1 + 16 + 1);
    // The cursor is the last draw, at -96 + 136 across and 258 down, each shifted by half a pixel.
    EXPECT_EQ(recorder->draws.back().x, -96 + 136 - 0.5f);
    EXPECT_EQ(recorder->draws.back().y, 258 - 0.5f);
}

}  // namespace
