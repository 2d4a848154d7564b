// The field scenes on the sample game's maps: the map load builds a town or a battle scene
// around the new game's hero, who stands on the ground with the camera behind; the ticks run
// their steps in their fixed order; placed objects, villagers, the menu and town scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TVillager.h"
#include "MainCode/Effect/TEffect.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Script/TCrtRandom.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

using Trace = std::vector<std::string>;

// A placed object that answers what the test tells it and logs its turn.
class LoggedObject : public TFieldObject {
public:
    LoggedObject(Trace* trace, std::string name, int result = 1)
        : TFieldObject(nullptr), trace_(trace), name_(std::move(name)), result(result) {}
    int Update() override {
        trace_->push_back(name_);
        if (disableSelf) Disable();
        return result;
    }
    void OnRemove() override { trace_->push_back(name_ + " removed"); }

private:
    Trace* trace_;
    std::string name_;

public:
    int result;
    bool disableSelf = false;
};

// A pool with no enemies that logs the scene's calls.
class LoggedPool : public TEnemyPool {
public:
    LoggedPool(TFieldScene* scene, Trace* trace) : TEnemyPool(scene, 0, 40.0f, {}, {}), trace_(trace) {}
    void Update() override { trace_->push_back("pool"); }
    void UpdateMotion() override { trace_->push_back("pool motion"); }
    void UpdateShadows() override { trace_->push_back("pool shadows"); }
    void DrawOverlays() override { trace_->push_back("life gauges"); }

private:
    Trace* trace_;
};

// A townsperson whose talk test the test decides.
class LoggedVillager : public TVillager {
public:
    LoggedVillager(Trace* trace, std::string name, bool talks)
        : TVillager(Record()), trace_(trace), name_(std::move(name)), talks_(talks) {}
    void Update() override { trace_->push_back(name_); }
    bool TryTalk() override {
        if (!talks_ || talking_) return false;
        talking_ = true;
        return true;
    }
    bool IsTalking() const override { return talking_; }
    void EndTalk() override {
        talking_ = false;
        trace_->push_back(name_ + " ends talk");
    }

private:
    static TVillagerData Record() {
        TVillagerData record;
        record.scriptEntry = "talk/none";
        record.modelName = "vil_child";
        record.size = 0.3f;
        record.position = D3DXVECTOR3(30, 0, 30);
        record.direction = D3DXVECTOR3(0, 0, 1);
        return record;
    }
    Trace* trace_;
    std::string name_;

public:
    bool talks_;

private:
    bool talking_ = false;
};

// A map read from its pack, then altered as no pack would have it.
class AlteredMap : public TMapData {
public:
    AlteredMap(const std::string& path, const std::function<void(TMapContents&)>& alter)
        : TMapData(path, nullptr, nullptr, nullptr) {
        alter(*this);
    }
};

class FieldScenesTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string game = kvtest::SampleGameFolder() + "/";
        TMapData::SetFolder(game + "data/scr06/");
        TMesh8::SetMeshPath(game + "data/msh06/");
        TTexture8::SetFolder(game + "data/ptx06/");
        TCharacter::SetFolder("char06/");
        TEffect::SetFolder("effect/");
        TPatternInfo::SetFolder(game + "data/chrdata06/");
        TWeponState::SetFolder(game + "data/chrdata06/");
        SetTableFolder(game + "data/tbl06/");
        // The villagers' descriptions are scripts of the sample game.
        TScriptProgram::SetFolder(game + "data/scr06/");
        LoadGameTables();
        LoadWeponTable(GetTableFolder() + "wepon.tbl");
        GetGameData()->NewGame();
        TCrtRandom::Seed(1);
        // The scenes run on a field host on the window's stack, which the menu opens over;
        // the host's input, display and player are the scenes' own.
        wnd.SetInput(TCountedPtr<TInput>(new TInput(dir / "input.ini", 8, TInput::kDefaultKeys, TInput::kDefaultPadInputs)));
        field = new TFieldLoop(&wnd);
        wnd.PushLoop(field);
        input = field->GetInput();
        player = TPartyMember::Create(field, 0);
        ASSERT_TRUE(player);
        field->SetPlayer(player);
        host = field->GetSceneHost();
        host.makeEnemyPool = [this](TFieldScene* scene, const TMapData&) {
            return TCountedPtr<TEnemyPool>(new LoggedPool(scene, &trace));
        };
        root = host.sceneFrame;
        notices = field->GetNoticeWindow();
    }
    void TearDown() override {
        scene.reset();
        player = TCountedPtr<TPartyMember>();
        wnd.ClearLoops();
        TCrtRandom::Seed(1);
        FreeGameTables();
        TScriptManager::DeleteInstance();
        TScriptProgram::SetFolder("");
        SetTableFolder(oldTables_);
        TWeponState::SetFolder(oldPoses_);
        TPatternInfo::SetFolder(oldPatterns_);
        TCharacter::SetFolder(oldModels_);
        TEffect::SetFolder(oldEffects_);
        TMapData::SetFolder(oldMaps_);
        EngineTest::TearDown();
    }
    void Load(const std::string& path) {
        TMapData map(path, nullptr, nullptr, nullptr);
        scene = TFieldScene::Create(map, host);
    }
    // Presses the menu button as a new press.
    void PressMenu() {
        input->SetButtons(0, TPartyMember::kMenuButton);
        input->SetButtons(1, 0);
    }
    LoggedObject* AddObject(const std::string& name, int result = 1) {
        auto* object = new LoggedObject(&trace, name, result);
        scene->AddEvent(TCountedPtr<TFieldObject>(object));
        return object;
    }

    // Whether the menu's top loop runs over the field host.
    bool MenuOpen() const { return wnd.CountLoops() == 2 && dynamic_cast<TMenuTopLoop*>(wnd.GetTop()) != nullptr; }

    Trace trace;
    TGameWnd wnd{0, "KvFieldClass", "field", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0};
    TFieldLoop* field = nullptr;
    TInput* input = nullptr;
    TFieldHost host;
    TFrame8* root = nullptr;
    TGetRender* notices = nullptr;
    TCountedPtr<TPartyMember> player;
    std::unique_ptr<TFieldScene> scene;

private:
    std::string oldMaps_ = TMapData::GetFolder(), oldModels_ = TCharacter::GetFolder();
    std::string oldPatterns_ = TPatternInfo::GetFolder(), oldPoses_ = TWeponState::GetFolder();
    std::string oldTables_ = GetTableFolder(), oldEffects_ = TEffect::GetFolder();
};

TEST_F(FieldScenesTest, TheHeroStandsOnEachSampleMapWithTheCameraBehind) {
    const struct {
        const char* path;
        bool battle;
        D3DXVECTOR3 start;
    } maps[] = {{"06.qkms/map01", false, {0, 0, 10}}, {"06.qkms/map02", true, {0, 0, 20}}};
    for (const auto& m : maps) {
        trace.clear();
        notices->PushText("stale");
        Load(m.path);
        ASSERT_TRUE(scene) << m.path;
        EXPECT_EQ(dynamic_cast<TBattleScene*>(scene.get()) != nullptr, m.battle) << m.path;
        EXPECT_EQ(scene->GetEnemyPool() != nullptr, m.battle) << m.path;
        EXPECT_EQ(player->GetScene(), scene.get());
        EXPECT_EQ(scene->GetMapPath(), m.path);
        EXPECT_EQ(scene->GetClearColor(), 0xFFB8C8E0u);
        // The map's name, after a short pause, is the notice window's only line.
        ASSERT_EQ(notices->GetQueue().size(), 2u) << m.path;
        EXPECT_EQ(notices->GetQueue().front().kind, 4);
        EXPECT_EQ(notices->GetQueue().front().value, 25);
        EXPECT_FALSE(notices->GetQueue().back().text.empty());
        EXPECT_EQ(notices->GetQueue().back().text, TMapData(m.path, nullptr, nullptr, nullptr).Contents().displayName);
        // Placed a little off the start point on x and z, never on y.
        D3DXVECTOR3 p = player->GetPosition();
        EXPECT_GT(p.x - m.start.x, 0.019f);
        EXPECT_LT(p.x - m.start.x, 0.051f);
        EXPECT_EQ(p.y, m.start.y);
        // The maps' starts point the frame along minus z: the hero faces plus z.
        EXPECT_NEAR(player->GetFrontVector().z, 1.0f, 1e-5f) << m.path;
        for (int tick = 0; tick < 60; ++tick) ASSERT_TRUE(scene->Update()) << m.path << " tick " << tick;
        p = player->GetPosition();
        EXPECT_NEAR(p.y, m.start.y, 0.05f) << m.path << ": stands on the ground";
        EXPECT_TRUE(player->IsGroundFound()) << m.path;
        // The camera target is the player, the camera stands back from it and higher.
        D3DXVECTOR3 target, eye;
        scene->GetCameraTarget()->GetPosition(&target);
        scene->GetCamera()->GetCameraFrame()->GetPosition(&eye);
        EXPECT_EQ(target, p);
        EXPECT_GT(eye.y, p.y) << m.path;
        EXPECT_GT(std::hypot(eye.x - p.x, eye.z - p.z), 3.0f) << m.path;
        scene.reset();
        EXPECT_EQ(player->GetFramePtr()->GetParent(), nullptr) << m.path << ": the player leaves the scene";
        EXPECT_TRUE(root->GetChildren().empty()) << m.path;
    }
}

