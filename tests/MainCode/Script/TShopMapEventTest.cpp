/*
 * Tests the script objects a field scene registers, namely the shop, the flag, the villager info
 * and the map event, by running scripts that message them. RecordedWorld stands in for the map
 * event's world and forwards each request to the fixture. The fixture logs the request in calls or
 * keeps it in changes, and GetSceneMusic answers the fixture's music. The status an object answers
 * decides whether the script goes on, stops or blocks, and a stopped script resumes only after the
 * updates that object needs. Music loads are counted in the sound cache created at SetUp.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "GameScriptFixture.h"
#include "MainCode/Character/TVillagerData.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/Script/TQKFlag.h"
#include "MainCode/Script/TShop.h"
#include "MainCode/Script/TVillagerInfo.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// Only compared, never used: the objects hand these pointers on untouched.
alignas(16) char g_window[16];
// Two aligned buffers give distinct addresses to pass as the window and the field host.
alignas(16) char g_host[16];
TGameWnd* const kWindow = reinterpret_cast<TGameWnd*>(g_window);
TFieldLoop* const kHost = reinterpret_cast<TFieldLoop*>(g_host);

class ScriptObjects;

// The field and the states as the map event sees them, recording what it asks of them.
class RecordedWorld : public TMapEventWorld {
public:
    // Keeps the fixture without owning it; the map event owns the world through a unique_ptr.
    explicit RecordedWorld(ScriptObjects* test) : test_(test) {}
    std::int32_t GetSceneMusic() override;
    void ChangeMap(const TMapChange& change) override;
    void QueueGameOver(std::int32_t music) override;
    void QueueEvent(std::int32_t colour, std::int32_t mode, std::uint32_t event, std::int32_t music) override;
    void SetPlayerSkin(std::uint32_t variant) override;

private:
    ScriptObjects* test_;
};

// Records what the objects ask of the states, the field and the sound.
class ScriptObjects : public kvtest::GameScriptTest {
protected:
    void SetUp() override {
        GameScriptTest::SetUp();
        // Each test starts with a fresh sound cache, whose loads MusicLoads reads through
        // GetCache(2).
        TDSound8::GetInstance()->CreateCache("", "", 2, -10000, 0);
    }

    // The objects a town scene registers when a script starts. The shop gets no window: the
    // shops, the inn and game over are tested with the menus; here the script's pause, what
    // reaches the field and the music held for the next state count.
    TMapEvent* RegisterTownObjects() {
        M().AddObject(new TShop(nullptr, kHost));
        M().AddObject(new TQKFlag(kWindow));
        // The map event takes ownership of a RecordedWorld bound to this fixture.
        auto* event = new TMapEvent(std::make_unique<RecordedWorld>(this));
        M().AddObject(event);
        return event;
    }

    // How often the music cache has been asked to load the id.
    int MusicLoads(unsigned id) {
        const auto& loaded = TDSound8::GetInstance()->GetCache(2)->GetLoaded();
        const auto it = loaded.find(id);
        // loadCount counts requests for the id, and an id never asked for counts as 0.
        return it == loaded.end() ? 0 : it->second.loadCount;
    }

    void Log(const std::string& what, const std::vector<std::int32_t>& values) {
        std::string line = what;
        // Each value is appended after a space, so a game over with 42 is logged as "game over
        // 42".
        for (std::int32_t v : values) line += " " + std::to_string(v);
        calls.push_back(line);
    }

    friend class RecordedWorld;
    // The scene music that GetSceneMusic reports; the tests set -1 for a scene without music.
    std::int32_t music = 42;
    std::vector<std::string> calls;
    std::vector<TMapChange> changes;
};

std::int32_t RecordedWorld::GetSceneMusic() { return test_->music; }
void RecordedWorld::ChangeMap(const TMapChange& change) {
    test_->changes.push_back(change);
    test_->Log("map", {});
}
void RecordedWorld::QueueGameOver(std::int32_t music) { test_->Log("game over", {music}); }
void RecordedWorld::QueueEvent(std::int32_t colour, std::int32_t mode, std::uint32_t event, std::int32_t music) {
    test_->Log("event", {colour, mode, static_cast<std::int32_t>(event), music});
}
void RecordedWorld::SetPlayerSkin(std::uint32_t variant) { test_->Log("skin", {static_cast<std::int32_t>(variant)}); }

using Calls = std::vector<std::string>;

TEST_F(ScriptObjects, BuyShopStopsTheScriptUntilTwoUpdatesAfterTheShopCloses) {
    RegisterTownObjects();
    // Command 0 to Shop stops the script. The first update after the shop closes leaves the script
    // stopped, and only the second lets $_r = 2 run.
    EXPECT_EQ(Run("$_r = 1\nCALL @@SendMsg \"Shop\" 0 201 202 \"abc\"\n$_r = 2"), TScriptManager::kPaused);
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    M().UpdateObjects();  // the first update after the shop state has gone
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    EXPECT_EQ(First("$_r"), 1);
    M().UpdateObjects();
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 2);
    M().UpdateObjects();  // idle again: nothing more to clear
    EXPECT_FALSE(M().IsStopped());
}

TEST_F(ScriptObjects, SellShopAndInnArePushedTheSameWay) {
    RegisterTownObjects();
    // Commands 1 and 2 each stop the script, and each needs two updates before the next statement
    // runs.
    EXPECT_EQ(Run("CALL @@SendMsg \"Shop\" 1\nCALL @@SendMsg \"Shop\" 2\n$_r = 1"), TScriptManager::kPaused);
    M().UpdateObjects();
    M().UpdateObjects();
    EXPECT_EQ(M().Step(), TScriptManager::kPaused);
    M().UpdateObjects();
    M().UpdateObjects();
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
}

TEST_F(ScriptObjects, AnUnknownShopCommandGoesOnButStillArmsTheResume) {
    RegisterTownObjects();
    // Command 7 answers done, so the script goes on and nothing reaches the field. The shop still
    // clears a stop on the second update after it.
    EXPECT_EQ(Run("CALL @@SendMsg \"Shop\" 7\n$_r = 1"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_TRUE(calls.empty());
    M().SetStopped(true);  // whatever stopped the script meanwhile
    M().UpdateObjects();
    EXPECT_TRUE(M().IsStopped());
    M().UpdateObjects();
    EXPECT_FALSE(M().IsStopped());
}

TEST_F(ScriptObjects, VillagerInfoFillsTheRecordAndEndsTheSetupRun) {
    TVillagerData record;
    record.spareWord = 9;
    record.size = 7.5f;
    M().AddObject(new TVillagerInfo(&record));
    // The values fill the record in order: model name, kind, spare word, faces talker, size,
    // shadow size, spare float, gravity, shadow shown and pushable. Position and direction follow,
    // with three values each, and -3e1 reads as -30. The answer stops and blocks the script.
    EXPECT_EQ(Run("CALL @@SendMsg \"VillagerInfo\" 0 \"man01\" 3 \"x\" 1 \"1.5\" \"0.25\" \"abc\" \"-2\" \"00\" \"0\" "
                  "\"10\" \"0.5\" \"-3e1\" \"0\" \"0\" \"1\"\n$_r = 1"),
              TScriptManager::kPaused);
    EXPECT_TRUE(M().IsStopped());
    EXPECT_TRUE(M().IsBlocked());
    EXPECT_EQ(First("$_r"), 0);
    EXPECT_EQ(record.modelName, "man01");
    EXPECT_EQ(record.kind, 3u);
    EXPECT_EQ(record.spareWord, 9u);  // "x" does not parse
    EXPECT_EQ(record.facesTalker, 1u);
    EXPECT_FLOAT_EQ(record.size, 1.5f);
    EXPECT_FLOAT_EQ(record.shadowSize, 0.25f);
    EXPECT_FLOAT_EQ(record.spareFloat, 0.0f);  // "abc" does not parse
    EXPECT_FLOAT_EQ(record.gravity, -2.0f);
    EXPECT_EQ(record.shadowShown, 1);  // "00" is not exactly "0"
    EXPECT_EQ(record.pushable, 0);
    EXPECT_FLOAT_EQ(record.position.x, 10.0f);
    EXPECT_FLOAT_EQ(record.position.y, 0.5f);
    EXPECT_FLOAT_EQ(record.position.z, -30.0f);
    EXPECT_FLOAT_EQ(record.direction.z, 1.0f);
}

TEST_F(ScriptObjects, VillagerInfoLeavesWhatItIsNotGiven) {
    TVillagerData record;
    record.modelName = "old";
    record.pushable = 1;
    record.position = D3DXVECTOR3(1, 2, 3);
    TVillagerInfo info(&record);
    std::deque<std::string> args{"new", "4"};
    std::deque<int> types{4, 2};
    // With only two values given, every field after kind keeps its old value.
    EXPECT_EQ(info.Command(0, args, types), TScriptObject::kStopAndBlock);
    EXPECT_EQ(record.modelName, "new");
    EXPECT_EQ(record.kind, 4u);
    EXPECT_EQ(record.pushable, 1);
    EXPECT_FLOAT_EQ(record.position.z, 3.0f);
    args = {"other"};
    EXPECT_EQ(info.Command(1, args, types), TScriptObject::kStopAndBlock);  // no reading
    EXPECT_EQ(record.modelName, "new");
    TVillagerInfo unbound(nullptr);
    // A villager info with no record still answers kStopAndBlock.
    EXPECT_EQ(unbound.Command(0, args, types), TScriptObject::kStopAndBlock);
}

TEST_F(ScriptObjects, MapChangeHandsTheDestinationToTheFieldHostAndStops) {
    TMapEvent* event = RegisterTownObjects();
    EXPECT_EQ(event->GetResult(), TMapEvent::kNothing);
    // The values build one TMapChange: position 1.5, 2, -3, direction 0, 0, 1, eye 4, 5.25, 6,
    // fade 1 and the destination. It is handed to the world, and the script blocks before $_r = 1.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 0 \"1.5\" 2 \"-3\" 0 0 1 \"4\" \"5.25\" 6 1 \"07.qkms/Town02\"\n$_r = 1"),
              TScriptManager::kPaused);
    EXPECT_TRUE(M().IsBlocked());
    EXPECT_EQ(First("$_r"), 0);
    EXPECT_EQ(event->GetResult(), TMapEvent::kMapChange);
    // kMapChange carries every kSceneEnds bit.
    EXPECT_EQ(event->GetResult() & TMapEvent::kSceneEnds, TMapEvent::kSceneEnds);
    EXPECT_EQ(calls, (Calls{"map"}));
    ASSERT_EQ(changes.size(), 1u);
    const TMapChange& c = changes[0];
    EXPECT_FLOAT_EQ(c.position.x, 1.5f);
    EXPECT_FLOAT_EQ(c.position.y, 2.0f);
    EXPECT_FLOAT_EQ(c.position.z, -3.0f);
    EXPECT_FLOAT_EQ(c.direction.z, 1.0f);
    EXPECT_FLOAT_EQ(c.eye.x, 4.0f);
    EXPECT_FLOAT_EQ(c.eye.y, 5.25f);
    EXPECT_FLOAT_EQ(c.eye.z, 6.0f);
    EXPECT_EQ(c.fadeKind, 1u);
    EXPECT_EQ(c.destination, "07.qkms/Town02");
}

// The transition goes through black then (TMapHolder::Create); the field is never left waiting.
TEST_F(ScriptObjects, AMapChangeWithAnUnknownFadeIsStillHandedOn) {
    TMapEvent* event = RegisterTownObjects();
    // Fade kind 2 is handed on unchanged and still sets kMapChange.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 0 0 0 0 0 0 0 0 0 0 2 \"07.qkms/Town02\""), TScriptManager::kPaused);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].fadeKind, 2u);
    EXPECT_EQ(event->GetResult(), TMapEvent::kMapChange);
}

TEST_F(ScriptObjects, GameOverKeepsTheSceneMusicLoadedForTheNextState) {
    TMapEvent* event = RegisterTownObjects();
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 1\n$_r = 1"), TScriptManager::kPaused);
    // Game over loads the scene music 42 once, passes it to the world, and stops and blocks the
    // script.
    EXPECT_EQ(MusicLoads(42), 1);
    EXPECT_EQ(calls, (Calls{"game over 42"}));
    EXPECT_EQ(event->GetResult(), TMapEvent::kGameOver);
    EXPECT_TRUE(M().IsStopped());
    EXPECT_TRUE(M().IsBlocked());

    // A scene without music loads nothing.
    music = -1;
    TMapEvent silent(std::make_unique<RecordedWorld>(this));
    std::deque<std::string> args;
    std::deque<int> types;
    // With music at -1 nothing is loaded, but -1 is still passed on to QueueGameOver.
    EXPECT_EQ(silent.Command(1, args, types), TScriptObject::kStopAndBlock);
    EXPECT_EQ(MusicLoads(42), 1);
    EXPECT_EQ(calls.back(), "game over -1");
}

TEST_F(ScriptObjects, EventSceneIsQueuedAndTheScriptGoesOn) {
    TMapEvent* event = RegisterTownObjects();
    // Command 2 queues event 503 and answers done, so $_r = 1 runs in the same Step. The logged
    // values are the colour, mode, event and music.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 2 503 1\n$_r = 1"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_EQ(event->GetResult(), TMapEvent::kEventScene);
    EXPECT_EQ(calls, (Calls{"event 240 61440 503 42"}));
    EXPECT_EQ(MusicLoads(42), 1);
    calls.clear();
    // The event number can come as a string. A last value of 0 instead of 1 changes the colour
    // passed on, and the music is loaded once more.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 2 \"504\" 0"), TScriptManager::kFinished);
    EXPECT_EQ(calls, (Calls{"event 15 61440 504 42"}));
    EXPECT_EQ(MusicLoads(42), 2);
}

TEST_F(ScriptObjects, RunAgainCostumeAndUnknownCommandsSetTheResultWord) {
    TMapEvent* event = RegisterTownObjects();
    // Drops the queued programs and clears both flags, so the next Run starts from nothing.
    const auto restart = [this] {
        M().ClearPrograms();
        M().SetStopped(false);
        M().SetBlocked(false);
    };
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 3"), TScriptManager::kPaused);
    EXPECT_EQ(event->GetResult(), TMapEvent::kRunAgain);
    restart();
    // Unknown command 9 resets the result to kNothing and blocks the script before $_r = 1.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 9\n$_r = 1"), TScriptManager::kPaused);
    EXPECT_EQ(event->GetResult(), TMapEvent::kNothing);
    EXPECT_TRUE(M().IsBlocked());
    EXPECT_EQ(First("$_r"), 0);
    restart();

    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 3"), TScriptManager::kPaused);
    restart();
    // Command 4 passes its value to SetPlayerSkin and answers done. "abc" reaches SetPlayerSkin as
    // 0, and the result word goes back from kRunAgain to kNothing.
    EXPECT_EQ(Run("CALL @@SendMsg \"MapEvent\" 4 2\nCALL @@SendMsg \"MapEvent\" 4 \"abc\"\n$_r = 1"),
              TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    EXPECT_EQ(event->GetResult(), TMapEvent::kNothing);
    EXPECT_EQ(calls, (Calls{"skin 2", "skin 0"}));
}

// The game's own world: without a field host, scene or window the commands reach nothing and
// still set their result words.
TEST_F(ScriptObjects, WithoutAFieldSceneNothingReachesTheField) {
    TMapEvent event(nullptr, nullptr);
    std::deque<std::string> args{"1", "2", "3", "0", "0", "1", "0", "0", "0", "0", "07.qkms/Town02"};
    std::deque<int> types(args.size(), 2);
    // The map change answers kStopAndBlock and sets kMapChange even with nothing to hand it to.
    EXPECT_EQ(event.Command(0, args, types), TScriptObject::kStopAndBlock);
    EXPECT_EQ(event.GetResult(), TMapEvent::kMapChange);
    args = {"1"};
    // The costume command answers done. Game over sets its word but loads no music without a
    // scene.
    EXPECT_EQ(event.Command(4, args, types), TScriptObject::kDone);
    EXPECT_EQ(event.Command(1, args, types), TScriptObject::kStopAndBlock);
    EXPECT_EQ(event.GetResult(), TMapEvent::kGameOver);
    EXPECT_TRUE(TDSound8::GetInstance()->GetCache(2)->GetLoaded().empty());  // no scene, no music
}

TEST_F(ScriptObjects, TheResultSaysWhetherTheScriptCanGoOnAndWhetherTheFieldEnds) {
    TMapEvent event(nullptr, nullptr);
    std::deque<std::string> args{"1"};
    std::deque<int> types{2};
    struct Case {
        int command;
        bool heldForGood, endsField;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {3, true, false}, {4, false, false}};
    for (const Case& c : cases) {
        event.Command(c.command, args, types);
        EXPECT_EQ(event.HoldsScriptForGood(), c.heldForGood) << c.command;
        EXPECT_EQ(event.EndsField(), c.endsField) << c.command;
    }
}

}  // namespace
