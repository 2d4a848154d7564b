/*
 * Tests TGameData on its own: new-game values, the item list and its ring slots, the gold cap,
 * volumes sent to the sound caches, and index ranges. The fixture writes and loads an item table
 * and two hero definitions, creates three sound caches, fixes the clock at 5000 and starts a new
 * game. Tests then read the caches back with CacheVolumes and read list ids with Ids.
 */
#include "MainCode/Data/TGameData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "TableFixtures.h"
#include "platform/testing.h"
#include "support/GameGlobals.h"

namespace {

TItemRecord Item(std::int32_t id, std::uint8_t kind, std::uint8_t notForSale, std::int32_t sellPrice) {
    TItemRecord r;
    r.id = id;
    r.kind = kind;
    r.notForSale = notForSale;
    r.sellPrice = sellPrice;
    return r;
}

class GameDataTest : public ::testing::Test {
protected:
    kvtest::GameGlobals globals;  // first made, last gone
    void SetUp() override {
        // Item 4 is marked not for sale and item 3 sells for 0. Items 1005 and 2003 are kinds 1
        // and 2; the others are kind 0.
        kvtest::WriteTable(dir / "item.tbl",
                           std::vector<TItemRecord>{Item(1, 0, 0, 10), Item(3, 0, 0, 0), Item(4, 0, 1, 10),
                                                    Item(7, 0, 0, 5), Item(1005, 1, 0, 100), Item(2003, 2, 0, 50)});
        LoadItemTable(dir / "item.tbl");
        THrdefRecord hero;
        hero.id = 0;
        hero.maxHp = 321;
        THrdefRecord heroine;
        heroine.id = 1;
        heroine.maxMp = 77;
        kvtest::WriteTable(dir / "hrdef.tbl", std::vector<THrdefRecord>{hero, heroine});
        LoadHrdefTable(dir / "hrdef.tbl");
        SetGoldCap(99999999);
        // Cache 0 receives the SE volume, cache 1 the voice volume and cache 2 the music volume,
        // as VolumesGoToTheirCachesAlongTheLevelCurve shows.
        for (int cache = 0; cache < 3; ++cache)
            TDSound8::GetInstance()->CreateCache(dir / "none.tbl", "", cache, -10000, -1);
        clock.Set(5000);
        data.NewGame();
    }
    // The maximum volume each cache was last given.
    std::vector<LONG> CacheVolumes() {
        std::vector<LONG> v;
        for (int cache = 0; cache < 3; ++cache) v.push_back(TDSound8::GetInstance()->GetCache(cache)->GetMaxVolume());
        return v;
    }

    // Works with any range of TItemStack pointers, such as the list calls' results.
    std::vector<std::int32_t> Ids(const auto& stacks) {
        std::vector<std::int32_t> ids;
        for (const TItemStack* s : stacks) ids.push_back(s->id);
        return ids;
    }

