// The game's static tables: the data folders, the process-wide caps, the table classes (one
// template over the record type) and the loaders that fill the id maps. A lookup never fails:
// an id that a table lacks is inserted with the table's default record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainCode/Data/TTableFields.h"
#include "pro_common/code/TCommon/TFile.h"

void SetTableFolder(const std::string& folder);
const std::string& GetTableFolder();
void SetSaveFolder(const std::string& folder);
const std::string& GetSaveFolder();

void SetChapterNumber(std::uint32_t n);
std::uint32_t GetChapterNumber();
void SetLevelCap(std::uint32_t n);
std::uint32_t GetLevelCap();
void SetGoldCap(std::uint32_t n);
std::uint32_t GetGoldCap();

// Loads the item, skill, save-point and hero-definition tables from the table folder and
// creates the one game-state object.
void LoadGameTables();
// Empties those four maps and destroys the game-state object.
void FreeGameTables();

// Where faults of the game's data files are reported (missing or short tables); the default
// writes each line to the standard error stream.
void ReportTableFault(const std::string& line);
void SetTableFaultSink(std::function<void(const std::string& line)> sink);

// The table classes are TTable over each record type. Reads the table at path and puts its
// records into the map by id (a later record of an id replaces an earlier one). A table that is
// missing or cut short is reported with its path; the map keeps the records that were read.
template <class Record>
void LoadTableIntoMap(const std::string& path, std::map<std::int32_t, Record>& map) {
    TTable<Record> table(path);
    if (!table.Load("")) {
        ReportTableFault("table not read whole: " + path + " (" + std::to_string(table.GetRecordCount()) + " of " +
                         std::to_string(table.GetHeader().rowCount) + " records)");
    }
    for (const Record& record : table.CopyAll()) map[record.id] = record;
}
