/*
 * Tests the Win32-style input calls built over SDL. SDL key and mouse events set key state and
 * one-shot press bits that GetAsyncKeyState reports. The joystick calls are checked with no pad
 * attached and with a platform::FakePad. The remaining tests cover the tables that map SDL
 * scancodes and key names to virtual-key codes. The first test needs the SDL events subsystem up
 * before anything is pushed, and it shuts the subsystem down at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/win32_input.h"
#include "platform/win32_joystick.h"

namespace {

// Bit 0x0001 of GetAsyncKeyState is a press seen since the last query, and reading it clears it,
// so repeating a query for the same key returns 0.
TEST(HostKeyboard, PressesSeenByTheEventQueueSetTheAsyncBitOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    BYTE state[256];
    ASSERT_TRUE(GetKeyboardState(state));  // starts watching the queue
    // Before any event is pushed no key has its down bit 0x80; the streamed index names a failing
    // key.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(state[k] & 0x80, 0) << k;

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    // The query picks up both queued events; a left-shift press also sets the generic VK_SHIFT
    // press bit, and each key's bit is cleared on its own.
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) & 0x0001, 1);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x0001, 1) << "the generic code goes with it";
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) & 0x0001, 0) << "only once";
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x0001, 1);
    // Code 0 and code 256, one past the 256-entry state array, both answer 0.
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
    POINT pt;
    // GetCursorPos succeeds although no mouse motion has been seen.
    EXPECT_TRUE(GetCursorPos(&pt));
    // Balances the SDL_InitSubSystem call at the start of the test.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// With no pad, an index in range answers JOYERR_UNPLUGGED; index 16, index 0xFFFFFFFF, a caps size
// of 10 and a dwSize of 40 all answer JOYERR_PARMS.
TEST(HostJoystick, NoPadAttachedFailsCleanly) {
    EXPECT_EQ(joyGetNumDevs(), 0u);
    JOYCAPSA caps{};
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetDevCapsA(16, &caps, sizeof caps), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(0, &caps, 10), JOYERR_PARMS);
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(0xFFFFFFFFu, &info), JOYERR_PARMS);
    info.dwSize = 40;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_PARMS);
}

TEST(FakeDevices, StandInForKeyboardMouseAndPads) {
    // While fake exists, the keyboard, cursor and joystick calls below read their answers from it.
    platform::FakeInput fake;
    fake.SetKey('Z', true);
    fake.SetCursor(-5, 900);
    BYTE state[256];
    GetKeyboardState(state);
    EXPECT_EQ(state['Z'], 0x80);
    EXPECT_EQ(state['X'], 0);
    // The cast to unsigned short shows both bits: 0x8000 for held and 0x0001 for the first query
    // since the press, so the second query gives 0x8000 alone.
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('Z')), 0x8001u);
    EXPECT_EQ(static_cast<unsigned short>(GetAsyncKeyState('Z')), 0x8000u);
    fake.SetKey('Z', false);
    // Releasing the key clears both bits.
    EXPECT_EQ(GetAsyncKeyState('Z'), 0);
    POINT pt;
    GetCursorPos(&pt);
    // Cursor coordinates come back unclamped, the negative x included.
    EXPECT_EQ(pt.x, -5);
    EXPECT_EQ(pt.y, 900);

    EXPECT_EQ(joyGetNumDevs(), 0u);
    platform::FakePad pad;
    pad.axes = 2;
    pad.buttons = 40;
    pad.x = 0;
    pad.y = 65535;
    pad.buttonMask = 0x5;
    fake.pads.push_back(pad);
    // Once a pad is listed, joyGetNumDevs reports 16 slots rather than the number of pads.
    EXPECT_EQ(joyGetNumDevs(), 16u);
    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wNumAxes, 2u);
    // The pad has 40 buttons, but the reported count stops at 32, the width of the dwButtons mask.
    EXPECT_EQ(caps.wNumButtons, 32u) << "at most 32 buttons";
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(joyGetDevCapsA(1, &caps, sizeof caps), JOYERR_UNPLUGGED);
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 65535u);
    EXPECT_EQ(info.dwButtons, 0x5u);
    // dwButtonNumber counts the set bits of buttonMask: 0x5 has bits 0 and 2, so 2.
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);
}

TEST(KeyTable, JapaneseKeyboardKeys) {
    struct Case {
        SDL_Scancode sc;
        int vk;
    };
    // Mapping follows a Japanese layout, e.g. EQUALS gives 222 and INTERNATIONAL3 gives 220; both
    // Enter keys give VK_RETURN, and letters and digits give their ASCII codes.
    const Case cases[] = {
        {SDL_SCANCODE_MINUS, 189},        {SDL_SCANCODE_EQUALS, 222},      {SDL_SCANCODE_INTERNATIONAL3, 220},
        {SDL_SCANCODE_LEFTBRACKET, 192},  {SDL_SCANCODE_RIGHTBRACKET, 219}, {SDL_SCANCODE_SEMICOLON, 187},
        {SDL_SCANCODE_APOSTROPHE, 186},   {SDL_SCANCODE_BACKSLASH, 221},    {SDL_SCANCODE_COMMA, 188},
        {SDL_SCANCODE_PERIOD, 190},       {SDL_SCANCODE_SLASH, 191},        {SDL_SCANCODE_INTERNATIONAL1, 226},
        {SDL_SCANCODE_RETURN, VK_RETURN}, {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDL_SCANCODE_KP_0, 96},          {SDL_SCANCODE_KP_9, 105},          {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_0, '0'},            {SDL_SCANCODE_BACKSPACE, 8},       {SDL_SCANCODE_SPACE, 32},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::VirtualKeyFromScancode(c.sc), c.vk) << SDL_GetScancodeName(c.sc);
}

TEST(KeyTable, KeysByTheHostsNames) {
    struct Case {
        const char* name;
        int key;
    };
    // Lookup ignores ASCII case, as "escape" shows.
    for (const Case& c : {Case{"Escape", VK_ESCAPE}, Case{"escape", VK_ESCAPE}, Case{"F4", VK_F4}, Case{"Return", VK_RETURN},
                          Case{"A", 'A'}, Case{"Left Shift", VK_LSHIFT}, Case{"Up", VK_UP}}) {
        EXPECT_EQ(platform::VirtualKeyFromName(c.name), c.key) << c.name;
        // Each code round-trips: the name returned for it maps back to the same code.
        EXPECT_EQ(platform::VirtualKeyFromName(platform::NameOfVirtualKey(c.key)), c.key) << c.name;
    }
    EXPECT_EQ(platform::NameOfVirtualKey(VK_ESCAPE), "Escape");
    // Unknown and empty names give 0, and codes 0 and 0xFF have the empty name.
    EXPECT_EQ(platform::VirtualKeyFromName("Nothing"), 0);
    EXPECT_EQ(platform::VirtualKeyFromName(""), 0);
    EXPECT_EQ(platform::NameOfVirtualKey(0), "");
    EXPECT_EQ(platform::NameOfVirtualKey(0xFF), "");
}

}  // namespace
