/*
 * Holds save-point records in a map keyed by id, filled by LoadSvpTable and read through FindSvp.
 */
#include "MainCode/Data/TSvpTable.h"

#include <map>

namespace {
std::map<std::int32_t, TSvpRecord> g_map;
}

bool TSvpRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadSvpTable(const std::string& path) {
    g_map.clear();
    LoadTableIntoMap(path, g_map);
}

// operator[] inserts a default record for an unknown id, so an unknown save point yields an empty
// place name.
TSvpRecord& FindSvp(std::int32_t id) { return g_map[id]; }

void FreeSvpTable() { g_map.clear(); }
