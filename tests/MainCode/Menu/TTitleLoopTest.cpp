#include "MainCode/Menu/TTitleLoop.h"

#include <gtest/gtest.h>

#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TSelectContinueDataLoop.h"
#include "ScreenFixture.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"

namespace {

using kvtest::ScreenTest;

class TitleTest : public ScreenTest {
protected:
    TTitleLoop* Title() { return Top<TTitleLoop>(); }
    // From a fresh title to its menu; the number of ticks it took.
    int ToMenu() {
        int ticks = 0;
        while (!Title()->IsInMenu() && ticks < 2000) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
    TSound8* Music() { return TDSound8::GetInstance()->GetCache(2)->GetSound(1).Get(); }
};

TEST_F(TitleTest, TheFirstTitleShowsTheLogoOnceAndLaterTitlesGoStraightToTheirFadeIn) {
    wnd->PushLoop(new TTitleLoop(wnd));
    EXPECT_FALSE(Title()->IsShowingLogo());
    for (int i = 0; i < 119; ++i) Tick();
    EXPECT_EQ(Music()->GetState(), TSound8::kStopped);
    Tick();
    EXPECT_TRUE(Title()->IsShowingLogo());
    EXPECT_EQ(Music()->GetState(), TSound8::kPlaying);
    // Logo in 101, held 200, out 101, title in over 101 ticks.
    EXPECT_EQ(ToMenu(), 101 + 200 + 101 + 101);

    wnd->ClearLoops();
    wnd->PushLoop(new TTitleLoop(wnd));
    EXPECT_EQ(ToMenu(), 120 + 101);
    wnd->ClearLoops();
    wnd->PushLoop(new TTitleLoop(wnd));
    for (int i = 0; i < 125; ++i) Tick();
    Tick('Z');  // A during the fade-in uncovers the title at once without choosing
    EXPECT_TRUE(Title()->IsInMenu());
    EXPECT_FALSE(Title()->GetFade().IsAtStart());
    EXPECT_EQ(wnd->CountLoops(), 1u);
}

TEST_F(TitleTest, TheCursorWrapsAndTheEntriesOpenTheirScreens) {
    TTitleLoop::SetLogosShown(true);
    wnd->PushLoop(new TTitleLoop(wnd));
    ToMenu();
    Press(VK_UP);
    EXPECT_EQ(Title()->GetCursor(), 2);
    Press(VK_DOWN);
    EXPECT_EQ(Title()->GetCursor(), 0);
    Tick(VK_DOWN);
    Tick(VK_DOWN);  // held: no repeat
    EXPECT_EQ(Title()->GetCursor(), 1);
    Tick();
    Press('Z');
    ASSERT_NE(Top<TSaveLoadLoop>(), nullptr);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetMode(), TSaveLoadLoop::kLoad);
    wnd->PopTop();
    Press(VK_UP);
    Press('Z');
    EXPECT_NE(Top<TSelectContinueDataLoop>(), nullptr);
}

TEST_F(TitleTest, IdleTimeFadesBackToBlackAndQuitEndsTheGameAfterItsFade) {
    TTitleLoop::SetLogosShown(true);
    wnd->PushLoop(new TTitleLoop(wnd));
    ToMenu();
    // The frames of the long wait are not drawn: a lost device skips them.
    device.Recorder()->Lose();
    for (unsigned i = 0; i + 1 < TTitleLoop::kIdleTicks; ++i) Tick();
    device.Recorder()->cooperativeLevel = D3D_OK;
    EXPECT_TRUE(Title()->IsInMenu());
    Tick();
    EXPECT_FALSE(Title()->IsInMenu());
    EXPECT_EQ(Music()->GetState(), TSound8::kStopped);
    // Back to black, 100 black ticks, in again: the end of the fade was shown before, so it
    // counts as reached on the step that gets there.
    EXPECT_EQ(ToMenu(), 200 + 100);

    Press(VK_UP);
    Tick('Z');
    int ticks = 0;
    while (!(Tick() & TLoop::kQuit) && ticks < 300) ++ticks;
    EXPECT_EQ(ticks + 1, 101);
}

TEST_F(TitleTest, AGameWithoutTitleSoundsOrMusicShowsTheTitleSilently) {
    TDSound8::GetInstance()->CreateCache("", "", 0, -10000, 0);
    TDSound8::GetInstance()->CreateCache("", "", 2, -10000, 0);
    std::remove("data/tbl06/subset/title_bgm.tbl");
    TTitleLoop::SetLogosShown(true);
    wnd->PushLoop(new TTitleLoop(wnd));
    EXPECT_EQ(ToMenu(), 120 + 101);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Tick('Z');
    int ticks = 0;
    while (!(Tick() & TLoop::kQuit) && ticks < 300) ++ticks;
    EXPECT_LT(ticks, 300);
}

}  // namespace
