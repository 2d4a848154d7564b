/*
 * Builds the level-up popup on a fixed eight-row layout and supplies its numbers, reading the
 * gains from the player source each time they are asked for.
 */
#include "MainCode/Effect/TLevelUpPopup.h"

#include "MainCode/Effect/THudMember.h"

namespace {

const std::vector<TRowPopup::RowLayout>& Layout() {
    static const std::vector<TRowPopup::RowLayout> rows = {
        {"LEVELUP!", {0, 14, 28, 42, 56, 78, 92, 106}, -1},
        {"LV", {0, 16}, 54},
        {"HP", {0, 14}, 54},
        {"MP", {0, 14}, 54},
        {"STR", {0, 14, 28}, 54},
        {"VIT", {0, 14, 28}, 54},
        {"INT", {0, 14, 28}, 54},
        {"MEN", {0, 14, 28}, 54},
    };
    return rows;
}

}  // namespace

TLevelUpPopup::TLevelUpPopup(PlayerSource player, TGlyphAtlas* atlas)
    : TRowPopup(atlas, Layout(), kStartColour, kHoldTicks), player_(std::move(player)) {}

std::vector<int> TLevelUpPopup::Numbers() const {
    // One level at a time.
    std::vector<int> numbers = {1};
    const THudMember* member = player_ ? player_() : nullptr;
    for (int k = 0; k < THudMember::kGainCount; ++k) numbers.push_back(member ? member->GetLevelUpGain(k) : 0);
    return numbers;
}
