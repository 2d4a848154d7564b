// What the battle display reads of the controlled party member and asks of it: its points,
// gauges, level, equipment points, status counters, frame and buttons. The party member
// answers it; tests answer it with plain values.
#pragma once

#include <cstdint>

class TFrame8;

class THudMember {
public:
    static constexpr int kStatusCount = 6;  // poison, sickness, confusion, fear, slow, silence
    static constexpr int kGainCount = 6;    // HP, MP, STR, VIT, INT, MEN of a level up

    virtual ~THudMember() = default;

    virtual std::int32_t GetHp() const = 0;
    virtual std::int32_t GetMaxHp() const = 0;
    virtual std::int32_t GetMp() const = 0;
    virtual std::int32_t GetMaxMp() const = 0;
    // The item-use gauge: how much of its capacity the items used lately take.
    virtual std::int32_t GetUseCapacity() const = 0;
    virtual std::int32_t GetUseAmount() const = 0;
    // Counts from 0.
    virtual std::int32_t GetLevel() const = 0;
    virtual std::int32_t GetExp() const = 0;
    std::int32_t GetNextLevelExp() const { return (GetLevel() + 1) * 1000; }
    // The gains of the level being gained (zero once shown).
    virtual std::int32_t GetLevelUpGain(int which) const = 0;
    // Positive while the status lasts.
    virtual std::int32_t GetStatusCounter(int status) const = 0;
    virtual std::int32_t GetPartyIndex() const = 0;
    virtual std::int32_t GetWeaponId() const = 0;
    // Ability points of the weapon in use, of accessory 'A' or 'B' (1000 = mastered).
    virtual std::uint16_t GetWeaponAbp() const = 0;
    virtual std::uint16_t GetAccessoryAbp(char slot) const = 0;
    // The head offset above the frame's origin.
    virtual float GetSize() const = 0;
    virtual TFrame8* GetFrame() const = 0;
    // The button word of this tick (age 0) or of an earlier one.
    virtual std::uint32_t GetButtons(int age) const = 0;
    // The item-ring button is down and the member may act.
    virtual bool IsButton80Down() const = 0;
    // Uses the item when the member may and the item-use gauge has room; otherwise refuses.
    virtual void UseRingItem(std::int32_t itemId) = 0;
};
