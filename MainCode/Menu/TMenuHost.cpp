#include "MainCode/Menu/TMenuHost.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Script/TScriptStandIn.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

namespace menuhost {

std::int32_t GetMusic(TFieldLoop* host) {
    // Temporary: the field host's scene is reached through the script hooks until the host
    // state joins.
    const standin::TScriptHooks& hooks = standin::ScriptHooks();
    if (!host || !hooks.getFieldScene || !hooks.getSceneMusic) return -1;
    TFieldScene* scene = hooks.getFieldScene(host);
    return scene ? hooks.getSceneMusic(scene) : -1;
}

// Temporary: the HUD joins the host with the battle display; nothing to refresh until then.
void RefreshHud(TFieldLoop*) {}

void ChangePlayer(TFieldLoop*, std::int32_t member) {
    // Temporary: until the host rebuilds its party member, only the played record changes.
    if (member < 0 || member >= TGameData::kMembers) return;
    if (TGameData* data = GetGameData()) data->SetMemberIndex(member);
}

// Temporary: no controlled character stands at a save point until the field's characters join.
bool IsPlayerTalking(TFieldLoop*) { return false; }
std::int32_t GetTalkTarget(TFieldLoop*) { return -1; }
// Temporary: the party record already holds everything while there is no live character.
void StorePlayer(TFieldLoop*) {}

std::int32_t GetPlayerWeapon(TFieldLoop*) {
    // Temporary: the equipped weapon of the played record stands for the live character's.
    TGameData* data = GetGameData();
    if (!data) return 0;
    const TPartyRecord* record = data->GetMember(data->GetMemberIndex());
    return record ? record->weapon : 0;
}

// Temporary: the window's capture joins with the screens' base; the background stays black.
void Capture(TGameWnd*, TSprite8&, const std::string&, TLoop*) {}
void CaptureHost(TGameWnd*, TSprite8&, const std::string&, TFieldLoop*) {}

}  // namespace menuhost

namespace menuhost {
// Temporary: no live character until the field's characters join; the party records, which
// the inn restores as well, are all there is.
void RestorePlayer(TFieldLoop*) {}
}  // namespace menuhost

namespace menuhost {
// Temporary: the glyph atlas joins the host with the battle display; the ring's counts stay
// blank until then.
TSprite8* GetGlyph(TFieldLoop*, char) { return nullptr; }
}  // namespace menuhost

#include "MainCode/TGameWnd.h"
#include "MainCode/TStandInLoop.h"

namespace menuhost {
void LeaveToLoad(TGameWnd* window, int slot, std::int32_t) {
    // Temporary: until the scene change and the field host join, the save goes straight into
    // the game data and the first state takes over from the menu and the field.
    if (TGameData* data = GetGameData()) data->Load(slot, -1);
    if (!window) return;
    window->TrimLoops(1);
    window->QueueLoop(new TStandInLoop(window));
}
}  // namespace menuhost