    kvtest::TempDir dir;
    platform::FakeClock clock;
    TGameData data;
};

TEST_F(GameDataTest, NewGameStartValues) {
    EXPECT_EQ(data.GetPlayTime(), 0u);
    EXPECT_EQ(data.GetMusicVolume(), 64u);
    EXPECT_EQ(data.GetSeVolume(), 64u);
    EXPECT_EQ(data.GetVoiceVolume(), 64u);
    EXPECT_TRUE(data.GetMiniMapState());
    EXPECT_EQ(data.GetMemberIndex(), 0);
    EXPECT_EQ(data.GetSavePoint(), 0);
    EXPECT_EQ(data.GetGold(), 100000u);
    EXPECT_EQ(data.GetClockStart(), 5000u);
    EXPECT_EQ(data.GetMember(0)->maxHp, 321);
    EXPECT_EQ(data.GetMember(0)->hp, 321);
    EXPECT_EQ(data.GetMember(1)->mp, 77);
    EXPECT_EQ(data.GetMember(5)->id, -1);  // from the default hero definition
    // The five of item 1 went from the list into ring slot 1.
    EXPECT_EQ(data.GetItemCount(), 0u);
    EXPECT_EQ(data.GetRingSlot(1)->id, 1);
    EXPECT_EQ(data.GetRingSlot(1)->count, 5);
    // FindItemStack also searches the ring and returns the slot itself.
    EXPECT_EQ(data.FindItemStack(1), data.GetRingSlot(1));
}

TEST_F(GameDataTest, NewGameClearsWhatAnEarlierGameLeft) {
    data.SetFlag(7, 3);
    data.SetVariable(9, 1);
    data.AddItem(7, 2);
    data.SetRingItem(4, 7);
    // An active effect on slot 2, which the new game must clear.
    data.GetItemEffect(2)->Apply(TCountedPtr<TItemMeanState>(new TItemMeanState{1, 10, 0, 0, {1, 0, 0, 0}, 0}));
    data.SetMusicVolume(0);
    data.NewGame();
    // Volume level 64 maps to 0 on each cache.
    EXPECT_EQ(CacheVolumes(), (std::vector<LONG>{0, 0, 0}));  // every level back at 64
    EXPECT_EQ(data.GetFlag(7), 0);
    EXPECT_EQ(data.GetVariable(9), 0);
    EXPECT_EQ(data.GetRingSlot(4)->id, 0);
    EXPECT_EQ(data.FindItemStack(7), nullptr);
    EXPECT_FALSE(data.GetItemEffect(2)->IsActive());
}

// AddItem fills up to 99 and returns false when it had to cap. TryAddItem refuses an addition that
// would pass 99 and leaves the count unchanged. Ids 8 and 9 are missing from the table but are
// still added.
TEST_F(GameDataTest, AddAndTryAddStopAtNinetyNineTheirOwnWay) {
    data.AddItem(7, 97);
    EXPECT_FALSE(data.AddItem(7, 5));
    EXPECT_EQ(data.FindItemStack(7)->count, 99);
    data.EraseItem(7);
    data.AddItem(7, 97);
    EXPECT_FALSE(data.TryAddItem(7, 5));
    EXPECT_EQ(data.FindItemStack(7)->count, 97);
    EXPECT_TRUE(data.TryAddItem(7, 2));
    EXPECT_EQ(data.FindItemStack(7)->count, 99);
    EXPECT_TRUE(data.TryAddItem(8, 3));
    EXPECT_EQ(data.FindItemStack(8)->count, 3);
    // A new stack takes its count whole; the next addition caps it.
    EXPECT_TRUE(data.AddItem(9, 120));
    EXPECT_EQ(data.FindItemStack(9)->count, 120);
    data.AddItem(9, 1);
    EXPECT_EQ(data.FindItemStack(9)->count, 99);
    // The count is 3 (items 7, 8 and 9), because item 1 sits in the ring rather than the list.
    EXPECT_EQ(data.GetItemCount(), 3u);
}

// ConsumeItem takes the exact count or nothing. RemoveItem takes up to the count and returns true
// only when the stack is gone.
TEST_F(GameDataTest, RemoveAndConsume) {
    data.AddItem(7, 3);
    EXPECT_FALSE(data.ConsumeItem(7, 10));
    EXPECT_EQ(data.FindItemStack(7)->count, 3);
    EXPECT_FALSE(data.RemoveItem(7, 1));
    EXPECT_EQ(data.FindItemStack(7)->count, 2);
    EXPECT_TRUE(data.RemoveItem(7, 10));
    EXPECT_EQ(data.FindItemStack(7), nullptr);
    EXPECT_FALSE(data.RemoveItem(7, 1));
    data.AddItem(7, 3);
    EXPECT_TRUE(data.ConsumeItem(7, 3));
    EXPECT_EQ(data.FindItemStack(7), nullptr);
    EXPECT_FALSE(data.ConsumeItem(7, 1));
}

TEST_F(GameDataTest, RingSlotsTakeWholeStacksAndGiveThemBack) {
    data.AddItem(7, 2);
    // The whole stack moves out of the list into the slot.
    data.SetRingItem(3, 7);
    EXPECT_EQ(data.GetItemCount(), 0u);
    EXPECT_EQ(data.GetRingSlot(3)->count, 2);
    // Removing from a ring-only stack counts the slot down and empties it at 0.
    data.RemoveItem(7, 1);
    EXPECT_EQ(data.GetRingSlot(3)->count, 1);
    data.RemoveItem(7, 1);
    EXPECT_EQ(data.GetRingSlot(3)->id, 0);
    EXPECT_EQ(data.GetRingSlot(3)->count, 0);

    // Replacing a slot hands its stack back to the list; the same id again changes nothing.
    data.AddItem(4, 6);
    // Slot 1 held the new game's five of item 1, which go back to the list.
    data.SetRingItem(1, 4);
    EXPECT_EQ(data.GetRingSlot(1)->id, 4);
    EXPECT_EQ(data.FindItemStack(1)->count, 5);
    EXPECT_EQ(data.GetItemCount(), 1u);
    data.SetRingItem(1, 4);
    EXPECT_EQ(data.GetRingSlot(1)->count, 6);
    EXPECT_EQ(data.GetItemCount(), 1u);
    // Moving between slots.
    data.SetRingItem(2, 4);
    EXPECT_EQ(data.GetRingSlot(1)->id, 0);
    EXPECT_EQ(data.GetRingSlot(2)->id, 4);
    data.ClearRingItem(2);
    EXPECT_EQ(data.GetRingSlot(2)->id, 0);
    EXPECT_EQ(data.FindItemStack(4)->count, 6);
    // A missing id or a slot outside the ring changes nothing.
    data.SetRingItem(5, 555);
    // Slot 8 is outside the ring, so GetRingSlot(8) returns null.
    data.SetRingItem(8, 4);
    data.ClearRingItem(-1);
    EXPECT_EQ(data.GetRingSlot(5)->id, 0);
    EXPECT_EQ(data.GetRingSlot(8), nullptr);
    // The list holds items 1 and 4.
    EXPECT_EQ(data.GetItemCount(), 2u);
}

// Slot 0 holds the item, but FindItemStack does not search it, so AddItem starts a new list stack.
TEST_F(GameDataTest, RingSlotZeroIsNeverSearched) {
    data.AddItem(7, 2);
    data.SetRingItem(0, 7);
    EXPECT_EQ(data.GetRingSlot(0)->id, 7);
    EXPECT_EQ(data.FindItemStack(7), nullptr);
    EXPECT_TRUE(data.AddItem(7, 1));  // a new stack in the list
}

// Item 1 sits only in ring slot 1 (from the new game) and in slot 4 (set by hand). Erasing it
// clears both slots.
TEST_F(GameDataTest, EraseItemEmptiesEveryRingSlotWhenTheListHasNone) {
    data.GetRingSlot(4)->id = 1;
    data.GetRingSlot(4)->count = 2;
    data.EraseItem(1);
    EXPECT_EQ(data.GetRingSlot(1)->id, 0);
    EXPECT_EQ(data.GetRingSlot(4)->id, 0);
}

// Ids compare as unsigned, so -1 sorts last. It has no table record but is still listed as kind 0.
// The sell list leaves out item 3 (sell price 0), item 4 (not for sale) and -1.
TEST_F(GameDataTest, ListsSortByUnsignedIdAndTheSellListLeavesOutUnsellables) {
    for (std::int32_t id : {2003, 7, 4, 1005, 3, -1}) data.AddItem(id, 1);
    data.ClearRingItem(1);  // item 1 back into the list
    EXPECT_EQ(Ids(data.ListItemsOfKind(0)), (std::vector<std::int32_t>{1, 3, 4, 7, -1}));
    EXPECT_EQ(Ids(data.ListItemsOfKind(1)), (std::vector<std::int32_t>{1005}));
    EXPECT_EQ(Ids(data.ListItems()), (std::vector<std::int32_t>{1, 7, 1005, 2003}));
}

// Every result is clamped into the range from 0 to the cap of 99999999. An addition that overflows
// 32 bits also ends at the cap.
TEST_F(GameDataTest, GoldStaysBetweenZeroAndTheCap) {
    data.SetGold(99999990);
    data.AddGold(100);
    EXPECT_EQ(data.GetGold(), 99999999u);
    data.AddGold(0xFFFFFFF0u);  // a sum past 32 bits is over the cap too
    EXPECT_EQ(data.GetGold(), 99999999u);
    data.SubGold(100000000);
    EXPECT_EQ(data.GetGold(), 0u);
    data.SetGold(4000000000u);
    EXPECT_EQ(data.GetGold(), 99999999u);
    data.SubGold(99999999);
    EXPECT_EQ(data.GetGold(), 0u);
}

TEST_F(GameDataTest, VolumesGoToTheirCachesAlongTheLevelCurve) {
    data.SetSeVolume(32);
    data.SetVoiceVolume(0);
    data.SetMusicVolume(64);
    data.ApplyVolumes();
    // The curve is not linear: level 32 gives -1875, not half of -10000, and level 0 gives -10000.
    EXPECT_EQ(CacheVolumes(), (std::vector<LONG>{-1875, -10000, 0}));
}

// Flags take indices up to 2047 and variables up to 1023. Members and item effects stop below 8.
// An out-of-range member index leaves the previous one, and a volume of 200 leaves the start value
// of 64.
TEST_F(GameDataTest, IndicesAndLevelsOutsideTheirRangesAreRefused) {
    data.SetFlag(2047, 9);
    data.SetFlag(2048, 9);
    data.SetFlag(-1, 9);
    EXPECT_EQ(data.GetFlag(2047), 9);
    EXPECT_EQ(data.GetFlag(2048), 0);
    EXPECT_EQ(data.GetFlag(-1), 0);
    data.SetVariable(1023, 1);
    data.SetVariable(1024, 1);
    EXPECT_EQ(data.GetVariable(1023), 1);
    EXPECT_EQ(data.GetVariable(1024), 0);
    EXPECT_EQ(data.GetMember(8), nullptr);
    EXPECT_EQ(data.GetMember(-1), nullptr);
    EXPECT_EQ(data.GetItemEffect(8), nullptr);
    data.SetMemberIndex(3);
    data.SetMemberIndex(8);
    EXPECT_EQ(data.GetMemberIndex(), 3);
    data.SetMusicVolume(200);
    EXPECT_EQ(data.GetMusicVolume(), 64u);
}

}  // namespace
