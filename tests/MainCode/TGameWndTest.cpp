/*
 * Tests the game window's stack of states, its start-up and shut-down through Run, and its
 * handling of window messages. Recording states append what happens to them to one shared event
 * list. A texture that only the cache holds and a sound that nothing uses make texture purges show
 * up as "purge textures" events, and make sound purges show up as the sound going missing. The
 * stack fixture works on a bare window over a test device. The run fixture gives each run its own
 * lock folder and a game folder with settings, and unregisters the window classes afterwards. The
 * message fixture starts a window by hand and drives it with messages, a fake clock and fake keys.
 */
#include "MainCode/TGameWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/TBasicD3DDeviceBuilder.h"
#include "MainCode/TLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "MainCode/TStepLoop.h"
#include "MainCode/WinMain.h"
#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "platform/win32_sysinfo.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/RecordingHost.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"
#include "tools/GameFiles.h"


namespace {

// Ordered log of what the states and the purge watcher saw; tests clear it before the sequence
// they check, so start and stop events from setting up are not compared.
std::vector<std::string> g_events;

// A texture that only the cache holds: the next texture purge removes it. While a test
// watches for purges, every event first notes a purge that happened since the last one.
bool g_watchPurges = false;
// Makes a 4x4 managed texture under a fixed name that no state holds, so the next purge removes it
// and Find no longer returns it.
void CacheUnusedTexture() { TTexture8::CreateNamed("only cached", 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0); }
void NotePurge() {
    // If the texture still exists, no purge happened. Otherwise one purge is logged and the
    // texture is made again so the next purge can be seen too, so two purges with no event between
    // them log as one.
    if (!g_watchPurges || TTexture8::Find("only cached")) return;
    g_events.push_back("purge textures");
    CacheUnusedTexture();
}
// The purge check comes first so that a purge which happened before this event is logged before
// it.
void Event(const std::string& event) {
    NotePurge();
    g_events.push_back(event);
}
// Checking here as well catches a purge that came after the last event, so it still appears at the
// end of the list.
const std::vector<std::string>& Seen() {
    NotePurge();
    return g_events;
}

// A sound of cache 0 that nothing uses: the next sound purge removes it.
constexpr unsigned kUnusedSound = 5;
// May be null when cache 0 was not created, which is why both helpers below test it first.
TSoundCache* Sounds() { return TDSound8::GetInstance()->GetCache(0); }
bool UnusedSoundLoaded() { return Sounds() && Sounds()->GetLoaded().count(kUnusedSound) != 0; }
// Loading and then unloading leaves the sound in the loaded set with nothing using it; the tests
// then expect a purge to drop it, which UnusedSoundLoaded reports.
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
    // Putting the unused sound back on destruction means that a later false from UnusedSoundLoaded
    // shows a sound purge after this state went away.
    ~RecordingLoop() override {
        Event("~" + name_);
        LoadUnusedSound();
    }
    int Update() override {
        Event("update " + name_);
        // Call n returns results_[n] and then kContinue once the script runs out; for example {2,
        // 2, 4} gives 2, 2, 4, kContinue, and so on.
        const int r = calls_ < results_.size() ? results_[calls_] : kContinue;
        ++calls_;
        return r;
    }
    void Draw() override { Event("draw " + name_); }
    TDSound8* Sound() const { return sound_; }
    TD3D8* Device() const { return device_; }
    // The base class runs first, so the event is only logged once the state has really been
    // stopped.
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
    // The sound cache exists before any state can load into it, and the watched texture is cached
    // before watching starts so no purge is logged at set-up; the window comes last.
    void SetUp() override {
        g_events.clear();
        TDSound8::GetInstance()->CreateCache("", "se.pse/", 0, -10000, 0);
        CacheUnusedTexture();
        g_watchPurges = true;
        wnd = MakeWindow();
    }
    // Deleting the window destroys the states still on it while purges are still watched; only
    // after that are watching and the sound released.
    void TearDown() override {
        delete wnd;
        g_watchPurges = false;
        TDSound8::GetInstance()->Release();
    }
    kvtest::TestDevice device;
    TGameWnd* wnd = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(GameWndStackTest, StatesReachTheDeviceAndTheSoundThroughTheWindow) {
    auto* state = new RecordingLoop(wnd, "a");
    wnd->PushLoop(state);
    EXPECT_EQ(wnd->GetSound(), TDSound8::GetInstance());
    EXPECT_EQ(state->Sound(), TDSound8::GetInstance());
    EXPECT_EQ(state->Device(), TD3D8::GetInstance());
}

// Each push stops the old top before starting the new one; both states stay on the stack.
TEST_F(GameWndStackTest, PushStopsOldTopBeforeStartingNewOne) {
    wnd->PushLoop(new RecordingLoop(wnd, "a"));
    wnd->PushLoop(new RecordingLoop(wnd, "b"));
    EXPECT_EQ(Seen(), (Events{"start a", "stop a", "start b"}));
    EXPECT_EQ(wnd->CountLoops(), 2u);
}

// A queued state starts only when the stack was empty. Queuing onto a non-empty stack adds "b"
// without stopping "a" or starting "b".
TEST_F(GameWndStackTest, QueueStartsOnEmptyStackOnlyAndOtherwiseTouchesNothing) {
    wnd->QueueLoop(new RecordingLoop(wnd, "a"));
    wnd->QueueLoop(new RecordingLoop(wnd, "b"));
    EXPECT_EQ(Seen(), (Events{"start a"}));
    EXPECT_EQ(wnd->CountLoops(), 2u);
}

// An Update result of 1 finishes the top: it is destroyed, textures and sounds are purged, and
// only then is the state below started.
TEST_F(GameWndStackTest, FinishedTopIsDestroyedPurgedAndTheOneBelowStarted) {
    wnd->PushLoop(new RecordingLoop(wnd, "below"));
    wnd->PushLoop(new RecordingLoop(wnd, "top", {1}));
    g_events.clear();
    EXPECT_TRUE(wnd->OnIdle());
    EXPECT_EQ(Seen(), (Events{"update top", "~top", "purge textures", "start below"}));
    EXPECT_FALSE(UnusedSoundLoaded());
}

// TrimLoops(1) destroys "bottom" at once, before any update. The queued "next" waits beneath
// "current" without starting, and takes over once "current" returns 1. That leaves one state, with
// a purge after each destruction.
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

// An Update result of 5 makes OnIdle report false while the state stays on the stack; it is
// destroyed and purged only by ClearLoops.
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

// The pass that pops the last state still returns true; the following pass sees an empty stack and
// returns false.
TEST_F(GameWndStackTest, EmptyStackClosesTheWindowInsteadOfCallingThroughNothing) {
    EXPECT_FALSE(wnd->OnIdle());
    wnd->PushLoop(new RecordingLoop(wnd, "last", {1}));
    EXPECT_TRUE(wnd->OnIdle());
    EXPECT_EQ(wnd->GetTop(), nullptr);
    EXPECT_FALSE(wnd->OnIdle());
}

// Minimised stops, restored starts, SIZE_MAXHIDE stops, activating starts and deactivating stops,
// which gives the five events below in that order.
TEST_F(GameWndStackTest, ActivationStopsAndStartsTheTopOnlyWhileTheDeviceRuns) {
    wnd->PushLoop(new RecordingLoop(wnd, "a"));
    g_events.clear();
    wnd->OnSize(SIZE_MINIMIZED, 0);
    wnd->OnSize(SIZE_RESTORED, 0);
    wnd->OnSize(SIZE_MAXHIDE, 0);
    wnd->OnActivateApp(TRUE);
    wnd->OnActivateApp(FALSE);
    EXPECT_EQ(Seen(), (Events{"stop a", "start a", "stop a", "start a", "stop a"}));
    // Without a device only the flag changes.
    TD3D8::GetInstance()->Terminate();
    // Purge watching is switched off before the check, so only state events can show up once the
    // device is gone.
    g_watchPurges = false;
    g_events.clear();
    wnd->OnActivateApp(TRUE);
    EXPECT_TRUE(Seen().empty());
}

// A window whose start-up pushes one recording state; the game runs until it quits.
class RunWnd : public TGameWnd {
public:
    // Each run window records its scripted Update results and hands them to the state it pushes at
    // start-up.
    RunWnd(std::vector<int> results)
        : TGameWnd(0, "KvRunClass", "run", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0),
          results_(std::move(results)) {}
    // The base start-up runs first and may leave its own states on the stack; clearing them makes
    // the recording state the only one.
    void OnInit() override {
        TGameWnd::OnInit();
        ClearLoops();
        PushLoop(new RecordingLoop(this, "game", results_));
    }
    std::vector<int> results_;
};

// Runs keep their single-copy lock to themselves, find a device layer that works, and start
// in a game folder of their own with the shipped settings and a recording device.
class GameWndRunTest : public ::testing::Test {
protected:
    // A window class outlives its windows, as on the system: the classes the runs registered go
    // with the test (after the windows of derived fixtures), so the next run registers them again.
    ~GameWndRunTest() override {
        // The last name is the game window's own class, which WinMain registers in the error test.
        for (const char* name : {"KvRunClass", "KvStartClass", "KvMessageClass", "Quorandel Kestrovan"})
            UnregisterClassA(name, nullptr);
    }
    // Locks go to a folder of the test's own. The OpenGL probe accepts every version, so the check
    // on the drawing system passes. The default settings are written before the sample game files
    // are copied.
    void SetUp() override {
        platform::SetMutexFolder(locks.Path());
        platform::SetOpenGLProbe([](int, int) { return true; });
        kvtest::WriteText(game / "setting.ini", kvtools::DefaultSettingIni());
        kvtest::CopySampleGame(game.Path());
    }
    void TearDown() override {
        // Restores the real probe and the default lock folder so that later tests do not inherit
        // them.
        platform::SetOpenGLProbe({});
        platform::SetMutexFolder("");
    }
    kvtest::TempDir locks;
    kvtest::TempDir game;
    // Members are made in order, so the game folder exists before the working folder moves into
    // it. They are destroyed in reverse, so the folder is left before the game folder is removed.
    kvtest::WorkingFolder folder{game.Path()};
    kvtest::RecordingHost host;
};

TEST_F(GameWndRunTest, RunsTheTopStateUntilItQuitsThenShutsDown) {
    g_events.clear();
    platform::FakeClock clock;
    // Results 2, 2 and 4 give three updates, and the 4 ends the run; Run then returns 0 and the
    // shut-down clears the state and destroys the window.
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
    // The first instance holds the single-copy lock in this test's lock folder, so Run refuses
    // before it makes any window of that class.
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
    // A probe that succeeds only for major versions below 3 makes the drawing check fail, and the
    // warning ends with the version it reports.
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


// A game window whose start-up notes what it left behind.
class StartWnd : public TGameWnd {
public:
    StartWnd() : TGameWnd(0, "KvStartClass", "start", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0) {}
    // Records, after the base start-up and before the window is shown, the style without
    // WS_VISIBLE, the client size and whether the device came up.
    void OnInit() override {
        TGameWnd::OnInit();
        style = static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)) & ~WS_VISIBLE;
        GetClientRect(window_, &client);
        deviceUp = GetDevice()->IsInitialized();
        // Leave at once: the first idle pass ends the game.
        if (GetTop()) {
            ClearLoops();
            PushLoop(new RecordingLoop(this, "game", {4}));
        }
    }
    DWORD style = 0;
    RECT client{};
    bool deviceUp = false;
};

