/*
 * Drives whole menu screens through the ScreenTest fixture. Each test pushes a screen loop above a
 * title loop, feeds ticks and key presses, and checks which loop ends up on top and how it was set
 * up. Leaving for another scene replaces the whole loop stack with one TChangeLoop, which carries
 * a mode, an event number and a music id. The save tests write real save slots through TGameData
 * and read them back.
 */
#include <gtest/gtest.h>

#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TSelectContinueDataLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "ScreenFixture.h"

namespace {

using kvtest::ScreenTest;

class MenuScreensTest : public ScreenTest {
protected:
    // Marking the logos as shown lets the title skip its logo. The title pushed first gives each
    // screen a loop to return to.
    void SetUp() override {
        ScreenTest::SetUp();
        TTitleLoop::SetLogosShown(true);
        wnd->PushLoop(new TTitleLoop(wnd));
        GetGameData()->NewGame();
    }
};

TEST_F(MenuScreensTest, ThePromptToTheTitleReplacesEverythingByASceneChange) {
    wnd->PushLoop(new TYesNoLoop(wnd, false));
    ASSERT_TRUE(RunUntil([&] { return Top<TYesNoLoop>()->GetCursor() == 1 && Top<TYesNoLoop>() != nullptr; }));
    for (int i = 0; i < 21; ++i) Tick();  // dim-in and slide-in
    // DOWN moves the prompt's cursor from 1 to 0, and Z confirms that entry.
    Press(VK_DOWN);
    EXPECT_EQ(Top<TYesNoLoop>()->GetCursor(), 0);
    Tick('Z');
    ASSERT_NE(Top<TChangeLoop>(), nullptr);
    // A single loop left means the prompt and the title below it were both removed.
    EXPECT_EQ(wnd->CountLoops(), 1u);
    EXPECT_EQ(Top<TChangeLoop>()->GetMode(), TChangeLoop::kToTitle);
    EXPECT_EQ(Top<TChangeLoop>()->GetMusicId(), -1);
}

TEST_F(MenuScreensTest, TheChapterStartListsItsRowsWrapsAndStartsANewGameThroughEvent500) {
    GetGameData()->SetGold(500);
    wnd->PushLoop(TSelectContinueDataLoop::Create(wnd, 6));
    auto* screen = Top<TSelectContinueDataLoop>();
    // Ticks are counted until the screen first accepts input.
    int ticks = 0;
    while (!screen->IsSelecting()) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11 + 37 - 1);
    // Row k sits at y 48 + 64k, so the six rows run from 48 to 368.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(screen->GetRowY(k), 48 + 64 * k) << k;
    // UP from row 0 wraps to the last row, 5, and DOWN from 5 wraps back to 0.
    Press(VK_UP);
    EXPECT_EQ(screen->GetCursor(), 5);
    Press(VK_DOWN);
    EXPECT_EQ(screen->GetCursor(), 0);
    Tick('Z');
    ASSERT_NE(Top<TChangeLoop>(), nullptr);
    EXPECT_EQ(wnd->CountLoops(), 1u);  // the title went with it
    EXPECT_EQ(Top<TChangeLoop>()->GetEventNumber(), 500);
    EXPECT_EQ(Top<TChangeLoop>()->GetMusicId(), 1);
    // The gold set before no longer holds, which shows that the data was reset.
    EXPECT_NE(GetGameData()->GetGold(), 500u);  // a new game
    EXPECT_EQ(Loads(0, 605), 1);  // the screen's set is gone; the scene change gives this back
}

