/*
 * Gives the gain popup its three-row layout and the amounts it shows, which are words 1 to 3 of
 * the record in row order.
 */
#include "MainCode/Effect/TGainPopup.h"

namespace {

const std::vector<TRowPopup::RowLayout>& Layout() {
    // The function-local static is built on the first call and shared by every popup.
    static const std::vector<TRowPopup::RowLayout> rows = {
        {"EXP", {0, 14, 28}, 124},
        {"ABP", {0, 14, 28}, 124},
        {"ABPBONUS", {0, 14, 28, 48, 62, 76, 90, 104}, 124},
    };
    return rows;
}

}  // namespace

TGainPopup::TGainPopup(const TGainRecord& record, TGlyphAtlas* atlas)
    : TRowPopup(atlas, Layout(), kStartColour, kHoldTicks), record_(record) {}

// The order matches the rows: EXP, ABP, ABPBONUS.
std::vector<int> TGainPopup::Numbers() const { return {record_.words[1], record_.words[2], record_.words[3]}; }
