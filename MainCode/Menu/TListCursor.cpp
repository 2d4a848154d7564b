/*
 * Moves a seven-row list window's cursor, kept as top (the entry in the first row) and cursor (the
 * row), so the chosen entry is top + cursor. Row moves scroll only when the cursor runs past an
 * edge, and page moves shift top by seven and clamp it. Each move reports whether top changed,
 * because only then must the rows be written again.
 */
#include "MainCode/Menu/TListCursor.h"

#include <algorithm>

bool TListCursor::Up(int count) {
    if (count <= 0) return false;
    // Inside the window only the row changes. Past the first row the cursor stays on row 0 and the
    // list scrolls one up: top 3, cursor 0 becomes top 2, cursor 0, and the result is true.
    if (--cursor >= 0) return false;
    cursor = 0;
    const int old = top;
    top = std::max(top - 1, 0);
    return top != old;
}

bool TListCursor::Down(int count) {
    if (count <= 0) return false;
    const int last = LastRow(count);
    if (++cursor <= last) return false;
    cursor = last;
    const int old = top;
    // A list shorter than the window never scrolls. A longer one scrolls until the last entry sits
    // in row 6: with 10 entries, top 3 and cursor 6, top stays at min(4, 3) = 3, and the result is
    // false.
    top = last == kRows - 1 ? std::min(top + 1, count - kRows) : 0;
    return top != old;
}

bool TListCursor::PageUp(int count) {
    if (count <= 0) return false;
    const int old = top;
    // A list that fits the window keeps its top and only sends the cursor to row 0.
    if (count <= kRows) {
        cursor = 0;
    } else {
        top -= kRows;
        // With 20 entries, top 4 and cursor 2, top becomes -3 and is clamped to 0, with the cursor
        // on row 0.
        if (top < 0) {
            top = 0;
            cursor = 0;
        }
    }
    return top != old;
}

bool TListCursor::PageDown(int count) {
    if (count <= 0) return false;
    const int old = top;
    if (count <= kRows) {
        cursor = LastRow(count);
    } else {
        top += kRows;
        // With 20 entries, top 10 and cursor 3, top becomes 17 and runs past the end, so top is 13
        // and the cursor is on row 6.
        if (top + kRows - 1 >= count) {
            top = count - kRows;
            cursor = kRows - 1;
        }
    }
    return top != old;
}

TListCursor::TMove TListCursor::Move(bool up, bool down, bool left, bool right, int count) {
    if (up) return Up(count) ? kRewrite : kMoved;
    if (down) return Down(count) ? kRewrite : kMoved;
    if (left) {
        // Page moves report kRewrite even when top did not change.
        PageUp(count);
        return kRewrite;
    }
    if (right) {
        PageDown(count);
        return kRewrite;
    }
    return kNone;
}

void TListCursor::AfterRemoval(int count, bool removed) {
    const int last = LastRow(count);
    // count is the new length. If the cursor stood on or past the last valid row, it is pinned
    // there and top is clamped. For example, 5 entries and cursor 6 give cursor 4 and top 0.
    if (cursor >= last) {
        cursor = last;
        top = last == kRows - 1 ? std::min(top, count - kRows) : 0;
    } else if (removed) {
        top = std::max(top - 1, 0);
    }
    // For an empty list LastRow gives -1, and this leaves top 0 and cursor -1.
    if (count <= 0) {
        top = 0;
        cursor = -1;
    }
}
