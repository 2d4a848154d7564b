// The item ring's places once the game-state object exists: each place's item id and count,
// place 0 first (the place the ring opens on).
#include "MainCode/Data/TGameData.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteRing(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    nlohmann::json ring = nlohmann::json::array();
    for (int i = 0; i < TGameData::kRingSlots; ++i) {
        const TItemStack* stack = data->GetRingSlot(i);
        ring.push_back(stack ? nlohmann::json{{"id", stack->id}, {"count", stack->count}} : nlohmann::json());
    }
    document["ringStacks"] = ring;
}

const kvreplay::StateFieldRegistration ring("ringStacks", &WriteRing);

}  // namespace
