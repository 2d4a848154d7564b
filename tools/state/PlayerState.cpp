// On a field map: what the played party member is doing: its weapon kind, control mode and
// action state (0 outside an action); its HP and MP are the field's. Nothing elsewhere.
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TWeponTable.h"
#include "tools/replay/StateDocument.h"

namespace {

void WritePlayer(const kvreplay::StateContext& context, nlohmann::json& document) {
    TPartyMember* player = kvreplay::FindFieldPlayer(context);
    if (!player) return;
    const bool acting = player->GetControlMode() == TPartyMember::kModeAction;
    document["player"] = {{"weaponKind", FindWepon(player->GetWeaponId()).kind},
                          {"mode", player->GetControlMode()},
                          {"action", acting ? player->GetActionState() : 0}};
}

const kvreplay::StateFieldRegistration player("player", &WritePlayer);

}  // namespace
