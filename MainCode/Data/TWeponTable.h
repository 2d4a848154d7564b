// "wepon.tbl": each weapon's kind, attack, reach, element, model and the ten skills learnt by
// fighting with it. The item record of the same id carries its name, prices and pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainCode/Data/TGameTables.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

struct TWeponRecord {
    std::int32_t id = 0;
    std::string name;
    std::int32_t kind = 0;     // 0-11
    std::int32_t attack = 0;
    float reach = 0.0f;
    std::int32_t element = 0;  // 0 none, 1 Fire ... 6 Dark
    std::array<std::int32_t, 10> skills{};  // skill i is learnt at 100 x (i + 1) points
    std::string mesh;          // "wepon/" + mesh + ".msh"

    bool Read(TFile& file);

    template <class Visitor, class Self>
    static bool VisitFields(Visitor& v, Self& r) {
        return v("id", r.id) && v("name", r.name) && v("kind", r.kind) && v("attack", r.attack) &&
               v("reach", r.reach) && v("element", r.element) && v("skills", r.skills) && v("mesh", r.mesh);
    }
};

// The weapon a party member holds while it fights with it.
struct TWeponInstance {
    explicit TWeponInstance(const TMesh8& m) : mesh(m) {}
    std::int32_t id = 0;
    std::int32_t kind = 0;
    std::int32_t element = 0;
    std::int32_t attack = 0;
    float reach = 0.0f;
    std::array<float, 3> colour{};  // r, g, b by element
    TMesh8 mesh;
};

using TWeponTable = TTable<TWeponRecord>;

void LoadWeponTable(const std::string& path);
TWeponRecord& FindWepon(std::int32_t id);
// Whether the loaded table holds the id (FindWepon makes an empty record for any id).
bool HasWepon(std::int32_t id);
// Empties the map. The game keeps this table to its exit; whoever loads tables again from
// scratch (tests, tools) empties it first.
void FreeWeponTable();

// Member 0 (the hero) and member 1 (the heroine) each fight with their own weapon kinds.
bool IsWeponUsableBy(std::int32_t member, std::int32_t weaponId);
// The texture of the weapon kind's icon: "itm_icon.ptx/itm" + two digits of kind + 2 + "_icon".
std::string MakeItemIconTextureName(std::int32_t weaponId);
// The weapon kind's icon as a sprite on that texture (managed pool, no usage flags).
TCountedPtr<TSprite8> MakeItemIconName(std::int32_t weaponId);
// Throws my_error when the weapon's mesh cannot be opened.
TCountedPtr<TWeponInstance> CopyWepon(std::int32_t id);
