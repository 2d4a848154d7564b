// What the equipment, skill and item pages of the menu share: the top menu they return to,
// the auto-repeat of held directions, and the list window whose rows they choose from.
#pragma once

#include <cstdint>

#include "MainCode/Menu/TListCursor.h"
#include "MainCode/Menu/TListRows.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"

class TMenuTopLoop;

class TMenuListPage : public TStepLoop {
public:
    TMenuListPage(TGameWnd* window, TMenuTopLoop* top);

protected:
    // The update handler: the repeat word follows the buttons, then the step runs.
    int UpdateRepeat();
    bool Pressed(std::uint32_t mask) const;
    // Pressed now, or held long enough to repeat on this tick.
    bool Direction(std::uint32_t mask) const;
    // The directions of one tick of the list step over count entries (TListCursor::Steer):
    // the rows are written again when the entries shown changed, and the page describes the
    // new entry with the list-cursor sound. False when no direction was given.
    bool SteerList(TListCursor& cursor, int count);
    // The rows of the entries shown, and the description of the entry under the cursor.
    virtual void RefreshRows() = 0;
    virtual void DescribeByList() = 0;

    TMenuTopLoop* top_;
    TRepeatWord repeat_;
    TListRows rows_;
};
