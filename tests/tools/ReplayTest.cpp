#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Script/TCrtRandom.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "MainCode/TStepLoop.h"
#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "platform/win32_sysinfo.h"
#include "support/RecordingHost.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"
#include "tools/GameFiles.h"
#include "tools/replay/ReplayDriver.h"
#include "tools/replay/ReplayInput.h"
#include "tools/replay/StateDocument.h"

namespace {

using kvreplay::ReplayInput;

TEST(ReplayInput, WordsHoldFromTheirTickAndKeysComeBeforeTheirTick) {
    ReplayInput input;
    std::string error;
    ASSERT_TRUE(input.Parse("# a comment line\n"
                            "0 0001      # UP from the first tick\n"
                            "\n"
                            "3 key Escape\n"
                            "5 0x0030\n"
                            "5 key F4\n"
                            "7 key Left Shift\n"
                            "9 ffff\n",
                            error))
        << error;
    const std::vector<std::uint16_t> words{input.WordAt(0), input.WordAt(1), input.WordAt(4), input.WordAt(5),
                                           input.WordAt(8), input.WordAt(9), input.WordAt(1000)};
    EXPECT_EQ(words, (std::vector<std::uint16_t>{1, 1, 1, 0x30, 0x30, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(input.KeysBefore(3), (std::vector<int>{VK_ESCAPE}));
    EXPECT_EQ(input.KeysBefore(5), (std::vector<int>{VK_F4}));
    EXPECT_EQ(input.KeysBefore(7), (std::vector<int>{VK_LSHIFT}));
    EXPECT_TRUE(input.KeysBefore(4).empty());

    ReplayInput none;
    ASSERT_TRUE(none.Parse("", error));
    EXPECT_EQ(none.WordAt(1), 0);
    // A key for tick 0 goes before the first tick.
    ASSERT_TRUE(none.Parse("0 key Return\n", error));
    EXPECT_EQ(none.KeysBefore(1), (std::vector<int>{VK_RETURN}));
}

TEST(ReplayInput, BadLinesAreRefusedWithTheirLineAndNothingIsKept) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x 0001\n", "line 1: a tick is a decimal number, not \"x\""},
        {"-1 0001\n", "line 1: a tick is a decimal number, not \"-1\""},
        {"1 0001\n1 12345\n", "line 2: a button word is 1 to 4 hexadecimal digits, not \"12345\""},
        {"1 00g1\n", "line 1: a button word is 1 to 4 hexadecimal digits, not \"00g1\""},
        {"1 0x\n", "line 1: a button word is 1 to 4 hexadecimal digits, not \"0x\""},
        {"1 key Nothing\n", "line 1: no key is named \"Nothing\""},
        {"5 0001\n4 0002\n", "line 2: tick 4 comes after tick 5"},
        {"1\n", "line 1: expected \"TICK WORD\" or \"TICK key NAME\""},
        {"1 0001 0002\n", "line 1: expected \"TICK WORD\" or \"TICK key NAME\""},
        {"9999999999 0001\n", "line 1: a tick is a decimal number, not \"9999999999\""},
    };
    for (const Case& c : cases) {
        ReplayInput input;
        std::string error;
        ASSERT_TRUE(input.Parse("2 0004\n", error));
        EXPECT_FALSE(input.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(input.WordAt(3), 4) << c.text;
    }
}

TEST(ReplayInput, RecordedSessionsReadBackAsPlayed) {
    kvreplay::ReplayRecorder recorder("# header\n");
    recorder.Word(1, 0);       // no change from nothing held: no line
    recorder.Word(4, 0x10);
    recorder.Word(5, 0x10);
    recorder.Key(6, VK_ESCAPE);
    recorder.Word(6, 0xA001);
    recorder.Key(9, VK_F4);
    recorder.Word(9, 0);
    EXPECT_EQ(recorder.Text(), "# header\n4 0010\n6 key Escape\n6 A001\n9 key F4\n9 0000\n");
    ReplayInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(recorder.Text(), error)) << error;
    EXPECT_EQ(input.WordAt(3), 0);
    EXPECT_EQ(input.WordAt(5), 0x10);
    EXPECT_EQ(input.WordAt(8), 0xA001);
    EXPECT_EQ(input.WordAt(9), 0);
    EXPECT_EQ(input.KeysBefore(6), (std::vector<int>{VK_ESCAPE}));
    EXPECT_EQ(input.KeysBefore(9), (std::vector<int>{VK_F4}));
}

TEST(ReplayInput, TickArguments) {
    unsigned tick = 0;
    std::string value;
    ASSERT_TRUE(kvreplay::ParseTickArgument("120:out/title.png", tick, value));
    EXPECT_EQ(tick, 120u);
    EXPECT_EQ(value, "out/title.png");
    for (const char* bad : {"120", "120:", ":a.png", "x:a.png", "-1:a.png"})
        EXPECT_FALSE(kvreplay::ParseTickArgument(bad, tick, value)) << bad;
}

// Every tick of every state, whichever state runs it.
unsigned g_ticks = 0;

// A state that counts its ticks and, on some of them, does what states do to the stack.
class StackLoop : public TStepLoop {
public:
    using Action = std::function<int(StackLoop&)>;
    StackLoop(TGameWnd* window, Action action) : TStepLoop(window), action_(std::move(action)) {
        SetUpdateHandler(&StackLoop::Tick);
        SetDrawHandler(&StackLoop::Paint);
    }
    ~StackLoop() override = default;
    TGameWnd* Window() const { return window_; }

private:
    int Tick() {
        ++g_ticks;
        return action_ ? action_(*this) : kContinue;
    }
    void Paint() {}
    Action action_;
};

// Passes of a run in which states are pushed (from a tick and from a window key between
// passes), finish, and replace themselves at passes of every phase of the millisecond
// rounding; returns the ticks each pass ran.
std::vector<unsigned> RunPasses(const std::function<DWORD(unsigned pass, DWORD now, const TLoop* top)>& clockFor) {
    kvtest::TestDevice device;  // its clock stands still until set
    TGameWnd window(0, "KvReplayClass", "replay", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    unsigned pass = 0;
    StackLoop::Action act = [&](StackLoop& self) -> int {
        TGameWnd* w = self.Window();
        if (pass % 7 == 3) w->PushLoop(new StackLoop(w, act));
        else if (pass % 11 == 5 && w->CountLoops() > 1) return TLoop::kFinished;
        else if (pass % 13 == 8) {
            w->TrimLoops(1);
            w->QueueLoop(new StackLoop(w, act));
            return TLoop::kFinished;
        }
        return TLoop::kContinue;
    };
    device.clock.Set(1000);
    window.PushLoop(new StackLoop(&window, act));
    std::vector<unsigned> ticks;
    for (pass = 1; pass <= 600; ++pass) {
        if (pass % 17 == 0) window.PushLoop(new StackLoop(&window, act));  // a key between passes
        device.clock.Set(clockFor(pass, device.clock.Now(), window.GetTop()));
        const unsigned before = g_ticks;
        EXPECT_TRUE(window.OnIdle());
        ticks.push_back(g_ticks - before);
    }
    window.ClearLoops();
    return ticks;
}

TEST(ReplayClock, EveryPassRunsOneTickAlsoRightAfterTheStackChanges) {
    const std::vector<unsigned> ticks =
        RunPasses([](unsigned, DWORD now, const TLoop* top) { return kvreplay::PassClock(now, top); });
    EXPECT_EQ(ticks, std::vector<unsigned>(600, 1));

    // What the scenario guards against: the clock of 60 passes a second rounded to whole
    // milliseconds runs passes of no tick or of two around the changes.
    const std::vector<unsigned> naive = RunPasses(
        [](unsigned pass, DWORD, const TLoop*) { return static_cast<DWORD>(1000 + std::lround(pass * 1000.0 / 60)); });
    EXPECT_NE(std::count(naive.begin(), naive.end(), 0u), 0);
}

TEST(ReplayClock, SleptTimeIsCaughtUpAndTheClockNeverGoesBack) {
    kvtest::TestDevice device;
    TGameWnd window(0, "KvReplayClass", "replay", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    device.clock.Set(5000);
    window.PushLoop(new StackLoop(&window, nullptr));
    EXPECT_EQ(kvreplay::PassClock(device.clock.Now(), window.GetTop()), 5017u);
    Sleep(500);  // the clock stands in for sleeping
    EXPECT_EQ(device.clock.Now(), 5500u);
    EXPECT_EQ(kvreplay::PassClock(device.clock.Now(), window.GetTop()), 5500u);
    const unsigned before = g_ticks;
    window.OnIdle();
    // 500 ms fall just short of 30 intervals in doubles, as in the game.
    EXPECT_EQ(g_ticks - before, 29u);
    // A state that is not stepped: the clock moves on a tick's worth.
    EXPECT_EQ(kvreplay::PassClock(7000, nullptr), 7017u);
    window.ClearLoops();
}

// What a game saw, tick by tick: the button word of each tick and the window keys.
struct Seen {
    std::vector<std::uint32_t> words;
    std::vector<std::pair<unsigned, int>> keys;
};

// The state of the runs below: notes the word of each of its ticks and, while recording,
// plays the player on the keyboard stand-in.
class PlayerLoop : public TStepLoop {
public:
    PlayerLoop(TGameWnd* window, Seen& seen, platform::FakeInput* player)
        : TStepLoop(window), seen_(seen), player_(player) {
        SetUpdateHandler(&PlayerLoop::Tick);
        SetDrawHandler(&PlayerLoop::Paint);
    }
    ~PlayerLoop() override = default;

private:
    int Tick() {
        seen_.words.push_back(input_->GetButtons(0));
        const unsigned tick = static_cast<unsigned>(seen_.words.size());
        if (player_) {
            // Pressed during this tick: read from the next one on.
            if (tick == 7) player_->SetKey('Z', true);
            if (tick == 9) player_->SetKey(VK_UP, true);
            if (tick == 11) player_->SetKey('Z', false);
            if (tick == 14) player_->SetKey(VK_UP, false);
            if (tick == 10) PostMessageA(window_->GetHandle(), WM_KEYDOWN, VK_F1, 1);
        }
        return kContinue;
    }
    void Paint() {}
    Seen& seen_;
    platform::FakeInput* player_;
};

class PlayerWnd : public TGameWnd {
public:
    PlayerWnd(Seen& seen, platform::FakeInput* player)
        : TGameWnd(0, "KvReplayRunClass", "replay", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0),
          seen_(seen),
          player_(player) {}
    void OnInit() override {
        TGameWnd::OnInit();
        ClearLoops();
        PushLoop(new PlayerLoop(this, seen_, player_));
    }
    void OnKeyDown(WPARAM key, LPARAM flags) override {
        seen_.keys.emplace_back(static_cast<unsigned>(seen_.words.size() + 1), static_cast<int>(key));
        TGameWnd::OnKeyDown(key, flags);
    }

private:
    Seen& seen_;
    platform::FakeInput* player_;
};

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMutexFolder(locks.Path());
        platform::SetOpenGLProbe([](int, int) { return true; });
        kvtest::WriteText(game / "setting.ini", kvtools::DefaultSettingIni());
        kvtest::CopySampleGame(game.Path());
        chapter = GetChapterNumber();
    }
    void TearDown() override {
        platform::SetOpenGLProbe({});
        platform::SetMutexFolder("");
        SetChapterNumber(chapter);  // the start-up fixes its own
        // The runs seeded the generators: back to what an unseeded program draws.
        TRandom::Seed(5489u);
        TCrtRandom::Seed(1);
    }
    // Runs the game for its ticks; records when given a recorder (the player's keys on
    // `keys`), replays `input` otherwise.
    Seen Run(unsigned ticks, kvreplay::ReplayRecorder* recorder, const ReplayInput* input) {
        Seen seen;
        platform::FakeClock clock;
        platform::FakeInput keys;
        kvreplay::ReplayDriver::Settings settings;
        settings.className = "KvReplayRunClass";
        settings.ticks = ticks;
        settings.recorder = recorder;
        settings.input = input;
        settings.afterTick = [&](unsigned tick, TGameWnd* window) {
            afterTicks.push_back(tick);
            EXPECT_NE(window, nullptr);
        };
        kvreplay::ReplayDriver driver(settings, clock, recorder ? nullptr : &keys);
        PlayerWnd window(seen, recorder ? &keys : nullptr);
        EXPECT_EQ(window.Run(1), 0);
        EXPECT_EQ(driver.TicksRun(), ticks);
        UnregisterClassA("KvReplayRunClass", nullptr);
        return seen;
    }
    kvtest::TempDir locks;
    kvtest::TempDir game;
    kvtest::WorkingFolder folder{game.Path()};
    kvtest::RecordingHost host;
    std::vector<unsigned> afterTicks;
    std::uint32_t chapter = 0;
};

TEST_F(ReplayRun, ARecordedSessionReplaysTickForTick) {
    kvreplay::ReplayRecorder recorder("");
    const Seen played = Run(20, &recorder, nullptr);
    // Each pass ran one tick; start-up and every pass were handed on.
    ASSERT_EQ(played.words.size(), 20u);
    std::vector<unsigned> all(21);
    for (unsigned i = 0; i <= 20; ++i) all[i] = i;
    EXPECT_EQ(afterTicks, all);
    EXPECT_EQ(played.words[7], TInput::kA);
    EXPECT_EQ(played.words[9], TInput::kA | TInput::kUp);
    EXPECT_EQ(played.words[11], TInput::kUp);
    EXPECT_EQ(played.keys, (std::vector<std::pair<unsigned, int>>{{11, VK_F1}}));
    EXPECT_EQ(recorder.Text(), "8 0010\n10 0011\n11 key F1\n12 0001\n15 0000\n");

    ReplayInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(recorder.Text(), error)) << error;
    afterTicks.clear();
    const Seen replayed = Run(20, nullptr, &input);
    EXPECT_EQ(replayed.words, played.words);
    EXPECT_EQ(replayed.keys, played.keys);
}