TEST_F(MenuScreensTest, ACarryOverRowOpensTheSaveScreenOnThatChapterAndComesBackToIt) {
    wnd->PushLoop(TSelectContinueDataLoop::Create(wnd, 6));
    ASSERT_TRUE(RunUntil([&] { return Top<TSelectContinueDataLoop>()->IsSelecting(); }));
    // Two DOWN presses put the cursor on row 2. Confirming that row opens the save screen on
    // chapter 2.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Tick('Z');
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>() != nullptr; }));
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetMode(), TSaveLoadLoop::kCarryOver);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetChapter(), 2);
    ASSERT_TRUE(RunUntil([&] { return Top<TSaveLoadLoop>()->IsSelecting(); }));
    Tick('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TSelectContinueDataLoop>() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Top<TSelectContinueDataLoop>()->IsSelecting(); }));
    // Coming back from the save screen keeps the cursor on the row that opened it.
    EXPECT_EQ(Top<TSelectContinueDataLoop>()->GetCursor(), 2);
    Tick('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>() != nullptr; }));
}

TEST_F(MenuScreensTest, TheLoadScreenTurnsItsPagesAroundAndRefusesWhatCannotBeLoaded) {
    // Slot 0 gets a save of save point 0 and slot 99 a save of save point 31. Slot 1 is never
    // written, so opening it fails.
    GetGameData()->SetSavePoint(0);
    ASSERT_EQ(GetGameData()->Save(0), kSaveOk);  // a save of no chapter
    GetGameData()->SetSavePoint(31);
    ASSERT_EQ(GetGameData()->Save(99), kSaveOk);
    wnd->PushLoop(TSaveLoadLoop::CreateLoad(wnd));
    auto* screen = Top<TSaveLoadLoop>();
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    EXPECT_EQ(screen->GetRowStatus(0), kSaveOtherVersion);
    EXPECT_EQ(screen->GetRowStatus(1), kSaveOpenFailed);
    Tick('Z');
    EXPECT_EQ(Top<TSaveLoadLoop>(), screen);  // refused
    Press(VK_LEFT);
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    // LEFT from page 0 wraps to page 19. With five rows a page, slot 99 sits there as 19 × 5 + 4,
    // on row 4.
    EXPECT_EQ(screen->GetPage(), 19);
    Press(VK_UP);
    EXPECT_EQ(screen->GetRow(), 4);
    EXPECT_EQ(screen->GetRowStatus(4), kSaveOk);
    Press(VK_RIGHT);
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    EXPECT_EQ(screen->GetPage(), 0);
    EXPECT_EQ(screen->GetRow(), 4);
    Press(VK_LEFT);
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    Tick('Z');
    ASSERT_NE(Top<TChangeLoop>(), nullptr);
    EXPECT_EQ(wnd->CountLoops(), 1u);
    EXPECT_EQ(Top<TChangeLoop>()->GetMode(), TChangeLoop::kLoad);
}

// Clearing the loops leaves the save screen alone on the stack.
TEST_F(MenuScreensTest, TheSaveScreenWritesAnEmptySlotAtOnceAndAsksBeforeOverwriting) {
    wnd->ClearLoops();
    GetGameData()->SetSavePoint(31);
    GetGameData()->SetGold(5);
    wnd->PushLoop(TSaveLoadLoop::CreateSave(wnd));
    auto* screen = Top<TSaveLoadLoop>();
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    // Slot 0 is empty, so Z writes at once without asking.
    Tick('Z');
    EXPECT_FALSE(screen->IsAsking());
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting(); }));
    EXPECT_EQ(screen->GetRowStatus(0), kSaveOk);
    GetGameData()->SetGold(99);
    // Slot 0 now holds a save, so Z asks first.
    Tick('Z');
    EXPECT_TRUE(screen->IsAsking());
    // X is pressed until the screen is selecting again, which answers the question with "no".
    ASSERT_TRUE(RunUntil([&] { return screen->IsSelecting() || (Tick('X'), false); }));
    TGameData check;
    ASSERT_EQ(check.Load(0, -1), kSaveOk);
    EXPECT_EQ(check.GetGold(), 5u);  // "no" kept the old save
    // Leaving the save screen goes to the title.
    Tick('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TChangeLoop>() != nullptr; }));
    EXPECT_EQ(Top<TChangeLoop>()->GetMode(), TChangeLoop::kToTitle);
}

}  // namespace
