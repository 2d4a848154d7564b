// A party member's fighting values from its raw stats: what the two accessories worn, the
// skills slotted (the game data's skill bonuses) and the member's timed item effect add. The
// controlled member asks these for its own values; a party record that is not on the field
// (the status page over a scene without a player) is worked out the same way.
#pragma once

#include <array>
#include <cstdint>

struct TAccessoryEffect;

namespace derived {

// Stat order: 0 STR, 1 VIT, 2 INT, 3 MEN; element order: Fire, Water, Wind, Soil, Light, Dark.
// What the worn accessories add to a stat: their physical defence to VIT, their magic defence
// to MEN, nothing to STR and INT. Either accessory may be null (none worn).
int WornStat(int stat, const TAccessoryEffect* a, const TAccessoryEffect* b);
// bonus × raw + (raw + worn + item effect), truncated toward zero.
int Stat(std::int32_t member, int stat, int raw, int worn);
// The part of a stat the status page shows after the raw value: bonus × raw + item effect
// (accessories not included).
int StatBonus(std::int32_t member, int stat, int raw);
// rate - both accessories' reductions - rate × bonus; never below 0.
float Rate(int element, float rate, const TAccessoryEffect* a, const TAccessoryEffect* b);

struct TRecordStats {
    std::array<std::int32_t, 4> stats{};    // effective STR, VIT, INT, MEN
    std::array<std::int32_t, 4> bonuses{};  // StatBonus of each
    std::array<float, 6> rates{};
};
// The values of a party record by the accessories its record wears (the accessory table's
// values); a member index outside the game data gives zeros.
TRecordStats OfRecord(std::int32_t member);

}  // namespace derived
