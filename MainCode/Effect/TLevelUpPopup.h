// What a level up brought: LEVEL UP! and the rows LV+, HP+, MP+, STR+, VIT+, INT+ and MEN+.
// The party member keeps one for its life and shows it again at every level; the gains are
// read from the controlled member when it is shown.
#pragma once

#include <functional>

#include "MainCode/Effect/TRowPopup.h"

class THudMember;

class TLevelUpPopup : public TRowPopup {
public:
    static constexpr D3DCOLOR kStartColour = 0x00FFFFFF;
    static constexpr int kHoldTicks = 90;

    // The host's controlled member, asked at every showing (null: no gains).
    using PlayerSource = std::function<const THudMember*()>;

    TLevelUpPopup(PlayerSource player, TGlyphAtlas* atlas);

protected:
    std::vector<int> Numbers() const override;

private:
    PlayerSource player_;
};
