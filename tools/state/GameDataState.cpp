// The chapter, and once the game-state object exists its gold and the flags and variables
// that are not zero (by index).
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteChapter(const kvreplay::StateContext&, nlohmann::json& document) {
    document["chapter"] = GetChapterNumber();
}

void WriteGameData(const kvreplay::StateContext&, nlohmann::json& document) {
    TGameData* data = GetGameData();
    if (!data) return;
    document["gold"] = data->GetGold();
    nlohmann::json flags = nlohmann::json::object();
    for (int i = 0; i < TGameData::kFlags; ++i)
        if (const int v = data->GetFlag(i)) flags[std::to_string(i)] = v;
    document["flags"] = flags;
    nlohmann::json variables = nlohmann::json::object();
    for (int i = 0; i < TGameData::kVariables; ++i)
        if (const int v = data->GetVariable(i)) variables[std::to_string(i)] = v;
    document["variables"] = variables;
}

const kvreplay::StateFieldRegistration chapter("chapter", &WriteChapter);
const kvreplay::StateFieldRegistration gameData("gold, flags, variables", &WriteGameData);

}  // namespace
