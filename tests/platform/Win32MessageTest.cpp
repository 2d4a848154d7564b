/*
 * Tests the Win32 message queue emulation. Proc records each dispatched message id in g_seen, and
 * ScriptedSource posts one queued MSG per pump, so the tests can see when GetMessageA waits on the
 * host. The fixture installs the source before creating its window and removes it in TearDown. The
 * file also checks the Shift-JIS and UTF-8 conversions, the wrapping millisecond clock, the
 * calendar source behind GetLocalTime and CrtTime, and the post observer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {

// Message ids that reach Proc, in order; SetUp clears it after window creation, so creation
// messages are never compared.
std::vector<UINT> g_seen;
LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    g_seen.push_back(m);
    // Messages go on to DefWindowProcA, which turns SC_CLOSE into WM_CLOSE and destruction in the
    // closing test.
    return DefWindowProcA(w, m, wp, lp);
}

// Posts one scripted host event per pump.
class ScriptedSource : public platform::EventSource {
public:
    std::vector<MSG> events;
    int pumps = 0;
    // The bool argument is ignored; each call is counted, even when nothing is left, and posts at
    // most the oldest scripted event.
    void Pump(bool) override {
        ++pumps;
        if (events.empty()) return;
        const MSG m = events.front();
        events.erase(events.begin());
        PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
    }
};

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        platform::SetEventSource(&source);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "KvQueue";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "KvQueue", "q", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // Cleared again so only messages sent after creation are compared.
        g_seen.clear();
    }
    void TearDown() override {
        // The closing test has already destroyed the window, so IsWindow keeps DestroyWindow from
        // running twice.
        if (IsWindow(window)) DestroyWindow(window);
        platform::SetEventSource(nullptr);
    }
    ScriptedSource source;
    HWND window = nullptr;
};

TEST_F(MessageQueueTest, QuitComesAfterEveryQueuedMessage) {
    // WM_QUIT is posted first yet arrives after WM_USER: quit is delivered only once the queue is
    // empty.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 1, 2);
    MSG m;
    // PM_NOREMOVE leaves WM_USER queued for the GetMessageA that follows.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(m.wParam, 1u);
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_EQ(g_seen, std::vector<UINT>{WM_USER});
    // GetMessageA returns FALSE for WM_QUIT and carries the exit code 3 in wParam; after it the
    // queue is empty.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, GetMessageWaitsOnTheEventSource) {
    source.events.push_back(MSG{window, WM_PAINT, 0, 0, 0, {}});
    MSG m;
    // The queue starts empty, so GetMessageA pumps the source until the scripted WM_PAINT has been
    // posted.
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_PAINT);
    EXPECT_GE(source.pumps, 1);
}

TEST_F(MessageQueueTest, ClosingDestroysTheWindowAndDropsItsMessages) {
    PostMessageA(window, WM_USER, 0, 0);
    // SC_CLOSE is handled before SendMessageA returns: the window is gone, and the WM_USER posted
    // to it earlier is discarded.
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, ShowingActivatesAndSizesMinimisingDeactivates) {
    ShowWindow(window, SW_SHOWDEFAULT);
    ShowWindow(window, SW_MINIMIZE);
    // SW_SHOWDEFAULT gives WM_SHOWWINDOW, WM_ACTIVATEAPP and WM_SIZE; SW_MINIMIZE gives a second
    // WM_SIZE and then WM_ACTIVATEAPP for deactivation.
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_SIZE, WM_SIZE, WM_ACTIVATEAPP}));
    EXPECT_TRUE(IsIconic(window));
}

TEST(PlatformText, ShiftJisRoundTripsThroughUtf8) {
    const std::string sjis = "Kestrovan 6章 ～ Cindral ～";  // compiled as Shift-JIS
    EXPECT_EQ(platform::SjisToUtf8(sjis), reinterpret_cast<const char*>(u8"Kestrovan 6章 ～ Cindral ～"));
    EXPECT_EQ(platform::Utf8ToSjis(platform::SjisToUtf8(sjis)), sjis);
    EXPECT_EQ(platform::SjisCharToCodePoint(0x81, 0x60), 0xFF5Eu);  // wave dash as the original maps it
    // A single byte 0x5C maps to the backslash U+005C.
    EXPECT_EQ(platform::SjisCharToCodePoint('\\'), 0x5Cu);
}

TEST(PlatformClock, FakeClockDrivesTimeAndSleep) {
    platform::FakeClock clock(0xFFFFFFFEu);
    // Starting at 0xFFFFFFFE, sleeping 5 ms gives 4294967294 + 5 = 2^32 + 3, which wraps to 3.
    Sleep(5);
    EXPECT_EQ(timeGetTime(), 3u);  // 32-bit milliseconds wrap
}

TEST(PlatformClock, CalendarSourceGivesLocalTimeAndTheRuntimeTime) {
    // The source returns Unix milliseconds; 90061250 ms past the base is 86400 + 3600 + 60 + 1
    // seconds and 250 ms, and GetLocalTime reports it with no zone offset.
    platform::SetCalendarSource([] { return std::int64_t{978307200} * 1000 + 90061250; });  // 2001-01-02 01:01:01.250
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_EQ((std::vector<int>{t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}),
              (std::vector<int>{2001, 1, 2, 2, 1, 1, 1, 250}));
    // CrtTime is in whole seconds: 90061250 ms truncates to 90061.
    EXPECT_EQ(CrtTime(), 978307200 + 90061);
    // An empty function restores the real calendar, which is later than the fixed 2001 value.
    platform::SetCalendarSource({});
    EXPECT_GT(CrtTime(), 978307200 + 90061);
}

// Every message posted is seen as it is posted, whoever posts it.
TEST_F(MessageQueueTest, PostObserverSeesEveryPost) {
    std::vector<UINT> posted;
    // The observer captures posted by reference, so it is cleared before posted goes out of scope.
    platform::SetPostObserver([&](const MSG& m) { posted.push_back(m.message); });
    source.events.push_back(MSG{window, WM_KEYDOWN, 27, 1, 0, {}});
    PostMessageA(window, WM_USER, 0, 0);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    platform::SetPostObserver({});
    // WM_USER comes first because PostMessageA runs before any pump; the source posts WM_KEYDOWN
    // only when PeekMessageA pumps.
    EXPECT_EQ(posted, (std::vector<UINT>{WM_USER, WM_KEYDOWN}));
}

}  // namespace
