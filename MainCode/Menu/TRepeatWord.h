// What every menu and screen state shares: the auto-repeat of held directions, the colour
// words of faded windows and texts, and the sound ids of the menus.
#pragma once

#include <cstdint>

#include "platform/d3d8.h"

class TInput;

namespace menu {

// Sound ids of the effects cache.
constexpr unsigned kSeColumnCursor = 600;
constexpr unsigned kSeListCursor = 601;
constexpr unsigned kSeChange = 602;
constexpr unsigned kSeDecide = 603;
constexpr unsigned kSeStart = 605;
constexpr unsigned kSeCancel = 606;
constexpr unsigned kSeRingTurn = 607;
constexpr unsigned kSeRefused = 608;
// Music of the title, in the music cache.
constexpr unsigned kTitleMusic = 1;

// White with alpha = value x 255, truncated.
inline D3DCOLOR WhiteAlpha(float value) {
    return (static_cast<DWORD>(static_cast<int>(value * 255.0f)) & 0xFFu) << 24 | 0x00FFFFFFu;
}
// Black with alpha = value x 255, truncated.
inline D3DCOLOR BlackAlpha(float value) {
    return (static_cast<DWORD>(static_cast<int>(value * 255.0f)) & 0xFFu) << 24;
}
// Opaque grey with each channel = value x 255, truncated.
inline D3DCOLOR Grey(float value) {
    const DWORD c = static_cast<DWORD>(static_cast<int>(value * 255.0f)) & 0xFFu;
    return 0xFF000000u | c << 16 | c << 8 | c;
}

}  // namespace menu

// The auto-repeat of list screens: every fifth tick the word holds the buttons that were down
// in each of the last 10 polls, on the other ticks nothing. A direction held long enough so
// acts as a press on every fifth tick.
class TRepeatWord {
public:
    void Update(const TInput* input);
    bool Has(std::uint32_t mask) const { return (word_ & mask) != 0; }
    std::uint16_t Word() const { return word_; }

private:
    std::uint16_t word_ = 0;
    int ticks_ = 0;
};
