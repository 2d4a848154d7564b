// What the menus, shops and inn change: the items carried (list and ring), the played member
// with the equipment, skill slots and points of the hero and the heroine, the options, and the
// save slots of this chapter that hold a file.
#include <filesystem>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "tools/replay/StateDocument.h"

namespace {

// Items become an object keyed by id text. Zero-count stacks are left out, and when an id repeats,
// the later stack's count wins.
void WriteItems(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    nlohmann::json items = nlohmann::json::object();
    for (const auto& stack : data->GetItemList())
        if (stack && stack->count > 0) items[std::to_string(stack->id)] = stack->count;
    document["items"] = items;
    // Slot 0 is skipped. Each later slot gives its id, or 0 when it is empty or at count 0, so the
    // array always holds kRingSlots minus one entries.
    nlohmann::json ring = nlohmann::json::array();
    for (int slot = 1; slot < TGameData::kRingSlots; ++slot) {
        const TItemStack* s = data->GetRingSlot(slot);
        ring.push_back(s && s->count > 0 ? s->id : 0);
    }
    document["ring"] = ring;
}

void WriteParty(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    document["member"] = data->GetMemberIndex();
    nlohmann::json party = nlohmann::json::array();
    // Only records 0 and 1 are read, and a missing one is skipped. An entry's place in the array
    // therefore need not be its member index.
    for (int m = 0; m < 2; ++m) {
        const TPartyRecord* r = data->GetMember(m);
        if (!r) continue;
        party.push_back({{"weapon", r->weapon},
                         {"accessories", r->accessories},
                         {"skills", r->skillSlots},
                         {"hp", r->hp},
                         {"maxHp", r->maxHp},
                         {"mp", r->mp},
                         {"maxMp", r->maxMp}});
    }
    document["party"] = party;
}

void WriteOptions(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    document["options"] = {{"music", data->GetMusicVolume()},
                           {"se", data->GetSeVolume()},
                           {"voice", data->GetVoiceVolume()},
                           {"minimap", data->GetMiniMapState()}};
}

// Checks slots 0 to 99 in order. The error_code form of exists does not throw and returns false on
// failure, so a path that cannot be checked reads as no save.
void WriteSaves(const kvreplay::StateContext&, nlohmann::json& document) {
    if (!GetGameData()) return;
    nlohmann::json slots = nlohmann::json::array();
    for (int slot = 0; slot < 5 * 20; ++slot) {
        std::error_code error;
        if (std::filesystem::exists(MakeSaveFilePath(slot, GetChapterNumber()), error)) slots.push_back(slot);
    }
    document["saves"] = slots;
}

// Each name lists the document keys its writer adds, so StateFieldNames shows them.
const kvreplay::StateFieldRegistration items("items, ring", &WriteItems);
const kvreplay::StateFieldRegistration party("member, party", &WriteParty);
const kvreplay::StateFieldRegistration options("options", &WriteOptions);
const kvreplay::StateFieldRegistration saves("saves", &WriteSaves);

}  // namespace
