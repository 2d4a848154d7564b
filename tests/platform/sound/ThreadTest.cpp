/*
 * Exercises the emulated Win32 events and threads. An auto-reset event releases one wait, while a
 * manual-reset event stays signalled, and WaitForMultipleObjects reports the lowest signalled
 * index. A thread from _beginthreadex starts at once, and its handle becomes signalled when it
 * returns. platform::WaitThreadsIdle lets a test block until the worker has consumed its event and
 * is waiting again.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sound_testing.h"
#include "platform/win32_file.h"
#include "platform/win32_thread.h"

namespace {

TEST(Events, AutoResetReleasesOneWaitManualResetStays) {
    HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE manualEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(autoEvent, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manualEvent));
    EXPECT_EQ(WaitForSingleObject(manualEvent, 1), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(autoEvent));
    EXPECT_TRUE(CloseHandle(manualEvent));
    // Once closed, a handle can be neither set nor waited on; named events are not supported and
    // give nullptr.
    EXPECT_FALSE(SetEvent(autoEvent));
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_FAILED);
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "named"), nullptr);
}

TEST(Events, WaitForManyGivesTheLowestSignalledIndexAndConsumesOnlyIt) {
    HANDLE h[3];
    for (auto& e : h) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetEvent(h[2]);
    SetEvent(h[1]);
    // Index 1 wins over index 2 and only it is consumed, so the next wait returns 2.
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, INFINITE), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(h[0]);
    SetEvent(h[1]);
    // Waiting for all while h[2] is unset times out and takes nothing. After SetEvent(h[2]) the
    // same wait succeeds and consumes all three, so the following wait-any times out.
    EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(h[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(0, h, FALSE, 0), WAIT_FAILED);
    for (auto& e : h) CloseHandle(e);
}

// go is auto-reset, so each SetEvent counts one round, and quit is manual-reset, so it stays set.
// Run loops while index 0 wins, which means a set go is served before quit and any other wait
// result ends the thread.
struct Worker {
    HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> rounds{0};
    static unsigned Run(void* self) {
        auto* w = static_cast<Worker*>(self);
        HANDLE both[2] = {w->go, w->quit};
        while (WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0) ++w->rounds;
        return 7;
    }
    ~Worker() {
        CloseHandle(go);
        CloseHandle(quit);
    }
};

TEST(Threads, RunAtOnceSignalTheirHandleAtTheEndAndCountAsIdleWhileWaiting) {
    Worker w;
    unsigned id = 0;
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Worker::Run, &w, 0, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    for (int i = 1; i <= 3; ++i) {
        SetEvent(w.go);
        // Idle only once the worker has taken the event and waits again.
        ASSERT_TRUE(platform::WaitThreadsIdle());
        EXPECT_EQ(w.rounds.load(), i);
    }
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(w.quit);
    // The handle stays signalled after the thread exits, so the second zero-timeout wait also
    // succeeds.
    EXPECT_EQ(WaitForSingleObject(thread, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(platform::WaitThreadsIdle(0));
}

}  // namespace
