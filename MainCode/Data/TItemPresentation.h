// How items and skills look wherever they are shown (menus, shops, the battle display): their
// icons and information pictures from texture packs, three lines of description that depend on
// what the id is, and the costume textures of the hero's and heroine's models.
#pragma once

#include <array>
#include <cstdint>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TMesh8;
class TSprite8;
class TText8;

// "itemicon.ptx/" + the item's icon name; an id the table lacks gives an empty name.
TCountedPtr<TSprite8> LoadItemIconSprite(std::int32_t itemId);
// "iteminfo.ptx/" + the item's information picture.
TCountedPtr<TSprite8> LoadItemInfoSprite(std::int32_t itemId);
// "skillinfo.ptx/" + the skill's information picture.
TCountedPtr<TSprite8> LoadSkillInfoSprite(std::int32_t skillId);
// "skl_icon.ptx/" + entry [index] of the skill icons (0-37); a higher index gives the empty
// texture.
TCountedPtr<TSprite8> LoadSkillIconSprite(std::uint8_t iconIndex);

// The entry names of the skill icons by index.
const char* GetSkillIconName(std::uint8_t iconIndex);

// Writes the description of an item, a weapon, an accessory or a skill into the three lines,
// uploading them; ids 0 and -1 leave three empty lines.
void BuildItemDescription(std::int32_t id, bool isSkill, const std::array<TText8*, 3>& lines);

// Gives the mesh's first material the costume texture that flag 560 (hero) or 561 (heroine)
// selects, when the material wears one of those textures. The member index is not needed: the
// texture name tells whose costume it is.
void SetCostumeTexture(std::int32_t member, TMesh8& mesh);
