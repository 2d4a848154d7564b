/*
 * Holds and changes the game state: volume levels pushed to the sound caches, gold kept within its
 * cap, flags and variables behind bounds checks, carried items split between a counted list and an
 * eight-slot ring, and the party records with their learned and slotted skills. Item calls go
 * through FindItemStack and EraseStack, which search the list before ring slots 1-7. Slotting or
 * unslotting a skill moves it between a record's slots and its learned list and then recomputes
 * the shared bonus factors for that member. Each newly learned skill refreshes the mastery flags.
 */
#include "MainCode/Data/TGameData.h"

#include <algorithm>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Data/TPartyCharacter.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"
#include "platform/win32.h"

namespace {

// Ids are compared as unsigned, so a negative id sorts after every non-negative one.
bool UnsignedIdLess(const TItemStack* a, const TItemStack* b) {
    return static_cast<std::uint32_t>(a->id) < static_cast<std::uint32_t>(b->id);
}

}  // namespace

TGameData::TGameData() = default;
TGameData::~TGameData() = default;

// Every volume starts at level 64, gold at 100000, and the records at their hero defaults. Flags,
// variables, ring, list and item effects are cleared, and the play clock starts now.
void TGameData::NewGame() {
    selectedSkillSlot_ = 0;
    playTime_ = 0;
    musicLevel_ = seLevel_ = voiceLevel_ = kMaxLevel;
    miniMap_ = 1;
    memberIndex_ = 0;
    savePoint_ = 0;
    gold_ = 100000;
    for (int i = 0; i < kMembers; ++i) members_[i].InitFromHero(i);
    flags_.fill(0);
    variables_.fill(0);
    ring_.fill(TItemStack{});
    items_.clear();
    // AddItem has to come first: SetRingItem moves only an id that FindItemStack finds, so the
    // five of item 1 end up in ring slot 1 and the list is left empty.
    AddItem(1, 5);
    SetRingItem(1, 1);
    ApplyVolumes();
    for (auto& effect : itemEffects_) effect.Clear();
    clockStart_ = timeGetTime();
}

// Caches 0, 1 and 2 take the SE, voice and music levels. The factor falls by 1/64 per level before
// VolumeFromLevel converts it: level 0 gives 1.0, 32 gives 0.5 and 64 gives 0.0.
void TGameData::ApplyVolumes() {
    const std::uint32_t levels[3] = {seLevel_, voiceLevel_, musicLevel_};
    TDSound8* sound = TDSound8::GetInstance();
    for (int cache = 0; cache < 3; ++cache) {
        const std::uint32_t level = std::min(levels[cache], kMaxLevel);
        const LONG volume = VolumeFromLevel(static_cast<float>(1.0 - level * 0.015625));
        // Before the sound starts (or without it) there is no cache to tell.
        if (TSoundCache* c = sound->GetCache(cache)) {
            c->SetMaxVolumeAll(volume);
            c->SetVolumeAll(volume);
        }
    }
}

void TGameData::RestartPlayClock() { clockStart_ = timeGetTime(); }

void TGameData::SetMusicVolume(std::uint32_t level) { musicLevel_ = std::min(level, kMaxLevel); }
void TGameData::SetSeVolume(std::uint32_t level) { seLevel_ = std::min(level, kMaxLevel); }
void TGameData::SetVoiceVolume(std::uint32_t level) { voiceLevel_ = std::min(level, kMaxLevel); }

void TGameData::SetMemberIndex(std::int32_t index) {
    if (ValidMember(index)) memberIndex_ = index;
}

void TGameData::SetGold(std::uint32_t n) { gold_ = std::min(n, GetGoldCap()); }

void TGameData::AddGold(std::uint32_t n) {
    const std::uint32_t sum = gold_ + n;
    // A sum that wraps past 32 bits is as much over the cap as any other.
    gold_ = (sum > GetGoldCap() || sum < gold_) ? GetGoldCap() : sum;
}

