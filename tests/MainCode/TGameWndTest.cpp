#include "MainCode/TGameWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/TLoop.h"
#include "MainCode/WinMain.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "platform/win32_sysinfo.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::string> g_events;

// A texture that only the cache holds: the next texture purge removes it. While a test
// watches for purges, every event first notes a purge that happened since the last one.
bool g_watchPurges = false;
void CacheUnusedTexture() { TTexture8::CreateNamed("only cached", 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0); }
void NotePurge() {
    if (!g_watchPurges || TTexture8::Find("only cached")) return;
    g_events.push_back("purge textures");
    CacheUnusedTexture();
}
void Event(const std::string& event) {
    NotePurge();
    g_events.push_back(event);
}
const std::vector<std::string>& Seen() {
    NotePurge();
    return g_events;
}

// A sound of cache 0 that nothing uses: the next sound purge removes it.
constexpr unsigned kUnusedSound = 5;
TSoundCache* Sounds() { return TDSound8::GetInstance()->GetCache(0); }
bool UnusedSoundLoaded() { return Sounds() && Sounds()->GetLoaded().count(kUnusedSound) != 0; }
void LoadUnusedSound() {
    if (!Sounds()) return;
    Sounds()->Load(kUnusedSound);
    Sounds()->Unload(kUnusedSound);
}

// A state that records what the window does with it and returns scripted results.
class RecordingLoop : public TLoop {
public:
    RecordingLoop(TGameWnd* w, std::string name, std::vector<int> results = {})
        : TLoop(w), name_(std::move(name)), results_(std::move(results)) {}
    ~RecordingLoop() override {
        Event("~" + name_);
        LoadUnusedSound();
    }
    int Update() override {
        Event("update " + name_);
        const int r = calls_ < results_.size() ? results_[calls_] : kContinue;
        ++calls_;
        return r;
    }
    void Draw() override { Event("draw " + name_); }
    void Stop() override {
        TLoop::Stop();
        Event("stop " + name_);
    }
    void Start() override {
        TLoop::Start();
        Event("start " + name_);
    }

private:
    std::string name_;
    std::vector<int> results_;
    std::size_t calls_ = 0;
};

TGameWnd* MakeWindow() {
    return new TGameWnd(0, "KvTestClass", "test", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
}

class GameWndStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        TDSound8::GetInstance()->CreateCache("", "se.pse/", 0, -10000, 0);
        CacheUnusedTexture();
        g_watchPurges = true;
        wnd = MakeWindow();
    }
    void TearDown() override {
        delete wnd;
        g_watchPurges = false;
        TDSound8::GetInstance()->Release();
    }
    kvtest::TestDevice device;
    TGameWnd* wnd = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(GameWndStackTest, PushStopsOldTopBeforeStartingNewOne) {
    wnd->PushLoop(new RecordingLoop(wnd, "a"));
    wnd->PushLoop(new RecordingLoop(wnd, "b"));
    EXPECT_EQ(Seen(), (Events{"start a", "stop a", "start b"}));
    EXPECT_EQ(wnd->CountLoops(), 2u);
}

TEST_F(GameWndStackTest, QueueStartsOnEmptyStackOnlyAndOtherwiseTouchesNothing) {
    wnd->QueueLoop(new RecordingLoop(wnd, "a"));
    wnd->QueueLoop(new RecordingLoop(wnd, "b"));
    EXPECT_EQ(Seen(), (Events{"start a"}));
    EXPECT_EQ(wnd->CountLoops(), 2u);
}

TEST_F(GameWndStackTest, FinishedTopIsDestroyedPurgedAndTheOneBelowStarted) {
    wnd->PushLoop(new RecordingLoop(wnd, "below"));
    wnd->PushLoop(new RecordingLoop(wnd, "top", {1}));
    g_events.clear();
    EXPECT_TRUE(wnd->OnIdle());
    EXPECT_EQ(Seen(), (Events{"update top", "~top", "purge textures", "start below"}));
    EXPECT_FALSE(UnusedSoundLoaded());
}

TEST_F(GameWndStackTest, ReplacingItselfByTrimQueueAndFinish) {
    wnd->PushLoop(new RecordingLoop(wnd, "bottom"));
    auto* current = new RecordingLoop(wnd, "current", {1});
    wnd->PushLoop(current);
    g_events.clear();
    wnd->TrimLoops(1);
    wnd->QueueLoop(new RecordingLoop(wnd, "next"));
    EXPECT_TRUE(wnd->OnIdle());
    EXPECT_EQ(Seen(), (Events{"~bottom", "purge textures", "update current", "~current",
                                "purge textures", "start next"}));
    EXPECT_FALSE(UnusedSoundLoaded());
    EXPECT_EQ(wnd->CountLoops(), 1u);
}

