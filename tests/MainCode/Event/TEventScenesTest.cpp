#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "../Menu/ScreenFixture.h"
#include "MainCode/Event/TEndingLoop.h"
#include "MainCode/Event/TEvent00Loop.h"
#include "MainCode/Event/TEvent01Loop.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"

namespace {

using kvtest::ScreenTest;

class EventSceneTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        meshPath_ = TMesh8::GetMeshPath();
        scriptFolder_ = TScriptProgram::GetFolder();
        TMesh8::SetMeshPath("data/msh06/");
        TScriptProgram::SetFolder("data/scr06/");
        // Past the input's first polls, which read no keys, so that a key held on a scene's
        // first tick counts.
        for (int i = 0; i < 5; ++i) wnd->GetInput()->Poll();
    }
    void TearDown() override {
        wnd->ClearLoops();
        // The message window gives its sounds back to the caches before they go.
        TScriptManager::DeleteInstance();
        ScreenTest::TearDown();
        TMesh8::SetMeshPath(meshPath_);
        if (frameFolder_ != "\x01") TFrame8::SetFramePath(frameFolder_);
        TScriptProgram::SetFolder(scriptFolder_);
    }
    static unsigned OverlayAlpha(const TEvent01Loop* scene) {
        return scene->GetStage().overlay.GetVertices()[0].diffuse >> 24;
    }
    TSound8* Music(unsigned id) { return TDSound8::GetInstance()->GetCache(2)->GetSound(id).Get(); }

private:
    std::string meshPath_;
protected:
    std::string frameFolder_ = "\x01";
    std::string scriptFolder_;
};

TEST_F(EventSceneTest, TheChangeBuildsTheBuiltScenesByNumber) {
    TChangeLoop::StartEvent(wnd, 500);
    EXPECT_NE(Top<TEvent00Loop>(), nullptr);
    wnd->ClearLoops();
    TChangeLoop::StartEvent(wnd, 501);
    EXPECT_NE(Top<TEvent01Loop>(), nullptr);
    wnd->ClearLoops();
    TChangeLoop::StartEvent(wnd, 509);
    EXPECT_NE(Top<TEndingLoop>(), nullptr);
    wnd->ClearLoops();
}

TEST_F(EventSceneTest, Scene501FadesInRunsItsMotionsOnTheScriptsWaitsAndEndsOnTheField) {
    wnd->PushLoop(new TEvent01Loop(wnd));
    TEvent01Loop* scene = Top<TEvent01Loop>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Music(TEvent01Loop::kMusic)->GetState(), TSound8::kPlaying);
    EXPECT_EQ(scene->GetHero()->GetName(), "Orlo");
    EXPECT_EQ(scene->GetHeroine()->GetName(), "Sela");

    // The overlay goes from opaque to clear over 10 ticks; the 11th starts the motions.
    std::vector<unsigned> alphas;
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(scene->IsFadingIn()) << i;
        Tick();
        alphas.push_back(OverlayAlpha(scene));
    }
    EXPECT_EQ(alphas, (std::vector<unsigned>{255, 229, 204, 178, 153, 127, 101, 76, 50, 25, 0}));
    EXPECT_EQ(scene->GetNextMotion(), 1);

    // Each motion starts only when the heroine's has ended and the script waits.
    int started = 1;
    for (int i = 0; i < 5000 && !scene->IsHolding(); ++i) {
        const int before = scene->GetNextMotion();
        Tick();
        if (scene->IsHolding() || scene->GetNextMotion() != before) {
            EXPECT_EQ(scene->GetHeroine()->GetAnimationIndex(), started);
            EXPECT_EQ(scene->GetHero()->GetAnimationIndex(), started);
            EXPECT_EQ(scene->GetHeroine()->GetAnimationTime(), 0.0f);
            ++started;
        }
    }
    EXPECT_EQ(started, 5);
    ASSERT_TRUE(scene->IsHolding());
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent01Loop>() != scene || scene->IsRunningScript(); }, 5000));
    // The hold counted 101 ticks of a waiting script on the last frame.
    EXPECT_EQ(scene->GetHeroine()->GetAnimationIndex(), TEvent01Loop::kLastMotion);
    ASSERT_TRUE(RunUntil([&] { return scene->IsFadingOut(); }, 5000));
    for (int i = 0; i < 11; ++i) Tick();
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    Tick();  // Finish
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

TEST_F(EventSceneTest, HoldingBSkipsAtOnceFadesTheMusicAndEndsAsTheSceneWould) {
    wnd->PushLoop(new TEvent01Loop(wnd));
    TEvent01Loop* scene = Top<TEvent01Loop>();
    Tick('X');
    EXPECT_TRUE(scene->IsSkipping());
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    for (int i = 0; i < 20; ++i) Tick('X');  // holding on changes nothing
    EXPECT_TRUE(scene->IsSkipping());
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent01Loop>() == nullptr; }, 200));
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
    EXPECT_EQ(Music(TEvent01Loop::kMusic), nullptr);  // its music set let it go
}

TEST_F(EventSceneTest, ASkipWithoutTheScenesMusicEndsWithoutAFade) {
    // A table without the music: the cache holds no sound, the skip has nothing to fade.
    std::ofstream("data/tbl06/subset/event_bgm.tbl", std::ios::trunc);
    wnd->PushLoop(new TEvent01Loop(wnd));
    TEvent01Loop* scene = Top<TEvent01Loop>();
    Tick('X');
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    EXPECT_EQ(Tick() & TLoop::kFinished, TLoop::kFinished);  // Finish on the next tick
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
}

