/*
 * Drives the buy, sell, inn and game-over screens with the fixture's ticks and presses, and each
 * test starts from a new game's data. A shop loop is pushed onto the window, and the test waits
 * until it reaches its list or empty state before it presses keys. A purchase or sale goes from
 * the list to the quantity panel to the yes/no confirm. After each step the tests check gold, item
 * stacks and the loop's state. The inn and game-over loops end by themselves, leaving no loop or
 * the title on top.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Menu/TDieLoop.h"
#include "MainCode/Menu/TInnLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TShopLoop.h"
#include "MenuScreensFixture.h"

namespace {

using kvtest::MenuScreensTest;

// SetUp gives each test a fresh new game, so gold and the bag hold its starting values unless a
// test sets them.
class ShopScreensTest : public MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        Data().NewGame();
    }
    // Hands the loop to the window and returns it with its own type, so the test can call that
    // shop's members.
    template <class T>
    T* Open(T* shop) {
        wnd->PushLoop(shop);
        return shop;
    }
    // Both states count as ready, because a shop with nothing to list opens in the empty state
    // instead of the list.
    bool ListReady(TShopLoop* shop) {
        return RunUntil([&] { return Top<TShopLoop>() == shop && (shop->IsInList() || shop->IsInEmpty()); });
    }
};

TEST_F(ShopScreensTest, BuyingTakesGoldForTheQuantityChosen) {
    Data().SetGold(260);
    auto* shop = Open(new TBuyShopLoop(wnd, {1, 2, 1001}));
    ASSERT_TRUE(ListReady(shop));
    Press(kA);  // 回復薬, 50 each
    ASSERT_TRUE(RunUntil([&] { return shop->IsInQuantity(); }));
    EXPECT_EQ(shop->GetQuantity(), 1);
    // At 50 each, 260 gold pays for 260 / 50 = 5, so the step from 1 by 10 stops at 5.
    Press(VK_UP);  // +10, but the gold pays for five
    EXPECT_EQ(shop->GetQuantity(), 5);
    Press(VK_LEFT);
    EXPECT_EQ(shop->GetQuantity(), 5);
    // Right takes one off, so 5 becomes 4, and that is the quantity the confirm then buys.
    Press(VK_RIGHT);
    EXPECT_EQ(shop->GetQuantity(), 4);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInConfirm(); }));
    EXPECT_EQ(shop->GetChoice(), 0);  // the question opens on yes
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInList(); }));
    // A new game carries five on the ring: the pieces join that stack.
    EXPECT_EQ(Data().FindItemStack(1)->count, 9);
    // Four bought at 50 each leaves 260 - 200 = 60.
    EXPECT_EQ(Data().GetGold(), 60u);

    // The sword costs more than is left: refused, no panel.
    Press(VK_DOWN);
    Press(VK_DOWN);
    // Two presses of down reach the third entry, 1001; pressing A there leaves the loop in its
    // list state after a further tick.
    Press(kA);
    Tick();
    EXPECT_TRUE(shop->IsInList());

    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TShopLoop>() == nullptr; }));
}

TEST_F(ShopScreensTest, NoAnswerAndNoQuantityBuyNothing) {
    Data().SetGold(1000);
    auto* shop = Open(new TBuyShopLoop(wnd, {2}));
    ASSERT_TRUE(ListReady(shop));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInQuantity(); }));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInConfirm(); }));
    Press(VK_DOWN);  // no
    EXPECT_EQ(shop->GetChoice(), 1);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInQuantity(); }));
    Press(VK_RIGHT);  // down to 0: A now closes the panel
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInList(); }));
    EXPECT_EQ(Data().FindItemStack(2), nullptr);
    EXPECT_EQ(Data().GetGold(), 1000u);
}

TEST_F(ShopScreensTest, CarryingNinetyNineTheQuantityStartsAtZero) {
    Data().AddItem(2, 99);
    auto* shop = Open(new TBuyShopLoop(wnd, {2}));
    ASSERT_TRUE(ListReady(shop));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInQuantity(); }));
    // The stack already holds 99, so the panel opens at 0 and up cannot raise it.
    EXPECT_EQ(shop->GetQuantity(), 0);
    Press(VK_UP);
    EXPECT_EQ(shop->GetQuantity(), 0);
    // At quantity 0, A closes the panel without the question, as in the test above.
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInList(); }));
}

TEST_F(ShopScreensTest, AnEmptyBuyListTakesOnlyCancel) {
    auto* shop = Open(new TBuyShopLoop(wnd, {}));
    ASSERT_TRUE(ListReady(shop));
    EXPECT_TRUE(shop->IsInEmpty());
    Press(kA);
    Press(VK_DOWN);
    EXPECT_TRUE(shop->IsInEmpty());
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TShopLoop>() == nullptr; }));
}

TEST_F(ShopScreensTest, SellingTheLastStackLeavesTheEmptyList) {
    Data().AddItem(3, 2);
    auto* shop = Open(new TSellShopLoop(wnd));
    ASSERT_TRUE(ListReady(shop));
    ASSERT_EQ(shop->GetList(), (std::vector<std::int32_t>{3}));  // the ring's stack is not offered
    const std::uint32_t gold = Data().GetGold();
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInQuantity(); }));
    Press(VK_UP);  // capped at the two carried
    EXPECT_EQ(shop->GetQuantity(), 2);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInConfirm(); }));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return shop->IsInEmpty(); }));
    EXPECT_EQ(Data().FindItemStack(3), nullptr);
    // Selling two pieces brings 200, so this data pays 100 for each.
    EXPECT_EQ(Data().GetGold(), gold + 200);
    // With nothing left to sell, the cursor points at no row.
    EXPECT_EQ(shop->GetCursor().cursor, -1);
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TShopLoop>() == nullptr; }));
}

TEST_F(ShopScreensTest, TheInnHealsAtOnceAndEndsAfterTheJingle) {
    TPartyRecord& hero = *Data().GetMember(0);
    hero.hp = 1;
    hero.mp = 0;
    Data().GetMember(1)->hp = 3;
    auto* inn = new TInnLoop(wnd, nullptr);
    wnd->PushLoop(inn);
    // The heal is done when the loop is pushed, before any tick runs.
    EXPECT_EQ(hero.hp, hero.maxHp);
    EXPECT_EQ(hero.mp, hero.maxMp);
    EXPECT_EQ(Data().GetMember(1)->hp, Data().GetMember(1)->maxHp);
    ASSERT_TRUE(RunUntil([&] { return Top<TInnLoop>() == inn && inn->IsPlayingJingle(); }, 100));
    EXPECT_GT(inn->GetJingleTicks(), 0);
    ASSERT_TRUE(RunUntil([&] { return Top<TInnLoop>() == nullptr; }, 2000));
}

TEST_F(ShopScreensTest, GameOverWaitsForAPressThenLeavesForTheTitle) {
    // The down button held as the member falls does not skip the wait.
    Tick({kA});
    auto* die = new TDieLoop(wnd, -1);
    wnd->ClearLoops();  // the field would have gone
    wnd->QueueLoop(die);
    // The tick that brings the queued loop to the top also has the button held.
    ASSERT_TRUE(Tick({kA}));
    ASSERT_TRUE(RunUntil([&] { return Top<TDieLoop>() == die && die->IsWaiting(); }, 400));
    // While waiting, the cover has reached 0.5 and the picture 1.0.
    EXPECT_FLOAT_EQ(die->GetCover(), 0.5f);
    EXPECT_FLOAT_EQ(die->GetPicture(), 1.0f);
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_TRUE(die->IsWaiting());
    // Only a fresh press ends the wait; the button held earlier did not end it in the twenty ticks
    // before.
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TTitleLoop>() != nullptr; }, 400));
}

}  // namespace
