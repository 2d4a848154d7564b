/*
 * Carries the menus' requests to the field loop they were opened over and to the window. Every
 * call takes a null host, and most also take missing game data. When no character stands on the
 * field, the played party record from the game data is read or written instead, so the pages work
 * with or without a field. ChangePlayer swaps the controlled member while keeping its place and
 * motion. LeaveToLoad replaces the loops with a load behind a scene change.
 */
#include "MainCode/Menu/TMenuHost.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TDerivedStats.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace menuhost {

namespace {
// These return null without a host. Most calls use Player to choose between the live character and
// the record path.
TFieldScene* Scene(TFieldLoop* host) { return host ? host->GetFieldScene() : nullptr; }
TPartyMember* Player(TFieldLoop* host) { return host ? host->GetPlayer() : nullptr; }
// The record of the member index currently played, or null without game data.
TPartyRecord* PlayedRecord() {
    TGameData* data = GetGameData();
    return data ? data->GetMember(data->GetMemberIndex()) : nullptr;
}
}  // namespace

std::int32_t GetMusic(TFieldLoop* host) {
    TFieldScene* scene = Scene(host);
    return scene ? scene->GetMusicId() : -1;
}

void RefreshHud(TFieldLoop* host) {
    if (host) host->RefreshHud();
}

void ChangePlayer(TFieldLoop* host, std::int32_t member) {
    // An out-of-range member is ignored before anything is touched.
    if (member < 0 || member >= TGameData::kMembers) return;
    TGameData* data = GetGameData();
    if (!data) return;
    TFieldScene* scene = Scene(host);
    TPartyMember* old = host ? host->GetPlayer() : nullptr;
    if (!scene || !old) {
        // No member on the field: the played record is the member.
        data->SetMemberIndex(member);
        RefreshHud(host);
        return;
    }
    // The old index is kept so that a failed build can be rolled back.
    const std::int32_t before = data->GetMemberIndex();
    data->SetMemberIndex(member);
    // The new member stands where the old one stood, in the same state.
    D3DXMATRIX matrix;
    float motionTime = 0.0f, gravity = 0.0f, groundHeight = 0.0f;
    int controlMode = 0;
    D3DXVECTOR3 velocity, groundNormal;
    // The pose is taken and the old member's state stored in its record before the new member is
    // built.
    old->SavePose(&matrix, &motionTime, &controlMode, &gravity, &velocity, &groundHeight, &groundNormal);
    data->StoreMember(*old);
    // Create may give null. Then the index is put back and the old member stays attached.
    TCountedPtr<TPartyMember> player = TPartyMember::Create(host, member);
    if (!player) {
        // A member that cannot play its weapon's kind: the one on the field stays.
        data->SetMemberIndex(before);
        return;
    }
    // The old member is detached first. The new one is installed in the host and the scene, the
    // scene sets it up, and only then is the saved pose restored.
    old->Detach();
    host->SetPlayer(player);
    player->Attach(scene);
    scene->SetPlayer(player.Get());
    scene->SetupPlayer();
    player->RestorePose(matrix, motionTime, controlMode, gravity, velocity, groundHeight, groundNormal);
    // Called with the weapon id of the member just built.
    data->DropOtherWeponSkills(member, player->GetWeaponId());
    RefreshHud(host);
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
    // Gives 0 with neither a live character nor a record.
    return record ? record->weapon : 0;
}

std::int32_t GetPlayerAccessory(TFieldLoop* host, char slot) {
    if (const TPartyMember* player = Player(host)) return player->GetAccessoryId(slot);
    const TPartyRecord* record = PlayedRecord();
    // 'B' reads index 1, and any other slot character reads index 0.
    return record ? record->accessories[slot == 'B' ? 1 : 0] : 0;
}

void EquipWeapon(TFieldLoop* host, std::int32_t weaponId) {
    if (TPartyMember* player = Player(host)) {
        player->SetWeaponModels(weaponId);
    } else if (TPartyRecord* record = PlayedRecord()) {
        // Without a member on the field the played record is the member.
        record->weapon = weaponId;
    }
    RefreshHud(host);
}

void EquipAccessory(TFieldLoop* host, std::int32_t accessoryId, char slot) {
    if (TPartyMember* player = Player(host)) {
        player->SetAccessory(accessoryId, slot);
    } else if (TPartyRecord* record = PlayedRecord()) {
        // The same slot mapping as GetPlayerAccessory.
        record->accessories[slot == 'B' ? 1 : 0] = accessoryId;
    }
    RefreshHud(host);
}

TStatusGauge* GetStatusGauge(TFieldLoop* host) { return host ? host->GetStatusGauge() : nullptr; }
TSkillGauge* GetSkillGauge(TFieldLoop* host) { return host ? host->GetSkillGauge() : nullptr; }

