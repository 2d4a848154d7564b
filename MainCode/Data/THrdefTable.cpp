/*
 * Holds the hero definitions in one id map, which each load empties and refills.
 */
#include "MainCode/Data/THrdefTable.h"

#include <map>

namespace {
std::map<std::int32_t, THrdefRecord> g_map;
}

bool THrdefRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadHrdefTable(const std::string& path) {
    g_map.clear();
    LoadTableIntoMap(path, g_map);
}

// operator[] inserts a default record for an unknown id; the returned reference stays valid until
// the map is cleared.
THrdefRecord& FindHrdef(std::int32_t id) { return g_map[id]; }

void FreeHrdefTable() { g_map.clear(); }
