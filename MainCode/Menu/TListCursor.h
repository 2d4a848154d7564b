// The cursor of a list window of seven rows: the row under the cursor and the entry shown in
// the first row. The item, equipment and skill pages and both shops move it alike: one row at
// a time, scrolling at the edges, or a page of seven at a time.
#pragma once

#include "MainCode/TInput.h"

class TListCursor {
public:
    static constexpr int kRows = 7;

    void Reset() {
        top = 0;
        cursor = 0;
    }
    int Index() const { return top + cursor; }

    // Each returns true when the entries shown changed (the rows must be written again).
    // An empty list does not move: there is no entry to put the cursor on.
    bool Up(int count);
    bool Down(int count);
    bool PageUp(int count);
    bool PageDown(int count);

    // One tick of a list step's directions, first that applies: UP and DOWN one row, LEFT and
    // RIGHT a page. kNone when no direction was given (the step reads its other buttons then);
    // kRewrite when the rows must be written again: a row move that scrolled, or any page move.
    enum TMove { kNone, kMoved, kRewrite };
    TMove Move(bool up, bool down, bool left, bool right, int count);

    // The directions of one tick of a list step, read through held(TInput::kUp) and the like:
    // rewrite() writes the rows again when the entries shown changed, then moved() tells that
    // the cursor came onto another entry. False when no direction was given: the step reads
    // its other buttons then.
    template <class Held, class Rewrite, class Moved>
    bool Steer(int count, const Held& held, const Rewrite& rewrite, const Moved& moved);

    // After an entry at the cursor was taken out of the list (now count long): the cursor stays
    // on an existing row, -1 when the list is empty.
    void AfterRemoval(int count, bool removed);

    // The last row the cursor may stand on.
    static int LastRow(int count) { return count >= kRows ? kRows - 1 : count - 1; }
    bool ShowsUpArrow(int count) const { return count >= kRows && top > 0; }
    bool ShowsDownArrow(int count) const { return count >= kRows && top < count - kRows; }

    int top = 0;
    int cursor = 0;
};

template <class Held, class Rewrite, class Moved>
bool TListCursor::Steer(int count, const Held& held, const Rewrite& rewrite, const Moved& moved) {
    const int before = Index();
    const TMove move = Move(held(TInput::kUp), held(TInput::kDown), held(TInput::kLeft), held(TInput::kRight), count);
    if (move == kRewrite) rewrite();
    if (Index() != before) moved();
    return move != kNone;
}
