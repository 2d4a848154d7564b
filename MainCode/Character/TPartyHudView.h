// The controlled party member as the battle display reads it: its points, gauges, level,
// equipment points, frame and buttons.
#pragma once

#include "MainCode/Effect/THudMember.h"

class TPartyMember;

// Each override forwards to the referenced member, in some cases through an index translation or a
// record lookup.
class TPartyHudView : public THudMember {
public:
    // The view keeps a reference and not ownership, so it must not outlive the member it reads.
    explicit TPartyHudView(TPartyMember& member) : member_(member) {}

    std::int32_t GetHp() const override;
    std::int32_t GetMaxHp() const override;
    std::int32_t GetMp() const override;
    std::int32_t GetMaxMp() const override;
    std::int32_t GetUseCapacity() const override;
    std::int32_t GetUseAmount() const override;
    std::int32_t GetLevel() const override;
    std::int32_t GetExp() const override;
    std::int32_t GetLevelUpGain(int which) const override;
    std::int32_t GetStatusCounter(int status) const override;
    std::int32_t GetPartyIndex() const override;
    std::int32_t GetWeaponId() const override;
    std::uint16_t GetWeaponAbp() const override;
    std::uint16_t GetAccessoryAbp(char slot) const override;
    float GetSize() const override;
    TFrame8* GetFrame() const override;
    std::uint32_t GetButtons(int age) const override;
    bool IsButton80Down() const override;
    void UseRingItem(std::int32_t itemId) override;

private:
    // Bound once at construction and never reseated.
    TPartyMember& member_;
};
