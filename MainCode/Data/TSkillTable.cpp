/*
 * Holds skill records in a map keyed by id, filled by LoadSkillTable and read through FindSkill.
 */
#include "MainCode/Data/TSkillTable.h"

#include <map>

namespace {
std::map<std::int32_t, TSkillRecord> g_map;
}

bool TSkillRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadSkillTable(const std::string& path) {
    g_map.clear();
    LoadTableIntoMap(path, g_map);
}

// operator[] inserts a default record for an unknown id, so the lookup never fails.
TSkillRecord& FindSkill(std::int32_t id) { return g_map[id]; }

void FreeSkillTable() { g_map.clear(); }
