// On a battle map: the enemies that stand (type, HP and the basic state, by object id), how many
// the pool counts live, and the types defeated in the order of their deaths. Nothing elsewhere.
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteEnemies(const kvreplay::StateContext& context, nlohmann::json& document) {
    if (!context.window) return;
    for (const auto& loop : context.window->GetLoops()) {
        const auto* host = dynamic_cast<const TFieldLoop*>(loop.Get());
        TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
        TEnemyPool* pool = scene ? scene->GetEnemyPool() : nullptr;
        if (!pool) continue;
        nlohmann::json enemies = nlohmann::json::array();
        for (const auto& [id, enemy] : pool->GetLive())
            enemies.push_back({{"id", id}, {"type", enemy->GetKind()}, {"hp", enemy->GetHp()},
                               {"state", enemy->GetBasicState()}});
        document["enemies"] = {{"live", pool->GetLiveCount()}, {"standing", enemies}, {"defeated", pool->GetDefeated()}};
        return;
    }
}

const kvreplay::StateFieldRegistration enemies("enemies", &WriteEnemies);

}  // namespace
