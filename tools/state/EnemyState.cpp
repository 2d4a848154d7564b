// On a battle map: the enemies that stand (type, HP, the basic state and where, by object id), how many
// the pool counts live, and the types defeated in the order of their deaths. Nothing elsewhere.
#include <cmath>

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "tools/replay/StateDocument.h"

namespace {

// To a hundredth, so that a document reads the same wherever the last bits of a float land.
nlohmann::json Point(const D3DXVECTOR3& p) {
    const auto rounded = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return nlohmann::json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
}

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
                               {"state", enemy->GetBasicState()}, {"position", Point(enemy->GetPosition())}});
        document["enemies"] = {{"live", pool->GetLiveCount()}, {"standing", enemies}, {"defeated", pool->GetDefeated()}};
        return;
    }
}

const kvreplay::StateFieldRegistration enemies("enemies", &WriteEnemies);

}  // namespace
