// Keyboard and mouse state from SDL, and the stand-in tests feed instead.
#include "platform/win32_input.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/input_testing.h"
#include "platform/keys.h"

namespace {

// While a FakeInput exists, every query below answers from it instead of SDL. Its constructor sets
// this, and its destructor clears it only if it is still the active one.
platform::FakeInput* g_fake = nullptr;

// Presses seen since the last query of each key: SDL's state tells only what is down now, so
// key and button presses are noted as SDL queues them.
std::array<bool, 256> g_pressedSince{};
// Whether each key was down at its previous GetAsyncKeyState call, so a press can be inferred from
// an up-to-down change even without the event watch.
std::array<bool, 256> g_downAtLastQuery{};
// Set once the watch is added, so NotePress is registered at most once.
bool g_watching = false;

// Maps SDL's button number to the virtual-key code; any other button gives 0, which NotePress
// ignores.
int VirtualKeyOfMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return VK_LBUTTON;
        case SDL_BUTTON_RIGHT: return VK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
        default: return 0;
    }
}

// The generic code that goes down with a left or right modifier key.
int GenericOf(int vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return 0;
    }
}

// Runs as an SDL event watch while events are queued. Key repeats are skipped, so holding a key
// records one press. A press of a left or right modifier also marks its generic code, e.g. right
// shift marks VK_SHIFT too.
int NotePress(void*, SDL_Event* e) {
    int vk = 0;
    if (e->type == SDL_KEYDOWN && !e->key.repeat) vk = platform::VirtualKeyFromScancode(e->key.keysym.scancode);
    else if (e->type == SDL_MOUSEBUTTONDOWN) vk = VirtualKeyOfMouseButton(e->button.button);
    if (vk > 0 && vk < 256) {
        g_pressedSince[vk] = true;
        if (const int g = GenericOf(vk)) g_pressedSince[g] = true;
    }
    return 1;
}

void WatchPresses() {
    // The watch is added only once SDL's event subsystem is up; until then presses are inferred
    // from g_downAtLastQuery alone.
    if (g_watching || !SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_AddEventWatch(NotePress, nullptr);
    g_watching = true;
}

// Builds the state from scratch on each call: bit 7 for keys and buttons down now, bit 0 for the
// lock toggles. A scancode whose code falls outside 1-255 is dropped.
void ReadHostKeyboard(BYTE* state) {
    std::memset(state, 0, 256);
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int sc = 0; keys && sc < count; ++sc) {
        if (!keys[sc]) continue;
        const int vk = platform::VirtualKeyFromScancode(sc);
        if (vk <= 0 || vk > 255) continue;
        state[vk] |= 0x80;
        if (const int g = GenericOf(vk)) state[g] |= 0x80;
    }
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) state[VK_LBUTTON] |= 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) state[VK_RBUTTON] |= 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) state[VK_MBUTTON] |= 0x80;
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_CAPS) state[VK_CAPITAL] |= 0x01;
    if (mods & KMOD_NUM) state[VK_NUMLOCK] |= 0x01;
}

}  // namespace

namespace platform {

FakeInput::FakeInput() { g_fake = this; }
FakeInput::~FakeInput() {
    if (g_fake == this) g_fake = nullptr;
}

void FakeInput::SetKey(int key, bool isDown) {
    const auto k = static_cast<std::size_t>(key & 0xFF);
    if (isDown && !down[k]) pressed[k] = true;
    down[k] = isDown;
}

FakeInput* ActiveFakeInput() { return g_fake; }

}  // namespace platform

BOOL GetKeyboardState(BYTE* state) {
    if (!state) return FALSE;
    if (g_fake) {
        ++g_fake->keyboardReads;
        for (int k = 0; k < 256; ++k) state[k] = g_fake->down[static_cast<std::size_t>(k)] ? 0x80 : 0;
        return TRUE;
    }
    WatchPresses();
    ReadHostKeyboard(state);
    return TRUE;
}

SHORT GetAsyncKeyState(int key) {
    if (key <= 0 || key > 255) return 0;
    const auto k = static_cast<std::size_t>(key);
    bool down = false;
    bool pressed = false;
    if (g_fake) {
        ++g_fake->asyncReads;
        down = g_fake->down[k];
        pressed = g_fake->pressed[k];
        g_fake->pressed[k] = false;
    } else {
        WatchPresses();
        BYTE state[256];
        ReadHostKeyboard(state);
        down = (state[k] & 0x80) != 0;
        // A press seen by the watch, or (before the watch runs) a key found down that was up
        // at the last query.
        pressed = g_pressedSince[k] || (down && !g_downAtLastQuery[k]);
        g_pressedSince[k] = false;
        g_downAtLastQuery[k] = down;
    }
    // Example: a key just pressed and still held returns 0x8001. On the next query it returns
    // 0x8000, because the press flag was cleared by the first read.
    return static_cast<SHORT>((down ? 0x8000 : 0) | (pressed ? 0x0001 : 0));
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    if (g_fake) {
        ++g_fake->cursorReads;
        *point = g_fake->cursor;
        return TRUE;
    }
    int x = 0, y = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(focus, &wx, &wy);
        SDL_GetMouseState(&x, &y);
        x += wx;
        y += wy;
    } else {
        SDL_GetGlobalMouseState(&x, &y);
    }
    point->x = x;
    point->y = y;
    return TRUE;
}
