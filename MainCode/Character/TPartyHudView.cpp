/*
 * Adapts a TPartyMember to the THudMember interface the battle display reads, and most queries
 * pass straight through to the member. Two getters translate indices: level-up gains are reordered
 * from the display's order to the member's, and status counters are counted from the member's
 * poison status onward. Equipment points come from the member's party record in the game data, and
 * are 0 whenever the data, the record or the entry is absent. Button words are masked to their low
 * 16 bits and read 0 when the member has no input.
 */
#include "MainCode/Character/TPartyHudView.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/TInput.h"

namespace {

// The points the member's party record keeps for a weapon or accessory id (0 for an id that
// keeps none).
std::uint16_t PointsOf(int memberIndex, std::int32_t id, bool weapon) {
    // Either lookup can come back null; both cases give 0 points instead of dereferencing nothing.
    TGameData* data = GetGameData();
    TPartyRecord* record = data ? data->GetMember(memberIndex) : nullptr;
    if (!record) return 0;
    // The record hands back a pointer per id, and a null pointer means the id keeps no points, so
    // the result is 0.
    const std::uint16_t* points = weapon ? record->WeponPoints(id) : record->AccessoryPoints(id);
    return points ? *points : 0;
}

}  // namespace

std::int32_t TPartyHudView::GetHp() const { return member_.GetHp(); }
std::int32_t TPartyHudView::GetMaxHp() const { return member_.GetMaxHp(); }
std::int32_t TPartyHudView::GetMp() const { return member_.GetMp(); }
std::int32_t TPartyHudView::GetMaxMp() const { return member_.GetMaxMp(); }
std::int32_t TPartyHudView::GetUseCapacity() const { return member_.GetItemGaugeCapacity(); }
std::int32_t TPartyHudView::GetUseAmount() const { return member_.GetItemGaugeUsed(); }
std::int32_t TPartyHudView::GetLevel() const { return member_.GetLevel(); }
std::int32_t TPartyHudView::GetExp() const { return member_.GetExp(); }
// An index outside 0 to kGainCount - 1 gives 0 rather than reading past kOrder.
std::int32_t TPartyHudView::GetLevelUpGain(int which) const {
    // The display counts HP, MP, STR, VIT, INT, MEN; the member keeps STR, VIT, INT, MEN, HP, MP.
    static constexpr int kOrder[kGainCount] = {4, 5, 0, 1, 2, 3};
    // Example: display index 0 (HP) reads the member's gain 4, and display index 2 (STR) reads
    // gain 0.
    return which >= 0 && which < kGainCount ? member_.GetLevelGain(kOrder[which]) : 0;
}

std::int32_t TPartyHudView::GetStatusCounter(int status) const {
    if (status < 0 || status >= kStatusCount) return 0;
    // Status 0 is the member's kPoison and each later index is the next status after it; only the
    // timer's tick count is shown.
    return member_.GetStatusTimer(static_cast<TPartyMember::Status>(TPartyMember::kPoison + status)).ticks;
}

std::int32_t TPartyHudView::GetPartyIndex() const { return member_.GetMemberIndex(); }
std::int32_t TPartyHudView::GetWeaponId() const { return member_.GetWeaponId(); }

std::uint16_t TPartyHudView::GetWeaponAbp() const {
    return PointsOf(member_.GetMemberIndex(), member_.GetWeaponId(), true);
}

// The slot character goes straight to GetAccessoryId, which reads the second accessory for 'B' and
// the first for any other character.
std::uint16_t TPartyHudView::GetAccessoryAbp(char slot) const {
    return PointsOf(member_.GetMemberIndex(), member_.GetAccessoryId(slot), false);
}

float TPartyHudView::GetSize() const { return member_.GetSize(); }
// A raw pointer to the member's frame; the view holds no counted reference, so it stays valid only
// while the member keeps that frame.
TFrame8* TPartyHudView::GetFrame() const { return member_.GetFrame().Get(); }
// Masked to 16 bits like TPartyMember::Buttons, so the display and the member see the same bits;
// with no input every age reads 0.
std::uint32_t TPartyHudView::GetButtons(int age) const {
    const TInput* input = member_.GetInput();
    return input ? input->GetButtons(age) & 0xFFFF : 0;
}
bool TPartyHudView::IsButton80Down() const { return member_.IsButton80Down(); }
void TPartyHudView::UseRingItem(std::int32_t itemId) { member_.UseRingItem(itemId); }