TEST_F(GameWndStackTest, QuitWithFinishedClosesWithoutPopping) {
    wnd->PushLoop(new RecordingLoop(wnd, "a", {5}));
    EXPECT_FALSE(wnd->OnIdle());
    EXPECT_EQ(wnd->CountLoops(), 1u);
    g_events.clear();
    wnd->ClearLoops();
    EXPECT_EQ(Seen(), (Events{"~a", "purge textures"}));
    EXPECT_FALSE(UnusedSoundLoaded());
    EXPECT_EQ(wnd->GetTop(), nullptr);
}

TEST_F(GameWndStackTest, EmptyStackClosesTheWindowInsteadOfCallingThroughNothing) {
    EXPECT_FALSE(wnd->OnIdle());
    wnd->PushLoop(new RecordingLoop(wnd, "last", {1}));
    EXPECT_TRUE(wnd->OnIdle());
    EXPECT_EQ(wnd->GetTop(), nullptr);
    EXPECT_FALSE(wnd->OnIdle());
}

TEST_F(GameWndStackTest, DeactivationStopsTopAndReactivationStartsIt) {
    wnd->PushLoop(new RecordingLoop(wnd, "a"));
    g_events.clear();
    wnd->OnSize(SIZE_MINIMIZED, 0);
    wnd->OnSize(SIZE_RESTORED, 0);
    wnd->OnActivateApp(FALSE);
    wnd->OnActivateApp(TRUE);
    EXPECT_EQ(Seen(), (Events{"stop a", "start a", "stop a", "start a"}));
}

// A window whose start-up pushes one recording state; the game runs until it quits.
class RunWnd : public TGameWnd {
public:
    RunWnd(std::vector<int> results)
        : TGameWnd(0, "KvRunClass", "run", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0),
          results_(std::move(results)) {}
    void OnInit() override {
        TGameWnd::OnInit();
        ClearLoops();
        PushLoop(new RecordingLoop(this, "game", results_));
    }
    std::vector<int> results_;
};

// Runs keep their single-copy lock to themselves and find a device layer that works.
class GameWndRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMutexFolder(locks.Path());
        platform::SetOpenGLProbe([](int, int) { return true; });
    }
    void TearDown() override {
        platform::SetOpenGLProbe({});
        platform::SetMutexFolder("");
    }
    kvtest::TempDir locks;
};

TEST_F(GameWndRunTest, RunsTheTopStateUntilItQuitsThenShutsDown) {
    g_events.clear();
    platform::FakeClock clock;
    RunWnd wnd({2, 2, 4});
    EXPECT_EQ(wnd.Run(1), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "update game"), 3);
    EXPECT_EQ(g_events.back(), "~game");  // cleared at shut-down
    EXPECT_FALSE(wnd.IsStarted());
    EXPECT_FALSE(IsWindow(wnd.GetHandle()));
}

TEST_F(GameWndRunTest, StartUpErrorIsLoggedShownAndEndsWithNonZeroCode) {
    kvtest::TempDir dir;
    platform::SetModuleFileName(dir / "kestrovan");
    platform::MessageBoxRecorder boxes;
    // A class of the game window's name already exists: registering it fails.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Quorandel Kestrovan";
    ASSERT_NE(RegisterClassExA(&wc), 0);

    EXPECT_NE(WinMain(nullptr, nullptr, nullptr, 1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "TransactionError");
    EXPECT_NE(boxes.boxes[0].text.find("file : TGameWnd\r\nline : 660\r\n"), std::string::npos);
    EXPECT_NE(boxes.boxes[0].text.find("error : ウィンドウの初期化に失敗しました。\r\n"), std::string::npos);
    EXPECT_EQ(kvtest::ReadText(dir / "ErrorLog.txt"), boxes.boxes[0].text);
    platform::SetModuleFileName("");
    UnregisterClassA("Quorandel Kestrovan", nullptr);
}

TEST_F(GameWndRunTest, SecondCopyIsRefusedWithAWarningAndAFailureCode) {
    platform::MessageBoxRecorder boxes;
    TAppInstance first("Quorandel_Kestrovan", "another", "another");
    ASSERT_TRUE(first.Acquire());
    TGameWnd wnd(0, "KvRunClass", "run", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_NE(wnd.Run(1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "多重起動禁止");
    EXPECT_EQ(boxes.boxes[0].caption, "警告");
    EXPECT_EQ(boxes.boxes[0].type, MB_ICONWARNING);
    EXPECT_EQ(wnd.GetHandle(), nullptr);
    EXPECT_EQ(FindWindowA("KvRunClass", nullptr), nullptr);
}

TEST_F(GameWndRunTest, OldDrawingSystemIsRefusedWithTheInstalledVersion) {
    platform::MessageBoxRecorder boxes;
    platform::SetOpenGLProbe([](int major, int) { return major < 3; });
    TGameWnd wnd(0, "KvRunClass", "run", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_NE(wnd.Run(1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "このゲームををプレイするには\r\nDirectX 8.0 以降のバージョンのインストールが必要です。\r\n"
              "DirectX 8.0 をインストールして再起動してください。\r\n\r\n現在のバージョン : DirectX 7");
    EXPECT_EQ(boxes.boxes[0].caption, "警告");
    EXPECT_EQ(wnd.GetHandle(), nullptr);
}

}  // namespace