TEST_F(FieldScenesTest, AMapOfAnotherKindIsRefusedByNameAndLeavesNoScene) {
    const AlteredMap map("06.qkms/map01", [](TMapContents& m) { m.mapKind = 2; });
    try {
        scene = TFieldScene::Create(map, host);
        FAIL() << "a scene was made";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("06.qkms/map01"), std::string::npos) << e.what();
    }
    EXPECT_EQ(player->GetScene(), nullptr);
    // A pack that does not read is refused by name before any scene is built.
    try {
        Load("06.qkms/map99");
        FAIL() << "a scene was made";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("06.qkms/map99"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(scene);
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(FieldScenesTest, AGivenStartWinsOverTheMapsStart) {
    const D3DXVECTOR3 position(4, 0, 2), direction(1, 0, 0), eye(4, 3, 8);
    TMapData map("06.qkms/map02", &position, &direction, &eye);
    scene = TFieldScene::Create(map, host);
    const D3DXVECTOR3 p = player->GetPosition();
    EXPECT_NEAR(p.x, 4.035f, 0.016f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, 2.035f, 0.016f);
}

// A start, from a save, an event or a map change, turns the hero to its direction and puts
// the camera behind the hero, also when the eye is given on the start point itself.
// Every way into a map points the hero's frame along the start's direction: the model looks
// along minus z, so the hero faces the other way, and the camera starts behind the hero's front.
// Checked on the sample's own starts: a save point's fixed direction, the event scenes'
// hand-overs and a map exit.
TEST_F(FieldScenesTest, AStartPointsTheFrameAlongItsDirectionWithTheCameraBehindTheFront) {
    struct Start {
        std::string label, map;
        D3DXVECTOR3 position, direction, eye;
    };
    std::vector<Start> starts;
    const TSvpRecord* svp = &FindSvp(32);
    const D3DXVECTOR3 saved(svp->position[0], svp->position[1], svp->position[2]);
    starts.push_back({"save point 32", svp->map, saved, {0, 0, -1}, saved});
    const struct {
        const char* label;
        const char* map;
        D3DXVECTOR3 position, direction;
    } handOvers[] = {
        {"scene 501", "06.qkms/d08_00", {0, 0, 10}, {0, 0, -1}},
        {"scene 502", "06.qkms/d07_00", {0, 0, -12}, {0, 0, -1}},
        {"scene 503", "06.qkms/d07_05reboss", {-6, 0, 0}, {-1, 0, 0}},
        {"scene 504", "06.qkms/d07_02reboss", {-6, 0, 0}, {-1, 0, 0}},
    };
    for (const auto& h : handOvers) starts.push_back({h.label, h.map, h.position, h.direction, h.position});
    const TExitAreaRecord exit = TMapData("06.qkms/map01", nullptr, nullptr, nullptr).Contents().exitAreas.at(0);
    starts.push_back({"map01's exit", exit.destination, exit.destPosition, exit.destDirection, exit.destCamera});
    for (const Start& s : starts) {
        scene.reset();
        TMapData map(s.map, &s.position, &s.direction, &s.eye);
        scene = TFieldScene::Create(map, host);
        ASSERT_TRUE(scene) << s.label;
        D3DXVECTOR3 z(player->GetFramePtr()->GetMatrix()._31, 0, player->GetFramePtr()->GetMatrix()._33);
        D3DXVec3Normalize(&z, &z);
        EXPECT_NEAR(z.x, s.direction.x, 1e-5f) << s.label;
        EXPECT_NEAR(z.z, s.direction.z, 1e-5f) << s.label;
        const D3DXVECTOR3 front = player->GetFrontVector();
        EXPECT_NEAR(front.x, -s.direction.x, 1e-5f) << s.label;
        EXPECT_NEAR(front.z, -s.direction.z, 1e-5f) << s.label;
        D3DXVECTOR3 camera;
        scene->GetCamera()->GetCameraFrame()->GetPosition(&camera);
        D3DXVECTOR3 back(camera.x - s.position.x, 0, camera.z - s.position.z);
        ASSERT_GT(D3DXVec3Length(&back), 1.0f) << s.label;
        D3DXVec3Normalize(&back, &back);
        EXPECT_LT(D3DXVec3Dot(&back, &front), -0.9f) << s.label << ": the eye stands behind the hero";
    }
}

TEST_F(FieldScenesTest, TheBattleTickRunsItsStepsInOrder) {
    Load("06.qkms/map02");
    AddObject("event");
    trace.clear();
    ASSERT_TRUE(scene->Update());
    EXPECT_EQ(trace, (Trace{"pool", "event", "pool motion", "pool shadows"}));
    trace.clear();
    scene->Draw();
    EXPECT_EQ(trace, (Trace{"life gauges"}));
}

TEST_F(FieldScenesTest, TheMenuButtonOpensTheMenuAndSkipsTheRestOfTheTick) {
    for (const char* path : {"06.qkms/map01", "06.qkms/map02"}) {
        Load(path);
        AddObject("event");
        const D3DXVECTOR3 before = player->GetPosition();
        trace.clear();
        PressMenu();
        ASSERT_TRUE(scene->Update());
        EXPECT_TRUE(MenuOpen()) << path;
        EXPECT_EQ(trace, Trace{}) << path << ": the placed objects wait";
        EXPECT_EQ(player->GetPosition(), before) << path << ": no gravity, no collision";
        input->SetButtons(0, 0);
        wnd.PopTop();
    }
}

TEST_F(FieldScenesTest, ResultsOfPlacedObjectsStopTheWalkAndMayEndTheTickOrTheField) {
    const struct {
        bool battle;
        int result;
        bool goesOn;
        bool collides;  // the rest of the tick ran
    } cases[] = {{true, 10000, true, true},  {true, 10001, true, false},  {true, 10002, false, false},
                 {true, 10003, true, true},  {true, 10004, false, false}, {false, 10001, true, false},
                 {false, 10005, false, false}};
    for (const auto& c : cases) {
        Load(c.battle ? "06.qkms/map02" : "06.qkms/map01");
        AddObject("first", c.result);
        AddObject("second");
        trace.clear();
        EXPECT_EQ(scene->Update(), c.goesOn) << c.result;
        Trace expected = c.battle ? Trace{"pool", "first"} : Trace{"first"};
        if (c.collides && c.battle) expected.insert(expected.end(), {"pool motion", "pool shadows"});
        EXPECT_EQ(trace, expected) << c.result;
    }
}

TEST_F(FieldScenesTest, ObjectsNoLongerAliveLeaveTheListInTheWalk) {
    Load("06.qkms/map02");
    const std::size_t own = scene->GetEvents().size();  // the map's own objects
    AddObject("a")->Disable();
    LoggedObject* b = AddObject("b");
    b->disableSelf = true;
    AddObject("c");
    trace.clear();
    EXPECT_EQ(scene->UpdateEvents(), 0);
    EXPECT_EQ(trace, (Trace{"a removed", "b", "c"}));
    trace.clear();
    EXPECT_EQ(scene->UpdateEvents(), 0);
    EXPECT_EQ(trace, (Trace{"b removed", "c"}));
    EXPECT_EQ(scene->GetEvents().size(), own + 1);
}

TEST_F(FieldScenesTest, OnlyTheFirstVillagerWhoseTalkSucceedsTalksAndTheTalkRunsAsAScript) {
    Load("06.qkms/map01");
    auto* town = dynamic_cast<TTownScene*>(scene.get());
    ASSERT_TRUE(town);
    TCountedPtr<LoggedVillager> quiet(new LoggedVillager(&trace, "quiet", false));
    TCountedPtr<LoggedVillager> first(new LoggedVillager(&trace, "first", true));
    TCountedPtr<LoggedVillager> second(new LoggedVillager(&trace, "second", true));
    for (const auto& v : {quiet, first, second}) scene->AddVillager(TCountedPtr<TVillager>(v));
    trace.clear();
    ASSERT_TRUE(scene->Update());
    EXPECT_EQ(trace, (Trace{"quiet", "first", "second"}));
    EXPECT_EQ(scene->GetTalkingVillager(), first.Get());
    EXPECT_FALSE(second->IsTalking());
    EXPECT_TRUE(scene->IsEventPending());
    EXPECT_TRUE(town->IsRunningScript());
    ASSERT_NE(TScriptManager::GetInstance(), nullptr);
    // While the script runs the menu and the placed objects wait.
    second->talks_ = false;
    AddObject("event");
    PressMenu();
    trace.clear();
    // The talk script names no program of the sample game: the script ends at once and
    // the town is idle again, with no map-event result to end the field.
    bool goesOn = scene->Update();
    EXPECT_TRUE(goesOn);
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "event"), 0);
    EXPECT_FALSE(town->IsRunningScript());
    EXPECT_FALSE(scene->IsEventPending());
    EXPECT_EQ(scene->GetTalkingVillager(), nullptr);
    EXPECT_FALSE(first->IsTalking());
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

TEST_F(FieldScenesTest, FindCharacterKnowsThePlayerEvenInTown) {
    Load("06.qkms/map01");
    EXPECT_EQ(scene->FindCharacter(player->GetObjectId()), player.Get());
    EXPECT_EQ(scene->FindCharacter(player->GetObjectId() + 1), nullptr);
}

}  // namespace

