#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "MainCode/Event/TEvent00Loop.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TSelectContinueDataLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/screenshot.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "support/TestSupport.h"
#include "tools/GameFiles.h"


namespace {

// The game on the OpenGL device over the sample game, driven tick by tick with a fake clock
// and fake keys. With KV_PICTURES set to a folder, each stop of the road leaves a picture there.
class ScreensRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMutexFolder(locks.Path());
        std::string error;
        ASSERT_TRUE(kvtools::WriteGameFiles(game.Path(), error)) << error;
        kvtest::CopySampleGame(game.Path());
        TTitleLoop::SetLogosShown(false);
        wnd.Create();
        wnd.OnInit();
        ASSERT_TRUE(wnd.IsStarted());
        SendMessageA(wnd.GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
    }
    void TearDown() override {
        wnd.OnExit();
        platform::SetMutexFolder("");
        TTitleLoop::SetLogosShown(false);
    }
    ~ScreensRoadTest() override { UnregisterClassA("KvRoadClass", nullptr); }

    // One tick; a key held for this tick only is pressed on it.
    bool Tick(int key = 0) {
        for (int k : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, static_cast<int>('Z'), static_cast<int>('X')})
            keys.SetKey(k, k == key);
        clock.Advance(17);
        return wnd.OnIdle();
    }
    // Ticks until the condition holds; false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!Tick()) return false;
        }
        return done();
    }
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(wnd.GetTop());
    }
    void Picture(const std::string& name) {
        if (const char* folder = std::getenv("KV_PICTURES"))
            platform::SaveScreenshot(TD3D8::GetDevice(), std::string(folder) + "/" + name + ".png");
    }
    // A press that the state on top sees: held one tick, then released.
    void Press(int key) {
        Tick(key);
        Tick();
    }

    kvtest::TempDir locks, game;
    kvtest::WorkingFolder folder{game.Path()};
    platform::FakeClock clock;
    platform::FakeInput keys;
    TGameWnd wnd{0, "KvRoadClass", "road", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0};
};

TEST_F(ScreensRoadTest, FromTheTitleToTheChapterStartTheSaveScreenAndBack) {
    ASSERT_NE(Top<TTitleLoop>(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>()->IsShowingLogo(); }));
    for (int i = 0; i < 150; ++i) Tick();
    Picture("1-logo");
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>()->IsInMenu(); }));
    for (int i = 0; i < 20; ++i) Tick();
    Picture("2-title");

    // New game: the chapter-start screen over the title.
    Press('Z');
    ASSERT_NE(Top<TSelectContinueDataLoop>(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TSelectContinueDataLoop>()->IsSelecting(); }));
    EXPECT_EQ(Top<TSelectContinueDataLoop>()->GetRowCount(), 6);
    EXPECT_EQ(Top<TSelectContinueDataLoop>()->GetRowY(5), 368);
    Picture("3-chapter-start");

    // Row 0 starts afresh: the scene change covers the screen, then the opening scene follows.
    Press('Z');
    ASSERT_NE(Top<TChangeLoop>(), nullptr);
    EXPECT_EQ(wnd.CountLoops(), 1u);
    for (int i = 0; i < 50; ++i) Tick();
    Picture("4-scene-change");
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent00Loop>() != nullptr; }));
    // The chapter's last scene ends into the save screen; here it follows the opening at once.
    wnd.ClearLoops();
    TScriptManager::DeleteInstance();
    wnd.PushLoop(TSaveLoadLoop::CreateSave(&wnd));
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetMode(), TSaveLoadLoop::kSave);
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));
    Picture("5-save-screen");

    // Saving into the empty first slot writes it without a question. The save point is the one
    // the chapter's first event leaves the party at.
    GetGameData()->SetSavePoint(31);
    Press('Z');
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetWriteResult(), 0);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetRowStatus(0), 0);
    EXPECT_TRUE(kvtest::FileExists(game / "save/sav_00.dat"));
    // Saving over it asks first.
    Press('Z');
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsAsking(); }));
    for (int i = 0; i < 30; ++i) Tick();
    Picture("6-overwrite-question");
    Press('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));

    // Leaving the save screen goes to the title through a scene change; the logo is not shown
    // again.
    Press('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>()->IsInMenu(); }, 400));

    // Load: the save just written is there.
    Press(VK_DOWN);
    Press('Z');
    ASSERT_NE(Top<TSaveLoadLoop>(), nullptr);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetMode(), TSaveLoadLoop::kLoad);
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetRowStatus(0), 0);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetRowStatus(1), 1);
    Picture("7-load-screen");

    // The quit prompt over the load screen shows it dimmed; no goes back to it.
    SendMessageA(wnd.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_NE(Top<TYesNoLoop>(), nullptr);
    for (int i = 0; i < 30; ++i) Tick();
    Picture("8-quit-prompt");
    Press('Z');
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));

    // Loading the save goes through a scene change to the field at its save point.
    GetGameData()->SetSavePoint(0);
    Press('Z');
    ASSERT_NE(Top<TChangeLoop>(), nullptr);
    EXPECT_EQ(wnd.CountLoops(), 1u);
    ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() != nullptr; }, 200));
    EXPECT_EQ(GetGameData()->GetSavePoint(), 31);
    ASSERT_TRUE(RunUntil([&] { return !Top<TFieldLoop>()->IsRunningChild(); }, 100));
    Picture("9-field");
    // The ground before the hero, between the skill strip and the minimap, shows its grass:
    // many shades, none covering much of it (a map drawn in one flat colour fails here).
    platform::Image frame;
    ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), frame));
    ASSERT_EQ(frame.width, 640u);
    std::map<std::uint32_t, int> shades;
    int commonest = 0, seen = 0;
    for (UINT y = 350; y < 440; ++y)
        for (UINT x = 296; x < 400; ++x, ++seen) commonest = std::max(commonest, ++shades[frame.At(x, y) & 0xFFFFFF]);
    EXPECT_GT(shades.size(), 32u) << "the ground is drawn in a few flat colours";
    EXPECT_LT(commonest, seen / 10) << "one colour covers much of the ground";

    // Quitting from the prompt fades to black and ends the game.
    SendMessageA(wnd.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(RunUntil([&] { return Top<TYesNoLoop>()->GetCursor() == 1 && wnd.GetTop() != nullptr; }, 30));
    for (int i = 0; i < 25; ++i) Tick();
    Press(VK_UP);
    Press('Z');
    int ticks = 0;
    while (ticks < 200 && Tick()) ++ticks;
    EXPECT_GE(ticks, 48);
    EXPECT_LT(ticks, 200);
}

}  // namespace
