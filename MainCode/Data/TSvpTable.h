// "svp.tbl": the save points: the map each stands in, where the party member is put when a
// saved game resumes there, and the place name of the save slot line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"

struct TSvpRecord {
    std::int32_t id = 0;
    std::string map;                       // pack/entry name of the map
    std::array<float, 3> position{};       // x, y, z
    std::string place;

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("map", r.map) && v("position", r.position) && v("place", r.place);
    }
};

using TSvpTable = TTable<TSvpRecord>;

void LoadSvpTable(const std::string& path);
TSvpRecord& FindSvp(std::int32_t id);
// Empties the map (shut-down).
void FreeSvpTable();
