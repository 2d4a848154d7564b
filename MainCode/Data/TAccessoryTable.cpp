/*
 * Keeps accessory.tbl's records in a map keyed by id, filled by LoadTableIntoMap through each
 * record's Read, and hands out records and counted copies of their defences.
 */
#include "MainCode/Data/TAccessoryTable.h"

#include <map>

namespace {
std::map<std::int32_t, TAccessoryRecord> g_map;
}

bool TAccessoryRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadAccessoryTable(const std::string& path) {
    LoadTableIntoMap(path, g_map);
}

// An id not in the map inserts and returns a default record with zero defences and skills.
TAccessoryRecord& FindAccessory(std::int32_t id) { return g_map[id]; }

TCountedPtr<TAccessoryEffect> CopyAccessory(std::int32_t id) {
    const TAccessoryRecord& r = FindAccessory(id);
    return TCountedPtr<TAccessoryEffect>(new TAccessoryEffect{r.id, r.physicalDefence, r.magicDefence, r.elementDefences});
}

void FreeAccessoryTable() { g_map.clear(); }
