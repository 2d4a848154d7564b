/*
 * Exercises three start-up probes: single-copy guarding by TAppInstance, the DirectX version that
 * TDXVersion derives from which OpenGL contexts the host can create, and TSystemInfo's memory and
 * clock measurement. The instance tests point named mutexes at a temporary lock folder per test
 * through platform::SetMutexFolder, and children forked by AcquireInChild inherit that setting.
 * The DX tests swap the OpenGL probe for a lambda and put the default back in TearDown. The system
 * info test runs under a FakeClock starting at 5000, so the time it spends can be read off the
 * clock.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing.h"
#include "platform/win32_file.h"
#include "platform/win32_mutex.h"
#include "platform/win32_sysinfo.h"
#include "pro_common/code/TUtility/TAppInstance.h"
#include "pro_common/code/TUtility/TDXVersion.h"
#include "pro_common/code/TUtility/TSystemInfo.h"
#include "support/TestSupport.h"

namespace {

class AppInstanceTest : public ::testing::Test {
protected:
    // Each test gets a fresh lock folder; TearDown resets it to an empty path before the TempDir
    // member is destroyed, so later tests never use a folder that is gone.
    void SetUp() override { platform::SetMutexFolder(locks.Path()); }
    void TearDown() override { platform::SetMutexFolder(""); }
    kvtest::TempDir locks;
};

// Runs one Acquire in a separate process: its exit code is 1 when it was refused.
int AcquireInChild(const char* name) {
    // A forked child is another process, so a mutex held here counts as held elsewhere; _exit
    // skips atexit handlers and static destructors of the state copied from the parent.
    const pid_t pid = fork();
    if (pid == 0) {
        TAppInstance other(name, "title", "class");
        _exit(other.Acquire() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 when the child did not exit normally, such as on a signal, so a crash never reads as 0 or
    // 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A visible top-level window with the same title and class makes Acquire fail before any mutex is
// opened, which is why GetMutex stays null.
TEST_F(AppInstanceTest, CopyFindingTheFirstCopysWindowIsRefusedWithoutMakingAMutex) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "KvProbeClass";
    // The class must be registered before the window can be created with it; the test stops here
    // if that fails.
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND first = CreateWindowExA(0, "KvProbeClass", "Probe title", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(first, nullptr);

    TAppInstance second("KvProbeMutex", "Probe title", "KvProbeClass");
    EXPECT_FALSE(second.Acquire());
    EXPECT_EQ(second.GetMutex(), nullptr);
    // The same class under another title is another program.
    TAppInstance other("KvProbeMutex", "Other title", "KvProbeClass");
    EXPECT_TRUE(other.Acquire());

    DestroyWindow(first);
    UnregisterClassA("KvProbeClass", nullptr);
}

// The first copy holds the mutex only inside the block; once it is destroyed a fresh child
// acquires the same name again.
TEST_F(AppInstanceTest, MutexRefusesASecondCopyUntilTheFirstIsGone) {
    {
        TAppInstance first("KvProbeMutex", "t", "c");
        ASSERT_TRUE(first.Acquire());
        EXPECT_NE(first.GetMutex(), nullptr);
        // A copy started before the first has a window: another process, and this one too.
        EXPECT_EQ(AcquireInChild("KvProbeMutex"), 1);
        TAppInstance sameProcess("KvProbeMutex", "t", "c");
        EXPECT_FALSE(sameProcess.Acquire());
        // Unlike the window check, refusal through the mutex still leaves the refused copy with a
        // handle.
        EXPECT_NE(sameProcess.GetMutex(), nullptr);
        // Another name is another program.
        EXPECT_EQ(AcquireInChild("KvOtherMutex"), 0);
    }
    EXPECT_EQ(AcquireInChild("KvProbeMutex"), 0);
}

// A mutex name with a backslash and a slash maps to one lock file in the test folder, each
// separator turned into an underscore; the second create returns a handle yet reports
// ERROR_ALREADY_EXISTS.
TEST_F(AppInstanceTest, NamesWithSeparatorsStayInTheLockFolder) {
    HANDLE a = CreateMutexA(nullptr, FALSE, "Local\\Kv/Probe");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE b = CreateMutexA(nullptr, FALSE, "Local\\Kv/Probe");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(kvtest::FileExists(locks / "kv-mutex-Local_Kv_Probe.lock"));
    CloseHandle(b);
    CloseHandle(a);
}

class DXVersionTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetOpenGLProbe({}); }
};

// best encodes the highest context as major * 10 + minor, and the probe accepts any version at or
// below it: 45 and 33 both give 0x801, 21 gives 0x700, and 0 refuses every context and gives 0.
TEST_F(DXVersionTest, VersionFollowsWhichContextTheHostCanMake) {
    struct Case {
        int best;  // highest context version the host offers, as major * 10 + minor
        std::uint32_t code;
        const char* text;
    };
    for (const Case& c : {Case{45, 0x801, "DirectX 8.1 or better"}, Case{33, 0x801, "DirectX 8.1 or better"},
                          Case{21, 0x700, "DirectX 7"}, Case{0, 0, "No DirectX installed"}}) {
        // The lambda captures c by reference; c lives through the whole iteration in which
        // TDXVersion is built and queried.
        platform::SetOpenGLProbe([&](int major, int minor) { return major * 10 + minor <= c.best; });
        TDXVersion version;
        EXPECT_EQ(version.GetVersion(), c.code) << c.best;
        EXPECT_EQ(version.GetText(), c.text) << c.best;
    }
}

// A zero minor digit drops the ".0", so 0x800 reads "DirectX 8", while 0x601 keeps "6.1"; codes
// outside the known set give "Unknown Version".
TEST_F(DXVersionTest, TextsOfTheCodes) {
    EXPECT_EQ(TDXVersion::TextOf(0x601), "DirectX 6.1");
    EXPECT_EQ(TDXVersion::TextOf(0x500), "DirectX 5");
    EXPECT_EQ(TDXVersion::TextOf(0x800), "DirectX 8");
    EXPECT_EQ(TDXVersion::TextOf(0x400), "Unknown Version");
    EXPECT_EQ(TDXVersion::TextOf(0x802), "Unknown Version");
}

TEST_F(DXVersionTest, ThisHostRunsTheDevice) {
    // The tests run on the software rasteriser without a display: it offers OpenGL 3.3 core.
    EXPECT_TRUE(platform::CanCreateOpenGLContext(3, 3));
    EXPECT_GE(GetDXVersion(), 0x800u);
}

TEST(SystemInfoTest, MeasuresMemoryAndTakesASecondWithATimeStampCounter) {
    platform::FakeClock clock(5000);
    TSystemInfo info;
    EXPECT_GT(info.GetPhysicalMemory(), 0u);
    // Without a time stamp counter no timing is done and the fake clock stays at 5000; with one,
    // at least 1000 units pass and the vendor string has the 12 characters of a CPUID vendor id.
    if (IsProcessorFeaturePresent(PF_RDTSC_INSTRUCTION_AVAILABLE)) {
        EXPECT_GE(clock.Now(), 6000u);
        EXPECT_GT(info.GetClockTicks(), 0u);
        EXPECT_EQ(info.GetVendor().size(), 12u);
    } else {
        EXPECT_EQ(clock.Now(), 5000u);
    }
}

}  // namespace
