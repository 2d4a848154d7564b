// The sample town as its map load uses it: every villager's description script gives a
// complete record whose model loads, every exit leads to a map that reads, and the sample
// scripts the town names exist.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/TVillager.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Field/TFieldObject.h"
#include "MainCode/Field/TMapData.h"
#include "support/GameGlobals.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"

namespace {

// Fixture that points the map, script, mesh, texture and character folders at the sample game's
// data. It saves the old map, character and texture folders so that TearDown can put them back.
class SampleTownTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string game = kvtest::SampleGameFolder();
        oldMaps_ = TMapData::GetFolder();
        oldCharacters_ = TCharacter::GetFolder();
        TMapData::SetFolder(game + "/data/scr06/");
        TScriptProgram::SetFolder(game + "/data/scr06/");
        TMesh8::SetMeshPath(game + "/data/msh06/");
        oldTextures_ = TTexture8::GetFolder();
        TTexture8::SetFolder(game + "/data/ptx06/");
        TCharacter::SetFolder("char06/");
    }
    void TearDown() override {
        // Drops the script manager that a test's script runs may have created, before the folders
        // are changed back, so the next test starts without it.
        TScriptManager::DeleteInstance();
        TScriptProgram::SetFolder("");
        TCharacter::SetFolder(oldCharacters_);
        TTexture8::SetFolder(oldTextures_);
        TMapData::SetFolder(oldMaps_);
        EngineTest::TearDown();
    }

private:
    std::string oldMaps_, oldCharacters_, oldTextures_;
};

// The town's four villager records must yield four villagers, each with a positive size and a
// loaded model. The talk script labels any failure, and only the first villager is checked for
// facing the talker.
TEST_F(SampleTownTest, TheTownsPeopleAreDescribedByTheirScripts) {
    const TMapData town("06.qkms/map01", nullptr, nullptr, nullptr);
    ASSERT_EQ(town.Contents().villagers.size(), 4u);
    const auto villagers = town.MakeVillagers();
    ASSERT_EQ(villagers.size(), 4u);
    for (const auto& villager : villagers) {
        EXPECT_GT(villager->GetSize(), 0.0f) << villager->GetTalkScript();
        EXPECT_NE(villager->GetModel(), nullptr) << villager->GetTalkScript();
    }
    EXPECT_EQ(villagers[0]->GetFacesTalker(), 1u);
}

// For both maps, each exit door's destination is read with the door's arrival position, direction
// and camera, as an arrival through that door would. It must name a map other than the one being
// left. Exit areas need only read without throwing.
TEST_F(SampleTownTest, EveryExitLeadsToAMapThatReads) {
    for (const char* path : {"06.qkms/map01", "06.qkms/map02"}) {
        const TMapData map(path, nullptr, nullptr, nullptr);
        EXPECT_FALSE(map.Contents().exitDoors.empty()) << path;
        for (const TExitDoorRecord& exit : map.Contents().exitDoors) {
            const TMapData next(exit.destination, &exit.destPosition, &exit.destDirection, &exit.destCamera);
            EXPECT_NE(next.GetPath(), path);
        }
        for (const TExitAreaRecord& exit : map.Contents().exitAreas)
            EXPECT_NO_THROW(TMapData(exit.destination, &exit.destPosition, &exit.destDirection, &exit.destCamera));
    }
}

// A placed object that runs its script on every update, wherever the player is.
class ScriptRunner : public TFieldObject {
public:
    explicit ScriptRunner(const std::string& entry) : TFieldObject(nullptr), entry_(entry) {}
    int Update() override { return RunEvent(entry_); }

private:
    std::string entry_;
};

// Game globals and the table folder must be set before LoadGameTables, and NewGame before the
// first run, so that flag 11 starts from a new game.
TEST_F(SampleTownTest, TheGatesSignIsShownOnceUnderTheSceneThenStaysQuiet) {
    kvtest::GameGlobals globals;
    SetTableFolder(kvtest::SampleGameFolder() + "/data/tbl06/");
    LoadGameTables();
    GetGameData()->NewGame();
    ScriptRunner sign("town06.qksc/GateSign");
    EXPECT_EQ(sign.Update(), 10003);  // read silently: it asks for the message window
    EXPECT_EQ(GetGameData()->GetFlag(11), 1);
    ASSERT_NE(TScriptManager::GetInstance()->FindObject("Text"), nullptr);
    TScriptManager::GetInstance()->Step();  // the run under the scene marks it shown at once
    EXPECT_EQ(GetGameData()->GetFlag(11), 2);
    // With the manager gone, the second run has no scene to hand the message to; the flag left at
    // 2 keeps the sign quiet.
    TScriptManager::DeleteInstance();
    EXPECT_EQ(sign.Update(), 1);
    EXPECT_EQ(GetGameData()->GetFlag(11), 2);
    FreeGameTables();
}

}  // namespace
