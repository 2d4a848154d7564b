/*
 * Table-driven tests of TListCursor, a cursor over a list shown seven rows at a time. `top` is the
 * first entry in view and `cursor` is the row within the view, so the chosen entry is top +
 * cursor. Up, Down, PageUp and PageDown take the list length and return whether the visible rows
 * must be refilled. Move gives one held direction priority and reports kNone, kMoved or kRewrite.
 * Steer reads the buttons through a predicate and calls a rewrite callback before a moved
 * callback. AfterRemoval pulls the view back onto an existing entry.
 */
#include "MainCode/Menu/TListCursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// One case: the list length, the starting view, a move letter, and the expected view and refill
// flag.
struct Moves {
    const char* name;
    int count;
    int top, cursor;  // before
    char move;        // U D L R
    int wantTop, wantCursor;
    bool wantRefill;
};

TEST(ListCursorTest, MovesAndPages) {
    const Moves cases[] = {
        {"down within rows", 10, 0, 2, 'D', 0, 3, false},
        {"down scrolls at row 6", 10, 0, 6, 'D', 1, 6, true},
        {"down at the last entry stays", 10, 3, 6, 'D', 3, 6, false},
        {"down on a short list stops at its end", 3, 0, 2, 'D', 0, 2, false},
        {"up within rows", 10, 2, 3, 'U', 2, 2, false},
        {"up scrolls at row 0", 10, 2, 0, 'U', 1, 0, true},
        {"up at the first entry stays", 10, 0, 0, 'U', 0, 0, false},
        {"page down from the top of 10", 10, 0, 0, 'R', 3, 6, true},
        {"page down far from the end keeps the row", 30, 0, 2, 'R', 7, 2, true},
        {"page down with exactly 7", 7, 0, 1, 'R', 0, 6, false},
        {"page down with fewer than 7", 4, 0, 0, 'R', 0, 3, false},
        {"page up back to the top", 10, 3, 6, 'L', 0, 0, true},
        {"page up by seven keeps the row", 30, 10, 4, 'L', 3, 4, true},
        {"page up on a short list", 5, 0, 4, 'L', 0, 0, false},
        {"an empty list does not move", 0, 0, 0, 'D', 0, 0, false},
        {"an empty list does not page", 0, 0, 0, 'R', 0, 0, false},
    };
    // Each case starts on a fresh cursor, and the case name is streamed so that a failure names
    // its row.
    for (const Moves& c : cases) {
        TListCursor list;
        list.top = c.top;
        list.cursor = c.cursor;
        bool refill = false;
        switch (c.move) {
            case 'U': refill = list.Up(c.count); break;
            case 'D': refill = list.Down(c.count); break;
            case 'L': refill = list.PageUp(c.count); break;
            // 'R' and any other letter go to PageDown.
            default: refill = list.PageDown(c.count); break;
        }
        EXPECT_EQ(list.top, c.wantTop) << c.name;
        EXPECT_EQ(list.cursor, c.wantCursor) << c.name;
        EXPECT_EQ(refill, c.wantRefill) << c.name;
    }
}

// With 10 entries and top 0, rows show entries 0–6 and leave three below, so only the down arrow
// is shown.
TEST(ListCursorTest, ArrowsShowWhereMoreEntriesAre) {
    TListCursor list;
    EXPECT_FALSE(list.ShowsUpArrow(10));
    EXPECT_TRUE(list.ShowsDownArrow(10));
    // With top 3 the view covers entries 3–9, the last of the 10.
    list.top = 3;
    EXPECT_TRUE(list.ShowsUpArrow(10));
    EXPECT_FALSE(list.ShowsDownArrow(10));
    // Six entries all fit in seven rows, so nothing lies below the view.
    EXPECT_FALSE(list.ShowsDownArrow(6));
}

