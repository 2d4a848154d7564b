// What a defeated enemy gave: rows EXP+, ABP+ and ABP BONUS+ with the amounts of one gain
// record, shown once and dropped when it has left.
#pragma once

#include <array>
#include <cstdint>

#include "MainCode/Effect/TRowPopup.h"

// Seven words: 0 a running number of the gains, 1 EXP, 2 ABP, 3 bonus ABP, 4-6 values of the
// defeated enemy, which the party member fills.
struct TGainRecord {
    std::array<std::int32_t, 7> words{};

    // The bonus shown is the enemy's first value.
    void Reset() { words[3] = words[4]; }
};

class TGainPopup : public TRowPopup {
public:
    static constexpr D3DCOLOR kStartColour = 0xFF000000;
    static constexpr int kHoldTicks = 30;

    TGainPopup(const TGainRecord& record, TGlyphAtlas* atlas);

    const TGainRecord& GetRecord() const { return record_; }

protected:
    std::vector<int> Numbers() const override;

private:
    TGainRecord record_;
};
