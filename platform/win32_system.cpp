// Clock, sleeping, program path, local time, last error and message boxes.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "platform/com.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {

// Each hook below, when set, replaces the host's answer; the test helpers set and clear them in
// their constructors and destructors.
platform::TimeSource g_timeSource;
platform::SleepHandler g_sleepHandler;
platform::CalendarSource g_calendarSource;
platform::MessageBoxSink g_messageBoxSink;
// Empty means the path is read from /proc/self/exe on each call.
std::string g_moduleFileName;
// Per thread, so one thread's failure never changes another's last error.
thread_local DWORD t_lastError = 0;

DWORD RealMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Monotonic, so it doesn't jump with wall-clock changes; only the low 32 bits of the
    // millisecond count are kept.
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);  // wraps every 49.7 days, as the original clock does
}

// A box can only be shown where there is a screen to show it on.
bool CanShowBoxes() {
    // The offscreen and dummy SDL drivers have no visible screen, so boxes are never shown under
    // them, whatever DISPLAY says.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace

namespace platform {

void SetTimeSource(TimeSource source) { g_timeSource = std::move(source); }
void SetSleepHandler(SleepHandler handler) { g_sleepHandler = std::move(handler); }
void SetCalendarSource(CalendarSource source) { g_calendarSource = std::move(source); }
void SetMessageBoxSink(MessageBoxSink sink) { g_messageBoxSink = std::move(sink); }
void SetModuleFileName(const std::string& path) { g_moduleFileName = path; }
DWORD HostMilliseconds() { return RealMilliseconds(); }
void HostSleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The hooks capture this, so the clock must outlive any timeGetTime or Sleep call made while they
// are set; Sleep then advances now_ instead of waiting.
FakeClock::FakeClock(DWORD start) : now_(start) {
    SetTimeSource([this] { return now_; });
    SetSleepHandler([this](DWORD ms) { now_ += ms; });
}

FakeClock::~FakeClock() {
    // Resets to the host clock whichever clock installed the current hooks.
    SetTimeSource({});
    SetSleepHandler({});
}

MessageBoxRecorder::MessageBoxRecorder() {
    // Records every box and answers with answer as it stands at the time of the call, so a test
    // can change it between boxes.
    SetMessageBoxSink([this](HWND, const std::string& text, const std::string& caption, UINT type) {
        boxes.push_back({text, caption, type});
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxSink({}); }

}  // namespace platform

DWORD timeGetTime() { return g_timeSource ? g_timeSource() : RealMilliseconds(); }

// The host's timer is already fine-grained: the period calls only report success.
UINT timeBeginPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }
UINT timeEndPeriod(UINT period) { return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR; }

// Reports a 1 ms minimum; only the pointer and size are checked.
UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = 1;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

void Sleep(DWORD milliseconds) {
    if (g_sleepHandler) {
        g_sleepHandler(milliseconds);
        return;
    }
    platform::HostSleep(milliseconds);
}

// A path given to SetModuleFileName takes precedence over the link of the running executable.
DWORD GetModuleFileNameA(HINSTANCE, char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = g_moduleFileName;
    if (path.empty()) {
        char link[4096];
        // One byte is held back from the link buffer; readlink adds no terminating zero, and the
        // length it returns is used instead.
        const ssize_t n = readlink("/proc/self/exe", link, sizeof link - 1);
        if (n <= 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
        path.assign(link, static_cast<std::size_t>(n));
    }
    // Like the original: a path that does not fit is cut and the full size returned.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = 0;
    // Example: a 20-byte path into a 10-byte buffer copies 9 bytes plus a zero and returns 10; a
    // path that fits returns its length.
    return static_cast<DWORD>(path.size() < size ? path.size() : size);
}

HINSTANCE GetModuleHandleA(const char*) { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000)); }

std::int64_t CrtTime() {
    // The calendar hook gives milliseconds since the epoch; this returns whole seconds.
    if (g_calendarSource) return g_calendarSource() / 1000;
    return static_cast<std::int64_t>(std::time(nullptr));
}

void GetLocalTime(SYSTEMTIME* out) {
    using namespace std::chrono;
    tm local{};
    std::int64_t ms = 0;
    // A hooked calendar is broken down as UTC, independent of the host's time zone; the host clock
    // uses the local zone.
    if (g_calendarSource) {
        ms = g_calendarSource();
        const time_t t = static_cast<time_t>(ms / 1000);
        gmtime_r(&t, &local);
    } else {
        ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        const time_t t = static_cast<time_t>(ms / 1000);
        localtime_r(&t, &local);
    }
    out->wYear = static_cast<WORD>(local.tm_year + 1900);
    out->wMonth = static_cast<WORD>(local.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    out->wDay = static_cast<WORD>(local.tm_mday);
    out->wHour = static_cast<WORD>(local.tm_hour);
    out->wMinute = static_cast<WORD>(local.tm_min);
    out->wSecond = static_cast<WORD>(local.tm_sec);
    out->wMilliseconds = static_cast<WORD>(ms % 1000);
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char** buffer, DWORD, void*) {
    // Only the allocate-from-system form is served; the caller frees the text with LocalFree,
    // which releases it with free.
    if (!(flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || !(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = nullptr;
    switch (messageId) {
        case ERROR_SUCCESS: text = "The operation completed successfully."; break;
        case ERROR_FILE_NOT_FOUND: text = "The system cannot find the file specified."; break;
        case ERROR_PATH_NOT_FOUND: text = "The system cannot find the path specified."; break;
        case ERROR_ACCESS_DENIED: text = "Access is denied."; break;
        case ERROR_INVALID_HANDLE: text = "The handle is invalid."; break;
        case ERROR_NOT_ENOUGH_MEMORY: text = "Not enough memory resources are available to process this command."; break;
        case ERROR_HANDLE_EOF: text = "Reached the end of the file."; break;
        case ERROR_FILE_EXISTS: text = "The file exists."; break;
        case ERROR_INVALID_PARAMETER: text = "The parameter is incorrect."; break;
        case ERROR_ALREADY_EXISTS: text = "Cannot create a file when that file already exists."; break;
        case ERROR_INVALID_WINDOW_HANDLE: text = "Invalid window handle."; break;
        case ERROR_CANNOT_FIND_WND_CLASS: text = "Cannot find window class."; break;
        case ERROR_CLASS_ALREADY_EXISTS: text = "Class already exists."; break;
        default: break;
    }
    char fallback[64];
    if (!text) {
        // Ids not listed above get a numbered fallback text instead of a failure.
        std::snprintf(fallback, sizeof fallback, "Unknown error %u.", static_cast<unsigned>(messageId));
        text = fallback;
    }
    const std::size_t n = std::strlen(text);
    char* out = static_cast<char*>(std::malloc(n + 3));
    if (!out) return 0;
    std::memcpy(out, text, n);
    // Copies the line break together with its terminating zero. The count returned excludes the
    // zero, e.g. "Access is denied." gives 17 + 2 = 19.
    std::memcpy(out + n, "\r\n", 3);
    *buffer = out;
    return static_cast<DWORD>(n + 2);
}

void* LocalFree(void* memory) {
    std::free(memory);
    return nullptr;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "";
    // With a sink set, nothing is printed or shown, and the sink's answer is returned instead of
    // IDOK.
    if (g_messageBoxSink) return g_messageBoxSink(owner, t, c, type);
    const std::string ut = platform::SjisToUtf8(t);
    const std::string uc = platform::SjisToUtf8(c);
    // Always on standard error too: a box may be missed, the terminal keeps it.
    std::fprintf(stderr, "[%s]\n%s\n", uc.c_str(), ut.c_str());
    std::fflush(stderr);
    if (CanShowBoxes()) {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // Only the icon bits of type choose the kind of box; button bits are ignored and the
        // answer is always IDOK.
        if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
        else if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
        SDL_ShowSimpleMessageBox(flags, uc.c_str(), ut.c_str(), nullptr);
    }
    return IDOK;
}

namespace {
int g_comStarts = 0;
}  // namespace

// Counts starts, so only the first reports S_OK; later ones report S_FALSE until CoUninitialize
// brings the count back to zero.
HRESULT CoInitializeEx(void*, DWORD) { return g_comStarts++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    // Extra calls with no start left are ignored, so the count never goes negative.
    if (g_comStarts > 0) --g_comStarts;
}
