/*
 * Tests the save-file tools. The first test covers which paths count as save file names. The
 * second writes a new game with a few changes to a slot, dumps that file to JSON and looks for the
 * changed and starting values in the text. It also requires a file of the wrong size to be refused
 * with an error that mentions the size.
 */
#include "tools/SaveDump.h"

#include <gtest/gtest.h>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "platform/testing.h"
#include "support/TestSupport.h"
#include "support/GameGlobals.h"

namespace {

// A name must be sav_ plus exactly two digits plus .dat in any letter case, after any folder
// prefix in either slash style, with nothing after .dat.
TEST(SaveDump, FileNames) {
    EXPECT_TRUE(kvtools::IsSaveFileName("save/sav_00.dat"));
    EXPECT_TRUE(kvtools::IsSaveFileName("..\\x\\SAV_99.DAT"));
    EXPECT_TRUE(kvtools::IsSaveFileName("sav_42.dat"));
    EXPECT_FALSE(kvtools::IsSaveFileName("save/sav_0.dat"));
    EXPECT_FALSE(kvtools::IsSaveFileName("save/sav_100.dat"));
    EXPECT_FALSE(kvtools::IsSaveFileName("save/sav_ab.dat"));
    EXPECT_FALSE(kvtools::IsSaveFileName("save/sav_00.dat.tmp"));
}

TEST(SaveDump, GameSaveAndDamagedFile) {
    kvtest::GameGlobals globals;

    kvtest::TempDir dir;
    SetSaveFolder(dir.Path() + "/");
    // The save folder and the gold cap are set before the game data is built; the fake clock at
    // zero keeps any stored time fixed.
    SetGoldCap(99999999);
    platform::FakeClock clock(0);
    TGameData data;
    data.NewGame();
    data.SetSavePoint(33);
    data.SetFlag(700, 3);
    data.GetMember(1)->weaponPoints[2] = 450;
    // Slot 4 is written as sav_04.dat in the save folder, which is the file dumped below.
    ASSERT_EQ(data.Save(4), kSaveOk);

    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpSaveFile(dir / "sav_04.dat", out, error)) << error;
    const std::string& text = out.dump();
    // Fragments are searched in the compact dump: the save point and flag set above, the points
    // set for member 1 at index 2 under key 1002, and values a new game starts with.
    for (const char* part : {"\"savePoint\":33", "\"chapter\":6", "\"gold\":100000", "\"flags\":{\"700\":3}",
                             "\"weaponPoints\":{\"1002\":450}", "\"ring\":[{\"id\":0,\"count\":0},{\"id\":1,\"count\":5}"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text.substr(0, 400);

    // A hundred zero bytes must be refused with an error that names the size, not parsed.
    kvtest::WriteBytes(dir / "sav_05.dat", std::vector<std::uint8_t>(100, 0));
    kvtools::Json bad;
    EXPECT_FALSE(kvtools::DumpSaveFile(dir / "sav_05.dat", bad, error));
    EXPECT_NE(error.find("size"), std::string::npos);
}

}  // namespace