TEST_F(GameWndRunTest, StartUpMakesTheDeviceFromTheSettingsAndShutDownReleasesIt) {
    // Setting the screen size to 1 first shows that the 640 x 480 read back below was set by the
    // start-up.
    TSprite8::SetScreenSize(1, 1, 1, 1);
    {
        StartWnd wnd;
        EXPECT_EQ(wnd.Run(1), 0);
        EXPECT_TRUE(wnd.deviceUp);
        EXPECT_EQ(wnd.style, WS_CAPTION);
        EXPECT_EQ(wnd.client.right, 640);
        EXPECT_EQ(wnd.client.bottom, 480);
        int vw = 0, vh = 0, sw = 0, sh = 0;
        TSprite8::GetScreenSize(vw, vh, sw, sh);
        EXPECT_EQ((std::vector<int>{vw, vh, sw, sh}), (std::vector<int>{640, 480, 640, 480}));
        EXPECT_FALSE(TD3D8::GetInstance()->IsInitialized());
        EXPECT_EQ(TD3D8::GetDevice(), nullptr);
        // A second shut-down finds nothing left to do.
        wnd.OnExit();
    }
    const std::string log = kvtest::ReadText(game / "DeviceLog.txt");
    // rfind at position 0 returning 0 means the log starts with this header.
    EXPECT_EQ(log.rfind("< Device Info >\r\n", 0), 0u);
    EXPECT_NE(log.find(" 640 x 480 (D3DFMT_X8R8G8B8 - D3DFMT_X8R8G8B8) (60Hz)\r\n"), std::string::npos);
}

