/*
 * Keeps every loaded enemy record in one file-scope map by type id; FindEnemy inserts ids it
 * lacks.
 */
#include "MainCode/Character/TEnemyTable.h"

#include <map>

namespace {
std::map<std::int32_t, TEnemyRecord> g_map;
}

bool TEnemyRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadEnemyTable(const std::string& path) { LoadTableIntoMap(path, g_map); }

TEnemyRecord& FindEnemy(std::int32_t typeId) { return g_map[typeId]; }

void FreeEnemyTable() { g_map.clear(); }
