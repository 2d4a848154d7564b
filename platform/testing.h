// Hooks that let tests stand in for the host: the clock, sleeping, the message boxes, the
// program path and the source of window events. Production code never calls these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform {

using TimeSource = std::function<DWORD()>;
// Milliseconds since 1 January 1970 UTC; GetLocalTime reads a calendar set so without a zone.
using CalendarSource = std::function<std::int64_t()>;
using SleepHandler = std::function<void(DWORD)>;
// Shift-JIS text and caption as the game passed them; the result is the box's answer.
using MessageBoxSink = std::function<int(HWND, const std::string& text, const std::string& caption, UINT type)>;

void SetTimeSource(TimeSource source);      // empty: the real millisecond clock
void SetSleepHandler(SleepHandler handler); // empty: really sleep
void SetCalendarSource(CalendarSource source);  // empty: the host's calendar and zone
void SetMessageBoxSink(MessageBoxSink sink); // empty: show on screen / standard error
void SetModuleFileName(const std::string& path);  // empty: the real program path

// Where PeekMessage/GetMessage get host events from. Pump posts the messages it translates;
// with wait it may block until something happens.
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void Pump(bool wait) = 0;
};
void SetEventSource(EventSource* source);  // null: SDL's events
// The host's own source, for a source that passes host events on.
EventSource& HostEventSource();
// Sees every message posted to the queue (by the host's source or PostMessage) as it is posted.
using PostObserver = std::function<void(const MSG&)>;
void SetPostObserver(PostObserver observer);  // empty: none

// The host's millisecond clock and sleep, whatever the hooks above say: for drivers that pace
// a run on a virtual clock to real time.
DWORD HostMilliseconds();
void HostSleep(DWORD milliseconds);

// A clock that moves only when told; Sleep advances it instead of sleeping.
class FakeClock {
public:
    explicit FakeClock(DWORD start = 1000);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    void Set(DWORD now) { now_ = now; }
    void Advance(DWORD ms) { now_ += ms; }
    DWORD Now() const { return now_; }

private:
    DWORD now_;
};

// Collects every message box instead of showing it.
class MessageBoxRecorder {
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT type;
    };
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    std::vector<Box> boxes;
    int answer = IDOK;
};

}  // namespace platform
