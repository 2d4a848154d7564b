// A stand-in for the keyboard, the mouse and the game pads, so tests can feed input states
// without a device. While a FakeInput lives, GetKeyboardState, GetAsyncKeyState,
// GetCursorPos and the joystick calls read it instead of SDL. Production code never uses it.
#pragma once

#include <array>
#include <vector>

#include "platform/win32.h"

namespace platform {

struct FakePad {
    bool attached = true;  // false: its queries fail as an unplugged pad's do
    UINT axes = 2;
    UINT buttons = 16;
    UINT xMin = 0, xMax = 65535, yMin = 0, yMax = 65535;
    DWORD x = 32768, y = 32768;
    DWORD buttonMask = 0;
};

class FakeInput {
public:
    FakeInput();
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // A key (or mouse button code) going down also counts as pressed for GetAsyncKeyState.
    void SetKey(int key, bool down);
    void SetCursor(LONG x, LONG y) { cursor = {x, y}; }

    // Joystick ids 0, 1, ... in order; joyGetNumDevs is 16 when there is any, else 0.
    std::vector<FakePad> pads;

    // How often each call was made, to check what one tick reads.
    int keyboardReads = 0;
    int asyncReads = 0;
    int cursorReads = 0;
    int padReads = 0;

    std::array<bool, 256> down{};
    std::array<bool, 256> pressed{};
    POINT cursor{};
};

// The one that lives, or null.
FakeInput* ActiveFakeInput();

}  // namespace platform
