// "hrdef.tbl": the hero definitions, one per party member index 0-7: name, the start values of
// a new game, the level-up growth factors and the names of the member's face, model and
// character tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"

struct THrdefRecord {
    std::int32_t id = -1;
    std::string name = "名無しのヒーロー";
    std::int32_t level = 0;
    std::int32_t experience = 0;
    std::int32_t maxHp = 100;
    std::int32_t maxMp = 100;
    std::int32_t itemCapacity = 1000;
    std::array<std::int32_t, 4> stats{100, 100, 100, 100};  // STR, VIT, INT, MEN
    std::array<float, 6> rates{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};  // Fire to Dark
    std::int32_t weapon = 1000;
    std::array<std::int32_t, 2> accessories{2000, 2000};  // slots A and B
    std::array<std::int32_t, 6> growth{};  // thousandths: max HP, max MP, STR, VIT, INT, MEN
    std::string face;            // "face.ptx/" + face
    std::string model;           // model + ".pat", model + ".tob"
    std::string characterTables; // table folder + "char/" + this + suffix + ".tbl"

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("level", r.level) && v("experience", r.experience) &&
               v("maxHp", r.maxHp) && v("maxMp", r.maxMp) && v("itemCapacity", r.itemCapacity) &&
               v("stats", r.stats) && v("rates", r.rates) && v("weapon", r.weapon) &&
               v("accessories", r.accessories) && v("growth", r.growth) && v("face", r.face) &&
               v("model", r.model) && v("characterTables", r.characterTables);
    }
};

using THrdefTable = TTable<THrdefRecord>;

void LoadHrdefTable(const std::string& path);
THrdefRecord& FindHrdef(std::int32_t id);
// Empties the map (shut-down).
void FreeHrdefTable();