// Taking more than is held stops at 0 instead of wrapping.
void TGameData::SubGold(std::uint32_t n) { gold_ = n > gold_ ? 0 : gold_ - n; }

TPartyRecord* TGameData::GetMember(std::int32_t index) { return ValidMember(index) ? &members_[index] : nullptr; }

std::uint8_t TGameData::GetFlag(std::int32_t index) const {
    return index >= 0 && index < kFlags ? flags_[index] : 0;
}
void TGameData::SetFlag(std::int32_t index, std::uint8_t value) {
    if (index >= 0 && index < kFlags) flags_[index] = value;
}
std::uint8_t TGameData::GetVariable(std::int32_t index) const {
    return index >= 0 && index < kVariables ? variables_[index] : 0;
}
void TGameData::SetVariable(std::int32_t index, std::uint8_t value) {
    if (index >= 0 && index < kVariables) variables_[index] = value;
}

TItemStack* TGameData::GetRingSlot(std::int32_t index) {
    return index >= 0 && index < kRingSlots ? &ring_[index] : nullptr;
}

// The list is searched before the ring, so when an id is in both, the list's stack is the one
// found and changed.
TItemStack* TGameData::FindItemStack(std::int32_t id) {
    for (auto& stack : items_)
        if (stack->id == id) return stack.Get();
    for (int slot = 1; slot < kRingSlots; ++slot)
        if (ring_[slot].id == id) return &ring_[slot];
    return nullptr;
}

void TGameData::EraseStack(std::int32_t id) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if ((*it)->id == id) {
            items_.erase(it);
            return;
        }
    }
    for (int slot = 1; slot < kRingSlots; ++slot) {
        if (ring_[slot].id == id) {
            ring_[slot] = TItemStack{};
            return;
        }
    }
}

// Returns true only when a new list stack was made. An existing stack, in the list or the ring,
// grows to at most 99 and gives false: count 97 plus 5 leaves 99.
bool TGameData::AddItem(std::int32_t id, std::uint8_t n) {
    if (TItemStack* stack = FindItemStack(id)) {
        stack->count = static_cast<std::uint8_t>(std::min<int>(stack->count + n, kMaxStack));
        return false;
    }
    items_.push_back(TCountedPtr<TItemStack>(new TItemStack{id, n}));
    return true;
}

// All or nothing: count 97 plus 5 would pass 99, so nothing changes and false is returned. An id
// not yet carried always gets a new stack.
bool TGameData::TryAddItem(std::int32_t id, std::uint8_t n) {
    if (TItemStack* stack = FindItemStack(id)) {
        if (stack->count + n > kMaxStack) return false;
        stack->count = static_cast<std::uint8_t>(stack->count + n);
        return true;
    }
    items_.push_back(TCountedPtr<TItemStack>(new TItemStack{id, n}));
    return true;
}

// Takes up to n, stopping at 0. Returns true only when the stack ran out and was erased: count 3
// minus 5 erases it. A missing id, or a stack left with items, gives false.
bool TGameData::RemoveItem(std::int32_t id, std::uint8_t n) {
    TItemStack* stack = FindItemStack(id);
    if (!stack) return false;
    stack->count = stack->count < n ? 0 : static_cast<std::uint8_t>(stack->count - n);
    if (stack->count != 0) return false;
    EraseStack(id);
    return true;
}

// A short stack is refused whole: count 3 minus 5 stays at 3 and returns false. Returns true
// whenever n were taken, erasing a stack that reaches 0.
bool TGameData::ConsumeItem(std::int32_t id, std::uint8_t n) {
    TItemStack* stack = FindItemStack(id);
    if (!stack || stack->count < n) return false;
    stack->count = static_cast<std::uint8_t>(stack->count - n);
    if (stack->count == 0) EraseStack(id);
    return true;
}

// Unlike EraseStack, when no list entry matches, every ring slot 1-7 holding the id is emptied,
// not only the first.
void TGameData::EraseItem(std::int32_t id) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if ((*it)->id == id) {
            items_.erase(it);
            return;
        }
    }
    for (int slot = 1; slot < kRingSlots; ++slot)
        if (ring_[slot].id == id) ring_[slot] = TItemStack{};
}

