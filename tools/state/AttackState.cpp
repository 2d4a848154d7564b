// On a field map: what the played party member fights with. "hands": the weapon ids in its left
// and right hand (null for an empty hand; the two-handed kind holds one in each). "attacks":
// its live hit volumes in launch order (body strikes, shots and arrows alike), each with where
// it is, its hit flags and attacker code, whether it can still hit, and for the counted and
// timed ones the hits and ticks it has left. Lengths to a thousandth, as the field's.
#include <cmath>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/THitVolume.h"
#include "tools/replay/StateDocument.h"

namespace {

double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

nlohmann::json Hand(const TCountedPtr<TWeponInstance>& weapon) {
    return weapon ? nlohmann::json(weapon->id) : nlohmann::json(nullptr);
}

nlohmann::json Attack(THitVolume& volume) {
    nlohmann::json a;
    D3DXVECTOR3 at(0, 0, 0);
    if (TFrame8* frame = volume.GetHitFrame()) frame->GetWorldPosition(&at);
    a["at"] = nlohmann::json::array({Rounded(at.x), Rounded(at.y), Rounded(at.z)});
    a["flags"] = volume.GetHitFlags();
    a["attacker"] = volume.GetAttackerCode();
    a["active"] = volume.IsActive();
    if (const auto* counted = dynamic_cast<const THitVolumeCounted*>(&volume)) a["hitsLeft"] = counted->GetHitsLeft();
    if (const auto* timed = dynamic_cast<const THitVolumeCountedTimed*>(&volume)) a["ticksLeft"] = timed->GetLifetimeLeft();
    else if (const auto* plain = dynamic_cast<const THitVolumeTimed*>(&volume)) a["ticksLeft"] = plain->GetLifetimeLeft();
    return a;
}

void WriteAttacks(const kvreplay::StateContext& context, nlohmann::json& document) {
    TPartyMember* player = kvreplay::FindFieldPlayer(context);
    if (!player) return;
    document["hands"] = {{"left", Hand(player->GetLeftWeapon())}, {"right", Hand(player->GetRightWeapon())}};
    nlohmann::json attacks = nlohmann::json::array();
    for (const auto& volume : player->GetAttackObjects())
        if (volume) attacks.push_back(Attack(*volume));
    document["attacks"] = attacks;
}

const kvreplay::StateFieldRegistration attacks("attacks", &WriteAttacks);

}  // namespace
