/*
 * Event scenes run on the window's loop stack under the screen fixture. Each test pushes a scene,
 * or starts one by number through the change loop, and ticks it with or without the skip key held.
 * Checks cover overlay fades, the order in which actors start and step their motions, script waits
 * released by camera paths, sounds, and which loop takes over at the end. The fixture points
 * meshes and scripts at sample data, and frames only after UseFrames, then restores them after the
 * loops and the script manager are gone. StepNames and StartNames turn the cast's orders into
 * lists of mesh names for comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <typeindex>
#include <vector>

#include "../Menu/ScreenFixture.h"
#include "MainCode/Event/TEndingLoop.h"
#include "MainCode/Event/TEvent00Loop.h"
#include "MainCode/Event/TEvent01Loop.h"
#include "MainCode/Event/TEvent02Loop.h"
#include "MainCode/Event/TEvent03Loop.h"
#include "MainCode/Event/TEvent05Loop.h"
#include "MainCode/Event/TEvent06Loop.h"
#include "MainCode/Event/TEvent07Loop.h"
#include "MainCode/Event/TEvent08Loop.h"
#include "MainCode/Event/TEvent10Loop.h"
#include "MainCode/Event/TEvent11Loop.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "support/TestSupport.h"
#include "tools/MeshWriter.h"

namespace {

using kvtest::ScreenTest;

// Adds the folder set-up and restore for the event data, plus helpers for overlay alpha and music
// lookups, to the screen fixture.
class EventSceneTest : public ScreenTest {
protected:
    // The base set-up runs first, since the window used below comes from it.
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
        // The scenes go first, then the script manager, then the base teardown; only after that
        // are the folders put back.
        wnd->ClearLoops();
        // The message window gives its sounds back to the caches before they go.
        TScriptManager::DeleteInstance();
        ScreenTest::TearDown();
        TMesh8::SetMeshPath(meshPath_);
        // The frame path is restored only when UseFrames stored one; the marker value means it was
        // never touched.
        if (frameFolder_ != "\x01") TFrame8::SetFramePath(frameFolder_);
        TScriptProgram::SetFolder(scriptFolder_);
    }
    // The overlay's alpha is the top byte of its first vertex colour, e.g. 0xE5FFFFFF gives 229.
    static unsigned OverlayAlpha(const TEvent01Loop* scene) {
        return scene->GetStage().overlay.GetVertices()[0].diffuse >> 24;
    }
    // The music cache is cache 2, and the result is null when that cache holds no sound of the id.
    TSound8* Music(unsigned id) { return TDSound8::GetInstance()->GetCache(2)->GetSound(id).Get(); }

private:
    std::string meshPath_;
protected:
    // The marker value means the frame path has not been saved yet.
    std::string frameFolder_ = "\x01";
    // Only the first call saves the original path, so repeated calls still restore the path from
    // before the test.
    void UseFrames() {
        if (frameFolder_ == "\x01") frameFolder_ = TFrame8::GetFramePath();
        TFrame8::SetFramePath("data/frm06/");
    }
    std::string scriptFolder_;
};

// The actors a tick of the scene steps, and those a motion starts, by name in their order.
std::vector<std::string> StepNames(const event::TActorCast& cast) {
    std::vector<std::string> names;
    // StepOrder yields actors with a mesh; their names are collected in stepping order.
    for (const auto& actor : cast.StepOrder()) names.push_back(actor.mesh->GetName());
    return names;
}
std::vector<std::string> StartNames(const event::TActorCast& cast, int motion) {
    std::vector<std::string> names;
    // StartOrder yields the meshes that a given motion starts, in the order they are started.
    for (const TMesh8* actor : cast.StartOrder(motion)) names.push_back(actor->GetName());
    return names;
}
using Names = std::vector<std::string>;

// Every event number from 500 to 511 must build its own loop type; 503 and 504 share a type.
TEST_F(EventSceneTest, TheChangeBuildsEverySceneByNumber) {
    UseFrames();
    const std::vector<std::pair<unsigned, std::type_index>> scenes = {
        {500, typeid(TEvent00Loop)}, {501, typeid(TEvent01Loop)}, {502, typeid(TEvent02Loop)},
        {503, typeid(TEvent03Loop)}, {504, typeid(TEvent03Loop)}, {505, typeid(TEvent05Loop)},
        {506, typeid(TEvent06Loop)}, {507, typeid(TEvent07Loop)}, {508, typeid(TEvent08Loop)},
        {509, typeid(TEndingLoop)},  {510, typeid(TEvent10Loop)}, {511, typeid(TEvent11Loop)}};
    for (const auto& [number, type] : scenes) {
        TChangeLoop::StartEvent(wnd, number);
        ASSERT_NE(wnd->GetTop(), nullptr) << number;
        EXPECT_EQ(std::type_index(typeid(*wnd->GetTop())), type) << number;
        // The two golem events are one scene with two scripts.
        if (auto* golem = Top<TEvent03Loop>()) {
            // The variant is the number minus 503, so 503 gives 0 and 504 gives 1.
            EXPECT_EQ(golem->GetVariant(), static_cast<int>(number - 503));
        }
        // The loops and the script manager are cleared between numbers, so each scene starts
        // fresh.
        wnd->ClearLoops();
        TScriptManager::DeleteInstance();
    }
}

// Follows scene 501 from its fade-in through the motions and the final hold to the field loop.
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
    // The alpha falls by about a tenth of 255 per tick, rounded down, and reaches 0 on the
    // eleventh reading.
    EXPECT_EQ(alphas, (std::vector<unsigned>{255, 229, 204, 178, 153, 127, 101, 76, 50, 25, 0}));
    // Once the fade has ended, motion 0 is under way and motion 1 is next.
    EXPECT_EQ(scene->GetNextMotion(), 1);

    // Each motion starts only when the heroine's has ended and the script waits.
    int started = 1;
    for (int i = 0; i < 5000 && !scene->IsHolding(); ++i) {
        const int before = scene->GetNextMotion();
        Tick();
        // A tick where the next motion moves on, or where the hold begins, is the tick a motion
        // starts; the heroine's time must be 0 then.
        if (scene->IsHolding() || scene->GetNextMotion() != before) {
            EXPECT_EQ(scene->GetHeroine()->GetAnimationIndex(), started);
            EXPECT_EQ(scene->GetHero()->GetAnimationIndex(), started);
            EXPECT_EQ(scene->GetHeroine()->GetAnimationTime(), 0.0f);
            ++started;
        }
    }
    // Motions 1 to 4 were seen starting before the hold.
    EXPECT_EQ(started, 5);
    ASSERT_TRUE(scene->IsHolding());
    // Waits until the script runs again or the scene has been replaced.
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent01Loop>() != scene || scene->IsRunningScript(); }, 5000));
    // The hold counted 101 ticks of a waiting script on the last frame.
    EXPECT_EQ(scene->GetHeroine()->GetAnimationIndex(), TEvent01Loop::kLastMotion);
    ASSERT_TRUE(RunUntil([&] { return scene->IsFadingOut(); }, 5000));
    // The fade-out mirrors the fade-in with 11 ticks to opaque; the following tick finishes the
    // scene and removes the script manager.
    for (int i = 0; i < 11; ++i) Tick();
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    Tick();  // Finish
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

TEST_F(EventSceneTest, HoldingBSkipsAtOnceFadesTheMusicAndEndsAsTheSceneWould) {
    wnd->PushLoop(new TEvent01Loop(wnd));
    TEvent01Loop* scene = Top<TEvent01Loop>();
    // The first tick with the key held switches to skipping and makes the overlay opaque at once.
    Tick('X');
    EXPECT_TRUE(scene->IsSkipping());
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    for (int i = 0; i < 20; ++i) Tick('X');  // holding on changes nothing
    EXPECT_TRUE(scene->IsSkipping());
    // The skip must end the scene within 200 ticks.
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent01Loop>() == nullptr; }, 200));
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
    EXPECT_EQ(Music(TEvent01Loop::kMusic), nullptr);  // its music set let it go
}

// Every skippable scene, with the key held the whole time, must end within 102 ticks, and holding
// the key must not keep a scene alive.
TEST_F(EventSceneTest, BStillHeldWhenASkipEndsLetsTheSceneEnd) {
    UseFrames();
    // Every scene that can be skipped, held on B from its first tick to well past its skip.
    for (unsigned number : {500u, 501u, 502u, 503u, 505u, 506u, 507u, 508u, 510u, 511u}) {
        // A new game gives each scene the same starting data.
        GetGameData()->NewGame();
        TChangeLoop::StartEvent(wnd, number);
        TLoop* scene = wnd->GetTop();
        ASSERT_NE(scene, nullptr) << number;
        // Ticks stop at 400, so a scene that never ends fails on the bound instead of hanging.
        int ticks = 0;
        while (wnd->GetTop() == scene && ticks < 400) Tick('X'), ++ticks;
        // The music fades in 50 ticks (the camera-path scenes' picture in up to 100); Finish
        // runs on the tick after, whatever the button does.
        EXPECT_LE(ticks, 102) << number;
        EXPECT_NE(wnd->GetTop(), scene) << number;
        wnd->ClearLoops();
        TScriptManager::DeleteInstance();
    }
}

// With the music table empty the skip has no fade to wait for, and the scene finishes on the next
// tick.
TEST_F(EventSceneTest, ASkipWithoutTheScenesMusicEndsWithoutAFade) {
    // A table without the music: the cache holds no sound, the skip has nothing to fade.
    std::ofstream("data/tbl06/subset/event_bgm.tbl", std::ios::trunc);
    wnd->PushLoop(new TEvent01Loop(wnd));
    TEvent01Loop* scene = Top<TEvent01Loop>();
    Tick('X');
    EXPECT_EQ(OverlayAlpha(scene), 255u);
    // Tick returns the loop's flags, and the finished bit must be set on the tick right after the
    // skip.
    EXPECT_EQ(Tick() & TLoop::kFinished, TLoop::kFinished);  // Finish on the next tick
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
}

// The opening's script waits are released only as the camera path passes fixed steps.
TEST_F(EventSceneTest, TheOpeningReleasesTheScriptsWaitsAsTheCameraPassesItsPoints) {
    UseFrames();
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
    // By then the screen fade is at step 100, which the test reads as clear.
    EXPECT_EQ(scene->GetStage().screenFade.GetStep(), 100);  // clear long before the first wait
    // Each wait is held until the camera has passed its point.
    const std::vector<int> points = {501, 701, 901};
    for (std::size_t k = 0; k < points.size(); ++k) {
        // GetReleased counts released waits, so wait k is released on the tick the path reaches
        // points[k].
        ASSERT_TRUE(RunUntil([&] { return scene->GetReleased() > static_cast<int>(k); }, 2000));
        EXPECT_EQ(scene->GetStage().PathStep(), points[k]) << k;
    }
    // The last one only after the end of the path; then the script ends and the screen goes black.
    ASSERT_TRUE(RunUntil([&] { return scene->IsRunningScript(); }, 2000));
    // The path stops at step 1000, where its value is 0.7.
    EXPECT_EQ(scene->GetStage().PathStep(), 1000);
    EXPECT_FLOAT_EQ(scene->GetStage().path.Value(), 0.7f);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent00Loop>() == nullptr; }, 2000));
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    // The change loop carries the next event and the opening's own music id.
    EXPECT_EQ(change->GetEventNumber(), TEvent00Loop::kNextEvent);
    EXPECT_EQ(change->GetMusicId(), TEvent00Loop::kMusic);
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

TEST_F(EventSceneTest, TheOpeningSkippedFadesBackToBlackAndStartsTheNextEvent) {
    UseFrames();
    wnd->PushLoop(new TEvent00Loop(wnd));
    TEvent00Loop* scene = Top<TEvent00Loop>();
    // Thirty plain ticks come before the skip key, so the skip starts mid-opening.
    for (int i = 0; i < 30; ++i) Tick();
    Tick('X');
    EXPECT_TRUE(scene->IsSkipping());
    // The music fades in 50 ticks; the picture goes back at the speed it came in.
    int ticks = 1;
    while (Top<TEvent00Loop>() == scene && ticks < 500) Tick(), ++ticks;
    // The 52 ticks are the skip tick, then the 50-tick fade, then the tick on which the scene
    // finishes.
    EXPECT_EQ(ticks, 52);
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), TEvent00Loop::kNextEvent);
}

// The ending shows each caption and picture pair slide in, stay and slide out, then the logo, then
// a change to event 510.
TEST_F(EventSceneTest, TheEndingShowsTwelvePairsAndTheLogoThenStartsTheLastScene) {
    wnd->PushLoop(new TEndingLoop(wnd));
    TEndingLoop* ending = Top<TEndingLoop>();
    EXPECT_EQ(Music(TEndingLoop::kMusic)->GetState(), TSound8::kPlaying);
    // Eleven pairs are queued while the first is already set up.
    EXPECT_EQ(ending->GetQueued(), 11u);
    EXPECT_EQ(ending->GetCaption().GetTexture().GetName(), "ending.ptx/s_00");
    EXPECT_EQ(ending->GetPicture().GetTexture().GetName(), "ending.ptx/img00");
    // Alpha 0 in the logo's vertex colour keeps it invisible until the pairs are done.
    EXPECT_EQ(ending->GetLogo().GetVertices()[0].diffuse, 0x00FFFFFFu);
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_TRUE(ending->IsSlidingIn());
    // After 60 ticks the pieces are still at their start positions, the caption left of the screen
    // and the picture at its right edge.
    EXPECT_EQ(ending->GetCaptionX(), -256);
    EXPECT_EQ(ending->GetPictureX(), 640);
    int ticks = 0;
    for (int pair = 0; pair < TEndingLoop::kPairs; ++pair) {
        // Pair numbers are two digits, e.g. 3 gives "03" and 11 gives "11".
        const std::string suffix = (pair < 10 ? "0" : "") + std::to_string(pair);
        EXPECT_EQ(ending->GetCaption().GetTexture().GetName(), "ending.ptx/s_" + suffix);
        EXPECT_EQ(ending->GetPicture().GetTexture().GetName(), "ending.ptx/img" + suffix);
        // Opaque while sliding in, whatever the pair before faded to.
        EXPECT_EQ(ending->GetCaption().GetVertices()[0].diffuse, 0xFFFFFFFFu);
        ticks = 0;
        while (ending->IsSlidingIn()) Tick(), ++ticks;
        // The slide-in lasts 21 ticks and moves the caption from -256 to 32 and the picture from
        // 640 to 352.
        EXPECT_EQ(ticks, 21);
        EXPECT_EQ(ending->GetCaptionX(), 32);
        EXPECT_EQ(ending->GetPictureX(), 352);
        ticks = 0;
        while (ending->IsShowingPicture()) Tick('X'), ++ticks;  // B changes nothing here
        // The hold lasts 201 ticks even with the skip key held.
        EXPECT_EQ(ticks, 201);
        ticks = 0;
        while (ending->IsSlidingOut()) Tick(), ++ticks;
        EXPECT_EQ(ticks, 21);
    }
    EXPECT_TRUE(ending->IsShowingLogo());
    ticks = 0;
    while (Top<TEndingLoop>() == ending && ending->IsShowingLogo()) Tick(), ++ticks;
    // The logo stays up for 402 ticks, counted as 101 + 200 + 101.
    EXPECT_EQ(ticks, 101 + 200 + 101);
    // The music's load count is taken before the finishing tick, so the check below compares
    // across that tick.
    const int loads = Loads(2, TEndingLoop::kMusic);
    EXPECT_EQ(Tick() & TLoop::kFinished, TLoop::kFinished);
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    // The ending hands over to event 510 with its own music id.
    EXPECT_EQ(change->GetEventNumber(), 510);
    EXPECT_EQ(change->GetMusicId(), TEndingLoop::kMusic);
    // One more load than the ending's set held, so the music outlives it for the change.
    EXPECT_EQ(Loads(2, TEndingLoop::kMusic), loads);
}

// The three extras, "white0" to "white2", loop motion 0 while the scene runs its script.
TEST_F(EventSceneTest, TheVillagersRepeatTheirMotionWithoutHoldingUpThePair) {
    wnd->PushLoop(new TEvent02Loop(wnd));
    TEvent02Loop* scene = Top<TEvent02Loop>();
    const auto& villagers = scene->GetCast().extras;
    ASSERT_EQ(villagers.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(villagers[i].mesh->GetName(), "white" + std::to_string(i));
    bool wrapped = false;
    float before = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        if (scene->IsRunningScript()) return true;
        const float now = villagers[0].mesh->GetAnimationTime();
        // A drop in animation time means the motion has started over.
        wrapped = wrapped || now < before;
        before = now;
        return false;
    }, 3000));
    EXPECT_TRUE(wrapped);
    for (const auto& villager : villagers) EXPECT_EQ(villager.mesh->GetAnimationIndex(), 0);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent02Loop>() == nullptr; }, 200));
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
}

// The sample's "Red" has every motion the scene starts; this one is the sample's cut to ten,
// among the sample's other meshes.
TEST_F(EventSceneTest, AnActorGivenAMotionItLacksKeepsTheOneItPlays) {
    namespace fs = std::filesystem;
    kvtest::TempDir meshes;
    for (const auto& entry : fs::directory_iterator("data/msh06"))
        if (entry.path().filename() != "event06") fs::create_symlink(fs::absolute(entry.path()), meshes / entry.path().filename().string());
    fs::create_directories(meshes / "event06");
    for (const auto& entry : fs::directory_iterator("data/msh06/event06"))
        if (entry.path().filename() != "event05_red.tob")
            fs::create_symlink(fs::absolute(entry.path()), meshes / ("event06/" + entry.path().filename().string()));
    TMeshFileData cut = TMeshFile::Read("data/msh06/event06/event05_red.tob");
    // The sample mesh needs more than ten motions for the cut to remove any.
    ASSERT_GT(cut.animations.size(), 10u);
    cut.animations.resize(10);
    kvtest::WriteBytes(meshes / "event06/event05_red.tob", kvtools::BuildMesh(cut));
    // The saved mesh path from SetUp is restored in TearDown.
    TMesh8::SetMeshPath(meshes.Path() + "/");

    wnd->PushLoop(new TEvent05Loop(wnd));
    TEvent05Loop* scene = Top<TEvent05Loop>();
    TMesh8* red = scene->GetCast().third;
    const int redMotions = red->GetAnimationCount();
    ASSERT_EQ(redMotions, 10);
    // When motion 12 is next, the heroine is on 11 while "Red" has stayed on 9, its last motion.
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == redMotions + 2; }, 3000));
    EXPECT_EQ(scene->GetCast().heroine->GetAnimationIndex(), redMotions + 1);
    EXPECT_EQ(red->GetAnimationIndex(), redMotions - 1);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent05Loop>() == nullptr; }, 3000));
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
}

TEST_F(EventSceneTest, TheBossSceneSwaysFlashesAndSwapsTheStageUnderTheWhite) {
    wnd->PushLoop(new TEvent06Loop(wnd));
    TEvent06Loop* scene = Top<TEvent06Loop>();
    TMesh8* red = scene->GetCast().third;
    // "Red" steps first, then "RedMob" (from the second handshake on), the hero and the heroine.
    EXPECT_EQ(StartNames(scene->GetCast(), 0), (Names{"Sela", "Orlo", "Red"}));
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == 1; }, 3000));
    EXPECT_EQ(StepNames(scene->GetCast()), (Names{"Red", "Orlo", "Sela"}));
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == 2; }, 3000));
    EXPECT_EQ(StepNames(scene->GetCast()), (Names{"Red", "RedMob", "Orlo", "Sela"}));
    EXPECT_EQ(StartNames(scene->GetCast(), 2), (Names{"Sela", "Orlo", "Red"}));
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == TEvent06Loop::kFlashMotion; }, 3000));
    // While motions 6 and 7 play the target runs up and down by 0.05 a tick.
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        Tick();
        D3DXVECTOR3 at;
        scene->GetStage().targetFrame->GetPosition(&at);
        heights.push_back(at.y);
    }
    // The target rises from 0.35 to 0.45 in steps of 0.05, holds once, and falls back.
    const std::vector<float> sway = {0.35f, 0.40f, 0.45f, 0.45f, 0.40f, 0.35f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(heights[i], sway[i], 1e-5f) << i;
    // The white rises once "Red" is three frames into motion 7; the stage swaps under it.
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == TEvent06Loop::kFlashMotion + 1; }, 3000));
    int rising = 0;
    // Counts the ticks until the stage swaps, at most 500; the next motion must not move on before
    // the swap.
    while (!scene->IsSwapped() && rising < 500) {
        Tick();
        ++rising;
        if (!scene->IsSwapped()) {
            EXPECT_EQ(scene->GetNextMotion(), TEvent06Loop::kFlashMotion + 1);
        }
    }
    ASSERT_TRUE(scene->IsSwapped());
    EXPECT_GE(red->GetAnimationTime(), TEvent06Loop::kFlashTime);
    // On the swap tick the white is at 29 of its 30 steps: 29 * 255 / 30 = 246 in integer
    // division.
    EXPECT_EQ(scene->GetFlashSprite().GetVertices()[0].diffuse >> 24, 29u * 255u / 30u);
    // The white goes in 30 ticks before motion 9 can start; "Red" stays on motion 7.
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == TEvent06Loop::kFlashMotion + 2; }, 3000));
    int fading = 0;
    while (scene->GetNextMotion() == TEvent06Loop::kFlashMotion + 2 && fading < 500) Tick(), ++fading;
    // At least 31 ticks pass, the 30 of the fade plus one, before motion 9 can start.
    EXPECT_GE(fading, 31);
    EXPECT_EQ(scene->GetFlashSprite().GetVertices()[0].diffuse >> 24, 0u);
    EXPECT_EQ(red->GetAnimationIndex(), TEvent06Loop::kFlashMotion);
    // "Red" goes on stepping on the last frame of motion 7, out of sight; the hold after the
    // last motion steps it but no longer "RedMob".
    EXPECT_EQ(StepNames(scene->GetCast()), (Names{"Red", "RedMob", "Orlo", "Sela"}));
    // Motion 9 starts only the heroine and the hero.
    EXPECT_EQ(StartNames(scene->GetCast(), TEvent06Loop::kFlashMotion + 2), (Names{"Sela", "Orlo"}));
    ASSERT_TRUE(RunUntil([&] { return scene->IsHolding(); }, 5000));
    EXPECT_EQ(StepNames(scene->GetCast()), (Names{"Red", "Orlo", "Sela"}));
    // The skip key during the hold ends the scene within 200 ticks.
    Tick('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent06Loop>() == nullptr; }, 200));
    EXPECT_NE(Top<TFieldLoop>(), nullptr);
}

TEST_F(EventSceneTest, TheBossFallComesOutOfWhiteAndASkipTurnsItBlack) {
    wnd->PushLoop(new TEvent07Loop(wnd));
    TEvent07Loop* scene = Top<TEvent07Loop>();
    // The scene opens with an opaque white overlay.
    EXPECT_EQ(scene->GetStage().overlay.GetVertices()[0].diffuse, 0xFFFFFFFFu);
    Tick();
    Tick();
    // After two ticks the alpha is down to 0xE5, i.e. 229.
    EXPECT_EQ(scene->GetStage().overlay.GetVertices()[0].diffuse, 0xE5FFFFFFu);
    Tick('X');
    // The skip turns the overlay opaque black at once.
    EXPECT_EQ(scene->GetStage().overlay.GetVertices()[0].diffuse, 0xFF000000u);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent07Loop>() == nullptr; }, 200));
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), TEvent07Loop::kNextEvent);
    EXPECT_EQ(change->GetMusicId(), TEvent07Loop::kMusic);
}

TEST_F(EventSceneTest, TheBossFallSwaysFromItsEighthMotionToTheEnd) {
    wnd->PushLoop(new TEvent07Loop(wnd));
    TEvent07Loop* scene = Top<TEvent07Loop>();
    D3DXVECTOR3 at;
    // One motion before the sway starts, the target still stands at 0.5.
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == TEvent07Loop::kSwayFrom - 1; }, 3000));
    scene->GetStage().targetFrame->GetPosition(&at);
    EXPECT_FLOAT_EQ(at.y, 0.5f);  // still
    ASSERT_TRUE(RunUntil([&] { return scene->IsFadingOut(); }, 5000));
    // Low and high begin outside the range, so the first reading sets both.
    float low = 1.0f, high = 0.0f;
    while (Top<TEvent07Loop>() == scene) {
        scene->GetStage().targetFrame->GetPosition(&at);
        low = std::min(low, at.y), high = std::max(high, at.y);
        Tick();
    }
    // From the fade-out to the end, the target sways 0.05 either side of 0.5.
    EXPECT_NEAR(low, 0.45f, 1e-5f);
    EXPECT_NEAR(high, 0.55f, 1e-5f);
}

TEST_F(EventSceneTest, TheDoorSceneFreezesSilencesTheMusicAndInvertsThePicture) {
    UseFrames();
    wnd->PushLoop(new TEvent08Loop(wnd));
    TEvent08Loop* scene = Top<TEvent08Loop>();
    // The music is held through a counted pointer, so it can be checked across the whole scene.
    TCountedPtr<TSound8> music = TDSound8::GetInstance()->GetCache(2)->GetSound(TEvent08Loop::kMusic);
    TSoundCache* effects = TDSound8::GetInstance()->GetCache(0);
    // The first flash comes with motion kFreezeStep next, after the heroine's time has passed
    // kFreezeTime.
    ASSERT_TRUE(RunUntil([&] { return scene->GetFlashCount() == 1; }, 5000));
    EXPECT_EQ(scene->GetNextMotion(), TEvent08Loop::kFreezeStep);
    const float standing = scene->GetCast().heroine->GetAnimationTime();
    EXPECT_GT(standing, TEvent08Loop::kFreezeTime);
    // Just before kSilenceAt nothing has changed yet; the following tick inverts the picture,
    // stops the music and starts both sounds.
    ASSERT_TRUE(RunUntil([&] { return scene->GetFlashCount() == TEvent08Loop::kSilenceAt - 1; }, 500));
    EXPECT_FALSE(scene->IsInverting());
    EXPECT_EQ(music->GetState(), TSound8::kPlaying);
    Tick();
    EXPECT_TRUE(scene->IsInverting());
    EXPECT_NE(music->GetState(), TSound8::kPlaying);
    EXPECT_EQ(effects->GetSound(TEvent08Loop::kSeCrash)->GetState(), TSound8::kPlaying);
    EXPECT_EQ(effects->GetSound(TEvent08Loop::kSeRumble)->GetState(), TSound8::kPlaying);
    // At kResumeAt the inversion ends, the music plays again and the rumble stops.
    ASSERT_TRUE(RunUntil([&] { return scene->GetFlashCount() == TEvent08Loop::kResumeAt; }, 500));
    EXPECT_FALSE(scene->IsInverting());
    EXPECT_EQ(music->GetState(), TSound8::kPlaying);
    EXPECT_NE(effects->GetSound(TEvent08Loop::kSeRumble)->GetState(), TSound8::kPlaying);
    // The actors stood still through the freeze, which never comes back.
    EXPECT_EQ(scene->GetCast().heroine->GetAnimationTime(), standing);
    Tick();
    Tick();
    // Two more ticks move the flash count up by one only.
    EXPECT_EQ(scene->GetFlashCount(), TEvent08Loop::kResumeAt + 1);
    // The fade-out runs from clear to black while the doors move.
    ASSERT_TRUE(RunUntil([&] { return scene->IsFadingOut(); }, 5000));
    int ticks = 0;
    while (Top<TEvent08Loop>() == scene) Tick(), ++ticks;
    // From the start of the fade-out to the scene's end takes kFadeOutSteps ticks plus 2.
    EXPECT_EQ(ticks, TEvent08Loop::kFadeOutSteps + 2);
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetEventNumber(), TEvent08Loop::kNextEvent);
}

// With the music and sound tables empty, the freeze still inverts and counts flashes, and the skip
// key during it still ends the scene.
TEST_F(EventSceneTest, AFreezeWithoutItsSoundsStaysSilentAndASkipInItEndsTheScene) {
    // Tables without the music and the sounds: the caches hold none of them.
    std::ofstream("data/tbl06/subset/event_bgm.tbl", std::ios::trunc);
    std::ofstream("data/tbl06/subset/event_se.tbl", std::ios::trunc);
    UseFrames();
    wnd->PushLoop(new TEvent08Loop(wnd));
    TEvent08Loop* scene = Top<TEvent08Loop>();
    ASSERT_TRUE(RunUntil([&] { return scene->IsInverting(); }, 5000));
    for (int i = 0; i < 200; ++i) Tick();
    EXPECT_GE(scene->GetFlashCount(), TEvent08Loop::kResumeAt);
    Tick('X');
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent08Loop>() == nullptr; }, 200));
    EXPECT_NE(Top<TChangeLoop>(), nullptr);
}

// The last scene shows picture 0, reveals picture 1 with a sound, moves on to picture 2, plays its
// motions and ends at the save screen.
TEST_F(EventSceneTest, TheLastSceneShowsTheBeforePictureThenTheAfterAndEndsAtTheSaveScreen) {
    GetGameData()->NewGame();
    wnd->PushLoop(new TEvent10Loop(wnd));
    TEvent10Loop* scene = Top<TEvent10Loop>();
    EXPECT_EQ(scene->GetPicture(), 0);
    ASSERT_TRUE(RunUntil([&] { return scene->GetPicture() != 0; }, 3000));
    EXPECT_TRUE(scene->IsRevealing());
    EXPECT_EQ(scene->GetPicture(), 1);
    TSoundCache* effects = TDSound8::GetInstance()->GetCache(0);
    ASSERT_TRUE(RunUntil([&] { return effects->GetSound(TEvent10Loop::kSeReveal)->GetState() == TSound8::kPlaying; },
                         500));
    EXPECT_TRUE(scene->IsRevealing());
    ASSERT_TRUE(RunUntil([&] { return scene->GetPicture() == 2; }, 500));
    ASSERT_TRUE(RunUntil([&] { return scene->GetNextMotion() == 1; }, 500));
    EXPECT_EQ(scene->GetCast().heroine->GetAnimationIndex(), 0);
    // The fade-in starts motion 0 on the hero, then the heroine; the handshakes after it go
    // heroine first.
    EXPECT_EQ(StartNames(scene->GetCast(), 0), (Names{"Orlo", "Sela"}));
    EXPECT_EQ(StartNames(scene->GetCast(), 1), (Names{"Sela", "Orlo"}));
    ASSERT_TRUE(RunUntil([&] { return scene->IsHolding(); }, 3000));
    EXPECT_EQ(scene->GetCast().heroine->GetAnimationIndex(), TEvent10Loop::kLastMotion);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent10Loop>() == nullptr; }, 3000));
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    // The change goes to the save screen, and the scene has set the save point and the end flag.
    EXPECT_EQ(change->GetMode(), TChangeLoop::kToSave);
    EXPECT_EQ(GetGameData()->GetSavePoint(), TEvent10Loop::kSavePoint);
    EXPECT_EQ(GetGameData()->GetFlag(TEvent10Loop::kEndFlag), 1);
}

// Skipping still sets the save point and the end flag, with the overlay opaque black at once.
TEST_F(EventSceneTest, ASkippedLastSceneStillMarksTheChapterFinished) {
    GetGameData()->NewGame();
    wnd->PushLoop(new TEvent10Loop(wnd));
    TEvent10Loop* scene = Top<TEvent10Loop>();
    Tick('X');
    EXPECT_TRUE(scene->IsSkipping());
    EXPECT_EQ(scene->GetStage().overlay.GetVertices()[0].diffuse, 0xFF000000u);
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent10Loop>() == nullptr; }, 200));
    EXPECT_EQ(GetGameData()->GetSavePoint(), TEvent10Loop::kSavePoint);
    EXPECT_EQ(GetGameData()->GetFlag(TEvent10Loop::kEndFlag), 1);
}

// The town scene has a sky frame, opens for kOpeningSteps ticks, and releases four waits as its
// path passes 451, 651, 851 and 1001.
TEST_F(EventSceneTest, TheTownSceneReleasesItsWaitsOnThePathAndEndsInBlackAtItsEnd) {
    wnd->PushLoop(new TEvent11Loop(wnd));
    TEvent11Loop* scene = Top<TEvent11Loop>();
    EXPECT_NE(scene->GetStage().gameCamera.GetSkyFrame(), nullptr);
    for (int i = 0; i < TEvent11Loop::kOpeningSteps; ++i) Tick();
    EXPECT_TRUE(scene->IsOpening());
    const std::vector<int> points = {451, 651, 851, 1001};
    for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_TRUE(RunUntil([&] { return scene->GetReleased() > static_cast<int>(k); }, 2000));
        EXPECT_EQ(scene->GetStage().PathStep(), points[k]) << k;
    }
    // After the last release the scene is closing.
    EXPECT_TRUE(scene->IsClosing());
    // Back to black over 100 ticks, but the end waits for the path's end.
    ASSERT_TRUE(RunUntil([&] { return Top<TEvent11Loop>() != scene; }, 2000));
    auto* change = Top<TChangeLoop>();
    ASSERT_NE(change, nullptr);
    // The change carries the next event and the scene's music id.
    EXPECT_EQ(change->GetEventNumber(), TEvent11Loop::kNextEvent);
    EXPECT_EQ(change->GetMusicId(), TEvent11Loop::kMusic);
}

}  // namespace
