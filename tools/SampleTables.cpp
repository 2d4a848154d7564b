/*
 * Builds the sample game's data tables from literal records and writes each one through
 * WriteRecordTable into gameFolder/data/tbl06/. Each helper returns the rows of one table. Write
 * pairs a file name with its rows and puts the failing path into the error. WriteSampleTables
 * chains eight writes with &&, so on a failure the tables before it exist and the ones after it
 * are not written. The ids link the tables: hero rows name weapon ids 1001/1003 and accessory ids
 * 2000/2001, weapons and accessories list skill ids, item meanings reuse item ids, and the enemy
 * drops items 1 and 3.
 */
#include "tools/SampleTables.h"

#include <vector>

#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "platform/win32_file.h"
#include "tools/GameTableWriter.h"

namespace kvtools {

namespace {

// Two party members; 1001 and 1003 match the weapon rows, and {2000, 2000} or {2001, 2000} match
// accessory rows.
std::vector<THrdefRecord> Heroes() {
    return {
        {0, "オルロ", 0, 0, 320, 60, 1000, {24, 20, 10, 12}, {1, 1, 1, 1, 1, 1}, 1001, {2000, 2000},
         {1080, 1040, 1060, 1060, 1030, 1040}, "orlo", "orlo", "orlo"},
        {1, "セラ", 0, 0, 240, 120, 1000, {16, 14, 22, 20}, {1, 1, 1, 1, 1, 1}, 1003, {2001, 2000},
         {1050, 1080, 1040, 1040, 1070, 1060}, "sela", "sela", "sela"},
    };
}

// In this data the third field follows the id range: 0 for ids below 1000, 1 for the 1000s (also
// weapon ids), 2 for the 2000s (also accessory ids).
std::vector<TItemRecord> Items() {
    return {
        {1, "回復薬", 0, 0, 1, 0, 50, 25, "", "potion", "potion", {"ＨＰを100回復する。", "", ""}},
        {2, "魔力の水", 0, 0, 1, 0, 80, 40, "", "ether", "ether", {"ＭＰを50回復する。", "", ""}},
        {3, "力の実", 0, 0, 1, 0, 200, 100, "", "seed", "seed", {"しばらくの間ＳＴＲが上がる。", "", ""}},
        {1000, "素手", 1, 1, 0, 0, 0, 0, "", "", "", {"", "", ""}},
        {1001, "ショートソード", 1, 0, 0, 0, 300, 150, "sword01", "sword01", "sword01", {"", "", ""}},
        {1003, "ウッドロッド", 1, 0, 0, 0, 280, 140, "rod01", "rod01", "rod01", {"", "", ""}},
        {2000, "なし", 2, 1, 0, 0, 0, 0, "", "", "", {"", "", ""}},
        {2001, "守りの指輪", 2, 0, 0, 0, 500, 250, "", "ring01", "ring01", {"", "", ""}},
    };
}

// Keyed by item ids; empty braces value-initialise their arrays to zeros.
std::vector<TItemMeanRecord> ItemMeanings() {
    return {
        {1, 0, 100, 0, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 100, 0},
        {2, 0, 0, 50, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 150, 0},
        {3, 0, 0, 0, {10, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 300, 1800},
        {1000, 0, 30, 0, {}, {}, 0, 0},
        {1001, 0, 0, 0, {0, 5, 0, 5}, {}, 0, 600},
        {1002, 0, 60, 0, {}, {1, 1, 1, 1, 1, 1}, 0, 0},
        {1003, 0, 0, 0, {5, 0, 5, 0}, {}, 0, 600},
    };
}

// Each skill list is padded with zeros to ten entries; the non-zero ids (2300 to 2502) all appear
// in the skill table.
std::vector<TWeponRecord> Wepons() {
    return {
        {1000, "素手", 0, 1, 1.0f, 0, {}, "hand00"},
        {1001, "ショートソード", 5, 12, 1.2f, 0, {2500, 2501, 2502, 0, 0, 0, 0, 0, 0, 0}, "sword01"},
        {1003, "ウッドロッド", 3, 8, 1.0f, 5, {2300, 2301, 0, 0, 0, 0, 0, 0, 0, 0}, "rod01"},
    };
}

// Ring 2001 lists skill 1110, which the skill table defines.
std::vector<TAccessoryRecord> Accessories() {
    return {
        {2000, "なし", 0, 0, 0, {}, {}, ""},
        {2001, "守りの指輪", 0, 5, 5, {0, 0, 0, 0, 0.1f, 0}, {1110, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
}

// Rows need not be in id order.
std::vector<TSkillRecord> Skills() {
    return {
        {500, "ダッシュ", 0, 0, "dash", {"素早く駆け抜ける。", "", ""}},
        {100, "ファイア", 1, 5, "fire", {"炎を放つ。", "", ""}},
        {1110, "体力強化", 2, 12, "vit", {"ＶＩＴが上がる。", "", ""}},
        {2300, "連続突き", 7, 25, "atk00", {"", "", ""}},
        {2301, "回転打ち", 7, 26, "atk01", {"", "", ""}},
        {2500, "斬り上げ", 9, 27, "atk02", {"", "", ""}},
        {2501, "二段斬り", 9, 28, "atk03", {"", "", ""}},
        {2502, "旋風斬", 9, 29, "atk04", {"", "", ""}},
    };
}

// One save point, id 31, at the origin of its map path.
std::vector<TSvpRecord> SavePoints() { return {{31, "06.qkms/map01", {0.0f, 0.0f, 0.0f}, "始まりの丘"}}; }

// Filled field by field rather than with a braced initialiser; only the fields set here differ
// from the record's defaults.
std::vector<TEnemyRecord> Enemies() {
    TEnemyRecord slime;
    slime.id = 0;
    slime.name = "スライム";
    slime.size = 1.0f;
    slime.gravity = 0.02f;
    // Chained assignment: maximum and current HP both start at 60.
    slime.maxHp = slime.hp = 60;
    slime.stats = {8, 6, 2, 2};
    slime.rates = {1, 1, 1, 1, 1, 1};
    slime.baseLevel = 1;
    slime.expFactor = 1.0f;
    slime.growth = {1050, 1050, 1050, 1050, 1100};
    slime.gold = 10;
    slime.commonItem = 1;
    slime.rareItem = 3;
    slime.commonChance = 0.3f;
    slime.rareChance = 0.05f;
    slime.model = "slime";
    slime.soundSet = "slime";
    return {slime};
}

// Returns true when the table is written; otherwise puts the full path into error.
template <class Record>
bool Write(const std::string& folder, const char* name, const std::vector<Record>& records, std::string& error) {
    if (WriteRecordTable(folder + name, records)) return true;
    error = "cannot write " + folder + name;
    return false;
}

}  // namespace

bool WriteSampleTables(const std::string& gameFolder, std::string& error) {
    const std::string folder = gameFolder + "/data/tbl06/";
    // CreateDirectoryA creates one level per call, so the parent comes first; its result is
    // ignored, and a folder that cannot be made shows up as a failed table write.
    CreateDirectoryA((gameFolder + "/data").c_str(), nullptr);
    CreateDirectoryA((gameFolder + "/data/tbl06").c_str(), nullptr);
    return Write(folder, "hrdef.tbl", Heroes(), error) && Write(folder, "item.tbl", Items(), error) &&
           Write(folder, "itemmean.tbl", ItemMeanings(), error) && Write(folder, "wepon.tbl", Wepons(), error) &&
           Write(folder, "accessory.tbl", Accessories(), error) && Write(folder, "skill.tbl", Skills(), error) &&
           Write(folder, "svp.tbl", SavePoints(), error) && Write(folder, "enemy.tbl", Enemies(), error);
}

}  // namespace kvtools