TEST_F(EventSceneTest, TheOpeningReleasesTheScriptsWaitsAsTheCameraPassesItsPoints) {
    frameFolder_ = TFrame8::GetFramePath();
    TFrame8::SetFramePath("data/frm06/");
    wnd->PushLoop(new TEvent00Loop(wnd));
    TEvent00Loop* scene = Top<TEvent00Loop>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Music(TEvent00Loop::kMusic)->GetState(), TSound8::kPlaying);
    // The script does not run before the camera passes step 200.
    for (int i = 0; i < 200; ++i) Tick();
    EXPECT_TRUE(scene->IsOpening());
    EXPECT_FALSE(TScriptManager::GetInstance()->GetWait());
    Tick();
    EXPECT_FALSE(scene->IsOpening());
    EXPECT_EQ(scene->GetStage().screenFade.GetStep(), 100);  // clear long before the first wait
    // Each wait is held until the camera has passed its point.
    const std::vector<int> points = {501, 701, 901};
    for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_TRUE(RunUntil([&] { return scene->GetReleased() > static_cast<int>(k); }, 2000));
        EXPECT_EQ(scene->GetStage().PathStep(), points[k]) << k;
    }
    // The last one only after the end of the path; then the script ends and the screen goes black.
    ASSERT_TRUE(RunUntil([&] { return scene->IsRunningScript(); }, 2000));
    EXPECT_EQ(scene->GetStage().PathStep(), 1000);
    EXPECT_FLOAT_EQ(scene->GetStage().path.Value(), 0.7f);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent00Loop>() == nullptr; }, 2000));
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), TEvent00Loop::kNextEvent);
    EXPECT_EQ(change->GetMusicId(), TEvent00Loop::kMusic);
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

TEST_F(EventSceneTest, TheOpeningSkippedFadesBackToBlackAndStartsTheNextEvent) {
    frameFolder_ = TFrame8::GetFramePath();
    TFrame8::SetFramePath("data/frm06/");
    wnd->PushLoop(new TEvent00Loop(wnd));
    TEvent00Loop* scene = Top<TEvent00Loop>();
    for (int i = 0; i < 30; ++i) Tick();
    Tick('X');
    EXPECT_TRUE(scene->IsSkipping());
    // The music fades in 50 ticks; the picture goes back at the speed it came in.
    int ticks = 1;
    while (Top<TEvent00Loop>() == scene && ticks < 500) Tick(), ++ticks;
    EXPECT_EQ(ticks, 52);
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), TEvent00Loop::kNextEvent);
}

TEST_F(EventSceneTest, TheEndingShowsTwelvePairsAndTheLogoThenStartsTheLastScene) {
    wnd->PushLoop(new TEndingLoop(wnd));
    TEndingLoop* ending = Top<TEndingLoop>();
    EXPECT_EQ(Music(TEndingLoop::kMusic)->GetState(), TSound8::kPlaying);
    EXPECT_EQ(ending->GetQueued(), 11u);
    EXPECT_EQ(ending->GetCaption().GetTexture().GetName(), "ending.ptx/s_00");
    EXPECT_EQ(ending->GetPicture().GetTexture().GetName(), "ending.ptx/img00");
    EXPECT_EQ(ending->GetLogo().GetVertices()[0].diffuse, 0x00FFFFFFu);
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_TRUE(ending->IsSlidingIn());
    EXPECT_EQ(ending->GetCaptionX(), -256);
    EXPECT_EQ(ending->GetPictureX(), 640);
    int ticks = 0;
    for (int pair = 0; pair < TEndingLoop::kPairs; ++pair) {
        const std::string suffix = (pair < 10 ? "0" : "") + std::to_string(pair);
        EXPECT_EQ(ending->GetCaption().GetTexture().GetName(), "ending.ptx/s_" + suffix);
        EXPECT_EQ(ending->GetPicture().GetTexture().GetName(), "ending.ptx/img" + suffix);
        // Opaque while sliding in, whatever the pair before faded to.
        EXPECT_EQ(ending->GetCaption().GetVertices()[0].diffuse, 0xFFFFFFFFu);
        ticks = 0;
        while (ending->IsSlidingIn()) Tick(), ++ticks;
        EXPECT_EQ(ticks, 21);
        EXPECT_EQ(ending->GetCaptionX(), 32);
        EXPECT_EQ(ending->GetPictureX(), 352);
        ticks = 0;
        while (ending->IsShowingPicture()) Tick('X'), ++ticks;  // B changes nothing here
        EXPECT_EQ(ticks, 201);
        ticks = 0;
        while (ending->IsSlidingOut()) Tick(), ++ticks;
        EXPECT_EQ(ticks, 21);
    }
    EXPECT_TRUE(ending->IsShowingLogo());
    ticks = 0;
    while (Top<TEndingLoop>() == ending && ending->IsShowingLogo()) Tick(), ++ticks;
    EXPECT_EQ(ticks, 101 + 200 + 101);
    const int loads = Loads(2, TEndingLoop::kMusic);
    EXPECT_EQ(Tick() & TLoop::kFinished, TLoop::kFinished);
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), 510);
    EXPECT_EQ(change->GetMusicId(), TEndingLoop::kMusic);
    // One more load than the ending's set held, so the music outlives it for the change.
    EXPECT_EQ(Loads(2, TEndingLoop::kMusic), loads);
}

}  // namespace
