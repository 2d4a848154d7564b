// Keyboard and mouse state as the game reads it each tick, from SDL's keyboard and mouse.
// Keys are virtual-key codes (platform/keys.h); the generic SHIFT, CTRL and ALT codes are down
// with either of their keys, and the mouse buttons have codes of their own.
#pragma once

#include "platform/win32.h"

using SHORT = std::int16_t;

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;

// 256 bytes, one per virtual-key code: bit 7 set while the key is down, bit 0 the toggle of
// CAPS LOCK and NUM LOCK.
BOOL GetKeyboardState(BYTE* state);
// Bit 15 set while the key is down; bit 0 set when it was pressed since the last query of it.
SHORT GetAsyncKeyState(int key);
// The cursor in screen coordinates.
BOOL GetCursorPos(POINT* point);