// Moves the whole stack found for the id into the slot, whether it was in the list or in another
// ring slot. The copy is taken before EraseStack removes the original. The slot's former stack
// goes back through AddItem, merging with a list stack of its id up to 99.
void TGameData::SetRingItem(std::int32_t slot, std::int32_t id) {
    if (slot < 0 || slot >= kRingSlots) return;
    const TItemStack* found = FindItemStack(id);
    if (!found) return;  // callers pass only carried ids; nothing to move otherwise
    const TItemStack taken = *found;
    EraseStack(id);
    const TItemStack previous = ring_[slot];
    ring_[slot] = taken;
    if (previous.id != 0) AddItem(previous.id, previous.count);
}

void TGameData::ClearRingItem(std::int32_t slot) {
    if (slot < 0 || slot >= kRingSlots) return;
    const TItemStack previous = ring_[slot];
    ring_[slot] = TItemStack{};
    if (previous.id != 0) AddItem(previous.id, previous.count);
}

// The kind is read from each list stack's item table record; ring stacks are not listed.
std::deque<TItemStack*> TGameData::ListItemsOfKind(std::uint8_t kind) {
    std::deque<TItemStack*> result;
    for (auto& stack : items_)
        if (FindItem(stack->id).kind == kind) result.push_back(stack.Get());
    std::sort(result.begin(), result.end(), UnsignedIdLess);
    return result;
}

// Lists the list stacks that have a count, a notForSale other than 1 and a non-zero sell price,
// sorted by unsigned id; ring stacks are left out.
std::vector<TItemStack*> TGameData::ListItems() {
    std::vector<TItemStack*> result;
    for (auto& stack : items_) {
        if (stack->count == 0) continue;
        const TItemRecord& item = FindItem(stack->id);
        if (item.notForSale != 1 && item.sellPrice != 0) result.push_back(stack.Get());
    }
    std::sort(result.begin(), result.end(), UnsignedIdLess);
    return result;
}

TItemEffect* TGameData::GetItemEffect(std::int32_t member) {
    return ValidMember(member) ? &itemEffects_[member] : nullptr;
}

// ---- Party records and skills ----

