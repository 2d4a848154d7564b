#include "MainCode/Menu/TMenuHost.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace menuhost {

namespace {
TFieldScene* Scene(TFieldLoop* host) { return host ? host->GetFieldScene() : nullptr; }
TPartyMember* Player(TFieldLoop* host) {
    TFieldScene* scene = Scene(host);
    return scene ? scene->GetPlayer() : nullptr;
}
TPartyRecord* PlayedRecord() {
    TGameData* data = GetGameData();
    return data ? data->GetMember(data->GetMemberIndex()) : nullptr;
}
}  // namespace

std::int32_t GetMusic(TFieldLoop* host) {
    TFieldScene* scene = Scene(host);
    return scene ? scene->GetMusicId() : -1;
}

// Temporary: the HUD joins the host with the battle display; nothing to refresh until then.
void RefreshHud(TFieldLoop*) {}

void ChangePlayer(TFieldLoop*, std::int32_t member) {
    // Temporary: until the host rebuilds its party member, only the played record changes.
    if (member < 0 || member >= TGameData::kMembers) return;
    if (TGameData* data = GetGameData()) data->SetMemberIndex(member);
}

bool IsPlayerTalking(TFieldLoop* host) {
    const TPartyMember* player = Player(host);
    return player && player->IsTalking();
}

std::int32_t GetTalkTarget(TFieldLoop* host) {
    const TPartyMember* player = Player(host);
    return player ? player->GetTalkTarget() : -1;
}

void StorePlayer(TFieldLoop* host) {
    const TPartyMember* player = Player(host);
    TGameData* data = GetGameData();
    if (player && data) data->StoreMember(*player);
}

std::int32_t GetPlayerWeapon(TFieldLoop* host) {
    if (const TPartyMember* player = Player(host)) return player->GetWeaponId();
    const TPartyRecord* record = PlayedRecord();
    return record ? record->weapon : 0;
}

std::int32_t GetPlayerAccessory(TFieldLoop* host, char slot) {
    if (const TPartyMember* player = Player(host)) return player->GetAccessoryId(slot);
    const TPartyRecord* record = PlayedRecord();
    return record ? record->accessories[slot == 'B' ? 1 : 0] : 0;
}

// Temporary: the live member takes its new weapon's record and meshes once it can be given
// one; until then the played record holds the change, as a stored member would.
void EquipWeapon(TFieldLoop*, std::int32_t weaponId) {
    if (TPartyRecord* record = PlayedRecord()) record->weapon = weaponId;
}

// Temporary: as for the weapon, the played record wears the accessory.
void EquipAccessory(TFieldLoop*, std::int32_t accessoryId, char slot) {
    if (TPartyRecord* record = PlayedRecord()) record->accessories[slot == 'B' ? 1 : 0] = accessoryId;
}

// Temporary: the status gauge joins the host with the battle display.
void DrawStatusGauge(TFieldLoop*, float, float) {}

// Temporary: the skill gauge joins the host with the battle display; the game data's selected
// slot stands for its selection until then.
int GetSkillGaugeSlot(TFieldLoop*) {
    const TGameData* data = GetGameData();
    return data ? data->GetSelectedSkillSlot() : 0;
}
void SetSkillGaugeSlot(TFieldLoop*, int slot) {
    if (TGameData* data = GetGameData()) data->SetSelectedSkillSlot(slot);
}
void DrawSkillGauge(TFieldLoop*, float, float) {}

menu::TStatusValues GetPlayerStatus(TFieldLoop* host) {
    menu::TStatusValues v;
    TGameData* data = GetGameData();
    v.gold = data ? data->GetGold() : 0;
    if (TPartyMember* player = Player(host)) {
        const TPartyCharacterValues r = player->GetRecordValues();
        v.level = r.level;
        v.experience = r.experience;
        v.hp = r.hp;
        v.maxHp = r.maxHp;
        v.mp = r.mp;
        v.maxMp = r.maxMp;
        v.stats = r.stats;
        v.attack = player->GetStr() + FindWepon(player->GetWeaponId()).attack;
        v.defence = player->GetVit();
        v.rates = {player->GetFireRate(), player->GetWaterRate(), player->GetWindRate(),
                   player->GetSoilRate(),  player->GetLightRate(), player->GetDarkRate()};
        v.bonuses = {player->GetStrBonus(), player->GetVitBonus(), player->GetIntBonus(), player->GetMenBonus()};
        return v;
    }
    if (const TPartyRecord* r = PlayedRecord()) {
        v.level = r->level;
        v.experience = r->experience;
        v.hp = r->hp;
        v.maxHp = r->maxHp;
        v.mp = r->mp;
        v.maxMp = r->maxMp;
        v.stats = r->stats;
        v.attack = r->stats[0] + FindWepon(r->weapon).attack;
        v.defence = r->stats[1];
        v.rates = r->rates;
    }
    return v;
}

void RestorePlayer(TFieldLoop* host) {
    TPartyMember* player = Player(host);
    if (!player) return;
    player->AddHp(player->GetMaxHp());
    player->AddMp(player->GetMaxMp());
    // Temporary: the item-use gauge is emptied once the member lets the inn set it.
}

void Capture(TGameWnd* window, TSprite8& out, const std::string& key, TLoop* state) {
    if (window) window->MakeCaptureSprite(out, key, state);
}

void CaptureHost(TGameWnd* window, TSprite8& out, const std::string& key, TFieldLoop* host) {
    if (window) window->MakeCaptureSprite(out, key, host);
}

// Temporary: the glyph atlas joins the host with the battle display; the ring's counts stay
// blank until then.
TSprite8* GetGlyph(TFieldLoop*, char) { return nullptr; }

TLoop* CreateTitle(TGameWnd* window) { return new TTitleLoop(window); }

void LeaveToLoad(TGameWnd* window, int slot, std::int32_t music) {
    if (!window) return;
    if (music != -1)
        if (TSoundCache* cache = TDSound8::GetInstance()->GetCache(2)) cache->Load(static_cast<unsigned>(music));
    TLoop* change = TChangeLoop::CreateLoad(window, slot, music);
    window->TrimLoops(1);
    window->QueueLoop(change);
}

}  // namespace menuhost
