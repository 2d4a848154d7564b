// Script tests that reach the game state: the ScriptTest fixture with the game tables loaded
// (from an empty table folder, so every record is a default one) and a new game started.
#pragma once

#include <string>
#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "ScriptFixture.h"
#include "support/GameGlobals.h"

namespace kvtest {

class GameScriptTest : public ScriptTest {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        ScriptTest::SetUp();
        SetTableFaultSink([](const std::string&) {});
        SetTableFolder(tables_.Path() + "/");
        LoadGameTables();
        SetGoldCap(99999999);
        Data().NewGame();
    }
    void TearDown() override {
        FreeGameTables();
        SetTableFaultSink(nullptr);
        ScriptTest::TearDown();
    }

    TGameData& Data() { return *GetGameData(); }

    TempDir tables_;
};

}  // namespace kvtest
