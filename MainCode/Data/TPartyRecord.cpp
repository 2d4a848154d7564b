/*
 * Fills a party record from a hero definition for a new game, or from a live character. It also
 * answers lookups into the record's ability-point arrays and skill lists.
 */
#include "MainCode/Data/TPartyRecord.h"

#include <algorithm>

#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TPartyCharacter.h"

void TPartyRecord::InitFromHero(std::int32_t index) {
    // An index the hero table lacks yields the default hero record, so id becomes -1.
    const THrdefRecord& hero = FindHrdef(index);
    id = hero.id;
    level = static_cast<std::uint32_t>(hero.level);
    experience = static_cast<std::uint32_t>(hero.experience);
    maxHp = hero.maxHp;
    maxMp = hero.maxMp;
    useGaugeMax = hero.itemCapacity;
    stats = hero.stats;
    rates = hero.rates;
    weapon = hero.weapon;
    accessories = hero.accessories;
    // A new member starts at full HP and MP with an empty use gauge, and with no slotted skills,
    // points or learned skills.
    hp = maxHp;
    mp = maxMp;
    useGauge = 0;
    skillSlots.fill(0);
    weaponPoints.fill(0);
    accessoryPoints.fill(0);
    savedValues.fill(0);
    learned.clear();
}

void TPartyRecord::StoreFrom(const TPartyCharacter& character) {
    const TPartyCharacterValues v = character.GetRecordValues();
    // The record's id takes the character's party slot.
    id = v.partySlot;
    level = v.level;
    experience = v.experience;
    maxHp = v.maxHp;
    maxMp = v.maxMp;
    useGaugeMax = v.useGaugeMax;
    hp = v.hp;
    mp = v.mp;
    useGauge = v.useGauge;
    stats = v.stats;
    rates = v.rates;
    weapon = character.GetWeaponId();
    // Listed A then B, to match accessories[0] and [1].
    accessories = {character.GetAccessoryId('A'), character.GetAccessoryId('B')};
    savedValues = v.savedValues;
}

std::uint16_t* TPartyRecord::WeponPoints(std::int32_t weaponId) {
    // The subtraction is done in 64 bits so ids near INT32_MIN cannot overflow; id 1005 gives slot
    // 5, while 999 and 1200 give null.
    const std::int64_t at = std::int64_t{weaponId} - kFirstPointWepon;
    return at >= 0 && at < kPointSlots ? &weaponPoints[at] : nullptr;
}

std::uint16_t* TPartyRecord::AccessoryPoints(std::int32_t accessoryId) {
    const std::int64_t at = std::int64_t{accessoryId} - kFirstPointAccessory;
    return at >= 0 && at < kPointSlots ? &accessoryPoints[at] : nullptr;
}

bool TPartyRecord::HasLearned(std::int32_t skillId) const {
    return std::find(learned.begin(), learned.end(), skillId) != learned.end();
}

bool TPartyRecord::HasSlotted(std::int32_t skillId) const {
    // Zero matches too, so HasSlotted(0) is true whenever any slot holds 0.
    return std::find(skillSlots.begin(), skillSlots.end(), skillId) != skillSlots.end();
}
