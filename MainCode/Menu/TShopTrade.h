// What the shops count: the quantity panel's bounds and steps, and the trade itself in the
// game data. Prices come from the item table (buy price, sell price); money is "ベル".
#pragma once

#include <cstdint>

class TGameData;

// The quantity panel of a shop: UP and DOWN move by ten, LEFT and RIGHT by one. Buying, the
// quantity never costs more than the gold; it never passes max and never goes below 0.
struct TShopQuantity {
    static constexpr int kMaxOwned = 99;

    // Buying: start at 1, or 0 when nothing more may be carried; max = 99 - owned.
    static TShopQuantity ForBuy(int owned, std::uint32_t price, std::uint32_t gold);
    // Selling: start at 1; max = the count carried.
    static TShopQuantity ForSell(int owned, std::uint32_t price);

    // Each returns true when the quantity changed.
    bool Up();
    bool Down();
    bool Left();
    bool Right();

    std::uint64_t Total() const { return static_cast<std::uint64_t>(quantity) * price; }

    int quantity = 0;
    int max = 0;
    std::uint32_t price = 0;
    std::uint32_t gold = 0;
    bool buying = false;
};

namespace shop {
// An item record's prices, never negative.
std::uint32_t BuyPrice(std::int32_t id);
std::uint32_t SellPrice(std::int32_t id);
// The count carried of an id (item list or ring), 0 when none.
int OwnedCount(TGameData& data, std::int32_t id);
// Adds quantity pieces and takes their price. Nothing for a quantity below 1.
void Buy(TGameData& data, std::int32_t id, int quantity);
// Takes quantity pieces and adds their price. Nothing for a quantity below 1; returns true when
// the stack was used up (and is gone from the item list).
bool Sell(TGameData& data, std::int32_t id, int quantity);
}  // namespace shop
