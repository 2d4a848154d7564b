// The game tables with records of their own layout, selected by file name.
#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "tools/GameTableDump.h"
#include "tools/dump/TableLayouts.h"

namespace {

using kvtools::DumpRecordTable;

// Each registration ties a bare file name to DumpRecordTable instantiated with that table's record
// type; the table dumper matches it without folder and ignoring case, and any .tbl not named here
// dumps as the generic table.
const kvdump::TableLayoutRegistration items({"item.tbl", DumpRecordTable<TItemRecord>});
const kvdump::TableLayoutRegistration skills({"skill.tbl", DumpRecordTable<TSkillRecord>});
const kvdump::TableLayoutRegistration savePoints({"svp.tbl", DumpRecordTable<TSvpRecord>});
const kvdump::TableLayoutRegistration heroes({"hrdef.tbl", DumpRecordTable<THrdefRecord>});
const kvdump::TableLayoutRegistration accessories({"accessory.tbl", DumpRecordTable<TAccessoryRecord>});
const kvdump::TableLayoutRegistration meanings({"itemmean.tbl", DumpRecordTable<TItemMeanRecord>});
const kvdump::TableLayoutRegistration weapons({"wepon.tbl", DumpRecordTable<TWeponRecord>});
// These objects are built during static initialisation, so every layout is in the list before main
// runs.
const kvdump::TableLayoutRegistration enemies({"enemy.tbl", DumpRecordTable<TEnemyRecord>});

}  // namespace
