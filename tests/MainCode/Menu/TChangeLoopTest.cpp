/*
 * Tests the scene-change state that runs between screens: it fades picture and music, gives back
 * sound loads it was handed, and ends in the title, the field or the save screen. A failed step,
 * such as an event whose mesh is gone, a missing or foreign save, or a save whose point or map
 * does not read, is written to ErrorLog.txt beside the module path and leads to the title. Each
 * test starts on a title loop, and RunChange swaps a change in for it and ticks until the change
 * leaves the top.
 */
#include "MainCode/Menu/TChangeLoop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TFieldLoop.h"
#include "../Data/TableFixtures.h"
#include "ScreenFixture.h"
#include "platform/testing.h"
#include "tools/BinaryWriter.h"
#include "tools/PackWriter.h"

namespace {

using kvtest::ScreenTest;

class ChangeLoopTest : public ScreenTest {
protected:
    // Replaces the state on top by the scene change, as every caller does, and runs it out.
    int RunChange(TLoop* change) {
        // Keeps one loop and queues the change; popping that top lets the queued change take its
        // place.
        wnd->TrimLoops(1);
        wnd->QueueLoop(change);
        wnd->PopTop();
        int ticks = 0;
        // The 500-tick cap ends a change that never leaves; the count is returned, 101 for the
        // title change.
        while (wnd->GetTop() == change && ticks < 500) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // A title loop on top gives RunChange a state to replace.
        wnd->PushLoop(new TTitleLoop(wnd));
    }
};

TEST_F(ChangeLoopTest, FadesOutTheMusicWithThePictureAndGivesBackTheLoadsItWasHanded) {
    TSoundCache* music = TDSound8::GetInstance()->GetCache(2);
    music->Load(1);  // the caller's extra load
    // A sound-effect load from the caller as well; the cache 0 counts below must come back to one.
    TDSound8::GetInstance()->GetCache(0)->Load(603);
    auto* change = static_cast<TChangeLoop*>(TChangeLoop::CreateToTitle(wnd, 1));
    // The picture fade starts fully transparent.
    EXPECT_EQ(change->GetFade().GetColor(), 0x00000000u);
    EXPECT_EQ(RunChange(change), 101);
    EXPECT_NE(Top<TTitleLoop>(), nullptr);
    EXPECT_EQ(wnd->CountLoops(), 1u);
    EXPECT_EQ(Loads(2, 1), 1);  // the new title's own music set
    EXPECT_EQ(Loads(0, 603), 1);
    EXPECT_EQ(Loads(0, 605), 1);  // never below what the sets hold
}

TEST_F(ChangeLoopTest, AnEventNumberWithoutAnEventGoesToTheTitle) {
    // 500 names an event in the next test; 499, 512, 0 and the largest unsigned do not.
    for (unsigned number : {0u, 499u, 512u, 0xFFFFFFFFu}) {
        // A window of its own for each number, so its loop count starts from none.
        TGameWnd other(0, "KvOther", "other", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
        TChangeLoop::StartEvent(&other, number);
        ASSERT_EQ(other.CountLoops(), 1u) << number;
        EXPECT_NE(dynamic_cast<TTitleLoop*>(other.GetTop()), nullptr) << number;
    }
}

TEST_F(ChangeLoopTest, AnEventSceneWhoseFilesDoNotReadIsLoggedAndLeadsToTheTitle) {
    kvtest::TempDir logs;
    // Points the module path into a temporary folder so ErrorLog.txt is written there; the empty
    // name at the end undoes this.
    platform::SetModuleFileName(logs / "kestrovan");
    ASSERT_TRUE(std::filesystem::remove(game / "data/msh06/event06/d06_01forEvent.msh"));
    TGameWnd other(0, "KvOther", "other", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
    TChangeLoop::StartEvent(&other, 500);
    ASSERT_EQ(other.CountLoops(), 1u);
    EXPECT_NE(dynamic_cast<TTitleLoop*>(other.GetTop()), nullptr);
    EXPECT_NE(kvtest::ReadText(logs / "ErrorLog.txt").find("d06_01forEvent.msh"), std::string::npos);
    platform::SetModuleFileName("");
}

TEST_F(ChangeLoopTest, AFailedLoadIsLoggedAndLeavesTheGameAsItWas) {
    kvtest::TempDir logs;
    platform::SetModuleFileName(logs / "kestrovan");
    GetGameData()->NewGame();
    GetGameData()->SetGold(1234);
    GetGameData()->SetSavePoint(31);
    ASSERT_EQ(GetGameData()->Save(4), kSaveOk);
    // Save point 0 belongs to no chapter, so loading slot 5 fails with the other-version error.
    GetGameData()->SetSavePoint(0);  // a save of no chapter
    ASSERT_EQ(GetGameData()->Save(5), kSaveOk);
    // Gold is changed after saving, so a failed load that touched the game data would show here.
    GetGameData()->SetGold(77);

    RunChange(TChangeLoop::CreateLoad(wnd, 9, -1));  // no file
    EXPECT_NE(Top<TTitleLoop>(), nullptr);
    RunChange(TChangeLoop::CreateLoad(wnd, 5, -1));  // not this chapter's
    EXPECT_NE(Top<TTitleLoop>(), nullptr);
    EXPECT_EQ(GetGameData()->GetGold(), 77u);
    const std::string log = kvtest::ReadText(logs / "ErrorLog.txt");
    EXPECT_NE(log.find("sav_09.dat"), std::string::npos);
    EXPECT_NE(log.find("sav_05.dat"), std::string::npos);
    EXPECT_NE(log.find(GetSaveErrorText(kSaveOtherVersion)), std::string::npos);

    // Slot 4, saved at point 31, reaches the field with its own gold and point.
    RunChange(TChangeLoop::CreateLoad(wnd, 4, -1));
    ASSERT_NE(Top<TFieldLoop>(), nullptr);
    EXPECT_EQ(GetGameData()->GetGold(), 1234u);
    EXPECT_EQ(GetGameData()->GetSavePoint(), 31);
    platform::SetModuleFileName("");
}

TEST_F(ChangeLoopTest, ASaveWhoseFieldCannotBeBuiltIsLoggedAndLeadsToTheTitle) {
    kvtest::TempDir logs;
    platform::SetModuleFileName(logs / "kestrovan");
    // The sample's table has every point of the chapter's range: this game's holds 31 alone.
    kvtest::WriteTable(game / "data/tbl06/svp.tbl", std::vector<TSvpRecord>{FindSvp(31)});
    LoadSvpTable(game / "data/tbl06/svp.tbl");
    GetGameData()->NewGame();
    GetGameData()->SetSavePoint(39);  // in the chapter's range, not in the save-point table
    ASSERT_EQ(GetGameData()->Save(2), kSaveOk);
    GetGameData()->SetSavePoint(31);  // a known point whose map does not read
    ASSERT_EQ(GetGameData()->Save(3), kSaveOk);
    // The pack is overwritten after both saves with a map01 of three bytes, which does not read as
    // a map.
    ASSERT_TRUE(kvtools::WriteFileBytes(game / "data/scr06/06.qkms", kvtools::BuildPack({{"map01", {1, 2, 3}}})));

    const struct {
        int slot;
        bool fromMenu;  // the menu's save page, else the title's load screen
        const char* logged;
    } cases[] = {{2, false, "save point 39: no such save point"},
                 {2, true, "save point 39: no such save point"},
                 {3, false, "06.qkms/map01"},
                 {3, true, "06.qkms/map01"}};
    for (const auto& c : cases) {
        // Removed for each case so the log holds only that case's fault.
        std::filesystem::remove(logs / "ErrorLog.txt");
        if (c.fromMenu) {
            menuhost::LeaveToLoad(wnd, c.slot, -1);
            // LeaveToLoad puts the change last on the loop list; popping the top lets it run until
            // the top changes.
            TLoop* change = wnd->GetLoops().back().Get();
            wnd->PopTop();
            RunUntil([&] { return wnd->GetTop() != change; });
        } else {
            RunChange(TChangeLoop::CreateLoad(wnd, c.slot, -1));
        }
        EXPECT_NE(Top<TTitleLoop>(), nullptr) << c.slot << " " << c.fromMenu;
        EXPECT_EQ(wnd->CountLoops(), 1u);
        const std::string log = kvtest::ReadText(logs / "ErrorLog.txt");
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    platform::SetModuleFileName("");
}

TEST_F(ChangeLoopTest, TheSaveFactoryEndsInTheSaveScreen) {
    RunChange(TChangeLoop::CreateToSave(wnd, -1));
    ASSERT_NE(Top<TSaveLoadLoop>(), nullptr);
    EXPECT_EQ(Top<TSaveLoadLoop>()->GetMode(), TSaveLoadLoop::kSave);
}

}  // namespace