TEST(ListCursorTest, AMoveTakesTheFirstDirectionAndSaysWhenTheRowsChange) {
    struct Case {
        bool up, down, left, right;
        int top, cursor;
        TListCursor::TMove move;
        int topAfter, cursorAfter;
    };
    // Each case holds the four direction flags and the expected result over a 20-entry list. RIGHT
    // from top 2 pages by seven to top 9 and keeps row 3.
    const Case cases[] = {
        {false, false, false, false, 2, 3, TListCursor::kNone, 2, 3},
        {true, true, false, false, 2, 3, TListCursor::kMoved, 2, 2},      // UP before DOWN
        {true, false, false, false, 2, 0, TListCursor::kRewrite, 1, 0},   // scrolls up
        {false, true, true, false, 2, 3, TListCursor::kMoved, 2, 4},      // DOWN before LEFT
        {false, false, true, true, 0, 3, TListCursor::kRewrite, 0, 0},    // LEFT at the top: rows written all the same
        {false, false, false, true, 2, 3, TListCursor::kRewrite, 9, 3},
    };
    for (const Case& c : cases) {
        TListCursor list;
        list.top = c.top;
        list.cursor = c.cursor;
        // The top/cursor pair is streamed to tell the cases apart on failure.
        EXPECT_EQ(list.Move(c.up, c.down, c.left, c.right, 20), c.move) << c.top << "/" << c.cursor;
        EXPECT_EQ(list.top, c.topAfter);
        EXPECT_EQ(list.cursor, c.cursorAfter);
    }
}

TEST(ListCursorTest, SteeringRewritesTheRowsBeforeTellingOfANewEntry) {
    struct Case {
        std::uint32_t held;
        int top, cursor;
        bool steered;
        const char* calls;
    };
    const Case cases[] = {
        {0, 2, 3, false, ""},
        {TInput::kA, 2, 3, false, ""},             // not a direction: the step reads it
        {TInput::kDown, 2, 3, true, "m"},
        {TInput::kUp, 0, 0, true, ""},             // at the first entry: steered, nowhere to go
        {TInput::kUp, 2, 0, true, "rm"},           // scrolls
        {TInput::kLeft, 0, 0, true, "r"},          // a page at the top: rows written, same entry
        {TInput::kRight, 2, 3, true, "rm"},
    };
    for (const Case& c : cases) {
        TListCursor list;
        list.top = c.top;
        list.cursor = c.cursor;
        std::string calls;
        // The predicate answers for each input mask the cursor asks about. Each letter appended to
        // `calls` records a callback, so "rm" proves that the rows are rewritten before the new
        // entry is reported. The returned flag says that a direction was held even when nothing
        // moved.
        const bool steered = list.Steer(
            20, [&](std::uint32_t mask) { return (c.held & mask) != 0; }, [&] { calls += 'r'; },
            [&] { calls += 'm'; });
        EXPECT_EQ(steered, c.steered) << c.held << " " << c.top << "/" << c.cursor;
        EXPECT_EQ(calls, c.calls) << c.held << " " << c.top << "/" << c.cursor;
    }
}

TEST(ListCursorTest, RemovalKeepsTheCursorOnAnExistingRow) {
    // The last of 8 entries sold away: 7 left, the cursor on row 6 shows the new last entry.
    TListCursor list;
    list.top = 1;
    list.cursor = 6;
    // Worked case: entry 7 (top 1, row 6) goes, and 7 entries remain. top drops to 0, so row 6 now
    // shows entry 6.
    list.AfterRemoval(7, true);
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.cursor, 6);

    // A short list loses its last row.
    list.top = 0;
    list.cursor = 3;
    // Three entries are left, so row 3 no longer exists and the cursor falls back to row 2, the
    // last one.
    list.AfterRemoval(3, true);
    EXPECT_EQ(list.cursor, 2);

    // Above the last row, the view moves up by one.
    list.top = 4;
    list.cursor = 2;
    // With 20 entries left, top goes from 4 to 3 and the row stays at 2. The cursor then stands on
    // entry 5 instead of entry 6.
    list.AfterRemoval(20, true);
    EXPECT_EQ(list.top, 3);
    EXPECT_EQ(list.cursor, 2);

    // The last stack gone: no row to stand on.
    list.top = 0;
    list.cursor = 0;
    // A cursor of -1 marks that no row is chosen.
    list.AfterRemoval(0, true);
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.cursor, -1);
}

}  // namespace