TEST_F(ReplayRun, WithoutInputNoButtonIsHeldAndTheRunEndsAfterItsTicks) {
    platform::FakeInput host;
    host.SetKey('Z', true);  // the replay's keyboard is its own
    const Seen seen = Run(12, nullptr, nullptr);
    EXPECT_EQ(seen.words, std::vector<std::uint32_t>(12, 0));
    EXPECT_EQ(afterTicks.back(), 12u);
}

TEST(StateDocument, TheStackFromTheTopTheGameDataAndTheErrorsOnlyWhileTheyExist) {
    kvreplay::StateContext ended;
    EXPECT_EQ(kvreplay::BuildStateDocument(ended),
              nlohmann::json::parse(R"({"chapter": 1, "errors": [], "stack": [], "tick": 0})"));

    kvtest::TestDevice device;
    TGameWnd window(0, "KvStateClass", "state", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    // The title and the quit prompt over it, with the sample game's pictures.
    const std::string textures = TTexture8::GetFolder();
    TTexture8::SetFolder(kvtest::SampleGameFolder() + "/data/ptx06/");
    window.PushLoop(new TTitleLoop(&window));
    window.PushLoop(new TYesNoLoop(&window, true));
    kvtest::TempDir tables;  // empty: the tables are missing, the game data is made all the same
    SetTableFaultSink([](const std::string&) {});
    const std::string folder = GetTableFolder();
    SetTableFolder(tables.Path() + "/");
    LoadGameTables();
    GetGameData()->SetGold(1234);
    GetGameData()->SetFlag(12, 3);
    GetGameData()->SetFlag(2047, 1);
    GetGameData()->SetVariable(0, 9);
    GetGameData()->AddItem(1001, 2);
    GetGameData()->SetMemberIndex(1);
    kvreplay::StateContext running{&window, 7, {"error : cannot read"}};
    const nlohmann::json document = kvreplay::BuildStateDocument(running);
    FreeGameTables();
    SetTableFolder(folder);
    SetTableFaultSink({});
    window.ClearLoops();
    TTexture8::Purge(1);
    TTexture8::SetFolder(textures);

    nlohmann::json rest = document;
    EXPECT_EQ(rest["items"], nlohmann::json::parse(R"({"1001": 2})"));
    EXPECT_EQ(rest["member"], 1);
    EXPECT_EQ(rest["party"].size(), 2u);
    EXPECT_EQ(rest["saves"], nlohmann::json::array());
    for (const char* key : {"items", "ring", "ringStacks", "member", "party", "options", "saves"}) {
        EXPECT_TRUE(rest.contains(key)) << key;
        rest.erase(key);
    }
    EXPECT_EQ(rest, nlohmann::json::parse(R"({"chapter": 1, "errors": ["error : cannot read"],
        "flags": {"12": 3, "2047": 1}, "gold": 1234, "stack": ["TYesNoLoop", "TTitleLoop"],
        "tick": 7, "variables": {"0": 9},
        "title": {"cursor": 0, "logo": false, "menu": false, "uncovered": [0, 100]}})"));
}

}  // namespace
