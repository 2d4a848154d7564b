/*
 * Answers the battle display's queries for the current party member from the game data's record of
 * that member, and its button queries from the input passed in.
 */
#include "MainCode/Effect/TRecordHudMember.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/TInput.h"

TPartyRecord& TRecordHudMember::Record() const {
    // Before a game is loaded the display shows a new record.
    static TPartyRecord none;
    TGameData* data = GetGameData();
    // With no game data or no member at the current index, the shared default record answers, so
    // every getter still returns values instead of failing.
    TPartyRecord* record = data ? data->GetMember(data->GetMemberIndex()) : nullptr;
    return record ? *record : none;
}

std::int32_t TRecordHudMember::GetHp() const { return Record().hp; }
std::int32_t TRecordHudMember::GetMaxHp() const { return Record().maxHp; }
std::int32_t TRecordHudMember::GetMp() const { return Record().mp; }
std::int32_t TRecordHudMember::GetMaxMp() const { return Record().maxMp; }
// A record never holds a capacity of 0; the gauge divides by it.
std::int32_t TRecordHudMember::GetUseCapacity() const { return Record().useGaugeMax > 0 ? Record().useGaugeMax : 1; }
std::int32_t TRecordHudMember::GetUseAmount() const { return Record().useGauge; }
std::int32_t TRecordHudMember::GetLevel() const { return static_cast<std::int32_t>(Record().level); }
std::int32_t TRecordHudMember::GetExp() const { return static_cast<std::int32_t>(Record().experience); }

std::int32_t TRecordHudMember::GetPartyIndex() const {
    TGameData* data = GetGameData();
    // Index 0 when no game is loaded.
    return data ? data->GetMemberIndex() : 0;
}

std::int32_t TRecordHudMember::GetWeaponId() const { return Record().weapon; }

std::uint16_t TRecordHudMember::GetWeaponAbp() const {
    // 0 when the record has no points entry for the equipped weapon.
    const std::uint16_t* points = Record().WeponPoints(Record().weapon);
    return points ? *points : 0;
}

std::uint16_t TRecordHudMember::GetAccessoryAbp(char slot) const {
    // Slot 'B' reads the second accessory; any other character reads the first.
    const std::int32_t id = Record().accessories[slot == 'B' ? 1 : 0];
    const std::uint16_t* points = Record().AccessoryPoints(id);
    return points ? *points : 0;
}

// No buttons are reported down without an input.
std::uint32_t TRecordHudMember::GetButtons(int age) const { return input_ ? input_->GetButtons(age) : 0; }

void TRecordHudMember::UseRingItem(std::int32_t itemId) {
    TGameData* data = GetGameData();
    TItemStack* stack = data ? data->FindItemStack(itemId) : nullptr;
    // A missing or empty stack is left as it is, so the count never goes below zero.
    if (stack && stack->count > 0) --stack->count;
}
