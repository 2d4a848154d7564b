// The rules of the menu pages over the game data, apart from their windows: what may go into
// the item ring, how equipment is swapped and its ability points shown, the skill list of a
// slot, the status lines, the option levels, the party change and the inn's rest.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

class TGameData;
class TPartyRecord;

namespace menu {

// ---- Item page
// An item may go into a ring place when its record allows it and no place holds it yet.
bool CanPutOnRing(TGameData& data, std::int32_t id);
// The two count glyphs of a ring place (tens, units): '#' is the blank cell.
std::array<char, 2> RingCountGlyphs(std::int32_t id, int count);
// x at which a name of n bytes is centred in a text of 16 cells of 8 pixels.
inline int CentredNameX(std::size_t bytes) { return (8 - static_cast<int>(bytes) / 2) * 8; }
// "%- 16s×%2d": the row of an item list.
std::string ItemRowText(const std::string& name, int count);

// ---- Equipment page
// The ability points of a weapon or accessory id in a party record; 0 for an id that keeps none.
std::uint16_t PointsOf(TPartyRecord& record, std::int32_t id);
// "Master!" at 1000 points, else "%4lupts".
std::string AbpSlotText(std::uint16_t points);
// "Master!" at 1000 points, else "ABP:%4lupts"; the x at which it is drawn in the name text.
std::string AbpNameText(std::uint16_t points);
int AbpNameX(std::uint16_t points);

enum class TEquipResult { Refused, Same, Equipped };
// The weapon decision: refused when the member cannot use it, nothing when it is worn.
TEquipResult CheckWeapon(std::int32_t member, std::int32_t worn, std::int32_t chosen);
// The worn piece goes back into the item list, the chosen one leaves it.
void SwapEquipment(TGameData& data, std::int32_t worn, std::int32_t chosen);

// ---- Skill page
// The list of a slot: the member's learned skills usable with the weapon, with the entry 0
// ("はずす") first when the slot holds a skill.
std::deque<std::int32_t> SkillListForSlot(TGameData& data, std::int32_t member, std::int32_t weaponId,
                                          std::int32_t slot);
// Puts the chosen entry into the slot (0 empties it); returns the sound of the change (602 set,
// 606 emptied), 0 for a slot or member out of range.
unsigned CommitSkill(TGameData& data, std::int32_t member, std::int32_t slot, std::int32_t entry);

// ---- Status page
struct TStatusValues {
    std::uint32_t level = 0;  // stored, counting from 0
    std::uint32_t experience = 0;
    std::uint32_t gold = 0;
    std::int32_t hp = 0, maxHp = 0, mp = 0, maxMp = 0;
    std::int32_t attack = 0;   // effective STR + the weapon's attack
    std::int32_t defence = 0;  // effective VIT
    std::array<std::int32_t, 4> stats{};    // raw STR, VIT, INT, MEN
    std::array<std::int32_t, 4> bonuses{};  // their skill bonuses
    std::array<float, 6> rates{};           // fire, water, wind, soil, light, dark
};
// The seventeen lines, in the order tLv, tEXP, tGold, tHP, tMP, tATK, tDIF, tSTR, tVIT, tINT,
// tMEN, tFire, tWater, tWind, tSoil, tLight, tDark.
std::array<std::string, 17> StatusLines(const TStatusValues& v);

// ---- Options page
constexpr int kMaxLevel = 64;
// One tick of a level row: LEFT lowers, RIGHT raises (LEFT first), within 0-64.
int StepLevel(int level, bool left, bool right);
// The linear volume factor of a level (0 silent, 64 full) as the sound layer's fade parameter.
float LevelToFadeParameter(int level);

// ---- Party change page
// The member the switch row leads to, -1 when the played member has no partner.
std::int32_t SwitchTarget(std::int32_t played);

// ---- Inn
// Ticks of a jingle of that many milliseconds (one per 16 ms); a sound not loaded lasts 0.
int JingleTicks(std::int64_t lengthMs);

}  // namespace menu
