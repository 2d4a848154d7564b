/*
 * Records the process-wide table and save folders, chapter number and caps at construction; on
 * destruction it frees every loaded table, clears the table fault sink and writes those five
 * settings back, so later tests find them unchanged.
 */
#include "support/GameGlobals.h"

#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TWeponTable.h"

namespace kvtest {

// Each setting is read here, before the fixture holding this object changes any of them.
GameGlobals::GameGlobals()
    : tableFolder_(GetTableFolder()),
      saveFolder_(GetSaveFolder()),
      chapter_(GetChapterNumber()),
      levelCap_(GetLevelCap()),
      goldCap_(GetGoldCap()) {}

GameGlobals::~GameGlobals() {
    FreeGameTables();
    FreeAccessoryTable();
    FreeItemMeanTable();
    FreeWeponTable();
    FreeEnemyTable();
    SetTableFaultSink(nullptr);
    SetTableFolder(tableFolder_);
    SetSaveFolder(saveFolder_);
    SetChapterNumber(chapter_);
    SetLevelCap(levelCap_);
    SetGoldCap(goldCap_);
}

}  // namespace kvtest
