/*
 * Checks popups made of rows, each a label plus three digit cells. DigitsOf clamps a value to
 * 0..999 and right-aligns it, showing blanks as '#'. A gain popup slides its rows in one after the
 * other from 256 px right of the shown x, brightening them from a start colour as they slide. It
 * holds the rows, slides them out in order ten updates apart, then hides, ready to start again. A
 * level-up popup reads the member's gains through a callback at each Show, so it can run again,
 * and with no member it still shows zero gains.
 */
#include "HudFixture.h"
#include "MainCode/Effect/TGainPopup.h"
#include "MainCode/Effect/TLevelUpPopup.h"

namespace {

// Joins a row's three digit cells, left to right, so they can be compared with a case string.
std::string Cells(const TRowPopup& popup, std::size_t row) {
    const auto d = popup.GetDigits(row);
    return {d[0], d[1], d[2]};
}

TEST(RowPopupDigits, RightAlignedWithoutLeadingZerosAndNineNineNineAtMost) {
    struct Case {
        int value;
        const char* cells;
    } cases[] = {{0, "##0"}, {7, "##7"}, {10, "#10"}, {99, "#99"}, {245, "245"}, {999, "999"},
                 {1000, "999"}, {123456, "999"}, {-4, "##0"}};
    // Negative values clamp to 0 and anything past 999 clamps to 999.
    for (const Case& c : cases) {
        const auto d = TRowPopup::DigitsOf(c.value);
        EXPECT_EQ(std::string(d.begin(), d.end()), c.cells) << c.value;
    }
}

class RowPopupTest : public kvtest::HudTest {};

TEST_F(RowPopupTest, GainRowsComeInOneAfterTheOtherHoldAndLeave) {
    TGainRecord record;
    record.words = {1, 245, 7, 0, 1500, 0, 0};
    record.Reset();
    TGainPopup popup(record, atlas.get());
    popup.Show(440, 240);
    // The rows show 245 and 7 as they are, while 1500 on the third row clamps to 999.
    EXPECT_EQ(Cells(popup, 0), "245");
    EXPECT_EQ(Cells(popup, 1), "##7");
    EXPECT_EQ(Cells(popup, 2), "999") << "the bonus is the enemy's first value";
    // Rows wait at 440 + 256 = 696 until their turn.
    EXPECT_EQ(popup.GetRowX(0), 696);
    std::vector<int> moved, rested, leaving;
    std::array<bool, 3> hasMoved{}, atRest{}, hasLeft{};
    std::array<TRowPopup::RowHandler, 3> last{};
    int update = 0;
    // Bounded at 400 updates. For each row it records the first move, the arrival at 440, the
    // first move right after resting, and each change of handler.
    while (popup.IsVisible() && update < 400) {
        popup.Update();
        ++update;
        for (std::size_t k = 0; k < 3; ++k) {
            if (popup.GetRowX(k) == 440) atRest[k] = true;
            if (atRest[k] && !hasLeft[k] && popup.GetRowX(k) > 440) {
                hasLeft[k] = true;
                leaving.push_back(update);
            }
            if (!hasMoved[k] && popup.GetRowX(k) != 696) {
                hasMoved[k] = true;
                moved.push_back(update);
            }
            const auto h = popup.GetRowHandler(k);
            if (h == last[k]) continue;
            if (h == &TRowPopup::HoldLastRow || (h == &TRowPopup::Idle && last[k] == &TRowPopup::SlideRowIn))
                rested.push_back(update);
            last[k] = h;
        }
        if (update == 63) {
            EXPECT_EQ(popup.GetRowX(2), 440);
            EXPECT_FLOAT_EQ(popup.GetRowAlpha(2), 1.0f);
        }
    }
    // Rows start 21 updates apart, take 20 updates to arrive, and leave 10 apart; the popup hides
    // on update 136.
    EXPECT_EQ(moved, (std::vector<int>{2, 23, 44})) << "each row waits off to the right for the one above";
    EXPECT_EQ(rested, (std::vector<int>{22, 43, 64}));
    EXPECT_EQ(leaving, (std::vector<int>{95, 105, 115}));
    EXPECT_EQ(update, 136);
    EXPECT_FALSE(popup.IsRowShown(0));
    EXPECT_EQ(popup.GetRowHandler(0), &TRowPopup::StartRow) << "ready to be shown again";
}

TEST_F(RowPopupTest, GainRowsStartBlackAndBrightenAsTheySlide) {
    TGainPopup popup(TGainRecord{}, atlas.get());
    popup.Show(440, 240);
    popup.Update();
    // After one update the first letter still has the start colour.
    EXPECT_EQ(popup.GetLetter(0, 0).GetVertices()[0].diffuse, TGainPopup::kStartColour);
    EXPECT_EQ(Cells(popup, 0), "##0");
    for (int i = 0; i < 10; ++i) popup.Update();
    // Ten more updates bring the colour's top byte to 0x7F, about half of 0xFF, and the row
    // halfway through its 256 px slide.
    EXPECT_EQ(popup.GetLetter(0, 0).GetVertices()[0].diffuse, 0x7FFFFFFFu);
    EXPECT_EQ(popup.GetRowX(0), 440 + 256 / 2);
    auto* recorder = device.Recorder();
    recorder->draws.clear();
    popup.Draw();
    // EXP, the plus sign, three cells; the next row is not shown yet.
    ASSERT_EQ(recorder->draws.size(), 7u);
    // Offsets from the row start: three label letters 14 px apart, then the plus sign and three
    // cells, 14 px apart from 124.
    const float xs[] = {0, 14, 28, 124, 138, 152, 166};
    // Each draw's x is the half-slid row start, 440 + 128, plus its offset, less the half-pixel
    // shift.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(recorder->draws[i].x, 440 + 128 + xs[i] - 0.5f) << i;
}

TEST_F(RowPopupTest, LevelUpShowsTheMembersGainsAndRunsAgainAtTheNextLevel) {
    kvtest::FakeMember member;
    member.gains = {120, 8, 3, 2, 1, 45};
    const THudMember* player = &member;
    // The callback returns whatever player holds at the time, so setting it to null later is seen
    // by the next Show.
    TLevelUpPopup popup([&player] { return player; }, atlas.get());
    popup.Show(508, 180);
    // Row 2 shows the first gain, 120, and row 7 the last, 45.
    EXPECT_EQ(Cells(popup, 1), "##1");
    EXPECT_EQ(Cells(popup, 2), "120");
    EXPECT_EQ(Cells(popup, 7), "#45");
    int update = 0;
    while (popup.IsVisible() && update < 600) {
        popup.Update();
        ++update;
        if (update == 169) { EXPECT_EQ(popup.GetRowHandler(7), &TRowPopup::HoldLastRow); }
        if (update == 259) { EXPECT_EQ(popup.GetRowHandler(0), &TRowPopup::SlideRowOut); }
    }
    // The level-up run takes 351 updates: the last row is holding by update 169 and row 0 is
    // sliding out by 259.
    EXPECT_EQ(update, 351);
    member.gains = {};
    player = nullptr;
    popup.Show(508, 180);
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_EQ(Cells(popup, 1), "##1");
    // With no member the gain rows read 0, while row 1 still shows 1.
    EXPECT_EQ(Cells(popup, 2), "##0");
    popup.Update();
    EXPECT_EQ(popup.GetLetter(0, 0).GetVertices()[0].diffuse, TLevelUpPopup::kStartColour);
    EXPECT_TRUE(popup.IsRowShown(0));
}

}  // namespace
