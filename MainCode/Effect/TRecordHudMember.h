// Temporary: the battle display's view of the played member taken from its party record and
// the host's input, until the controlled party member answers the display itself. No status
// lasts, no level is being gained, and it always may act.
#pragma once

#include "MainCode/Effect/THudMember.h"

class TInput;
struct TPartyRecord;

class TRecordHudMember : public THudMember {
public:
    explicit TRecordHudMember(TInput* input) : input_(input) {}

    std::int32_t GetHp() const override;
    std::int32_t GetMaxHp() const override;
    std::int32_t GetMp() const override;
    std::int32_t GetMaxMp() const override;
    std::int32_t GetUseCapacity() const override;
    std::int32_t GetUseAmount() const override;
    std::int32_t GetLevel() const override;
    std::int32_t GetExp() const override;
    std::int32_t GetLevelUpGain(int) const override { return 0; }
    std::int32_t GetStatusCounter(int) const override { return 0; }
    std::int32_t GetPartyIndex() const override;
    std::int32_t GetWeaponId() const override;
    std::uint16_t GetWeaponAbp() const override;
    std::uint16_t GetAccessoryAbp(char slot) const override;
    float GetSize() const override { return 1.0f; }
    TFrame8* GetFrame() const override { return nullptr; }
    std::uint32_t GetButtons(int age) const override;
    bool IsButton80Down() const override { return (GetButtons(0) & 0x80) != 0; }
    // One of the item is taken from its stack; what the item does comes with the member.
    void UseRingItem(std::int32_t itemId) override;

private:
    TPartyRecord& Record() const;

    TInput* input_;
};
