// One party member's state between maps, menus and save files: level, points, stats, rates,
// equipment, five skill slots, the ability points earned with each weapon and accessory, and
// the learned skills.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TPartyCharacter;
class TSaveReader;
class TSaveWriter;

class TPartyRecord {
public:
    // Ability points exist for these ids only.
    static constexpr std::int32_t kFirstPointWepon = 1000;
    static constexpr std::int32_t kFirstPointAccessory = 2000;
    static constexpr int kPointSlots = 200;
    static constexpr std::uint16_t kMaxPoints = 1000;
    static constexpr int kSkillSlots = 5;

    TPartyRecord() = default;

    // Start values of a new game from the hero definition of that index.
    void InitFromHero(std::int32_t index);
    // Copies the live character's values; slots, points and learned skills stay.
    void StoreFrom(const TPartyCharacter& character);

    // The record's block in a save body. Read returns false when the block runs past the end of
    // the body; learned ids 0 and -1 are skipped.
    void Write(TSaveWriter& out) const;
    bool Read(TSaveReader& in);

    // The points of a weapon or accessory id; null for an id outside the ranges that keep them.
    std::uint16_t* WeponPoints(std::int32_t weaponId);
    std::uint16_t* AccessoryPoints(std::int32_t accessoryId);

    bool HasLearned(std::int32_t skillId) const;
    bool HasSlotted(std::int32_t skillId) const;

    std::int32_t id = -1;
    std::uint32_t level = 0;
    std::uint32_t experience = 0;
    std::int32_t maxHp = 100;
    std::int32_t maxMp = 100;
    std::int32_t useGaugeMax = 1000;
    std::int32_t hp = 100;
    std::int32_t mp = 100;
    std::int32_t useGauge = 0;
    std::array<std::int32_t, 4> stats{1, 1, 1, 1};  // STR, VIT, INT, MEN
    std::array<float, 6> rates{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // Fire to Dark
    std::int32_t weapon = 1000;
    std::array<std::int32_t, 2> accessories{2000, 2000};  // A, B
    std::array<std::int32_t, kSkillSlots> skillSlots{};
    std::array<std::uint16_t, kPointSlots> weaponPoints{};
    std::array<std::uint16_t, kPointSlots> accessoryPoints{};
    std::array<std::int32_t, 10> savedValues{};
    std::vector<std::int32_t> learned;  // in learning order; never 0 or -1
};
