// The map change from an exit: the next map's description, the music carried, faded or kept,
// the screen cover around the change, and the field's fade-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainCode/Field/TFieldFadeIn.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMapExitDoor.h"
#include "MainCode/Field/TMapHolder.h"
#include "MainCode/Field/TMapTransition.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/FieldFixture.h"
#include "tools/MapPackWriter.h"
#include "tools/PackWriter.h"
#include "tools/TableWriter.h"

namespace {

// A bare scene standing for the map being left: the test sets its music id and clear colour
// directly, and the holder reads them back as the leaving music and leaving clear colour.
class MusicScene : public kvtest::BareScene {
public:
    MusicScene(TFrame8* root, int music, D3DCOLOR clear) : BareScene(root) {
        musicId_ = music;
        clearColor_ = clear;
    }
};

class MapTransitions : public kvtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The map folder is global, so it is saved here and put back in TearDown for later tests.
        oldMapFolder_ = TMapData::GetFolder();
        TMapData::SetFolder(dir.Path() + "/");
        std::vector<kvtools::PackItem> maps;
        // Three maps, each named after the music it asks for; only bgmA and bgmB are listed in the
        // music table below, so none stands for an unlisted name.
        for (const char* music : {"bgmA", "bgmB", "none"}) {
            kvtools::MapWriter w;
            w.Header(0, "t01", "村", music, 10, 10, 10, 10).Projection(1, 100, 45).FollowCamera(6, 3);
            // Only bgmB has fog, whose colour becomes the next clear colour; the others fall back
            // to white.
            if (std::string(music) == "bgmB") w.Fog(1, 50, 0xFF102030u);
            maps.push_back({music, w.Build()});
        }
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "t.qkms", kvtools::BuildPack(maps)));
        kvtools::TableWriter list;
        list.Column("id", 0).Column("name", 1);
        list.U32(1).String("bgmA").EndRecord();
        list.U32(2).String("bgmB").EndRecord();
        ASSERT_TRUE(list.Write(dir / "bgm.tbl"));
        // The music table becomes cache 2, the one Cache() reads.
        TDSound8::GetInstance()->CreateCache(dir / "bgm.tbl", "", 2, -10000, 0);
        // One load of music 1, as the leaving scene holds it; the tests compare load counts
        // against this one.
        Cache()->Load(1);
    }
    void TearDown() override {
        TDSound8::GetInstance()->Release();
        TMapData::SetFolder(oldMapFolder_);
        FieldTest::TearDown();
    }
    static TSoundCache* Cache() { return TDSound8::GetInstance()->GetCache(2); }
    // Load count of an id in the music cache, or 0 when the cache has no entry for it, as after
    // the fade-out gives music 1 back.
    static int Loads(unsigned id) {
        const auto& loaded = Cache()->GetLoaded();
        const auto it = loaded.find(id);
        return it == loaded.end() ? 0 : it->second.loadCount;
    }
    // A transition from a scene playing music 1 (or none) to the map of that music name.
    TCountedPtr<TMapHolder> To(const std::string& map, int fade = 0, int music = 1) {
        // The scene and exit are kept in the fixture so they live past this call; a later call
        // replaces both.
        scene = std::make_unique<MusicScene>(root.Get(), music, 0xFF445566u);
        const D3DXVECTOR3 p(1, 2, 3), d(0, 0, 1), eye(4, 5, 6);
        // The point p is both the door and its destination, and eye is the start camera, so the
        // next map reads z 3 and camera y 5 back.
        exit = std::make_unique<TMapExitDoor>(scene.get(), &p, 1.0f, &p, &d, &eye, fade, "t.qkms/" + map);
        TCountedPtr<TMapHolder> holder;
        // The fade number goes to both the door and the holder; the map name is looked up inside
        // the pack t.qkms.
        TMapHolder::Create(holder, *exit, fade);
        return holder;
    }

    std::unique_ptr<MusicScene> scene;
    std::unique_ptr<TMapExitDoor> exit;

private:
    std::string oldMapFolder_;
};

