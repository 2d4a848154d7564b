/*
 * Works out a party member's effective stats and element rates from its raw values, two accessory
 * effects, the game data's skill bonus factors and the member's item effect. OfRecord reads the
 * record from the game data, copies both worn accessories through the accessory table, and runs
 * Stat, StatBonus and Rate over the four stats and six elements. Without game data every bonus
 * factor and item value counts as 0.
 */
#include "MainCode/Data/TDerivedStats.h"

#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TPartyRecord.h"

namespace derived {

namespace {

int ItemValue(std::int32_t member, int stat) {
    TGameData* data = GetGameData();
    TItemEffect* effect = data ? data->GetItemEffect(member) : nullptr;
    return effect ? effect->GetValue(stat) : 0;
}

float Bonus(int which) {
    TGameData* data = GetGameData();
    return data ? data->GetSkillBonus(which) : 0.0f;
}

}  // namespace

int WornStat(int stat, const TAccessoryEffect* a, const TAccessoryEffect* b) {
    auto of = [stat](const TAccessoryEffect* e) {
        if (!e) return 0;
        return stat == 1 ? e->physicalDefence : stat == 3 ? e->magicDefence : 0;
    };
    return of(b) + of(a);
}

// Example: bonus 0.04, raw 50, worn 10, item effect 5 gives 0.04 × 50 + 65 = 67. The factor index
// is kBonusStr + stat, so the stat order has to match the factor order.
int Stat(std::int32_t member, int stat, int raw, int worn) {
    return static_cast<int>(Bonus(TGameData::kBonusStr + stat) * static_cast<float>(raw) +
                            static_cast<float>(raw + worn + ItemValue(member, stat)));
}

int StatBonus(std::int32_t member, int stat, int raw) {
    return static_cast<int>(Bonus(TGameData::kBonusStr + stat) * static_cast<float>(raw) +
                            static_cast<float>(ItemValue(member, stat)));
}

// Example: rate 1.0, accessory reductions 0.2 and 0.1, bonus 0.15 gives 1.0 − 0.3 − 0.15 = 0.55.
// An element outside 0-5 gives 0.
float Rate(int element, float rate, const TAccessoryEffect* a, const TAccessoryEffect* b) {
    if (element < 0 || element > 5) return 0.0f;
    float r = rate;
    if (a) r -= a->elementDefences[element];
    if (b) r -= b->elementDefences[element];
    r -= rate * Bonus(TGameData::kBonusFire + element);
    return r < 0.0f ? 0.0f : r;
}

TRecordStats OfRecord(std::int32_t member) {
    TRecordStats out;
    TGameData* data = GetGameData();
    const TPartyRecord* record = data ? data->GetMember(member) : nullptr;
    if (!record) return out;
    const TCountedPtr<TAccessoryEffect> a = CopyAccessory(record->accessories[0]);
    const TCountedPtr<TAccessoryEffect> b = CopyAccessory(record->accessories[1]);
    for (int s = 0; s < 4; ++s) {
        out.stats[s] = Stat(member, s, record->stats[s], WornStat(s, a.Get(), b.Get()));
        out.bonuses[s] = StatBonus(member, s, record->stats[s]);
    }
    for (int k = 0; k < 6; ++k) out.rates[k] = Rate(k, record->rates[k], a.Get(), b.Get());
    return out;
}

}  // namespace derived
