// The items the party carries, [id, count] in the order they were first added.
#include <string>

#include "MainCode/Data/TGameData.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteItems(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    nlohmann::json items = nlohmann::json::array();
    for (const auto& stack : data->GetItemList())
        if (stack->count != 0) items.push_back(nlohmann::json::array({stack->id, stack->count}));
    document["items"] = items;
}

const kvreplay::StateFieldRegistration items("items", &WriteItems);

}  // namespace