namespace {

// A passive skill's value by level: the skill with id firstId + n gives values[n], for n 0-5.
struct BonusRow {
    std::int32_t firstId;
    float values[6];
};

// Rows by bonus kind 11-24 (a passive skill's icon index).
const BonusRow kBonusRows[14] = {
    {1100, {0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},  // STR
    {1110, {0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},  // VIT
    {1120, {0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},  // INT
    {1130, {0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f}},  // MEN
    {1140, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Fire
    {1150, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Water
    {1160, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Wind
    {1170, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Soil
    {1180, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Light
    {1190, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // Dark
    {1200, {0.02f, 0.05f, 0.07f, 0.10f, 0.12f, 0.15f}},  // all six elements
    {1300, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // EXP
    {1310, {0.30f, 0.40f, 0.50f, 0.60f, 0.80f, 1.00f}},  // ABP
    {1320, {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f}},  // gold
};

// The last skill id of each weapon kind's skills; kind k's first is 2000 + 100 k.
const std::int32_t kMasteryLast[12] = {2014, 2108, 2212, 2310, 2406, 2510, 2606, 2706, 2808, 2908, 3006, 3106};

// Skill kinds 4-15 are weapon skills; kind 4 + k belongs to weapon kind k.
bool IsWeponSkillKind(std::uint8_t kind) { return kind >= 4 && kind <= 15; }

}  // namespace

// The record written is the one named by the character's own party slot, not by the played member
// index.
void TGameData::StoreMember(const TPartyCharacter& character) {
    const std::int32_t slot = character.GetRecordValues().partySlot;
    if (ValidMember(slot)) members_[slot].StoreFrom(character);
}

// -1 refills every member; any other index outside 0-7 matches none.
void TGameData::RestoreMember(std::int32_t member) {
    for (int i = 0; i < kMembers; ++i) {
        if (member != -1 && member != i) continue;
        TPartyRecord& r = members_[i];
        r.hp = r.maxHp;
        r.mp = r.maxMp;
        r.useGauge = 0;
    }
}

void TGameData::ReviveFallen() {
    for (int i = 0; i < kMembers; ++i)
        if (members_[i].hp <= 0) RestoreMember(i);
}

// 0 and -1 stand for no skill. A skill already slotted or already in the learned list is refused;
// each success refreshes the mastery flags.
bool TGameData::LearnSkill(std::int32_t member, std::int32_t skillId) {
    if (!ValidMember(member) || skillId == 0 || skillId == -1) return false;
    TPartyRecord& r = members_[member];
    if (r.HasSlotted(skillId) || r.HasLearned(skillId)) return false;
    r.learned.push_back(skillId);
    UpdateMasteryFlags();
    return true;
}

std::int32_t TGameData::GetSkillSlot(std::int32_t member, std::int32_t slot) const {
    return ValidMember(member) && ValidSlot(slot) ? members_[member].skillSlots[slot] : 0;
}

// The new skill leaves the learned list and the replaced one returns there through LearnSkill. The
// bonus factors are then recomputed for this member alone. Passing 0 empties the slot as
// ClearSkillSlot does.
void TGameData::SetSkillSlot(std::int32_t member, std::int32_t slot, std::int32_t skillId) {
    if (!ValidMember(member) || !ValidSlot(slot)) return;
    TPartyRecord& r = members_[member];
    const std::int32_t previous = r.skillSlots[slot];
    r.skillSlots[slot] = skillId;
    if (skillId != 0) {
        auto it = std::find(r.learned.begin(), r.learned.end(), skillId);
        if (it != r.learned.end()) r.learned.erase(it);
    }
    if (previous != 0) LearnSkill(member, previous);
    ApplySkillBonuses(member);
}

void TGameData::ClearSkillSlot(std::int32_t member, std::int32_t slot) {
    if (!ValidMember(member) || !ValidSlot(slot)) return;
    TPartyRecord& r = members_[member];
    const std::int32_t previous = r.skillSlots[slot];
    r.skillSlots[slot] = 0;
    if (previous != 0) LearnSkill(member, previous);
    ApplySkillBonuses(member);
}

// Empties each slot holding a weapon skill whose kind is not 4 + this weapon's kind, and
// SetSkillSlot puts it back in the learned list. Skills that are not weapon skills stay slotted.
void TGameData::DropOtherWeponSkills(std::int32_t member, std::int32_t weaponId) {
    if (!ValidMember(member)) return;
    const std::int32_t k = FindWepon(weaponId).kind;
    for (int slot = 0; slot < TPartyRecord::kSkillSlots; ++slot) {
        const std::int32_t id = members_[member].skillSlots[slot];
        if (id == 0) continue;
        const std::uint8_t kind = FindSkill(id).kind;
        if (IsWeponSkillKind(kind) && kind != std::int64_t{k} + 4) SetSkillSlot(member, slot, 0);
    }
}

// The points are capped at kMaxPoints, and each full hundred unlocks the next of the table's ten
// skills: 250 + 80 = 330 tries skills[0] to skills[2]. LearnSkill refuses skills already known, so
// only new ones are appended to learned.
void TGameData::LearnFromPoints(std::int32_t member, std::uint16_t* points, std::uint32_t add,
                                const std::array<std::int32_t, 10>& skills, std::vector<std::int32_t>& learned) {
    const std::uint16_t sum = static_cast<std::uint16_t>(*points + add);
    *points = sum > TPartyRecord::kMaxPoints ? TPartyRecord::kMaxPoints : sum;
    const int n = *points / 100;
    for (int i = 0; i < n; ++i)
        if (LearnSkill(member, skills[i])) learned.push_back(skills[i]);
}

void TGameData::AddWeponPoints(std::int32_t member, std::int32_t weaponId, std::uint32_t points,
                               std::vector<std::int32_t>& learned) {
    if (!ValidMember(member)) return;
    // A member with no points counter for this weapon, shown by a null pointer, gains nothing.
    std::uint16_t* p = members_[member].WeponPoints(weaponId);
    if (!p) return;
    LearnFromPoints(member, p, points, FindWepon(weaponId).skills, learned);
}

void TGameData::AddAccessoryPoints(std::int32_t member, std::int32_t accessoryId, std::uint32_t points,
                                   std::vector<std::int32_t>& learned) {
    if (!ValidMember(member)) return;
    std::uint16_t* p = members_[member].AccessoryPoints(accessoryId);
    if (!p) return;
    LearnFromPoints(member, p, points, FindAccessory(accessoryId).skills, learned);
}

// bonuses_ is one set for the whole game: each call clears it and refills it from this member's
// slots, replacing any other member's factors. An invalid member leaves it all zero.
void TGameData::ApplySkillBonuses(std::int32_t member) {
    bonuses_.fill(0.0f);
    if (!ValidMember(member)) return;
    for (const std::int32_t id : members_[member].skillSlots) {
        if (id == 0) continue;
        const TSkillRecord& skill = FindSkill(id);
        // Only skill kinds 2 and 3 give bonuses, and the icon picks the row.
        if (skill.kind != 2 && skill.kind != 3) continue;
        const int bonusKind = skill.icon;
        if (bonusKind < 11 || bonusKind > 24) continue;
        const BonusRow& row = kBonusRows[bonusKind - 11];
        // Example: skill 1142 with icon 15 reads the Fire row at 1142 − 1140 = 2, which gives 0.15
        // to kBonusFire.
        const std::int64_t at = std::int64_t{id} - row.firstId;
        if (at < 0 || at >= 6) continue;
        const float v = row.values[at];
        int first = 0, last = 0;
        if (bonusKind <= 20) {
            first = last = bonusKind - 11;  // STR ... Dark, in the order of the factors
        } else if (bonusKind == 21) {
            first = kBonusFire;
            last = kBonusDark;
        } else {
            first = last = kBonusExp + (bonusKind - 22);
        }
        // Two slotted skills for the same factor do not add up; the larger value stays.
        for (int f = first; f <= last; ++f) bonuses_[f] = std::max(bonuses_[f], v);
    }
}

// Only members 0 and 1 are checked. Flag 1000 + k is set once either of them has every id of
// weapon kind k's run learned or slotted, such as 2000-2014 for kind 0. A flag that is already set
// is never cleared here.
void TGameData::UpdateMasteryFlags() {
    for (int member = 0; member < 2; ++member) {
        const TPartyRecord& r = members_[member];
        for (int k = 0; k < 12; ++k) {
            bool all = true;
            for (std::int32_t id = 2000 + 100 * k; id <= kMasteryLast[k] && all; ++id)
                all = r.HasLearned(id) || r.HasSlotted(id);
            if (all && flags_[1000 + k] == 0) flags_[1000 + k] = 1;
        }
    }
}

// Returns the learned list without other weapon kinds' skills, sorted by unsigned id; slotted
// skills are not in it.
std::deque<std::int32_t> TGameData::ListSkills(std::int32_t member, std::int32_t weaponId) const {
    std::deque<std::int32_t> result;
    if (!ValidMember(member)) return result;
    const std::int32_t k = FindWepon(weaponId).kind;
    for (const std::int32_t id : members_[member].learned) {
        const std::uint8_t kind = FindSkill(id).kind;
        if (IsWeponSkillKind(kind) && kind != std::int64_t{k} + 4) continue;
        result.push_back(id);
    }
    std::sort(result.begin(), result.end(),
              [](std::int32_t a, std::int32_t b) { return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b); });
    return result;
}
