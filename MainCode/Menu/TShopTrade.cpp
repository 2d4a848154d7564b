/*
 * Holds the quantity panel's arithmetic and the trades themselves. Totals are taken in 64 bits,
 * and Clamp32 caps them at the largest 32-bit value before gold changes, so a large price times a
 * count cannot wrap.
 */
#include "MainCode/Menu/TShopTrade.h"

#include <algorithm>
#include <limits>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemTable.h"

namespace {
std::uint32_t Clamp32(std::uint64_t v) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint32_t>::max()));
}
}  // namespace

// For example, 97 carried gives max 2 starting at 1, while 99 or more carried gives max 0 and
// quantity 0.
TShopQuantity TShopQuantity::ForBuy(int owned, std::uint32_t price, std::uint32_t gold) {
    TShopQuantity q;
    q.max = std::max(kMaxOwned - owned, 0);
    q.quantity = owned >= kMaxOwned ? 0 : 1;
    q.price = price;
    q.gold = gold;
    q.buying = true;
    return q;
}

TShopQuantity TShopQuantity::ForSell(int owned, std::uint32_t price) {
    TShopQuantity q;
    q.max = std::max(owned, 0);
    q.quantity = std::min(1, q.max);
    q.price = price;
    return q;
}

// Adds ten up to max. If a purchase then costs more than the gold, the quantity drops to what the
// gold covers. For example, with gold 250 and price 30, going from 1 to 11 costs 330, so it
// becomes 8.
bool TShopQuantity::Up() {
    const int old = quantity;
    quantity = std::min(quantity + 10, max);
    if (buying && price != 0 && Total() > gold) quantity = static_cast<int>(gold / price);
    return quantity != old;
}

bool TShopQuantity::Down() {
    const int old = quantity;
    quantity = std::max(quantity - 10, 0);
    return quantity != old;
}

// Adds one up to max, but puts the old value back if the gold does not cover the purchase.
bool TShopQuantity::Left() {
    const int old = quantity;
    quantity = std::min(quantity + 1, max);
    if (buying && Total() > gold) quantity = old;
    return quantity != old;
}

bool TShopQuantity::Right() {
    const int old = quantity;
    quantity = std::max(quantity - 1, 0);
    return quantity != old;
}

namespace shop {

std::uint32_t BuyPrice(std::int32_t id) { return static_cast<std::uint32_t>(std::max(FindItem(id).buyPrice, 0)); }
std::uint32_t SellPrice(std::int32_t id) { return static_cast<std::uint32_t>(std::max(FindItem(id).sellPrice, 0)); }

int OwnedCount(TGameData& data, std::int32_t id) {
    const TItemStack* stack = data.FindItemStack(id);
    return stack ? stack->count : 0;
}

void Buy(TGameData& data, std::int32_t id, int quantity) {
    if (quantity < 1) return;
    // The count is capped at 99 before it is narrowed to 8 bits for AddItem.
    const int n = std::min(quantity, TShopQuantity::kMaxOwned);
    data.AddItem(id, static_cast<std::uint8_t>(n));
    data.SubGold(Clamp32(static_cast<std::uint64_t>(BuyPrice(id)) * n));
}

bool Sell(TGameData& data, std::int32_t id, int quantity) {
    if (quantity < 1) return false;
    // Never more than is carried: the money follows the pieces actually taken.
    const int n = std::min(quantity, OwnedCount(data, id));
    if (n < 1) return false;
    data.AddGold(Clamp32(static_cast<std::uint64_t>(SellPrice(id)) * n));
    // The result is whatever RemoveItem reports for the stack.
    return data.RemoveItem(id, static_cast<std::uint8_t>(n));
}

}  // namespace shop
