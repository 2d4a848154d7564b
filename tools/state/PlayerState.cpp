// On a field map: what the played party member is doing: its weapon kind, control mode, action
// state (0 outside an action) and how hard it was last struck (its reaction level: 1 at ease, 10
// flinching, 100 held, 1000 down, 100000 launched, 1000000 blown away); its HP and MP are the
// field's. Nothing elsewhere.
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
                          {"action", acting ? player->GetActionState() : 0},
                          {"reaction", player->GetReactionLevel()}};
}

const kvreplay::StateFieldRegistration player("player", &WritePlayer);

}  // namespace
