// "enemy.tbl": one record per enemy type, keyed by the type id. The factory of the enemy pool
// builds its prototypes from these records.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"

struct TEnemyRecord {
    std::int32_t id = -1;  // the enemy type id
    std::string name;
    float size = 0.0f;
    std::int32_t shadow = 0;
    std::uint8_t characterA = 0;
    std::uint8_t characterB = 1;
    float gravity = 0.0f;
    std::array<std::uint8_t, 3> susceptibility{};  // masks of the hit flags
    std::int32_t maxHp = 0;
    std::int32_t hp = 0;
    std::int32_t maxMp = 0;
    std::int32_t mp = 0;
    std::array<std::int32_t, 4> stats{};  // STR, VIT, INT, MEN
    std::array<float, 6> rates{};         // Fire to Dark
    std::int32_t baseLevel = 0;
    float expFactor = 0.0f;
    std::array<std::int32_t, 4> unused{};
    std::array<std::int32_t, 5> growth{};  // thousandths: STR, VIT, INT, MEN, max HP
    std::int32_t unused2 = 0;
    std::int32_t gold = 0;
    std::int32_t commonItem = 0;  // 0 none, -1 nothing
    std::int32_t rareItem = 0;
    float commonChance = 0.0f;
    float rareChance = 0.0f;
    std::string model;     // "char06/" + model + ".tob", model + ".pat", model + ".wpm"
    std::string soundSet;  // "char/" + soundSet + "_se.tbl" and "_vc.tbl" in the table folder

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("size", r.size) && v("shadow", r.shadow) &&
               v("characterA", r.characterA) && v("characterB", r.characterB) && v("gravity", r.gravity) &&
               v("susceptibility", r.susceptibility) && v("maxHp", r.maxHp) && v("hp", r.hp) &&
               v("maxMp", r.maxMp) && v("mp", r.mp) && v("stats", r.stats) && v("rates", r.rates) &&
               v("baseLevel", r.baseLevel) && v("expFactor", r.expFactor) && v("unused", r.unused) &&
               v("growth", r.growth) && v("unused2", r.unused2) && v("gold", r.gold) &&
               v("commonItem", r.commonItem) && v("rareItem", r.rareItem) && v("commonChance", r.commonChance) &&
               v("rareChance", r.rareChance) && v("model", r.model) && v("soundSet", r.soundSet);
    }
};

using TEnemyTable = TTable<TEnemyRecord>;

// Adds the table's records to the enemy map (a later record of a type id replaces an earlier).
void LoadEnemyTable(const std::string& path);
// The record of a type id; a type the table lacks is inserted with the default record.
TEnemyRecord& FindEnemy(std::int32_t typeId);
// Empties the map. The game keeps this table to its exit; whoever loads tables again from
// scratch (tests, tools) empties it first.
void FreeEnemyTable();
