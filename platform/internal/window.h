// What other platform modules (the drawing device, input) need of a window.
#pragma once

#include "platform/win32.h"

struct SDL_Window;

namespace platform::detail {

// The SDL window behind a window handle, or null.
SDL_Window* SdlWindowOf(HWND window);
// The window handle of an SDL window id, or null.
HWND WindowFromSdlId(unsigned id);
// Starts SDL's video once; false (with the last error set) when there is no display.
bool EnsureVideo();

}  // namespace platform::detail
