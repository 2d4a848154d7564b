// "item.tbl": everything a party can carry. Usable items (1-999), weapons (1000-1999) and
// accessories (2000-2999) share one id space; the record says which an id is, its prices, its
// pictures, its field model and its description lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"

struct TItemRecord {
    std::int32_t id = 0;
    std::string name;
    std::uint8_t kind = 0;        // 0 usable item, 1 weapon, 2 accessory
    std::uint8_t notForSale = 0;  // 1: the sell shop leaves it out
    std::uint8_t ring = 0;        // 0: it may not be put on the item ring
    std::uint8_t reserved = 0;
    std::int32_t buyPrice = 0;
    std::int32_t sellPrice = 0;   // 0: never offered in the sell shop
    std::string model;            // field mesh of a weapon item: "wepon/" + model + ".msh"
    std::string infoImage;        // "iteminfo.ptx/" + infoImage
    std::string icon;             // "itemicon.ptx/" + icon
    std::array<std::string, 3> description;

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("kind", r.kind) && v("notForSale", r.notForSale) &&
               v("ring", r.ring) && v("reserved", r.reserved) && v("buyPrice", r.buyPrice) &&
               v("sellPrice", r.sellPrice) && v("model", r.model) && v("infoImage", r.infoImage) &&
               v("icon", r.icon) && v("description", r.description);
    }
};

using TItemTable = TTable<TItemRecord>;

void LoadItemTable(const std::string& path);
TItemRecord& FindItem(std::int32_t id);
// Whether the loaded table holds the id (FindItem makes an empty record for any id).
bool HasItem(std::int32_t id);
// Empties the map (shut-down).
void FreeItemTable();
