// "itemmean.tbl": what a use does (HP and MP restored, timed stat boosts, cured statuses, the
// load it puts on the user's item-use gauge), keyed by usable item id and by a few effect ids
// of actions. A use runs as a TItemMeanState whose boosts live in the user's TItemEffect slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

struct TItemMeanRecord {
    std::int32_t id = 0;
    std::int32_t reserved = 0;
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::array<std::int32_t, 4> boosts{};  // STR, VIT, INT, MEN
    std::array<std::uint8_t, 6> cures{};   // poison, sickness, confusion, fear, slow, silence
    std::int32_t cost = 0;
    std::int32_t duration = 0;             // ticks

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("reserved", r.reserved) && v("hp", r.hp) && v("mp", r.mp) &&
               v("boosts", r.boosts) && v("cures", r.cures) && v("cost", r.cost) && v("duration", r.duration);
    }
};

// A running use of an item meaning.
struct TItemMeanState {
    std::int32_t id = 0;
    std::int32_t countdown = 0;
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::array<std::int32_t, 4> boosts{};
    std::int32_t cost = 0;

    // Counts one tick down; true while the boosts still run.
    bool Tick();
};

// The timed stat boosts of one party record.
class TItemEffect {
public:
    TItemEffect() = default;

    void Clear();
    void Tick();
    void Apply(const TCountedPtr<TItemMeanState>& state);
    bool IsActive() const;

    std::int32_t GetValue(int stat) const { return stat >= 0 && stat < 4 ? values_[stat] : 0; }
    const TCountedPtr<TItemMeanState>& GetState() const { return state_; }

private:
    std::array<std::int32_t, 4> values_{};  // STR, VIT, INT, MEN
    TCountedPtr<TItemMeanState> state_;
};

using TItemMeanTable = TTable<TItemMeanRecord>;

void LoadItemMeanTable(const std::string& path);
TItemMeanRecord& GetItemMean(std::int32_t id);
// Empties the map. The game keeps this table to its exit; whoever loads tables again from
// scratch (tests, tools) empties it first.
void FreeItemMeanTable();
TCountedPtr<TItemMeanState> MakeItemMeanState(std::int32_t id);

// The colour word of four channels 0.0-1.0 (alpha << 24 | red << 16 | green << 8 | blue; each
// channel truncated, so 0.5 gives 127).
std::uint32_t ColourWordFromFloats(float r, float g, float b, float a);

// Tints a screen sprite: vertex -1 colours all four corners.
template <class Sprite>
void ColourFromFloats(Sprite& sprite, float r, float g, float b, float a, int vertex) {
    sprite.SetColor(ColourWordFromFloats(r, g, b, a), vertex);
}
