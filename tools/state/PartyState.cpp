// The played party member, while a field host holds one: its level and experience with a
// pending level up and the gains still to show, its stats, the weapon's ability points, the
// accessories worn (its record learns them only when the member is stored), the skills its
// record has learnt, the running status conditions and what it is doing (control
// mode and action state).
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "tools/replay/StateDocument.h"

namespace {

TPartyMember* FindPlayer(const kvreplay::StateContext& context) {
    if (!context.window) return nullptr;
    for (const auto& loop : context.window->GetLoops())
        if (auto* field = dynamic_cast<TFieldLoop*>(loop.Get())) return field->GetPlayer();
    return nullptr;
}

void WriteParty(const kvreplay::StateContext& context, nlohmann::json& document) {
    TPartyMember* player = FindPlayer(context);
    if (!player) return;
    nlohmann::json party;
    party["member"] = player->GetMemberIndex();
    party["level"] = player->GetLevel() + 1;
    party["exp"] = player->GetExp();
    party["levelUpPending"] = player->IsLevelUpPending();
    party["gainsQueued"] = player->GetGainQueue().size();
    party["stats"] = nlohmann::json::array({player->GetStr(), player->GetVit(), player->GetInt(), player->GetMen()});
    party["maxHp"] = player->GetMaxHp();
    party["maxMp"] = player->GetMaxMp();
    party["weapon"] = player->GetWeaponId();
    party["accessories"] = nlohmann::json::array({player->GetAccessoryId('A'), player->GetAccessoryId('B')});
    party["weaponAbp"] = player->GetWeaponAbp();
    party["controlMode"] = player->GetControlMode();
    party["actionState"] = player->GetActionState();
    static const char* const kNames[] = {"boost1", "boost2", "poison", "sickness",
                                         "confusion", "fear", "slow", "silence"};
    nlohmann::json statuses = nlohmann::json::object();
    for (int s = 0; s < TPartyMember::kStatusCount; ++s) {
        const int ticks = player->GetStatusTimer(static_cast<TPartyMember::Status>(s)).ticks;
        if (ticks > 0) statuses[kNames[s]] = ticks;
    }
    party["statuses"] = statuses;
    if (TGameData* data = GetGameData())
        if (const TPartyRecord* record = data->GetMember(player->GetMemberIndex())) {
            party["learnt"] = record->learned;
            party["skillSlots"] = record->skillSlots;
        }
    document["played"] = party;
}

const kvreplay::StateFieldRegistration played("played", &WriteParty);

}  // namespace
