// On a field map: what the played party member is doing: its weapon kind, control mode and
// action state (0 outside an action); its HP and MP are the field's. Nothing elsewhere.
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "tools/replay/StateDocument.h"

namespace {

void WritePlayer(const kvreplay::StateContext& context, nlohmann::json& document) {
    if (!context.window) return;
    for (const auto& loop : context.window->GetLoops()) {
        const auto* host = dynamic_cast<const TFieldLoop*>(loop.Get());
        TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
        TPartyMember* player = scene ? scene->GetPlayer() : nullptr;
        if (!player) continue;
        const bool acting = player->GetControlMode() == TPartyMember::kModeAction;
        document["player"] = {{"weaponKind", FindWepon(player->GetWeaponId()).kind},
                              {"mode", player->GetControlMode()},
                              {"action", acting ? player->GetActionState() : 0}};
        return;
    }
}

const kvreplay::StateFieldRegistration player("player", &WritePlayer);

}  // namespace
