// What the game data reads of the live party character when it stores the character back into
// its party record. The party member class implements it.
#pragma once

#include <array>
#include <cstdint>

// The character's own values, without equipment, item effects or skill bonuses.
struct TPartyCharacterValues {
    std::int32_t partySlot = 0;  // 0-7
    std::uint32_t level = 0;
    std::uint32_t experience = 0;
    std::int32_t maxHp = 0;
    std::int32_t maxMp = 0;
    std::int32_t useGaugeMax = 0;
    std::int32_t hp = 0;
    std::int32_t mp = 0;
    std::int32_t useGauge = 0;
    std::array<std::int32_t, 4> stats{};  // STR, VIT, INT, MEN
    std::array<float, 6> rates{};         // Fire to Dark
    std::array<std::int32_t, 10> savedValues{};
};

class TPartyCharacter {
public:
    virtual ~TPartyCharacter() = default;
    virtual TPartyCharacterValues GetRecordValues() const = 0;
    // The weapon in use (a temporary weapon when one is set, else the equipped one).
    virtual std::int32_t GetWeaponId() const = 0;
    // slot 'A' or 'B'.
    virtual std::int32_t GetAccessoryId(char slot) const = 0;
};
