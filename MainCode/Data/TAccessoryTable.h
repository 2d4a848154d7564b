// "accessory.tbl": each accessory's defences and the ten skills learnt by wearing it. The item
// record of the same id carries its name, prices and pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

struct TAccessoryRecord {
    std::int32_t id = 0;
    std::string name;
    std::uint8_t reserved = 0;
    std::int32_t physicalDefence = 0;  // added to the wearer's VIT
    std::int32_t magicDefence = 0;     // added to the wearer's MEN
    std::array<float, 6> elementDefences{};  // Fire to Dark; an element is defended above 0.0
    std::array<std::int32_t, 10> skills{};   // skill i is learnt at 100 x (i + 1) points
    std::string text;

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("reserved", r.reserved) &&
               v("physicalDefence", r.physicalDefence) && v("magicDefence", r.magicDefence) &&
               v("elementDefences", r.elementDefences) && v("skills", r.skills) && v("text", r.text);
    }
};

// The values a party member holds while it wears an accessory.
struct TAccessoryEffect {
    std::int32_t id = 0;
    std::int32_t physicalDefence = 0;
    std::int32_t magicDefence = 0;
    std::array<float, 6> elementDefences{};
};

using TAccessoryTable = TTable<TAccessoryRecord>;

void LoadAccessoryTable(const std::string& path);
TAccessoryRecord& FindAccessory(std::int32_t id);
// Empties the map. The game keeps this table to its exit; whoever loads tables again from
// scratch (tests, tools) empties it first.
void FreeAccessoryTable();
TCountedPtr<TAccessoryEffect> CopyAccessory(std::int32_t id);
