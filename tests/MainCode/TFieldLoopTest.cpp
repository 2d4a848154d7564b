#include "MainCode/TFieldLoop.h"

#include <gtest/gtest.h>

#include <memory>

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TEffect.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Field/TFieldChild.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/TestSupport.h"
#include "Data/TableFixtures.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "platform/input_testing.h"
#include "platform/testing.h"
#include "support/TestDevice.h"

namespace {

// A child that answers what it is told and counts its calls where the test can read them
// after the child is gone.
struct ChildCounts {
    int answer = 2;
    bool fails = false;  // as a map change does whose next map does not read
    int updates = 0;
    int draws = 0;
};

class ScriptedChild : public TFieldChild {
public:
    explicit ScriptedChild(ChildCounts* counts) : counts_(counts) {}
    int Update() override {
        ++counts_->updates;
        if (counts_->fails) throw my_error("06.qkms/gone: cannot open the map pack", "test", 0);
        return counts_->answer;
    }
    void Draw() override { ++counts_->draws; }

private:
    ChildCounts* counts_;
};

// A scene that runs until told to stop.
class ScriptedScene : public TFieldScene {
public:
    explicit ScriptedScene(bool* running) : running_(running) { clearColor_ = 0xFF102030u; }
    bool Update() override {
        ++updates;
        if (fails) throw my_error("06.qkms/gone: no such map in the pack", "test", 0);
        return *running_;
    }
    void Draw() override { ++draws; }
    bool fails = false;  // as an exit does whose next map does not read
    int updates = 0;
    int draws = 0;

private:
    bool* running_;
};

class FieldLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host starts on the sample game's first save point with the new game's hero.
        const std::string game = kvtest::SampleGameFolder() + "/";
        TMapData::SetFolder(game + "data/scr06/");
        TMesh8::SetMeshPath(game + "data/msh06/");
        TTexture8::SetFolder(game + "data/ptx06/");
        TCharacter::SetFolder("char06/");
        TEffect::SetFolder("effect/");
        TPatternInfo::SetFolder(game + "data/chrdata06/");
        TWeponState::SetFolder(game + "data/chrdata06/");
        SetTableFolder(game + "data/tbl06/");
        LoadGameTables();
        LoadWeponTable(GetTableFolder() + "wepon.tbl");
        GetGameData()->NewGame();
        wnd.SetInput(TCountedPtr<TInput>(new TInput("input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs)));
        host = TFieldLoop::CreateFromSave(&wnd, 31);
        wnd.PushLoop(host);
        ASSERT_TRUE(host->IsRunningChild());
        scene = new ScriptedScene(&running);
        host->ChangeScene(std::unique_ptr<TFieldScene>(scene));
    }
    // One tick of the host: the clock moves on a millisecond at a time until the child or the
    // scene has run once more (a restart of the step timer moves the next tick).
    int Tick() {
        const int before = Runs();
        int result = TLoop::kContinue;
        for (int ms = 0; ms < 100 && result == TLoop::kContinue && Runs() == before; ++ms) {
            device.clock.Advance(1);
            result = host->Update();
        }
        return result;
    }
    int Runs() const { return scene->updates + child.updates; }
    // Whether a draw since the last question used the picture; the record starts afresh.
    bool Drew(const std::string& picture) {
        const IDirect3DBaseTexture8* texture = TTexture8::Find(picture)->GetTexture();
        bool drawn = false;
        for (const auto& d : device.Recorder()->draws) drawn = drawn || d.texture == texture;
        device.Recorder()->draws.clear();
        return drawn;
    }
    void RunChild(int answer) {
        child.answer = answer;
        host->SetChild(TCountedPtr<TFieldChild>(new ScriptedChild(&child)));
    }

    void TearDown() override {
        wnd.ClearLoops();
        FreeGameTables();
        SetTableFolder(oldTables_);
        TWeponState::SetFolder(oldPoses_);
        TPatternInfo::SetFolder(oldPatterns_);
        TCharacter::SetFolder(oldModels_);
        TEffect::SetFolder(oldEffects_);
        TMapData::SetFolder(oldMaps_);
        TTexture8::SetFolder(oldTextures_);
        TMesh8::SetMeshPath(oldMeshes_);
    }

    std::string oldMaps_ = TMapData::GetFolder(), oldModels_ = TCharacter::GetFolder();
    std::string oldPatterns_ = TPatternInfo::GetFolder(), oldPoses_ = TWeponState::GetFolder();
    std::string oldTables_ = GetTableFolder(), oldTextures_ = TTexture8::GetFolder();
    std::string oldMeshes_ = TMesh8::GetMeshPath(), oldEffects_ = TEffect::GetFolder();
    kvtest::TestDevice device;
    platform::FakeInput keys;
    TGameWnd wnd{0, "KvFieldClass", "field", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0};
    TFieldLoop* host = nullptr;
    ScriptedScene* scene = nullptr;
    ChildCounts child;
    bool running = true;
};

TEST_F(FieldLoopTest, ThePlayedMemberDrawsTheHostsBattleDisplayAndTheHostDrawsNoneOfItsOwn) {
    RunChild(1);
    Tick();
    ASSERT_FALSE(host->IsRunningChild());
    ASSERT_NE(host->GetGlyphAtlas(), nullptr);
    ASSERT_NE(host->GetItemRing(), nullptr);
    EXPECT_FALSE(host->GetItemRing()->IsOpen());
    EXPECT_EQ(host->GetSkillGauge()->GetSelected(), 0);
    // The scripted scene draws no member: nor does the host.
    device.Recorder()->draws.clear();
    host->Draw();
    EXPECT_FALSE(Drew("sprite.ptx/guage09"));
    TPartyMember* player = host->GetPlayer();
    ASSERT_NE(player, nullptr);
    player->UpdateHud();
    player->DrawHud();
    EXPECT_TRUE(Drew("sprite.ptx/guage09")) << "the status panel over the field";
}

TEST_F(FieldLoopTest, ThePlayedMemberRunsAndDrawsTheHostsNoticeWindowWhichNamesTheMap) {
    TGetRender* notices = host->GetNoticeWindow();
    ASSERT_NE(notices, nullptr);
    // The save point's map was loaded with the host: a pause, then its name.
    ASSERT_EQ(notices->GetQueue().size(), 2u);
    EXPECT_EQ(notices->GetQueue().back().text, "始まりの丘");
    TPartyMember* player = host->GetPlayer();
    ASSERT_NE(player, nullptr);
    for (int tick = 0; tick < 26; ++tick) player->UpdateHud();
    EXPECT_EQ(notices->GetLine(), "始まりの丘");
    EXPECT_EQ(notices->GetHandler(), &TGetRender::SlideIn);
    player->DrawHud();
    EXPECT_TRUE(Drew("sprite.ptx/window22")) << "the notice window over the field";
}

TEST_F(FieldLoopTest, AChildRunsInPlaceOfTheSceneUntilItIsDoneAndNothingElseItAnswersEndsTheHost) {
    RunChild(4);
    EXPECT_EQ(Tick(), TLoop::kContinue);
    EXPECT_EQ(child.updates, 1);
    EXPECT_EQ(child.draws, 1);
    const int sceneUpdates = scene->updates;
    keys.SetKey('Z', true);
    for (int i = 0; i < 8; ++i) Tick();
    child.answer = 1;
    Tick();
    EXPECT_FALSE(host->IsRunningChild());
    EXPECT_EQ(wnd.GetInput()->GetButtons(0), 0u);  // no press carries over from the child
    Tick();
    EXPECT_EQ(scene->updates, sceneUpdates + 1);
    EXPECT_EQ(scene->draws, 2);  // the frame of the tick the child ended in is the field's already
}

TEST_F(FieldLoopTest, SkipNextDrawSuppressesOneFieldFrameAndAStartClearsIt) {
    RunChild(1);
    Tick();
    device.Recorder()->calls.clear();
    host->SkipNextDraw();
    Tick();
    EXPECT_EQ(device.Recorder()->Count("Present"), 0u);
    Tick();
    EXPECT_EQ(device.Recorder()->Count("Present"), 1u);
    host->SkipNextDraw();
    host->Start();
    Tick();
    EXPECT_EQ(device.Recorder()->Count("Present"), 2u);
    const auto clears = device.Recorder()->CallsNamed("Clear");
    ASSERT_FALSE(clears.empty());
}

TEST_F(FieldLoopTest, ASavePointTheTableLacksIsNamedInsteadOfLoadingAMapOfNoName) {
    // 39 lies in the chapter's range of save points, so a save may well name it; the sample's
    // table has every point of the range, so this game's table holds 31 alone.
    kvtest::TempDir tables;
    kvtest::WriteTable(tables / "svp.tbl", std::vector<TSvpRecord>{FindSvp(31)});
    LoadSvpTable(tables / "svp.tbl");
    try {
        delete TFieldLoop::CreateFromSave(&wnd, 39);
        ADD_FAILURE() << "no error";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("save point 39: no such save point"), std::string::npos) << e.what();
    }
}

TEST_F(FieldLoopTest, AMapThatDoesNotLoadEndsTheFieldIntoTheTitleAndIsLogged) {
    kvtest::TempDir logs;
    platform::SetModuleFileName(logs / "kestrovan");
    for (const bool inChild : {true, false}) {
        RunChild(1);
        Tick();
        if (inChild) {
            RunChild(2);
            child.fails = true;
        } else {
            scene->fails = true;
        }
        EXPECT_EQ(Tick(), TLoop::kFinished) << inChild;
        ASSERT_EQ(wnd.CountLoops(), 2u);
        EXPECT_NE(dynamic_cast<TTitleLoop*>(wnd.GetLoops().back().Get()), nullptr);
        wnd.PopBottom();
        child.fails = scene->fails = false;
    }
    const std::string log = kvtest::ReadText(logs / "ErrorLog.txt");
    EXPECT_NE(log.find("06.qkms/gone: cannot open the map pack"), std::string::npos) << log;
    EXPECT_NE(log.find("06.qkms/gone: no such map in the pack"), std::string::npos) << log;
    platform::SetModuleFileName("");
}

// A host ends (a map script's event scene, the menu's load, game over): what the played member
// gained since the last map change is in its party record before anything reads it.
TEST_F(FieldLoopTest, TheHostsEndStoresThePlayedMemberIntoItsRecord) {
    TPartyMember* member = host->GetPlayer();
    ASSERT_NE(member, nullptr);
    member->SubtractHp(25);
    member->SubtractMp(7);
    const TPartyRecord& record = *GetGameData()->GetMember(0);
    ASSERT_EQ(record.hp, record.maxHp);
    RunChild(1);
    Tick();
    running = false;
    ASSERT_EQ(Tick(), TLoop::kFinished);
    wnd.ClearLoops();
    host = nullptr;
    scene = nullptr;
    EXPECT_EQ(record.hp, record.maxHp - 25);
    EXPECT_EQ(record.mp, record.maxMp - 7);
}

TEST_F(FieldLoopTest, TheHostEndsWhenItsSceneDoes) {
    RunChild(1);
    Tick();
    running = false;
    EXPECT_EQ(Tick(), TLoop::kFinished);
}

// The sample's battle map twice: the second change leaves a scene that holds the played member,
// which the next map's build replaces.
TEST_F(FieldLoopTest, AMapChangeLetsTheOldMapGoBeforeTheNextIsBuiltAroundANewPlayer) {
    LoadEnemyTable(GetTableFolder() + "enemy.tbl");
    const D3DXVECTOR3 position(0, 0, 16), direction(0, 0, -1), eye(0, 3, 22);
    for (const char* path : {"06.qkms/map02", "06.qkms/map02"}) {
        TMapData map(path, &position, &direction, &eye);
        host->ChangeScene(&map);
        TFieldScene* now = host->GetFieldScene();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetMapPath(), path);
        ASSERT_NE(host->GetPlayer(), nullptr);
        EXPECT_EQ(host->GetPlayer()->GetScene(), now);
        EXPECT_EQ(now->GetPlayer(), host->GetPlayer());
    }
    EXPECT_NE(host->GetFieldScene()->GetEnemyPool(), nullptr);
    scene = nullptr;  // gone with the first change
    wnd.ClearLoops();
    FreeEnemyTable();
}

}  // namespace
