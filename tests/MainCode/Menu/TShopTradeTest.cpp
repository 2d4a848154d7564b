#include "MainCode/Menu/TShopTrade.h"

#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemTable.h"
#include "../Data/TableFixtures.h"

namespace {

TItemRecord Priced(std::int32_t id, std::int32_t buy, std::int32_t sell) {
    TItemRecord r;
    r.id = id;
    r.name = "Item";
    r.buyPrice = buy;
    r.sellPrice = sell;
    return r;
}

class ShopTradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::WriteTable(dir / "item.tbl", std::vector<TItemRecord>{Priced(4, 100, 40), Priced(2, 30, 12),
                                                                      Priced(3, -5, -5)});
        LoadItemTable(dir / "item.tbl");
        SetGoldCap(99999999);
        data.NewGame();
        data.SetGold(500);
    }
    void TearDown() override { FreeItemTable(); }

    kvtest::TempDir dir;
    TGameData data;
};

TEST_F(ShopTradeTest, BuyQuantityIsBoundByCarryLimitAndGold) {
    // Gold for five pieces: UP from 1 stops at 5, LEFT at 5 stays.
    TShopQuantity q = TShopQuantity::ForBuy(0, 100, 500);
    EXPECT_EQ(q.quantity, 1);
    EXPECT_TRUE(q.Up());
    EXPECT_EQ(q.quantity, 5);
    EXPECT_FALSE(q.Left());
    EXPECT_EQ(q.quantity, 5);
    EXPECT_TRUE(q.Right());
    EXPECT_EQ(q.quantity, 4);
    EXPECT_TRUE(q.Down());
    EXPECT_EQ(q.quantity, 0);
    EXPECT_FALSE(q.Down());

    // 95 carried: at most 4 more whatever the gold.
    TShopQuantity rich = TShopQuantity::ForBuy(95, 1, 1000000);
    rich.Up();
    EXPECT_EQ(rich.quantity, 4);

    // 99 carried: the panel starts at 0 and nothing raises it.
    TShopQuantity full = TShopQuantity::ForBuy(99, 1, 1000000);
    EXPECT_EQ(full.quantity, 0);
    EXPECT_FALSE(full.Up());
    EXPECT_FALSE(full.Left());
}

TEST_F(ShopTradeTest, SellQuantityIsBoundByTheStack) {
    TShopQuantity q = TShopQuantity::ForSell(12, 40);
    EXPECT_EQ(q.quantity, 1);
    q.Up();
    EXPECT_EQ(q.quantity, 11);
    q.Up();
    EXPECT_EQ(q.quantity, 12);  // no gold bound when selling
    q.Left();
    EXPECT_EQ(q.quantity, 12);
}

TEST_F(ShopTradeTest, BuyAndSellMoveItemsAndGold) {
    shop::Buy(data, 4, 3);
    EXPECT_EQ(shop::OwnedCount(data, 4), 3);
    EXPECT_EQ(data.GetGold(), 200u);

    EXPECT_FALSE(shop::Sell(data, 4, 2));
    EXPECT_EQ(shop::OwnedCount(data, 4), 1);
    EXPECT_EQ(data.GetGold(), 280u);
    EXPECT_TRUE(shop::Sell(data, 4, 1));  // the stack is used up
    EXPECT_EQ(data.FindItemStack(4), nullptr);
    EXPECT_EQ(data.GetGold(), 320u);
}

TEST_F(ShopTradeTest, NoQuantityOrNoStackMovesNothing) {
    shop::Buy(data, 2, 0);
    shop::Buy(data, 2, -3);
    EXPECT_EQ(data.FindItemStack(2), nullptr);
    EXPECT_EQ(data.GetGold(), 500u);

    EXPECT_FALSE(shop::Sell(data, 2, -4));
    EXPECT_FALSE(shop::Sell(data, 2, 5));  // none carried: no money for nothing
    EXPECT_EQ(data.GetGold(), 500u);

    // More than is carried sells what there is.
    data.AddItem(2, 2);
    EXPECT_TRUE(shop::Sell(data, 2, 9));
    EXPECT_EQ(data.GetGold(), 524u);

    // A negative price in the table counts as free.
    EXPECT_EQ(shop::BuyPrice(3), 0u);
    EXPECT_EQ(shop::SellPrice(3), 0u);
}

}  // namespace
