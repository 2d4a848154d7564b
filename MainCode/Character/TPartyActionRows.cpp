/*
 * Refuses action states that the table or the member's model cannot play, ending any running
 * action into idle. Also spawns the ring effect that holds a victim hit with attacker codes 4 or
 * 5.
 */
#include "MainCode/Character/TPartyActionRows.h"

#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"

bool TPartyActionRows::RefuseStart(TPartyMember& member, int state, const std::vector<State>& table) {
    // State 0 never counts as known. The empty State{} row that opens every table can't be
    // started.
    const bool known = state > 0 && state < static_cast<int>(table.size()) && table[state].family;
    const TMesh8* model = member.GetModel();
    // The motion must index an animation the model has. A motion of -1 or 60 on a 60-animation
    // model is refused.
    if (known && model && table[state].motion >= 0 && table[state].motion < model->GetAnimationCount()) return false;
    // States come from data and input; a bad one must not leave the member playing on in a
    // state it never entered.
    if (member.GetControlMode() == kModeAction) {
        member.ResetCommands();
        member.SetControlMode(kModeIdle);
    }
    return true;
}

void TPartyActionRows::SpawnHoldRing(TFighter& attacker, TFighter* victim, int attackerCode) {
    if (attackerCode != 4 && attackerCode != 5) return;
    TEffectManager* effects = attacker.GetEffectManager();
    if (!effects || !victim) return;
    D3DXVECTOR3 at = victim->GetPosition();
    at.z -= 0.1f;
    const D3DXVECTOR3 front = attacker.GetFrontVector();
    const float white[4] = {1, 1, 1, 1};
    const float size = attacker.GetSize();
    // The ring is scaled at twice the attacker's size on every axis: size 1.5 gives 3, 3, 3.
    const D3DXVECTOR3 scale(2 * size, 2 * size, 2 * size);
    TFieldScene* scene = attacker.GetScene();
    // With no scene, the effect spawns with no parent frame.
    TFrame8* parent = scene ? scene->GetSceneFrame() : nullptr;
    TEffect* effect = effects->Spawn(attackerCode == 4 ? 700 : 701, &at, &front, parent, scene, white, &scale);
    // If the spawn fails or yields a non-mesh effect, no ids or duration are set.
    if (auto* held = dynamic_cast<TMeshEffect*>(effect)) {
        held->SetTargetId(victim->GetObjectId());
        held->SetOwnerId(attacker.GetObjectId());
        held->SetDuration(attackerCode == 4 ? 300 : 500);
    }
}