TEST_F(MapTransitions, TheNextMapStartsAtTheExitsDestination) {
    TCountedPtr<TMapHolder> holder = To("none");
    const TMapData& map = holder->GetMapData();
    ASSERT_TRUE(map.IsStartGiven());
    EXPECT_FLOAT_EQ(map.GetStartPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(map.GetStartCamera().y, 5.0f);
    EXPECT_EQ(holder->GetLeavingClearColor(), 0xFF445566u);
    EXPECT_EQ(holder->GetNextClearColor(), 0xFFFFFFFFu);  // no fog: white
    EXPECT_EQ(To("bgmB")->GetNextClearColor(), 0xFF102030u);
}

TEST_F(MapTransitions, TheSameMusicKeepsPlayingWithoutAFade) {
    TCountedPtr<TMapHolder> holder = To("bgmA");
    EXPECT_EQ(holder->GetNextMusic(), 1);
    EXPECT_TRUE(holder->GetMapData().KeepsMusic());
    EXPECT_FALSE(holder->HasMusicFadeOut());
    EXPECT_FALSE(holder->HasMusicFadeIn());
    // Music 1 is not loaded again: its count stays at the fixture's single load.
    EXPECT_EQ(Loads(1), 1);
}

TEST_F(MapTransitions, AnUnlistedNextMusicFadesTheOldOneOutAndLetsItGo) {
    TCountedPtr<TMapHolder> holder = To("none");
    EXPECT_EQ(holder->GetNextMusic(), -1);
    EXPECT_FALSE(holder->GetMapData().KeepsMusic());
    ASSERT_TRUE(holder->HasMusicFadeOut());
    // Steps the fade until it reports its end by returning true.
    while (!holder->StepMusicFadeOut()) {
    }
    EXPECT_FALSE(holder->HasMusicFadeOut());
    // The fade's end gave back the load of music 1.
    EXPECT_EQ(Loads(1), 0);
}

TEST_F(MapTransitions, AnotherMusicIsLoadedForTheNextMapAndAMissingSoundPlaysNothing) {
    TCountedPtr<TMapHolder> holder = To("bgmB");
    EXPECT_EQ(holder->GetNextMusic(), 2);
    EXPECT_TRUE(holder->GetMapData().KeepsMusic());
    EXPECT_TRUE(holder->HasMusicFadeOut());
    // Music 2 for the next map is loaded once while music 1 still has its fade-out to run.
    EXPECT_EQ(Loads(2), 1);
    // The list names no file that exists: there is no sound to raise.
    EXPECT_FALSE(holder->HasMusicFadeIn());
    // With nothing to raise, the first step already reports the fade-in done.
    EXPECT_TRUE(holder->StepMusicFadeIn());
}

TEST_F(MapTransitions, WithoutMusicNothingFadesAndTheNextMapStartsItsOwn) {
    // Music -1 on the leaving scene leaves nothing to fade, and even the listed bgmB is not taken
    // as the next music.
    TCountedPtr<TMapHolder> holder = To("bgmB", 0, -1);
    EXPECT_EQ(holder->GetNextMusic(), -1);
    EXPECT_FALSE(holder->GetMapData().KeepsMusic());
    EXPECT_FALSE(holder->HasMusicFadeOut());
}

TEST_F(MapTransitions, TheCoverCompletesOnTheThirtiethTickAndLiftsOverTheNext) {
    TCountedPtr<TMapHolder> holder = To("bgmA");
    // The cover's state lives on the transition, not on TMapHolder, hence the cast.
    auto* transition = dynamic_cast<TMapTransition*>(holder.Get());
    ASSERT_NE(transition, nullptr);
    // Ticks 1 to 29 only build up the cover; the thirtieth ends the fade-out with the fade's step
    // at 30.
    for (int tick = 1; tick < 30; ++tick) EXPECT_EQ(holder->Update(), 0);
    EXPECT_TRUE(transition->IsFadingOut());
    EXPECT_EQ(holder->Update(), 0);
    EXPECT_FALSE(transition->IsFadingOut());
    EXPECT_EQ(transition->GetFade().GetStep(), 30);
    // The cover then lifts over ticks 31 to 59, and the sixtieth update is the first to return 1.
    for (int tick = 31; tick < 60; ++tick) EXPECT_EQ(holder->Update(), 0);
    EXPECT_EQ(holder->Update(), 1);
}

TEST_F(MapTransitions, FadeOneGoesThroughWhiteAndAnyOtherThroughBlack) {
    struct Case {
        int fade;
        D3DCOLOR covered;
    } cases[] = {{0, 0xFF000000u}, {1, 0xFFFFFFFFu}, {2, 0xFF000000u}, {-1, 0xFF000000u}};
    for (const Case& c : cases) {
        TCountedPtr<TMapHolder> holder = To("bgmA", c.fade);
        ASSERT_TRUE(holder) << c.fade;
        auto* transition = dynamic_cast<TMapTransition*>(holder.Get());
        // The cover starts with alpha 0 whatever its colour.
        EXPECT_EQ(transition->GetFade().GetColor() & 0xFF000000u, 0u) << c.fade;
        for (int tick = 0; tick < 30; ++tick) holder->Update();
        EXPECT_EQ(transition->GetFade().GetColor(), c.covered) << c.fade;
    }
}

TEST_F(MapTransitions, TheFieldFadeInEndsOnceItsEndHasBeenShown) {
    TFieldFadeIn fadeIn(nullptr, 15, 0xF00, 60);
    for (int tick = 1; tick <= 60; ++tick) {
        EXPECT_EQ(fadeIn.Update(), 0) << tick;
        fadeIn.Draw();
    }
    // After the sixtieth draw the cover is fully transparent black, and only the next update
    // returns 1.
    EXPECT_EQ(fadeIn.GetFade().GetColor(), 0x00000000u);
    EXPECT_EQ(fadeIn.Update(), 1);
}

}  // namespace
