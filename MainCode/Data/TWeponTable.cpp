/*
 * Holds weapon records in a map keyed by id and derives from them member usability, icon texture
 * names and weapon instances coloured by element. FindWepon inserts a default record for an
 * unknown id, so every lookup here yields a record; HasWepon checks without inserting.
 */
#include "MainCode/Data/TWeponTable.h"

#include <algorithm>
#include <map>

namespace {
std::map<std::int32_t, TWeponRecord> g_map;
}

bool TWeponRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadWeponTable(const std::string& path) {
    // The map is not cleared first, so records are added to any already loaded.
    LoadTableIntoMap(path, g_map);
}

TWeponRecord& FindWepon(std::int32_t id) { return g_map[id]; }

bool HasWepon(std::int32_t id) { return g_map.count(id) != 0; }

namespace {

const float kElementColours[7][3] = {
    {0.3f, 0.5f, 0.5f},    // none
    {1.0f, 0.4f, 0.2f},    // Fire
    {0.3f, 0.3f, 1.0f},    // Water
    {0.0f, 0.5f, 0.25f},   // Wind
    {0.5f, 0.25f, 0.25f},  // Soil
    {0.8f, 0.8f, 0.5f},    // Light
    {0.25f, 0.0f, 0.5f},   // Dark
};

}  // namespace

// Members 0 and 1 each use a fixed set of kinds, sharing kinds 0-2; any other member can use no
// weapon.
bool IsWeponUsableBy(std::int32_t member, std::int32_t weaponId) {
    const std::int32_t kind = FindWepon(weaponId).kind;
    switch (member) {
        case 0:
            return kind == 0 || kind == 1 || kind == 2 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10;
        case 1:
            return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 9 || kind == 11;
        default:
            return false;
    }
}

std::string MakeItemIconTextureName(std::int32_t weaponId) {
    const std::int32_t kind = FindWepon(weaponId).kind;
    // Twelve kinds have icons; a kind outside them names the nearest so no name is made up.
    const int number = std::clamp(kind, 0, 11) + 2;
    const char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
    return std::string("itm_icon.ptx/itm") + digits + "_icon";
}

TCountedPtr<TSprite8> MakeItemIconName(std::int32_t weaponId) {
    return TCountedPtr<TSprite8>(new TSprite8(MakeItemIconTextureName(weaponId), D3DPOOL_MANAGED, 0));
}

TCountedPtr<TWeponInstance> CopyWepon(std::int32_t id) {
    const TWeponRecord& r = FindWepon(id);
    TCountedPtr<TWeponInstance> instance(new TWeponInstance(TMesh8::Load("wepon/" + r.mesh + ".msh")));
    instance->id = r.id;
    instance->kind = r.kind;
    instance->element = r.element;
    instance->attack = r.attack;
    instance->reach = r.reach;
    // An element outside 0-6 leaves the instance's colour as it was constructed.
    if (r.element >= 0 && r.element < 7)
        instance->colour = {kElementColours[r.element][0], kElementColours[r.element][1], kElementColours[r.element][2]};
    return instance;
}

void FreeWeponTable() { g_map.clear(); }
