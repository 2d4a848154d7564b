/*
 * Keeps the process-wide settings (data folders, chapter, level and gold caps) in file-scope
 * variables behind plain setters and getters. It also loads and frees the item, skill, save-point
 * and hero tables together with the one game-state object. LoadGameTables reads the table folder
 * when it is called, so SetTableFolder must come first. Table faults go to a sink that callers can
 * replace.
 */
#include "MainCode/Data/TGameTables.h"

#include <cstdio>
#include <utility>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

namespace {

// Each table file name is appended to this as is, so it needs its trailing separator: "data/"
// gives "data/item.tbl", but "data" gives "dataitem.tbl".
std::string g_tableFolder;
std::string g_saveFolder;
std::uint32_t g_chapterNumber = 1;
std::uint32_t g_levelCap = 19;
std::uint32_t g_goldCap = 10000;

// A function-local static is built on first use, so calls made from other files' static
// initialisers still find it constructed.
TCountedPtr<TGameData>& GameDataHolder() {
    static TCountedPtr<TGameData> holder;
    return holder;
}

}  // namespace

void SetTableFolder(const std::string& folder) { g_tableFolder = folder; }
const std::string& GetTableFolder() { return g_tableFolder; }
void SetSaveFolder(const std::string& folder) { g_saveFolder = folder; }
const std::string& GetSaveFolder() { return g_saveFolder; }

void SetChapterNumber(std::uint32_t n) { g_chapterNumber = n; }
std::uint32_t GetChapterNumber() { return g_chapterNumber; }
void SetLevelCap(std::uint32_t n) { g_levelCap = n; }
std::uint32_t GetLevelCap() { return g_levelCap; }
void SetGoldCap(std::uint32_t n) { g_goldCap = n; }
std::uint32_t GetGoldCap() { return g_goldCap; }

void LoadGameTables() {
    LoadItemTable(g_tableFolder + "item.tbl");
    LoadSkillTable(g_tableFolder + "skill.tbl");
    LoadSvpTable(g_tableFolder + "svp.tbl");
    LoadHrdefTable(g_tableFolder + "hrdef.tbl");
    // The game-state object is created after the four tables are filled; loading again replaces
    // the held object.
    GameDataHolder() = TCountedPtr<TGameData>(new TGameData);
}

void FreeGameTables() {
    FreeItemTable();
    FreeSkillTable();
    FreeSvpTable();
    FreeHrdefTable();
    GameDataHolder().Destroy();
}

TGameData* GetGameData() { return GameDataHolder().Get(); }

namespace {
std::function<void(const std::string&)>& FaultSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

// With no sink set, each line goes to stderr with a newline added; passing an empty function to
// SetTableFaultSink brings that back.
void ReportTableFault(const std::string& line) {
    if (FaultSink())
        FaultSink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void SetTableFaultSink(std::function<void(const std::string&)> sink) { FaultSink() = std::move(sink); }