namespace {

TEST_F(FieldScenesTest, AnEventScriptInTownRunsUntilItEndsThenTheTownIsIdleAgain) {
    Load("06.qkms/map01");
    auto* town = dynamic_cast<TTownScene*>(scene.get());
    ASSERT_TRUE(town);
    LoggedObject* event = AddObject("event", 10003);
    TScriptManager::CreateInstance();  // the event object starts its own script
    ASSERT_TRUE(scene->Update());
    EXPECT_TRUE(town->IsRunningScript());
    EXPECT_TRUE(scene->IsEventPending());
    event->result = 1;
    trace.clear();
    // Nothing is queued: the script is over at the next step; without a map event of the
    // scene's own the field goes on.
    ASSERT_TRUE(scene->Update());
    EXPECT_EQ(trace, Trace{});
    EXPECT_FALSE(town->IsRunningScript());
    EXPECT_FALSE(scene->IsEventPending());
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

}  // namespace

namespace {

class FieldMusicTest : public FieldScenesTest {
protected:
    void SetUp() override {
        FieldScenesTest::SetUp();
        TDSound8::GetInstance()->Init(nullptr);
        TDSound8::GetInstance()->CreateCache(GetTableFolder() + "bgm.tbl", "", 2, -10000, 0);
    }
    void TearDown() override {
        scene.reset();
        TDSound8::GetInstance()->Release();
        FieldScenesTest::TearDown();
    }
    int LoadCount(unsigned id) {
        const auto& loaded = TDSound8::GetInstance()->GetCache(2)->GetLoaded();
        const auto it = loaded.find(id);
        return it == loaded.end() ? 0 : it->second.loadCount;
    }
};

TEST_F(FieldMusicTest, TheMapsMusicIsLoadedWhileItsSceneLivesUnlessTheCacheLacksIt) {
    TSoundCache* cache = TDSound8::GetInstance()->GetCache(2);
    const unsigned id = cache->FindId("field.ogg");
    ASSERT_NE(id, TSoundCache::kNoId);
    for (const bool keep : {false, true}) {
        TMapData map("06.qkms/map01", nullptr, nullptr, nullptr);
        if (keep) map.KeepMusic();
        scene = TFieldScene::Create(map, host);
        EXPECT_EQ(scene->GetMusicId(), static_cast<int>(id));
        EXPECT_EQ(LoadCount(id), 1) << keep;
        scene.reset();
        EXPECT_EQ(LoadCount(id), 0) << keep;
    }
    const AlteredMap silent("06.qkms/map01", [](TMapContents& m) { m.musicName = "not listed"; });
    scene = TFieldScene::Create(silent, host);
    EXPECT_EQ(scene->GetMusicId(), -1);
}

}  // namespace
