/*
 * Each test runs the "Flag" object through a one-line script that sends it a command with argument
 * source text, and checks the game data from the fixture. Command 0 reads the value picked by a
 * code into $_, and command 1 writes one. Other commands leave everything alone and let the script
 * go on. Out-of-range indices are ignored, and unknown codes throw before $_ or the data change.
 */
#include "MainCode/Script/TQKFlag.h"

#include <cstring>
#include <functional>

#include "GameScriptFixture.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

class FlagStore : public kvtest::GameScriptTest {
protected:
    void SetUp() override {
        GameScriptTest::SetUp();
        M().AddObject(new TQKFlag(nullptr));
    }
    // Sends one command to "Flag" with the argument source text; the script finishes.
    void Send(int command, const std::string& args) {
        // Every command here must let the script run to its end in one step.
        ASSERT_EQ(Run("CALL @@SendMsg \"Flag\" " + std::to_string(command) + " " + args), TScriptManager::kFinished);
    }
    int Read(const std::string& args) {
        // A value no read gives, so a read that wrote nothing would show.
        M().GetFirstStore().SetInt("$_", -12345);
        Send(0, args);
        return First("$_");
    }
};

TEST_F(FlagStore, ReadsEveryValueIntoTheResult) {
    Data().SetPlayTime(123456);
    Data().SetMusicVolume(10);
    Data().SetSeVolume(20);
    Data().SetVoiceVolume(30);
    Data().SetMiniMapState(false);
    Data().SetMemberIndex(1);
    Data().SetSavePoint(33);
    Data().SetGold(4567);
    Data().SetFlag(560, 2);
    Data().SetVariable(12, 1);
    Data().AddItem(3, 2);
    Data().AddItem(7, 1);  // ring slot 1 holds {1, 5} since the new game
    const struct {
        const char* args;
        int expected;
    } cases[] = {
        {"0", 123456}, {"\"abc\"", 123456}, {"1", 10}, {"2", 20}, {"3", 30}, {"4", 0}, {"5", 1}, {"6", 33},
        {"7", 4567}, {"8 560", 2}, {"8 561", 0}, {"9 12", 1}, {"10", 2}, {"11 1", 1}, {"11 7", 1}, {"11 9", 0},
        {"12 1", 5}, {"12 3", 2}, {"12 9", 0},
        // Indices the stores do not have read 0.
        {"8 2048", 0}, {"8 -1", 0}, {"9 1024", 0}, {"9 -5", 0},
        // No item has id 0, though every empty ring slot carries it.
        {"11 0", 0}, {"12 0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.args), c.expected) << c.args;
    EXPECT_EQ(Read(""), 123456);  // a missing code reads as 0
}

TEST_F(FlagStore, WritesTheGameState) {
    const struct {
        const char* args;
        std::function<bool(TGameData&)> check;
    } cases[] = {
        {"9 12 5", [](TGameData& d) { return d.GetVariable(12) == 1; }},
        {"9 12 0", [](TGameData& d) { return d.GetVariable(12) == 0; }},
        {"8 1000 300", [](TGameData& d) { return d.GetFlag(1000) == 44; }},
        {"8 2047 -1", [](TGameData& d) { return d.GetFlag(2047) == 255; }},
        {"1 40", [](TGameData& d) { return d.GetMusicVolume() == 40; }},
        {"2 70", [](TGameData& d) { return d.GetSeVolume() == 64; }},
        {"3 0", [](TGameData& d) { return d.GetVoiceVolume() == 0; }},
        {"4 0", [](TGameData& d) { return !d.GetMiniMapState(); }},
        {"4 7", [](TGameData& d) { return d.GetMiniMapState(); }},
        {"5 3", [](TGameData& d) { return d.GetMemberIndex() == 3; }},
        {"5 8", [](TGameData& d) { return d.GetMemberIndex() == 3; }},
        {"6 40", [](TGameData& d) { return d.GetSavePoint() == 40; }},
        {"7 123", [](TGameData& d) { return d.GetGold() == 123; }},
        {"7 123456789", [](TGameData& d) { return d.GetGold() == 99999999; }},
        {"13 3 2", [](TGameData& d) { return d.FindItemStack(3) && d.FindItemStack(3)->count == 2; }},
        {"13 3 258", [](TGameData& d) { return d.FindItemStack(3)->count == 4; }},
        {"0 77", [](TGameData& d) { return d.GetGold() == 99999999; }},
    };
    for (const auto& c : cases) {
        Send(1, c.args);
        EXPECT_TRUE(c.check(Data())) << c.args;
    }
}

TEST_F(FlagStore, IndicesAndItemsOutsideTheStoresChangeNothing) {
    Send(1, "8 2048 9");
    Send(1, "8 -1 9");
    Send(1, "9 1024 1");
    Send(1, "9 -1 1");
    for (int i = 0; i < TGameData::kFlags; ++i) ASSERT_EQ(Data().GetFlag(i), 0) << i;
    for (int i = 0; i < TGameData::kVariables; ++i) ASSERT_EQ(Data().GetVariable(i), 0) << i;

    // Id 0 would land in an empty ring slot; a count whose low byte is 0 would leave an
    // empty stack in the list.
    Send(1, "13 0 5");
    Send(1, "13 4 256");
    EXPECT_EQ(Data().GetRingSlot(2)->count, 0);
    EXPECT_EQ(Data().GetItemCount(), 0u);
    M().GetFirstStore().SetInt("$_", 9);
    // Consuming id 0 reports 0 and leaves ring slot 1 holding id 1.
    Send(1, "14 0 0");
    EXPECT_EQ(First("$_"), 0);
    EXPECT_EQ(Data().GetRingSlot(1)->id, 1);
}

TEST_F(FlagStore, ConsumeReportsWhetherTheWholeCountWasThere) {
    Data().AddItem(3, 1);
    // Only one of the two asked for is there: $_ is 0 and the stack keeps its 1.
    Send(1, "14 3 2");
    EXPECT_EQ(First("$_"), 0);
    EXPECT_EQ(Data().FindItemStack(3)->count, 1);
    Data().AddItem(3, 1);
    Send(1, "14 3 2");
    EXPECT_EQ(First("$_"), 1);
    EXPECT_EQ(Data().FindItemStack(3), nullptr);
    // Ring slot 1 held id 1 with 5 since the new game. Taking all 5 empties the slot back to id 0.
    Send(1, "14 1 5");  // the ring slot's whole stack
    EXPECT_EQ(First("$_"), 1);
    EXPECT_EQ(Data().GetRingSlot(1)->id, 0);
}

TEST_F(FlagStore, UnknownCodesThrowBeforeAnythingChanges) {
    const struct {
        int command;
        const char* args;
        const char* message;
        const char* line;
    } cases[] = {
        {1, "11 3 2", "TQKFlag::PutValue Unknown Arg", "line : 159"},
        {1, "10 5", "TQKFlag::PutValue Unknown Arg", "line : 159"},
        {1, "15 5", "TQKFlag::PutValue Unknown Arg", "line : 159"},
        {1, "-1 5", "TQKFlag::PutValue Unknown Arg", "line : 159"},
        {0, "13 1", "TQKFlag::GetValue Unknown Arg", "line : 100"},
        {0, "-1", "TQKFlag::GetValue Unknown Arg", "line : 100"},
    };
    for (const auto& c : cases) {
        M().GetFirstStore().SetInt("$_", 77);
        try {
            // The message names the method and a source line. $_ must still be 77 afterwards.
            Run("CALL @@SendMsg \"Flag\" " + std::to_string(c.command) + " " + c.args);
            ADD_FAILURE() << c.args << " did not throw";
        } catch (const my_error& e) {
            EXPECT_NE(std::strstr(e.what(), c.message), nullptr) << e.what();
            EXPECT_NE(std::strstr(e.what(), c.line), nullptr) << e.what();
            EXPECT_NE(std::strstr(e.what(), "TQKFlag"), nullptr) << e.what();
        }
        EXPECT_EQ(First("$_"), 77);
        // The throw leaves the program loaded, so it is cleared before the next Run.
        M().ClearPrograms();
    }
    EXPECT_EQ(Data().GetItemCount(), 0u);
}

TEST_F(FlagStore, OtherCommandsDoNothingAndLetTheScriptGoOn) {
    TQKFlag flag(nullptr);
    EXPECT_EQ(flag.GetName(), "Flag");
    std::deque<std::string> args{"7", "5"};
    std::deque<int> types{2, 2};
    M().GetFirstStore().SetInt("$_", 3);
    // A direct call with command 2 returns done without touching $_.
    EXPECT_EQ(flag.Command(2, args, types), TScriptObject::kDone);
    EXPECT_EQ(First("$_"), 3);
    // Through a script the script keeps going: the next line sets $_r.
    EXPECT_EQ(Run("CALL @@SendMsg \"Flag\" 2 7\n$_r = 1"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    args = {"7"};
    EXPECT_EQ(flag.Command(0, args, types), TScriptObject::kDone);
    EXPECT_EQ(First("$_"), 100000);  // the new game's gold
}

}  // namespace
