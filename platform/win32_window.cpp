// Window classes, windows and the message queue over SDL2. One thread (the game's) owns every
// window and the queue, as the game uses them.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/internal/window.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/win32.h"

// The window's record. style never holds WS_VISIBLE, which is derived from visible when read.
// width and height are the client size, set at creation and by SetWindowPos only.
struct HWND__ {
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr;
    std::map<std::string, HANDLE> props;
    SDL_Window* sdl = nullptr;
    bool visible = false;
    bool minimized = false;
    int width = 0;
    int height = 0;
};

namespace {

// Of these fields, only proc is read when a window is created.
struct WindowClass {
    UINT style;
    WNDPROC proc;
    HICON icon;
    HCURSOR cursor;
    HBRUSH brush;
};

std::map<std::string, WindowClass> g_classes;
std::set<HWND> g_windows;
std::deque<MSG> g_queue;
// Quit is a flag, not a queued message. TakeMessage produces WM_QUIT only once no other matching
// message remains.
bool g_quitPending = false;
int g_quitCode = 0;
bool g_appActive = false;
// The cursor shows while this is 0 or more, so it starts visible, and each ShowCursor(FALSE) needs
// a matching TRUE.
int g_cursorCount = 0;
platform::EventSource* g_eventSource = nullptr;
platform::PostObserver g_postObserver;

// Only checks set membership, so a destroyed or stale pointer is refused without being
// dereferenced.
bool Alive(HWND w) { return w && g_windows.count(w) != 0; }

void PostToQueue(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = w;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = timeGetTime();
    g_queue.push_back(m);
    // The observer sees each message after it is queued, including those translated from SDL
    // events.
    if (g_postObserver) g_postObserver(m);
}

// Width goes in the low word and height in the high word, each cut to 16 bits. Example: 640×480
// gives 0x01E00280, and a point at x = -5 puts 0xFFFB in the low word.
LPARAM PackSize(int w, int h) { return static_cast<LPARAM>((static_cast<DWORD>(h & 0xFFFF) << 16) | static_cast<DWORD>(w & 0xFFFF)); }

// The application becomes active or inactive as a whole; windows learn of it once per change.
void SetAppActive(bool active) {
    if (g_appActive == active) return;
    g_appActive = active;
    // A copy of the set, because a WM_ACTIVATEAPP handler may destroy windows. The Alive check
    // then skips those.
    std::vector<HWND> ws(g_windows.begin(), g_windows.end());
    for (HWND w : ws)
        if (Alive(w)) SendMessageA(w, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

SDL_HitTestResult HitTest(SDL_Window* sdl, const SDL_Point* area, void*) {
    HWND w = platform::detail::WindowFromSdlId(SDL_GetWindowID(sdl));
    if (!w) return SDL_HITTEST_NORMAL;
    const LRESULT hit = SendMessageA(w, WM_NCHITTEST, 0, PackSize(area->x, area->y));
    // Only HTCAPTION makes the area draggable. DefWindowProcA answers HTCLIENT, so without a
    // handler every point behaves normally.
    return hit == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// Translates SDL's events into the messages the game handles.
class SdlEventSource : public platform::EventSource {
public:
    void Pump(bool wait) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            // Before video is up, a blocking pump sleeps 10 ms so a GetMessage loop does not spin.
            if (wait) SDL_Delay(10);
            return;
        }
        // A look that finds nothing rests up to a millisecond for the next event: a game that
        // peeks between its ticks then waits instead of spinning, and is never late by more.
        // Looking costs about ten times what resting does (on X, several exchanges with the
        // server's connection: a tenth of a millisecond of the processor, near a tenth of a
        // core at a thousand peeks a second), so a peek within a few milliseconds of the last
        // look only rests; events then wait at most that long, well inside a frame.
        const Uint64 now = SDL_GetTicks64();
        // Example: a peek at tick 100 looks, a peek at 102 only rests 1 ms, and a peek at 104
        // looks again, since 104 − 100 is not under 4.
        if (!wait && looked_ && now - lastLook_ < kLookEvery) {
            SDL_Delay(1);
            return;
        }
        looked_ = true;
        lastLook_ = now;
        SDL_Event e;
        // Waits up to 50 ms when blocking and 1 ms when peeking for the first event, then drains
        // whatever else is queued without waiting.
        bool got = SDL_WaitEventTimeout(&e, wait ? 50 : 1) != 0;
        while (got) {
            Translate(e);
            got = SDL_PollEvent(&e) != 0;
        }
    }

private:
    static constexpr Uint64 kLookEvery = 4;  // milliseconds
    bool looked_ = false;
    Uint64 lastLook_ = 0;

    static void Translate(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: {
                // Asked to end from outside (a signal, the session): close every window.
                for (HWND w : g_windows) PostToQueue(w, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            }
            case SDL_WINDOWEVENT: {
                HWND w = platform::detail::WindowFromSdlId(e.window.windowID);
                if (!w) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: PostToQueue(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: SetAppActive(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: SetAppActive(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // The minimized flag keeps WM_SIZE from being sent twice when SDL repeats
                        // the event or ShowWindow has already minimized the window.
                        if (!w->minimized) {
                            w->minimized = true;
                            PostToQueue(w, WM_SIZE, SIZE_MINIMIZED, 0);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Restoring or maximizing reports a size only when leaving the minimized
                        // state, and it reports the tracked size, not SDL's.
                        if (w->minimized) {
                            w->minimized = false;
                            PostToQueue(w, WM_SIZE, SIZE_RESTORED, PackSize(w->width, w->height));
                        }
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: PostToQueue(w, WM_PAINT, 0, 0); break;
                    default: break;
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                HWND w = platform::detail::WindowFromSdlId(e.key.windowID);
                if (!w) break;
                const int vk = platform::VirtualKeyFromScancode(e.key.keysym.scancode);
                if (vk == 0) break;
                const bool down = e.type == SDL_KEYDOWN;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // Alt or F10 makes system-key messages. Alt+F4 then reaches DefWindowProcA as
                // WM_SYSKEYDOWN with VK_F4, which posts a close.
                const bool sys = alt || vk == VK_F10;
                // Repeat count 1. Bit 30 (previous state down) is set for repeats and key-ups, and
                // bit 31 (released) for key-ups. Example: a key-up gives 0xC0000001.
                LPARAM lp = 1;
                if (e.key.repeat) lp |= static_cast<LPARAM>(1) << 30;
                if (!down) lp |= (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31);
                const UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
                PostToQueue(w, msg, static_cast<WPARAM>(vk), lp);
                break;
            }
            default: break;
        }
    }
};

SdlEventSource g_sdlSource;

// A source installed by SetEventSource replaces SDL until it is set back to null.
platform::EventSource& Source() { return g_eventSource ? *g_eventSource : g_sdlSource; }

// A null window matches every message, including those posted with no window. Bounds 0 and 0 match
// every message; otherwise the range includes both ends.
bool Matches(const MSG& m, HWND w, UINT lo, UINT hi) {
    if (w && m.hwnd != w) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

// Takes the first match in posting order. The pending quit ignores the window and range filters,
// and a look without remove leaves it pending.
bool TakeMessage(MSG* out, HWND w, UINT lo, UINT hi, bool remove) {
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, w, lo, hi)) continue;
        *out = *it;
        if (remove) g_queue.erase(it);
        return true;
    }
    if (g_quitPending) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(g_quitCode);
        out->time = timeGetTime();
        if (remove) g_quitPending = false;
        return true;
    }
    return false;
}

}  // namespace

namespace platform {
void SetEventSource(EventSource* source) { g_eventSource = source; }
EventSource& HostEventSource() { return g_sdlSource; }
void SetPostObserver(PostObserver observer) { g_postObserver = std::move(observer); }
}  // namespace platform

namespace platform::detail {

SDL_Window* SdlWindowOf(HWND w) { return Alive(w) ? w->sdl : nullptr; }

HWND WindowFromSdlId(unsigned id) {
    for (HWND w : g_windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w;
    return nullptr;
}

bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Mesa's software rasteriser hands each frame to a worker thread per core by default. For
    // frames of our size waking them costs more than they share: a frame then takes about
    // half again the processor time, and a window at the title twice as much. So the drawing
    // thread rasterises by itself unless the user chose a number; other drivers ignore it.
    setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

}  // namespace platform::detail

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A duplicate name is refused. The atom is 0xC000 plus the class count after insertion, so the
    // first class gets 0xC001, and atoms can repeat after an unregister.
    if (g_classes.count(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    g_classes[wc->lpszClassName] = WindowClass{wc->style, wc->lpfnWndProc, wc->hIcon, wc->hCursor, wc->hbrBackground};
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
    if (!className) return FALSE;
    // Refused while any window of the class exists.
    for (HWND w : g_windows)
        if (w->className == className) return FALSE;
    return g_classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    // A null class name is handled like an unknown one.
    auto cls = className ? g_classes.find(className) : g_classes.end();
    if (cls == g_classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Video starts on the first window, not at program start.
    if (!platform::detail::EnsureVideo()) return nullptr;
    // Every window can carry the drawing device's OpenGL context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    // WS_CAPTION is two style bits, and both must be present for SDL to draw a border.
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    // A default x centres both axes and ignores y. A default y alone centres only y.
    const int sx = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x;
    const int sy = (x == CW_USEDEFAULT || y == CW_USEDEFAULT) ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y;
    // Default size is 640×480. A zero or negative size is raised to 1.
    const int w = width == CW_USEDEFAULT ? 640 : std::max(width, 1);
    const int h = height == CW_USEDEFAULT ? 480 : std::max(height, 1);
    const std::string t = title ? title : "";
    SDL_Window* sdl = SDL_CreateWindow(platform::SjisToUtf8(t).c_str(), sx, sy, w, h, flags);
    if (!sdl) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto* wnd = new HWND__;
    wnd->className = className;
    wnd->title = t;
    // Created hidden, with WS_VISIBLE stripped, so the window is shown only after WM_CREATE
    // succeeds.
    wnd->style = style & ~WS_VISIBLE;
    wnd->exStyle = exStyle;
    wnd->proc = cls->second.proc;
    wnd->sdl = sdl;
    wnd->width = w;
    wnd->height = h;
    // The window joins the set before WM_NCCREATE, so SendMessageA reaches its proc during
    // creation.
    g_windows.insert(wnd);
    SDL_SetWindowHitTest(sdl, HitTest, nullptr);

    // Carries the caller's own title pointer and full style, WS_VISIBLE included.
    CREATESTRUCTA cs{param, instance, menu, parent, h, w, y, x, static_cast<LONG>(style), title, className, exStyle};
    // WM_NCCREATE returning 0 or WM_CREATE returning -1 fails creation. The proc then still
    // receives WM_DESTROY and WM_NCDESTROY from DestroyWindow.
    if (SendMessageA(wnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0 ||
        SendMessageA(wnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(wnd);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(wnd, SW_SHOW);
    return wnd;
}

BOOL DestroyWindow(HWND w) {
    if (!Alive(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Both messages go out while the window is still alive, so handlers can read props. Each may
    // destroy the window recursively, so liveness is checked again after each one.
    SendMessageA(w, WM_DESTROY, 0, 0);
    if (!Alive(w)) return TRUE;  // destroyed from inside its own WM_DESTROY
    SendMessageA(w, WM_NCDESTROY, 0, 0);
    if (!Alive(w)) return TRUE;
    g_windows.erase(w);
    // Drops the window's queued messages, so a later dispatch cannot reach freed memory.
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [w](const MSG& m) { return m.hwnd == w; }),
                  g_queue.end());
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    delete w;
    // When the last window goes, the application turns inactive with no WM_ACTIVATEAPP sent.
    if (g_windows.empty()) g_appActive = false;
    return TRUE;
}

BOOL IsWindow(HWND w) { return Alive(w) ? TRUE : FALSE; }

BOOL ShowWindow(HWND w, int command) {
    if (!Alive(w)) return FALSE;
    // Returns the visibility the window had before the call.
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            if (w->visible) {
                SDL_HideWindow(w->sdl);
                w->visible = false;
                SendMessageA(w, WM_SHOWWINDOW, FALSE, 0);
            }
            break;
        case SW_MINIMIZE:
        // Shows a hidden window first, reports SIZE_MINIMIZED once, and makes the application
        // inactive.
        case SW_SHOWMINIMIZED:
            if (!w->visible) {
                SDL_ShowWindow(w->sdl);
                w->visible = true;
            }
            SDL_MinimizeWindow(w->sdl);
            if (!w->minimized) {
                w->minimized = true;
                SendMessageA(w, WM_SIZE, SIZE_MINIMIZED, 0);
            }
            SetAppActive(false);
            break;
        // Every other command is treated as show and restore.
        default: {
            const bool first = !w->visible;
            if (first) {
                SDL_ShowWindow(w->sdl);
                w->visible = true;
                SendMessageA(w, WM_SHOWWINDOW, TRUE, 0);
            }
            if (w->minimized) SDL_RestoreWindow(w->sdl);
            // The WM_SHOWWINDOW handler may have destroyed the window.
            if (!Alive(w)) break;
            SDL_RaiseWindow(w->sdl);
            // A shown top-level window becomes the active one, and learns its size.
            SetAppActive(true);
            // Reports the size on first show or when leaving minimized. The WM_ACTIVATEAPP
            // handlers inside SetAppActive may have destroyed the window.
            if (Alive(w) && (first || w->minimized)) {
                w->minimized = false;
                SendMessageA(w, WM_SIZE, SIZE_RESTORED, PackSize(w->width, w->height));
            }
            break;
        }
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND w) {
    if (!Alive(w)) return FALSE;
    // Paints synchronously, and only while the window is visible.
    if (w->visible) SendMessageA(w, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL IsWindowVisible(HWND w) { return Alive(w) && w->visible ? TRUE : FALSE; }
BOOL IsIconic(HWND w) { return Alive(w) && w->minimized ? TRUE : FALSE; }

LONG_PTR GetWindowLongPtrA(HWND w, int index) {
    if (!Alive(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_STYLE: return static_cast<LONG_PTR>(w->style | (w->visible ? WS_VISIBLE : 0));
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND w, int index, LONG_PTR value) {
    if (!Alive(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The old value comes through GetWindowLongPtrA, which also records the error for an unknown
    // index.
    LONG_PTR old = GetWindowLongPtrA(w, index);
    switch (index) {
        case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWL_STYLE:
            // WS_VISIBLE in the new style is ignored. Only the WS_CAPTION bits change SDL's
            // border.
            w->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
            SDL_SetWindowBordered(w->sdl, (w->style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
            break;
        case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    return old;
}

BOOL SetWindowPos(HWND w, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!Alive(w)) return FALSE;
    // The insert-after window is ignored. Moving and resizing send no WM_SIZE. SWP_HIDEWINDOW
    // hides without WM_SHOWWINDOW, while SWP_SHOWWINDOW goes through ShowWindow and its messages.
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(w->sdl, x, y);
    if (!(flags & SWP_NOSIZE)) {
        w->width = std::max(cx, 1);
        w->height = std::max(cy, 1);
        SDL_SetWindowSize(w->sdl, w->width, w->height);
    }
    if (flags & SWP_HIDEWINDOW) {
        SDL_HideWindow(w->sdl);
        w->visible = false;
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(w, SW_SHOW);
    return TRUE;
}

// The host decorates windows outside their client area: outer and client sizes agree.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

BOOL GetClientRect(HWND w, RECT* rect) {
    if (!Alive(w) || !rect) return FALSE;
    *rect = RECT{0, 0, w->width, w->height};
    return TRUE;
}

BOOL SetWindowTextA(HWND w, const char* text) {
    if (!Alive(w)) return FALSE;
    w->title = text ? text : "";
    // The title is stored as given and converted by SjisToUtf8 only for SDL, so FindWindowA
    // compares the unconverted text.
    SDL_SetWindowTitle(w->sdl, platform::SjisToUtf8(w->title).c_str());
    return TRUE;
}

HWND FindWindowA(const char* className, const char* title) {
    // A null filter matches any window. The first match in pointer order wins.
    for (HWND w : g_windows) {
        if (className && w->className != className) continue;
        if (title && w->title != title) continue;
        return w;
    }
    return nullptr;
}

HWND GetDesktopWindow() { return nullptr; }
HWND GetForegroundWindow() {
    // While active, the first visible window in pointer order.
    if (!g_appActive) return nullptr;
    for (HWND w : g_windows)
        if (w->visible) return w;
    return nullptr;
}

BOOL SetPropA(HWND w, const char* name, HANDLE data) {
    if (!Alive(w) || !name) return FALSE;
    // Setting a name that already exists replaces its value.
    w->props[name] = data;
    return TRUE;
}

HANDLE GetPropA(HWND w, const char* name) {
    if (!Alive(w) || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND w, const char* name) {
    if (!Alive(w) || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE old = it->second;
    w->props.erase(it);
    return old;
}

LRESULT DefWindowProcA(HWND w, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        // TRUE lets creation go on. For WM_SYSCOMMAND only the command bits above the low four are
        // compared.
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(w); return 0;
        case WM_NCHITTEST: return HTCLIENT;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessageA(w, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: ShowWindow(w, SW_MINIMIZE); break;
                case SC_RESTORE: ShowWindow(w, SW_RESTORE); break;
                default: break;
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Only Alt+F4 arrives here as a system key, and it posts a close rather than closing
            // at once.
            if (wParam == static_cast<WPARAM>(VK_F4) && Alive(w)) PostToQueue(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        default: return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null proc falls back to the default handling.
    return proc ? proc(w, message, wParam, lParam) : DefWindowProcA(w, message, wParam, lParam);
}

int ShowCursor(BOOL show) {
    g_cursorCount += show ? 1 : -1;
    // The count is kept even before video starts, but SDL's cursor follows it only once video is
    // up.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_cursorCount;
}

// The program has no resources: an icon or cursor id stands for the host's default.
HICON LoadIconA(HINSTANCE, std::uintptr_t id) { return reinterpret_cast<HICON>(id); }
HCURSOR LoadCursorA(HINSTANCE, std::uintptr_t id) { return reinterpret_cast<HCURSOR>(id); }
HBRUSH GetStockBlackBrush() { return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(4)); }

BOOL PeekMessageA(MSG* msg, HWND w, UINT lo, UINT hi, UINT remove) {
    if (!msg) return FALSE;
    // Pumps only when nothing matches, then looks again. A peek may therefore rest about a
    // millisecond.
    if (!TakeMessage(msg, w, lo, hi, false)) Source().Pump(false);
    return TakeMessage(msg, w, lo, hi, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND w, UINT lo, UINT hi) {
    if (!msg) return -1;
    while (!TakeMessage(msg, w, lo, hi, true)) Source().Pump(true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

// No character messages are produced, so windows see only key messages.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    // Messages posted with no window are dropped here and yield 0.
    if (!msg || !Alive(msg->hwnd)) return 0;
    return msg->hwnd->proc ? msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL WaitMessage() {
    MSG m;
    // Returns after a single pump, whether or not anything arrived.
    if (!TakeMessage(&m, nullptr, 0, 0, false)) Source().Pump(true);
    return TRUE;
}

LRESULT SendMessageA(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Alive(w) || !w->proc) return 0;
    // Calls the proc directly and synchronously, bypassing the queue.
    return w->proc(w, message, wParam, lParam);
}

BOOL PostMessageA(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed: the message is queued with no window, GetMessageA returns it, and
    // DispatchMessageA drops it.
    if (w && !Alive(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PostToQueue(w, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // Repeated calls keep the latest code but yield a single WM_QUIT.
    g_quitPending = true;
    g_quitCode = exitCode;
}
