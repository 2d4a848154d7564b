/*
 * Tests carrying a save over from an earlier chapter's installation, which lives in a folder
 * "../Kestrovan0N/save" beside the game folder. The tests cover finding those folders, the chapter
 * and save-point rule, raising the party to the hero definitions, loading, and the slot text.
 * SaveAsChapter saves through the normal save folder and then moves the file into the earlier
 * chapter's folder, so Load(slot, chapter) can only find it there. The SaveTest fixture sets this
 * game's chapter to 6 and loads the item, hero, save-point, weapon and accessory tables.
 */
#include "MainCode/Data/TCarryOver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFixtures.h"

namespace {

class CarryOverTest : public kvtest::SaveTest {
protected:
    // Saves the current game as slot 0 of an earlier chapter's installation beside this one.
    void SaveAsChapter(int chapter, std::int32_t savePoint, int slot = 0) {
        // The working folder is dir/game, so ".." is dir, where the other installations would
        // stand.
        const std::string folder = "../Kestrovan0" + std::to_string(chapter) + "/save";
        std::filesystem::create_directories(folder);
        data.SetSavePoint(savePoint);
        ASSERT_EQ(data.Save(slot), kSaveOk);
        const std::string name = "sav_0" + std::to_string(slot) + ".dat";
        // Moving the file leaves this game's own slot empty, which the last check of
        // LoadFromAnEarlierChapter relies on.
        std::filesystem::rename("save/" + name, folder + "/" + name);
    }
};

// A chapter's folder is used only once it exists; otherwise the own "save/" folder is returned. A
// chapter of -1 means the own folder, and slot 99 still gives a two-digit name.
TEST_F(CarryOverTest, ChapterFolders) {
    EXPECT_EQ(GetChapterSaveFolder(3), "save/");
    EXPECT_EQ(MakeSaveFilePath(0, 3), "save/sav_00.dat");
    std::filesystem::create_directories("../Kestrovan03/save");
    EXPECT_EQ(GetChapterSaveFolder(3), "../Kestrovan03/save/");
    EXPECT_EQ(MakeSaveFilePath(0, 3), "../Kestrovan03/save/sav_00.dat");
    EXPECT_EQ(MakeSaveFilePath(99, -1), "save/sav_99.dat");
    // A file in the folder's place is no installation.
    std::filesystem::create_directories("../Kestrovan05");
    kvtest::WriteText("../Kestrovan05/save", "x");
    EXPECT_EQ(GetChapterSaveFolder(5), "save/");
    // Chapter 0 falls back to "save/" even though its folder exists; chapters 7 and -1 fall back
    // as well.
    std::filesystem::create_directories("../Kestrovan00/save");
    EXPECT_EQ(GetChapterSaveFolder(0), "save/");
    EXPECT_EQ(GetChapterSaveFolder(7), "save/");
    EXPECT_EQ(GetChapterSaveFolder(-1), "save/");
}

// Chapter 4 carries over at save point 15 but not at 21. An all-clear flag array still allows
// chapter 5 at save point 25.
TEST(CarryOverRule, ChapterAndSavePoint) {
    EXPECT_TRUE(CanCarryOver(4, 15));
    EXPECT_TRUE(CanCarryOver(1, 0));
    EXPECT_TRUE(CanCarryOver(6, 40));
    EXPECT_FALSE(CanCarryOver(4, 21));
    EXPECT_FALSE(CanCarryOver(0, 1));
    EXPECT_FALSE(CanCarryOver(7, 35));
    const std::uint8_t flags[2048] = {};
    EXPECT_TRUE(CanCarryOver(5, 25, flags));
}

// The hero definitions used here are level 20, with 500/50 and 400/90 HP/MP, a capacity of 900 and
// stats of 10, 20, 30, 40 plus the id.
TEST_F(CarryOverTest, RaiseToHeroDefaults) {
    TPartyRecord& high = *data.GetMember(0);  // the hero starts at level 20
    high.level = 30;
    high.maxHp = 900;
    high.stats = {1, 2, 3, 4};
    high.hp = 5;
    high.useGauge = 77;
    TPartyRecord& low = *data.GetMember(1);
    low.level = 5;
    low.maxHp = 60;
    low.rates[2] = 0.5f;
    low.weapon = 1007;
    low.learned = {3};
    data.RaiseToHeroDefaults();
    EXPECT_EQ(high.level, 30u);
    EXPECT_EQ(high.maxHp, 900);
    EXPECT_EQ(high.stats, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
    // The definition's maximum is 500, although this record's maximum is 900.
    EXPECT_EQ(high.hp, 500);  // the definition's maximum, not the record's
    EXPECT_EQ(high.mp, 50);
    EXPECT_EQ(high.useGauge, 0);
    EXPECT_EQ(low.id, 1);
    // A member below the definition's level takes its level, experience (20 times 1000), maxima,
    // capacity and stats. Its rates, weapon and learned skills stay as they were.
    EXPECT_EQ(low.level, 20u);
    EXPECT_EQ(low.experience, 20000u);
    EXPECT_EQ(low.maxHp, 400);
    EXPECT_EQ(low.maxMp, 90);
    EXPECT_EQ(low.useGaugeMax, 900);
    EXPECT_EQ(low.stats, (std::array<std::int32_t, 4>{11, 21, 31, 41}));
    EXPECT_EQ(low.hp, 400);
    EXPECT_EQ(low.rates[2], 0.5f);
    EXPECT_EQ(low.weapon, 1007);
    EXPECT_EQ(low.learned, (std::vector<std::int32_t>{3}));
}

// The carried item count comes out at 99 because loading into chapter 6 adds ten of item 3 (see
// the table below): 95 + 10 = 105 is capped. The selected skill slot ends at 0, which is neither
// the save's 4 nor the loading game's 3.
TEST_F(CarryOverTest, LoadFromAnEarlierChapter) {
    data.GetMember(0)->level = 3;
    data.GetMember(0)->hp = 1;
    data.AddItem(3, 95);
    data.SetSelectedSkillSlot(4);
    data.SetGold(4321);
    SaveAsChapter(4, 15);
    TGameData other;
    other.NewGame();
    other.SetSelectedSkillSlot(3);
    ASSERT_EQ(other.Load(0, 4), kSaveOk);
    EXPECT_EQ(other.GetSavePoint(), 15);
    EXPECT_EQ(other.GetGold(), 4321u);
    EXPECT_EQ(other.GetSelectedSkillSlot(), 0);
    EXPECT_EQ(other.FindItemStack(3)->count, 99);
    EXPECT_EQ(other.GetMember(0)->level, 20u);
    EXPECT_EQ(other.GetMember(0)->hp, 500);
    // The own slot of the same number is not read.
    EXPECT_EQ(other.Load(0, -1), kSaveOpenFailed);
}

// The loader never refuses a carried save for its chapter; the slot line does.
TEST_F(CarryOverTest, ChapterOfTheSaveIsCheckedOnlyByTheSlotLine) {
    // Slot 0 is at save point 21, which CanCarryOver(4, 21) refuses. Slot 1 is at save point 15.
    SaveAsChapter(4, 21);
    SaveAsChapter(4, 15, 1);
    TGameData other;
    EXPECT_EQ(other.Load(0, 4), kSaveOk);
    EXPECT_EQ(other.GetSavePoint(), 21);
    kvtest::RecordingCanvas canvas;
    // The slot line refuses the same slot 0 and writes the error's text as its last call.
    EXPECT_EQ(BuildSaveSlotText(0, canvas, true, 4), kSaveNotCarryOver);
    EXPECT_EQ(canvas.calls.back().text, GetSaveErrorText(kSaveNotCarryOver));
    EXPECT_EQ(BuildSaveSlotText(1, canvas, false, 4), kSaveOk);
    // Slot 2 has no file.
    EXPECT_EQ(BuildSaveSlotText(2, canvas, false, 4), kSaveOpenFailed);
    EXPECT_EQ(canvas.calls.back().text, "Empty");
}

// The chapter of the game that loads the save decides what is added and whether the party is
// raised. Chapters 1 and 7 add nothing and leave level 2.
TEST_F(CarryOverTest, StartAdjustmentByThisGamesChapter) {
    struct Case {
        std::uint32_t chapter;
        std::int32_t item;  // 0: nothing added
        std::uint8_t count;
        bool raised;
    };
    const Case cases[] = {{1, 0, 0, false}, {2, 1, 5, true},  {3, 2, 5, true},
                          {4, 3, 5, true},  {5, 3, 10, true}, {6, 3, 10, true}, {7, 0, 0, false}};
    // Clearing ring slot 1 puts the starting stack of item 1 back into the list, and erasing it
    // there leaves no stacks. GetItemCount then counts only what loading adds.
    data.ClearRingItem(1);  // no item stacks at all
    data.EraseItem(1);
    // Level 2 is below the definitions' 20, so a raise shows.
    data.GetMember(0)->level = 2;
    SaveAsChapter(1, 1);
    for (const Case& c : cases) {
        // The save stays in chapter 1's folder. Only this game's chapter changes from case to
        // case.
        SetChapterNumber(c.chapter);
        TGameData other;
        ASSERT_EQ(other.Load(0, 1), kSaveOk) << c.chapter;
        EXPECT_EQ(other.GetItemCount(), c.item ? 1u : 0u) << c.chapter;
        if (c.item) {
            ASSERT_NE(other.FindItemStack(c.item), nullptr) << c.chapter;
            EXPECT_EQ(other.FindItemStack(c.item)->count, c.count) << c.chapter;
        }
        EXPECT_EQ(other.GetMember(0)->level, c.raised ? 20u : 2u) << c.chapter;
    }
}

}  // namespace
