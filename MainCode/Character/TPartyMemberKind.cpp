#include "MainCode/Character/TPartyMemberKind.h"

#include <algorithm>
#include <vector>

#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyStandIn.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"

namespace {

constexpr int kKinds = 12;
constexpr int kCommonSkill = 1;
// The icons of the skills that are moves of the air.
constexpr int kFirstAirIcon = 32;
constexpr int kLastAirIcon = 36;

const TPartyKindInfo kKindInfo[kKinds] = {
    {33, 10, false, true, {"hero01", "heroine01"}},
    {33, 10, false, true, {"hero01", "heroine01"}},
    {35, 10, true, true, {"hero02", "heroine02"}},
    {35, 10, true, false, {nullptr, "heroine03"}},
    {35, 10, true, false, {nullptr, "heroine03"}},
    {31, 10, false, true, {"hero04", nullptr}},
    {31, 10, false, true, {"hero04", nullptr}},
    {31, 10, false, true, {"hero04", nullptr}},
    {35, 10, true, true, {"hero05", nullptr}},
    {31, 10, false, true, {nullptr, "heroine06"}},
    {31, 10, true, false, {"hero07", nullptr}},
    {29, 3, true, false, {nullptr, "heroine08"}},
};

// Kind 8 holds a second record in the left hand: the weapon id + 10000.
constexpr int kSecondHandOffset = 10000;

}  // namespace

const TPartyKindInfo& GetPartyKindInfo(int kind) { return kKindInfo[kind >= 0 && kind < kKinds ? kind : 0]; }

const TPartyKindMoves* GetPartyKindMoves(int kind) {
    switch (kind) {
        case 0:
            return &PartyKind0Moves();
        case 1:
            return &PartyKind1Moves();
        case 2:
            return &PartyKind2Moves();
        default:
            return nullptr;
    }
}

template <int Kind>
TPartyMemberKind<Kind>::TPartyMemberKind(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName)
    : TPartyMember(record, modelName, host, GetPartyKindInfo(Kind).commandCapacity) {
    chain_ = false;
    InitCommandMaps();
    SetControlMode(0);
    leftAfterImage_ = TAfterImage::Create(GetLeftWeaponFrame(), this);
    rightAfterImage_ = TAfterImage::Create(GetRightWeaponFrame(), this);
    SetWeaponModels(record.weapon);
    // Temporary: the accessories come with equipment (the ids are kept for the record).
}

template <int Kind>
TPartyMemberKind<Kind>::~TPartyMemberKind() = default;

template <int Kind>
void TPartyMemberKind<Kind>::InitCommandMaps() {
    // The common skills 1-5 of the kinds whose maps hold them; the kinds' weapon skills
    // follow.
    if (Kind == 0 || Kind == 1 || Kind == 2 || Kind == 5 || Kind == 6 || Kind == 7)
        for (int skill = 1; skill <= 5; ++skill) {
            shortPress_[skill] = 1 + 4 * skill;
            longPress_[skill] = 3 + 4 * skill;
        }
    if (const TPartyKindMoves* moves = GetPartyKindMoves(Kind))
        for (const TPartyKindMoves::WeaponSkill& skill : moves->weaponSkills) {
            shortPress_[skill.id] = skill.shortPress;
            longPress_[skill.id] = skill.longPress;
        }
}

template <int Kind>
void TPartyMemberKind<Kind>::SetControlMode(int mode) {
    ApplyControlMode(mode, TPartyControlTable::Table());
}

template <int Kind>
void TPartyMemberKind<Kind>::StartAction(int state) {
    // Temporary: a kind whose moves are not built holds only the common states 0-24.
    static const std::vector<ActionState> common = TPartyControlTable::CommonBlock();
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    const std::vector<ActionState>& table = moves ? moves->actions : common;
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

template <int Kind>
bool TPartyMemberKind<Kind>::IsAirAction(int state) {
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    if (!moves) return false;
    return std::find(moves->airStates.begin(), moves->airStates.end(), state) != moves->airStates.end();
}

template <int Kind>
bool TPartyMemberKind<Kind>::IsAirSkill(int skillId, int state) {
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    if (!moves || !moves->airSkillByIcon) return IsAirAction(state);
    const int icon = FindSkill(skillId).icon;
    return icon >= kFirstAirIcon && icon <= kLastAirIcon;
}

template <int Kind>
void TPartyMemberKind<Kind>::OnAttackHeld() {
    // Temporary: a kind whose moves are not built has no charges.
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    if (!moves) return;
    if (attackHold_ <= kHoldTicks || attackHold_ == -1) return;
    attackHold_ = -1;
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingAttack, 0);
        return;
    }
    if (!CanControl()) return;
    if (controlMode_ >= kModeIdle && controlMode_ <= kModeRun)
        StartAction(moves->holdGround);
    else if (controlMode_ == kModeDash)
        StartAction(moves->holdDash);
    else if (IsHighAboveGround())
        StartAction(moves->holdAir);
}

template <int Kind>
int TPartyMemberKind<Kind>::GetSkillAction(int skillId, bool held) {
    if (skillId == 0) return 0;
    const int skillKind = FindSkill(skillId).kind;
    if (skillKind == kCommonSkill) return held ? 3 : 1;
    if (skillKind == 0 || skillKind == Kind + 4) return (held ? longPress_ : shortPress_)[skillId];
    return -1;
}

