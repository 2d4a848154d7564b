// The game's tables with records of their own layout, each through its loader and lookups. The
// first byte picks the table; the rest is the file.
#include <fstream>
#include <iterator>

#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "fuzz/FuzzSupport.h"

namespace {

// One table: its file name (both in the sample folder and as written to scratch), its loader, and
// one lookup that reads back what was loaded.
struct Kind {
    const char* file;
    void (*load)(const std::string&);
    void (*lookUp)();
};

// The position in this array is the selector byte. Seed k starts with byte k, so reordering
// entries changes which table each kept finding replays into.
const Kind kKinds[] = {
    {"item.tbl", LoadItemTable, [] { FindItem(1); }},
    {"skill.tbl", LoadSkillTable, [] { FindSkill(1); }},
    {"svp.tbl", LoadSvpTable, [] { FindSvp(1); }},
    {"hrdef.tbl", LoadHrdefTable, [] { FindHrdef(0); }},
    {"accessory.tbl", LoadAccessoryTable, [] { CopyAccessory(2001); }},
    {"itemmean.tbl", LoadItemMeanTable, [] { MakeItemMeanState(1); }},
    {"wepon.tbl", LoadWeponTable, [] { IsWeponUsableBy(0, 1001); }},
    {"enemy.tbl", LoadEnemyTable, [] { FindEnemy(1); }},
};
// Eight entries, so the selector below is taken modulo 8.
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

}  // namespace

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    const std::string tables = SampleGame("tables") + "/data/tbl06/";
    std::vector<Bytes> seeds;
    for (std::size_t k = 0; k < kKindCount; ++k) {
        std::ifstream in(tables + kKinds[k].file, std::ios::binary);
        // Byte k becomes the selector, and the sample table's bytes follow it. A sample file that
        // does not open leaves only the byte.
        Bytes seed{static_cast<std::uint8_t>(k)};
        seed.insert(seed.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        seeds.push_back(seed);
    }
    return seeds;
}

void kvfuzz::Init() {}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    // An empty input has no selector byte.
    if (size == 0) return;
    // Every byte value maps to some table. For example, byte 10 gives 10 % 8 = 2, which is
    // svp.tbl.
    const Kind& kind = kKinds[data[0] % kKindCount];
    // The rest of the input is written under the chosen table's own name, and that path is handed
    // to its loader.
    kind.load(Put(kind.file, data + 1, size - 1));
    kind.lookUp();
    // These frees run whichever table was chosen, so the next input starts from unloaded tables.
    FreeGameTables();
    FreeAccessoryTable();
    FreeItemMeanTable();
    FreeWeponTable();
    FreeEnemyTable();
}
