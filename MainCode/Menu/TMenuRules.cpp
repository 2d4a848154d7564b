/*
 * Menu rules kept apart from drawing: each function reads or changes the game data and party
 * records, or turns values into the fixed-width strings the pages draw, with no state of its own.
 */
#include "MainCode/Menu/TMenuRules.h"

#include <algorithm>
#include <cstdio>

#include "MainCode/Data/FormatText.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TWeponTable.h"

namespace menu {

bool CanPutOnRing(TGameData& data, std::int32_t id) {
    if (id == 0 || FindItem(id).ring == 0) return false;
    for (int place = 0; place < TGameData::kRingSlots; ++place)
        if (data.GetRingSlot(place)->id == id) return false;
    return true;
}

std::array<char, 2> RingCountGlyphs(std::int32_t id, int count) {
    // Count 7 gives '#','7'; 42 gives '4','2'; 150 is clamped to 99 and gives '9','9'; id 0 blanks
    // both cells whatever the count.
    if (id == 0) return {'#', '#'};
    count = std::clamp(count, 0, 99);
    const char units = static_cast<char>('0' + count % 10);
    return {count < 10 ? '#' : static_cast<char>('0' + count / 10), units};
}

std::string ItemRowText(const std::string& name, int count) { return Format("%- 16s×%2d", name.c_str(), count); }

std::uint16_t PointsOf(TPartyRecord& record, std::int32_t id) {
    const std::uint16_t* points =
        id >= TPartyRecord::kFirstPointAccessory ? record.AccessoryPoints(id) : record.WeponPoints(id);
    return points ? *points : 0;
}

std::string AbpSlotText(std::uint16_t points) {
    return points >= TPartyRecord::kMaxPoints ? "Master!" : Format("%4lupts", static_cast<unsigned long>(points));
}

std::string AbpNameText(std::uint16_t points) {
    return points >= TPartyRecord::kMaxPoints ? "Master!" : Format("ABP:%4lupts", static_cast<unsigned long>(points));
}

// The Master text starts 16 pixels further right than the points text.
int AbpNameX(std::uint16_t points) { return points >= TPartyRecord::kMaxPoints ? 152 : 136; }

TEquipResult CheckWeapon(std::int32_t member, std::int32_t worn, std::int32_t chosen) {
    // Usability is tested before sameness, so a worn weapon the member cannot use reports Refused,
    // not Same.
    if (!IsWeponUsableBy(member, chosen)) return TEquipResult::Refused;
    if (chosen == worn) return TEquipResult::Same;
    return TEquipResult::Equipped;
}

void SwapEquipment(TGameData& data, std::int32_t worn, std::int32_t chosen) {
    // Id 0 means nothing is worn, so nothing goes back into the items.
    if (worn != 0) data.AddItem(worn, 1);
    data.RemoveItem(chosen, 1);
}

std::deque<std::int32_t> SkillListForSlot(TGameData& data, std::int32_t member, std::int32_t weaponId,
                                          std::int32_t slot) {
    std::deque<std::int32_t> list = data.ListSkills(member, weaponId);
    // The empty entry is offered only when the slot has something to remove.
    if (data.GetSkillSlot(member, slot) != 0) list.push_front(0);
    return list;
}

unsigned CommitSkill(TGameData& data, std::int32_t member, std::int32_t slot, std::int32_t entry) {
    if (member < 0 || member >= TGameData::kMembers || slot < 0 || slot >= TPartyRecord::kSkillSlots) return 0;
    if (entry != 0) {
        data.SetSkillSlot(member, slot, entry);
        return 602;
    }
    data.ClearSkillSlot(member, slot);
    return 606;
}

std::array<std::string, 17> StatusLines(const TStatusValues& v) {
    auto u = [](std::int64_t x) { return static_cast<unsigned long>(x); };
    std::array<std::string, 17> lines;
    // The level shows one above its stored value; with stored level 2 and 2350 EXP the next line
    // reads " 350/1000" (2350 - 3000 + 1000), the sum being worked in 64 bits.
    lines[0] = Format("%2lu", u(std::int64_t{v.level} + 1));
    // The experience gained within the current level: EXP - next level's EXP + 1000.
    lines[1] = Format("%4lu/1000", u(std::int64_t{v.experience} - (std::int64_t{v.level} + 1) * 1000 + 1000));
    lines[2] = Format("%8lu ベル", u(v.gold));
    lines[3] = Format("%4lu/%4lu", u(v.hp), u(v.maxHp));
    lines[4] = Format("%4lu/%4lu", u(v.mp), u(v.maxMp));
    lines[5] = Format("%3lu", u(v.attack));
    lines[6] = Format("%3lu", u(v.defence));
    for (int i = 0; i < 4; ++i)
        lines[7 + i] = v.bonuses[i] != 0 ? Format("%3lu + %3lu", u(v.stats[i]), u(v.bonuses[i]))
                                         : Format("%3lu", u(v.stats[i]));
    // Rates are scaled by 100 and truncated, so 0.5 prints " 50%"; %% emits the percent sign.
    for (int i = 0; i < 6; ++i) lines[11 + i] = Format("%3lu%%", u(static_cast<std::int64_t>(v.rates[i] * 100.0f)));
    return lines;
}

int StepLevel(int level, bool left, bool right) {
    // Left is checked first, so holding both lowers.
    if (left) return std::max(level - 1, 0);
    if (right) return std::min(level + 1, kMaxLevel);
    return level;
}

// Level 64 gives 0.0, 32 gives 0.5, 0 gives 1.0.
float LevelToFadeParameter(int level) { return 1.0f - static_cast<float>(level) / kMaxLevel; }

std::int32_t SwitchTarget(std::int32_t played) {
    if (played == 0) return 1;
    if (played == 1) return 0;
    return -1;
}

int JingleTicks(std::int64_t lengthMs) {
    if (lengthMs <= 0) return 0;
    // Multiplying by 0.0625 divides by 16 and truncates: 1000 ms gives 62 ticks.
    return static_cast<int>(static_cast<double>(lengthMs) * 0.0625);
}

}  // namespace menu
