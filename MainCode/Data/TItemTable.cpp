/*
 * Holds the items in one id map, which each load empties and refills.
 */
#include "MainCode/Data/TItemTable.h"

#include <map>

namespace {
std::map<std::int32_t, TItemRecord> g_map;
}

bool TItemRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadItemTable(const std::string& path) {
    g_map.clear();
    LoadTableIntoMap(path, g_map);
}

TItemRecord& FindItem(std::int32_t id) { return g_map[id]; }

// count leaves the map unchanged, unlike FindItem, which inserts a default record for a missing
// id.
bool HasItem(std::int32_t id) { return g_map.count(id) != 0; }

void FreeItemTable() { g_map.clear(); }
