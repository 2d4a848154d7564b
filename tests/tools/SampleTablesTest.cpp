/*
 * Writes the sample data tables to a temporary folder and loads every table through the game's own
 * loaders, collecting any reported faults, of which there must be none. It then starts a new game
 * and checks that each of the two party members holds a weapon found both as an item and as a
 * weapon record they may use. It also checks that the second ring slot holds an item marked as a
 * ring.
 */
#include "tools/SampleTables.h"

#include <gtest/gtest.h>

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "support/TestSupport.h"
#include "support/GameGlobals.h"

namespace {

// The sample tables load whole and hold together: the heroes' equipment and the start items
// of a new game have records.
TEST(SampleTables, LoadWholeAndStartANewGame) {
    // Declared first, so it is constructed before and destroyed after every table and game-data
    // call below.
    kvtest::GameGlobals globals;

    kvtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(kvtools::WriteSampleTables(dir.Path(), error)) << error;
    std::vector<std::string> faults;
    // Faults are collected instead of printed so the test can require none; the sink is reset to
    // null once loading ends, before the captured vector goes out of scope.
    SetTableFaultSink([&](const std::string& line) { faults.push_back(line); });
    SetTableFolder(dir.Path() + "/data/tbl06/");
    // Three tables are loaded by explicit path, and LoadGameTables loads the rest.
    LoadWeponTable(GetTableFolder() + "wepon.tbl");
    LoadItemMeanTable(GetTableFolder() + "itemmean.tbl");
    LoadAccessoryTable(GetTableFolder() + "accessory.tbl");
    LoadGameTables();
    EXPECT_TRUE(faults.empty());
    SetTableFaultSink(nullptr);
    GetGameData()->NewGame();
    // Members 0 and 1 must each carry their own index as ID and a weapon that is an item of kind
    // 1, has a weapon record of the same ID and is usable by that member.
    for (int member = 0; member < 2; ++member) {
        const TPartyRecord& r = *GetGameData()->GetMember(member);
        EXPECT_EQ(r.id, member);
        EXPECT_EQ(FindItem(r.weapon).kind, 1);
        EXPECT_EQ(FindWepon(r.weapon).id, r.weapon);
        EXPECT_TRUE(IsWeponUsableBy(member, r.weapon));
    }
    EXPECT_EQ(FindItem(GetGameData()->GetRingSlot(1)->id).ring, 1);
    // Releases the loaded tables before the globals are torn down.
    FreeGameTables();
}

}  // namespace