template <int Kind>
void TPartyMemberKind<Kind>::OnAttackReleased() {
    // Temporary: a kind whose moves are not built has no attacks.
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    if (!moves) return;
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    switch (controlMode_) {
        case kModeDash:
            StartAction(moves->releaseDash);
            break;
        case kModeJump:
        case kModeFall:
            chain_ = false;
            StartAction(moves->releaseAir);
            break;
        case kModeAction:
            PushCommand(1);
            break;
        default:
            StartAction(moves->releaseGround);
            break;
    }
}

template <int Kind>
void TPartyMemberKind<Kind>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    // Temporary: the hooks of kinds 3 to 11 come with their moves; until then those of kinds 3,
    // 4, 8 and 10 are kind 0's.
    const TPartyKindMoves* moves = GetPartyKindMoves(Kind);
    constexpr bool kind0Hook = Kind == 3 || Kind == 4 || Kind == 8 || Kind == 10;
    const TPartyKindMoves::HitHook hook =
        moves ? moves->hitHook : (kind0Hook ? TPartyKindMoves::kLiftAndRings : TPartyKindMoves::kNoHook);
    if (hook == TPartyKindMoves::kNoHook || alreadyHit) return;
    switch (attackerCode) {
        case 1:
        case 2:
            // A strike of the air combo lifts and carries the member; a press queued meanwhile
            // lets the combo go on.
            SetVerticalSpeed(attackerCode == 1 ? 0.05f : 0.06f);
            frame_->Translate(0, 0, -0.2f, true);
            if (PopCommand() == 1) chain_ = true;
            break;
        case 3:
            SetVerticalSpeed(0.07f);
            frame_->Translate(0, 0, -0.1f, true);
            break;
        case 4:
        case 5: {
            if (hook != TPartyKindMoves::kLiftAndRings) break;
            TEffectManager* effects = GetEffectManager();
            if (!effects || !victim) break;
            D3DXVECTOR3 at = victim->GetPosition();
            at.z -= 0.1f;
            const D3DXVECTOR3 front = GetFrontVector();
            const float white[4] = {1, 1, 1, 1};
            const D3DXVECTOR3 scale(2 * size_, 2 * size_, 2 * size_);
            TFrame8* parent = scene_ ? scene_->GetSceneFrame() : nullptr;
            TEffect* effect = effects->Spawn(attackerCode == 4 ? 700 : 701, &at, &front, parent, scene_, white, &scale);
            if (auto* held = dynamic_cast<TMeshEffect*>(effect)) {
                held->SetTargetId(victim->GetObjectId());
                held->SetOwnerId(GetObjectId());
                held->SetDuration(attackerCode == 4 ? 300 : 500);
            }
            break;
        }
        default:
            break;
    }
}

template <int Kind>
void TPartyMemberKind<Kind>::SetWeaponModels(int weaponId) {
    const int kind = FindWepon(weaponId).kind;
    const TPartyKindInfo& hands = GetPartyKindInfo(kind);
    const int leftId = kind == 8 ? weaponId + kSecondHandOffset : weaponId;
    SetLeftWeapon(hands.leftHand ? CopyWepon(leftId) : TCountedPtr<TWeponInstance>());
    SetRightWeapon(hands.rightHand ? CopyWepon(weaponId) : TCountedPtr<TWeponInstance>());
}

template class TPartyMemberKind<0>;
template class TPartyMemberKind<1>;
template class TPartyMemberKind<2>;
template class TPartyMemberKind<3>;
template class TPartyMemberKind<4>;
template class TPartyMemberKind<5>;
template class TPartyMemberKind<6>;
template class TPartyMemberKind<7>;
template class TPartyMemberKind<8>;
template class TPartyMemberKind<9>;
template class TPartyMemberKind<10>;
template class TPartyMemberKind<11>;

namespace {

template <int Kind>
TPartyMember* Build(TFieldLoop* host, const TPartyRecord& record, const std::string& model) {
    return new TPartyMemberKind<Kind>(host, record, model);
}

using Builder = TPartyMember* (*)(TFieldLoop*, const TPartyRecord&, const std::string&);
const Builder kBuilders[kKinds] = {Build<0>, Build<1>, Build<2>, Build<3>, Build<4>,  Build<5>,
                                   Build<6>, Build<7>, Build<8>, Build<9>, Build<10>, Build<11>};

}  // namespace

TCountedPtr<TPartyMember> TPartyMember::Create(TFieldLoop* host, int memberIndex) {
    standin::TPartyServices& services = standin::PartyServices();
    TGameData* data = GetGameData();
    if (!data) return TCountedPtr<TPartyMember>();
    if (TPartyMember* played = services.GetPlayer(host)) {
        data->SetSelectedSkillSlot(services.GetSkillGaugeSlot(host));
        data->StoreMember(*played);
    }
    // Only the hero and the heroine play, each with the kinds of their own list.
    const TPartyRecord* record = memberIndex == 0 || memberIndex == 1 ? data->GetMember(memberIndex) : nullptr;
    if (!record) return TCountedPtr<TPartyMember>();
    const int kind = FindWepon(record->weapon).kind;
    if (kind < 0 || kind >= kKinds || !kKindInfo[kind].models[memberIndex]) return TCountedPtr<TPartyMember>();
    TCountedPtr<TPartyMember> member(kBuilders[kind](host, *record, kKindInfo[kind].models[memberIndex]));
    data->ApplySkillBonuses(memberIndex);
    // Temporary: the colour region of the model comes with the bodies and sounds.
    return member;
}