void DrawStatusGauge(TFieldLoop* host, float x, float y) {
    // The float position is truncated to whole pixels.
    if (TStatusGauge* gauge = GetStatusGauge(host)) gauge->Draw(static_cast<int>(x), static_cast<int>(y));
}

int GetSkillGaugeSlot(TFieldLoop* host) {
    if (TSkillGauge* gauge = GetSkillGauge(host)) return gauge->GetSelected();
    const TGameData* data = GetGameData();
    // Without a gauge the game data's selected slot is read, and without game data it is 0.
    return data ? data->GetSelectedSkillSlot() : 0;
}
void SetSkillGaugeSlot(TFieldLoop* host, int slot) {
    if (TSkillGauge* gauge = GetSkillGauge(host)) {
        gauge->SetSelected(slot);
    } else if (TGameData* data = GetGameData()) {
        data->SetSelectedSkillSlot(slot);
    }
}
void DrawSkillGauge(TFieldLoop* host, float x, float y) {
    if (TSkillGauge* gauge = GetSkillGauge(host)) gauge->Draw(static_cast<int>(x), static_cast<int>(y));
}

menu::TStatusValues GetPlayerStatus(TFieldLoop* host) {
    menu::TStatusValues v;
    TGameData* data = GetGameData();
    // Gold always comes from the game data, whichever path fills the rest.
    v.gold = data ? data->GetGold() : 0;
    TPartyMember* player = Player(host);
    if (player) {
        const TPartyCharacterValues r = player->GetRecordValues();
        v.level = r.level;
        v.experience = r.experience;
        v.hp = r.hp;
        v.maxHp = r.maxHp;
        v.mp = r.mp;
        v.maxMp = r.maxMp;
        v.stats = r.stats;
        // Attack adds the weapon table's attack to strength, so Str 20 with a weapon of attack 15
        // gives 35. Defence is vitality alone.
        v.attack = player->GetStr() + FindWepon(player->GetWeaponId()).attack;
        v.defence = player->GetVit();
        v.rates = {player->GetFireRate(), player->GetWaterRate(), player->GetWindRate(),
                   player->GetSoilRate(),  player->GetLightRate(), player->GetDarkRate()};
        v.bonuses = {player->GetStrBonus(), player->GetVitBonus(), player->GetIntBonus(), player->GetMenBonus()};
    } else if (const TPartyRecord* r = PlayedRecord()) {
        // No member on the field: the played record with what it wears and its slotted
        // skills (the skill page may have changed them) stands in for the member.
        const std::int32_t member = data->GetMemberIndex();
        // Bonuses are applied first, so the derived stats below include the skills now slotted.
        data->ApplySkillBonuses(member);
        const derived::TRecordStats d = derived::OfRecord(member);
        v.level = r->level;
        v.experience = r->experience;
        v.hp = r->hp;
        v.maxHp = r->maxHp;
        v.mp = r->mp;
        v.maxMp = r->maxMp;
        v.stats = r->stats;
        // Derived stat 0 plays the part of strength and stat 1 that of defence, matching the live
        // path.
        v.attack = d.stats[0] + FindWepon(r->weapon).attack;
        v.defence = d.stats[1];
        v.rates = d.rates;
        v.bonuses = d.bonuses;
    }
    // With neither a character nor a record, only gold is set here.
    return v;
}

void RestorePlayer(TFieldLoop* host) {
    TPartyMember* player = Player(host);
    if (!player) return;
    // Each gauge gets a full maximum added.
    player->AddHp(player->GetMaxHp());
    player->AddMp(player->GetMaxMp());
    player->EmptyItemGauge();
}

void Capture(TGameWnd* window, TSprite8& out, const std::string& key, TLoop* state) {
    // Without a window, out is left untouched.
    if (window) window->MakeCaptureSprite(out, key, state);
}

void CaptureHost(TGameWnd* window, TSprite8& out, const std::string& key, TFieldLoop* host) {
    if (window) window->MakeCaptureSprite(out, key, host);
}

TSprite8* GetGlyph(TFieldLoop* host, char c) {
    TGlyphAtlas* atlas = host ? host->GetGlyphAtlas() : nullptr;
    // Points into the host's atlas, and is null when the host or its atlas is missing.
    return atlas ? &atlas->GetGlyph(c) : nullptr;
}

TLoop* CreateTitle(TGameWnd* window) { return new TTitleLoop(window); }

void LeaveToLoad(TGameWnd* window, int slot, std::int32_t music) {
    if (!window) return;
    // The music is held before the change loop is created with the same id.
    HoldMusic(music);
    TLoop* change = TChangeLoop::CreateLoad(window, slot, music);
    // The loops are trimmed before the change loop is queued.
    window->TrimLoops(1);
    window->QueueLoop(change);
}

}  // namespace menuhost