TEST_F(GameWndRunTest, FullScreenKeepsThePopUpWindow) {
    kvtest::WriteText(game / "setting.ini", "[CurrentSetting]\nScreenMode=Full\nBitDepth=32\n");
    StartWnd wnd;
    EXPECT_EQ(wnd.Run(1), 0);
    EXPECT_TRUE(wnd.deviceUp);
    EXPECT_EQ(wnd.style, WS_POPUP);
    ShowCursor(TRUE);
}

TEST_F(GameWndRunTest, MissingSettingsRefuseToStartWithAFailureCode) {
    // With no settings file the start-up stops before input and the device: the input stays null
    // and no device log is written.
    std::remove((game / "setting.ini").c_str());
    platform::MessageBoxRecorder boxes;
    StartWnd wnd;
    EXPECT_NE(wnd.Run(1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "起動設定ファイル setting.ini が見つかりませんでした。\nKestrovanを起動するには起動設定用ツール "
              "Setting.exe を起動して\nKestrovanに関する設定を行い、起動設定ファイルを作成してください。\n\n"
              "OKを押すと終了します。");
    EXPECT_EQ(boxes.boxes[0].caption, "Kestrovan起動エラー");
    EXPECT_EQ(boxes.boxes[0].type, MB_TOPMOST | MB_ICONWARNING);
    EXPECT_FALSE(wnd.deviceUp);
    EXPECT_EQ(wnd.GetInput(), nullptr);
    EXPECT_FALSE(kvtest::FileExists(game / "DeviceLog.txt"));
    EXPECT_FALSE(IsWindow(wnd.GetHandle()));
}

TEST_F(GameWndRunTest, DeviceThatCannotBeMadeEndsTheGameWithAMessage) {
    // No full-screen mode has 24 bits.
    kvtest::WriteText(game / "setting.ini", "[CurrentSetting]\nScreenMode=Full\nBitDepth=24\n");
    platform::MessageBoxRecorder boxes;
    StartWnd wnd;
    EXPECT_NE(wnd.Run(1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Kestrovan起動エラー");
    EXPECT_NE(boxes.boxes[0].text.find("DeviceLog.txt"), std::string::npos);
    EXPECT_FALSE(wnd.deviceUp);
    EXPECT_FALSE(wnd.IsStarted());
    // Even the Direct3D object is gone after the failed start, while the device log that the
    // message points to remains.
    EXPECT_EQ(TD3D8::GetDirect3D(), nullptr);
    EXPECT_TRUE(kvtest::FileExists(game / "DeviceLog.txt"));
    EXPECT_FALSE(IsWindow(wnd.GetHandle()));
}

// A state at the fixed step that counts its ticks.
class CountingLoop : public TStepLoop {
public:
    // The fixed-step base calls Tick once for each step that is due, so ticks_ counts steps and
    // not idle passes.
    explicit CountingLoop(TGameWnd* w) : TStepLoop(w) { SetUpdateHandler(&CountingLoop::Tick); }
    unsigned Ticks() const { return ticks_; }

private:
    int Tick() {
        ++ticks_;
        return kContinue;
    }
    unsigned ticks_ = 0;
};

// A started game window driven message by message, with the title on top.
class GameWndMessageTest : public GameWndRunTest {
protected:
    // Calls Create and OnInit directly instead of Run, so that the test itself feeds the window
    // messages and idle passes.
    void Start(const std::string& settings = kvtools::DefaultSettingIni()) {
        kvtest::WriteText(game / "setting.ini", settings);
        wnd.Create();
        wnd.OnInit();
        ASSERT_TRUE(wnd.IsStarted());
    }
    // The window shuts down while the run fixture's probe and lock folder are still set.
    void TearDown() override {
        wnd.OnExit();
        GameWndRunTest::TearDown();
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return SendMessageA(wnd.GetHandle(), message, wParam, lParam);
    }
    // The recording host's device keeps the names of the device calls, which the frame tests count
    // and compare.
    platform::RecordingDevice* Device() { return host.direct3d->device; }

    platform::FakeClock clock;
    platform::FakeInput keys;
    // Declared after the clock and the keys, so the window is destroyed before them.
    TGameWnd wnd{0, "KvMessageClass", "message", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0};
};

TEST_F(GameWndMessageTest, EscapeAndF4PushTheQuitPromptWhichRefusesAnother) {
    Start();
    TLoop* first = wnd.GetTop();
    ASSERT_NE(dynamic_cast<TTitleLoop*>(first), nullptr);
    // An ordinary key pushes nothing.
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(wnd.CountLoops(), 1u);
    Send(WM_KEYDOWN, VK_ESCAPE);
    ASSERT_EQ(wnd.CountLoops(), 2u);
    auto* prompt = dynamic_cast<TYesNoLoop*>(wnd.GetTop());
    ASSERT_NE(prompt, nullptr);
    // Escape opens the prompt in the mode that is true, with the cursor on 1; the title beneath it
    // is stopped.
    EXPECT_TRUE(prompt->GetMode());
    EXPECT_EQ(prompt->GetCursor(), 1);
    EXPECT_TRUE(first->IsStopped());
    // Neither a second Escape nor F4 opens another prompt while one is up.
    Send(WM_KEYDOWN, VK_ESCAPE);
    Send(WM_KEYDOWN, VK_F4);
    EXPECT_EQ(wnd.CountLoops(), 2u);

    // B, once the question is in, closes the prompt and the state below runs again.
    for (int tick = 0; tick < 60 && wnd.GetTop() != first; ++tick) {
        keys.SetKey('X', tick == 30);
        clock.Advance(17);
        EXPECT_TRUE(wnd.OnIdle());
    }
    EXPECT_EQ(wnd.GetTop(), first);
    Send(WM_KEYDOWN, VK_F4);
    prompt = dynamic_cast<TYesNoLoop*>(wnd.GetTop());
    ASSERT_NE(prompt, nullptr);
    // F4 opens the prompt in the other mode, and Escape over it is ignored.
    EXPECT_FALSE(prompt->GetMode());
    Send(WM_KEYDOWN, VK_ESCAPE);
    Send(WM_KEYDOWN, VK_ESCAPE);
    keys.SetKey('X', false);
    // Over the F4 prompt Escape does nothing; closing it and asking again with Escape, yes
    // fades to black and ends the game.
    for (int tick = 0; tick < 60 && wnd.GetTop() != first; ++tick) {
        keys.SetKey('X', tick == 30);
        clock.Advance(17);
        EXPECT_TRUE(wnd.OnIdle());
    }
    Send(WM_KEYDOWN, VK_ESCAPE);
    bool running = true;
    int ticks = 0;
    // Up on tick 30 and then Z on tick 32 pick yes; the fade that follows lasts more than 50
    // further ticks before OnIdle returns false.
    for (; ticks < 200 && running; ++ticks) {
        keys.SetKey('X', false);
        keys.SetKey(VK_UP, ticks == 30);
        keys.SetKey('Z', ticks == 32);
        clock.Advance(17);
        running = wnd.OnIdle();
    }
    EXPECT_FALSE(running);
    EXPECT_GT(ticks, 32 + 50);
}

// A frame tests the cooperative level, then clears, begins, ends and presents. While the device is
// lost nothing is cleared. The pass that resets it does not draw, and the pass after that presents
// again.
TEST_F(GameWndMessageTest, EachFrameClearsAndPresentsUnlessTheDeviceIsLost) {
    Start();
    Device()->calls.clear();
    clock.Advance(17);
    wnd.OnIdle();
    const std::vector<std::string> names = Device()->Names();
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ((std::vector<std::string>(names.begin(), names.begin() + 3)),
              (std::vector<std::string>{"TestCooperativeLevel", "Clear", "BeginScene"}));
    EXPECT_EQ((std::vector<std::string>(names.end() - 2, names.end())),
              (std::vector<std::string>{"EndScene", "Present"}));

    Device()->Lose();
    Device()->calls.clear();
    clock.Advance(17);
    wnd.OnIdle();
    EXPECT_EQ(Device()->Count("Clear"), 0u);
    Device()->ReadyForReset();
    clock.Advance(17);
    wnd.OnIdle();
    EXPECT_EQ(Device()->Count("Reset"), 1u);
    EXPECT_EQ(Device()->Count("Clear"), 0u);
    clock.Advance(17);
    wnd.OnIdle();
    EXPECT_EQ(Device()->Count("Present"), 1u);
}

// While active, paint leaves drawing to the idle passes; in the background it draws and presents a
// frame itself.
TEST_F(GameWndMessageTest, PaintDrawsOnlyWhileInTheBackgroundOfAWindow) {
    Start();
    Send(WM_ACTIVATEAPP, TRUE);
    Device()->calls.clear();
    Send(WM_PAINT, 0);
    EXPECT_EQ(Device()->Count("Present"), 0u);
    Send(WM_ACTIVATEAPP, FALSE);
    Send(WM_PAINT, 0);
    EXPECT_EQ(Device()->Count("Present"), 1u);
}

// Ten seconds spent minimised and then 17 ms after restoring give exactly one more tick, so the
// time spent minimised is not run as steps.
TEST_F(GameWndMessageTest, MinimisedTimeIsNotCaughtUp) {
    Start();
    auto* state = new CountingLoop(&wnd);
    wnd.PushLoop(state);
    Send(WM_ACTIVATEAPP, TRUE);
    clock.Advance(100);
    wnd.OnIdle();
    const unsigned before = state->Ticks();
    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(wnd.IsActive());
    EXPECT_TRUE(state->IsStopped());
    clock.Advance(10000);
    Send(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(wnd.IsActive());
    clock.Advance(17);
    wnd.OnIdle();
    EXPECT_EQ(state->Ticks(), before + 1);
}

TEST_F(GameWndMessageTest, WindowDragsFromAnywhereAndKeepsItsSystemCommands) {
    Start();
    // Every point reports as caption, so the whole window can be dragged. These system commands
    // pass through, a suspend query is allowed, and IME context messages are answered with 0.
    EXPECT_EQ(Send(WM_NCHITTEST, 0, 0), HTCAPTION);
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER})
        EXPECT_EQ(Send(WM_SYSCOMMAND, command), 0) << command;
    EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND), TRUE);
    EXPECT_EQ(Send(WM_IME_SETCONTEXT, 1), 0);
}

TEST_F(GameWndMessageTest, FullScreenRefusesMovingSizingAndPowerDown) {
    Start("[CurrentSetting]\nScreenMode=Full\nBitDepth=32\n");
    // In full screen the hit test answers client area and the same system commands return 1, which
    // stops them.
    EXPECT_EQ(Send(WM_NCHITTEST, 0, 0), HTCLIENT);
    for (WPARAM command : {SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_KEYMENU, SC_MONITORPOWER})
        EXPECT_EQ(Send(WM_SYSCOMMAND, command), 1) << command;
    // A move with a hit-test code in its low bits is another command.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MOVE | 2), 0);
    // Not drawn in the background: a full screen is lost then.
    Send(WM_ACTIVATEAPP, FALSE);
    // Deactivated in full screen, painting does not even clear.
    Device()->calls.clear();
    Send(WM_PAINT, 0);
    EXPECT_EQ(Device()->Count("Clear"), 0u);
    ShowCursor(TRUE);
}


}  // namespace
