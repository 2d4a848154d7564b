// Game pads over SDL's joystick interface, or the test stand-in's pads.
#include "platform/win32_joystick.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/input_testing.h"

namespace {

// Ids served per call, and the size of the cache of open joysticks; an id at or above it is
// rejected.
constexpr UINT kIds = 16;

// Starts SDL's joystick subsystem on first use; false when it can't be started, which callers
// treat as no device.
bool EnsureJoysticks() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

// The open joystick of an id, opened on first use and again after it was unplugged.
SDL_Joystick* JoystickOf(std::uintptr_t id) {
    // One handle per id, kept for the life of the process. A handle whose device is no longer
    // attached is closed and reopened, or left null when the index is past SDL's current count.
    static std::array<SDL_Joystick*, kIds> opened{};
    if (id >= kIds || !EnsureJoysticks()) return nullptr;
    SDL_Joystick*& j = opened[id];
    if (j && SDL_JoystickGetAttached(j)) return j;
    if (j) SDL_JoystickClose(j);
    j = static_cast<int>(id) < SDL_NumJoysticks() ? SDL_JoystickOpen(static_cast<int>(id)) : nullptr;
    return j;
}

DWORD ScaledAxis(SDL_Joystick* j, int axis) {
    if (axis >= SDL_JoystickNumAxes(j)) return 0;
    // SDL gives -32768 to 32767, and adding 32768 maps that to 0-65535, e.g. centre 0 becomes
    // 32768 and -32768 becomes 0. An axis the device lacks reads 0.
    return static_cast<DWORD>(static_cast<int>(SDL_JoystickGetAxis(j, axis)) + 32768);
}

// Hat position as hundredths of a degree clockwise from up, e.g. right-down is 13500; centred or
// any other value gives JOY_POVCENTERED.
DWORD PovOf(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return JOY_POVCENTERED;
    }
}

// The test pad of an id, or null when no FakeInput is active, the id is past its pads or the pad
// is unplugged.
const platform::FakePad* FakePadOf(std::uintptr_t id) {
    const platform::FakeInput* fake = platform::ActiveFakeInput();
    if (!fake || id >= fake->pads.size() || !fake->pads[id].attached) return nullptr;
    return &fake->pads[id];
}

// Counts are clamped to what the structure reports, 6 axes and 32 buttons, and the Z, R, U and V
// flags follow the third to sixth axis. It ORs into wCaps, so caps must be zeroed first.
void FillCaps(JOYCAPSA* caps, UINT axes, UINT buttons, bool hasHat) {
    caps->wNumAxes = axes < 6 ? axes : 6;
    caps->wNumButtons = buttons < 32 ? buttons : 32;
    caps->wMaxAxes = 6;
    caps->wMaxButtons = 32;
    caps->wPeriodMin = 10;
    caps->wPeriodMax = 1000;
    caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = 65535;
    if (axes > 2) caps->wCaps |= JOYCAPS_HASZ;
    if (axes > 3) caps->wCaps |= JOYCAPS_HASR;
    if (axes > 4) caps->wCaps |= JOYCAPS_HASU;
    if (axes > 5) caps->wCaps |= JOYCAPS_HASV;
    if (hasHat) caps->wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
}

}  // namespace

UINT joyGetNumDevs() {
    // Fake mode reports all 16 ids as soon as any pad exists, even unplugged ones; callers find
    // those through JOYERR_UNPLUGGED.
    if (const platform::FakeInput* fake = platform::ActiveFakeInput()) return fake->pads.empty() ? 0 : kIds;
    if (!EnsureJoysticks()) return 0;
    return SDL_NumJoysticks() > 0 ? kIds : 0;
}

MMRESULT joyGetDevCapsA(std::uintptr_t id, JOYCAPSA* caps, UINT size) {
    if (!caps || size < sizeof(JOYCAPSA) || id >= kIds) return JOYERR_PARMS;
    // Zeroed first so FillCaps's flags start clean and unset fields such as the Z to V minimums
    // read 0.
    std::memset(caps, 0, sizeof *caps);
    if (platform::ActiveFakeInput()) {
        const platform::FakePad* pad = FakePadOf(id);
        if (!pad) return JOYERR_UNPLUGGED;
        FillCaps(caps, pad->axes, pad->buttons, false);
        caps->wXmin = pad->xMin;
        caps->wXmax = pad->xMax;
        caps->wYmin = pad->yMin;
        caps->wYmax = pad->yMax;
        std::snprintf(caps->szPname, sizeof caps->szPname, "Test pad %u", static_cast<unsigned>(id));
        return JOYERR_NOERROR;
    }
    SDL_Joystick* j = JoystickOf(id);
    if (!j) return JOYERR_UNPLUGGED;
    caps->wMid = SDL_JoystickGetVendor(j);
    caps->wPid = SDL_JoystickGetProduct(j);
    if (const char* name = SDL_JoystickName(j)) std::snprintf(caps->szPname, sizeof caps->szPname, "%s", name);
    FillCaps(caps, static_cast<UINT>(SDL_JoystickNumAxes(j)), static_cast<UINT>(SDL_JoystickNumButtons(j)),
             SDL_JoystickNumHats(j) > 0);
    caps->wXmax = caps->wYmax = 65535;
    return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
    if (!info || info->dwSize != sizeof(JOYINFOEX) || id >= kIds) return JOYERR_PARMS;
    // The caller's size and flags survive the clear, and the POV starts centred so a pad without a
    // hat reads as centred.
    const DWORD size = info->dwSize, flags = info->dwFlags;
    std::memset(info, 0, sizeof *info);
    info->dwSize = size;
    info->dwFlags = flags;
    info->dwPOV = JOY_POVCENTERED;
    if (platform::FakeInput* fake = platform::ActiveFakeInput()) {
        ++fake->padReads;
        const platform::FakePad* pad = FakePadOf(id);
        if (!pad) return JOYERR_UNPLUGGED;
        info->dwXpos = pad->x;
        info->dwYpos = pad->y;
        info->dwButtons = pad->buttonMask;
    } else {
        SDL_Joystick* j = JoystickOf(id);
        if (!j) return JOYERR_UNPLUGGED;
        // Refreshes SDL's joystick state, so the reads below see current values even when no event
        // loop has pumped them.
        SDL_JoystickUpdate();
        info->dwXpos = ScaledAxis(j, 0);
        info->dwYpos = ScaledAxis(j, 1);
        info->dwZpos = ScaledAxis(j, 2);
        info->dwRpos = ScaledAxis(j, 3);
        info->dwUpos = ScaledAxis(j, 4);
        info->dwVpos = ScaledAxis(j, 5);
        const int buttons = SDL_JoystickNumButtons(j);
        for (int b = 0; b < buttons && b < 32; ++b)
            if (SDL_JoystickGetButton(j, b)) info->dwButtons |= 1u << b;
        if (SDL_JoystickNumHats(j) > 0) info->dwPOV = PovOf(SDL_JoystickGetHat(j, 0));
    }
    // Counts set bits by clearing the lowest one each pass, e.g. a mask of 0b1011 takes three
    // passes and gives 3.
    for (DWORD m = info->dwButtons; m; m &= m - 1) ++info->dwButtonNumber;
    return JOYERR_NOERROR;
}
