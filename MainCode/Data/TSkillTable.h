// "skill.tbl": every skill with its kind, icon and description. Kinds: 0 an action any member
// can start, 1 a spell, 2 and 3 passive (they give bonus factors while slotted), 4-15 the skills
// of weapon kind (kind - 4).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"

struct TSkillRecord {
    std::int32_t id = 0;
    std::string name;
    std::uint8_t kind = 0;
    std::uint8_t icon = 0;  // skill icon index; for passive skills also the bonus kind
    std::string infoImage;  // "skillinfo.ptx/" + infoImage
    std::array<std::string, 3> description;

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("kind", r.kind) && v("icon", r.icon) &&
               v("infoImage", r.infoImage) && v("description", r.description);
    }
};

using TSkillTable = TTable<TSkillRecord>;

void LoadSkillTable(const std::string& path);
TSkillRecord& FindSkill(std::int32_t id);
// Empties the map (shut-down).
void FreeSkillTable();
