#include "MainCode/Character/TPartyMemberKind.h"

#include <vector>

#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind11.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"

namespace {

constexpr int kKinds = 12;
constexpr int kCommonSkill = 1;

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

const TPartyControlTable::ControlHandler (&TPartyControlTable::Table())[TPartyMember::kControlModes] {
    static const ControlHandler table[TPartyMember::kControlModes] = {
        &P::ControlIdle,          &P::ControlWalk,           &P::ControlRun,
        &P::ControlRun,           &P::ControlJump,           &P::ControlFall,
        &P::ControlLand,          &P::ControlFlinchBack,     &P::ControlFlinchForward,
        &P::ControlKnockDownBack, &P::ControlKnockDownForward, &P::ControlDown,
        &P::ControlDown,          &P::ControlLaunched,       &P::ControlLaunchFall,
        &P::ControlBounce,        &P::ControlHold,           &P::ControlRecoveryAttack,
        &P::ControlUseItem,       &P::ControlAction,
    };
    return table;
}

const std::vector<TPartyControlTable::State>& TPartyControlTable::Actions(int kind) {
    static const std::vector<State> common = CommonBlock();
    static const std::vector<State> kind0 = Kind0();
    return kind == 0 ? kind0 : common;
}

// States 0-24, the same in every kind: the common skills.
std::vector<TPartyControlTable::State> TPartyControlTable::CommonBlock() {
    return {
        State{},
        CommonSkill(19, &P::ActionCommonSkill), EndToIdle(20), CommonSkill(21, &P::ActionCommonSkillCharged),
        EndToIdle(20),
        Skill(22, 5, 7, 6), EndToIdle(23), Skill(24, 5, 7, 8), EndToIdle(23),
        Skill(25, 9, 11, 10, P::kAttackBoost1), EndToIdle(26),
        Skill(27, 9, 11, 12, P::kAttackBoost2), EndToIdle(26),
        Skill(28, 13, 15, 14), EndToIdle(29), Skill(30, 13, 15, 16), EndToIdle(29),
        Skill(31, 17, 19, 18), EndToIdle(32), Skill(33, 17, 19, 20), EndToIdle(32),
        EndTo(34, 22), EndToIdle(35), EndTo(36, 24), EndToIdle(35),
    };
}

std::vector<TPartyControlTable::State> TPartyControlTable::Kind0() {
    std::vector<State> t = CommonBlock();
    AddGroundCombo(t, 33, {37, 38, 39, 40, 41, 42, 43, 44});  // 25-32
    t.push_back(ChargeEnd(56, 34));                            // 33 ground charge
    t.push_back(EndToIdle(42));                                // 34
    AddAirMoves(t, 33, {45, 46, 47, 48, 49, 50, 51, 52});      // 35-42
    AddDashMoves(t, 33, {53, 54, 55, 54});                     // 43-46
    AddGroundSkill(t, {58, 59, 60, 59});                       // 47-50 skill 2000
    AddGroundSkill(t, {61, 54, 62, 54});                       // 51-54 skill 2001
    AddGroundSkill(t, {63, 54, 64, 54});                       // 55-58 skill 2002
    AddJumpOffSkill(t, 35, 41, {65, 66, 67, 68, 69, 70});      // 59-64 skill 2003
    AddDropSkill(t, {71, 72, 73, 74});                         // 65-68 skill 2004
    AddHoverSkill(t, 41, {83, 84, 85, 84});                    // 69-72 skill 2005
    AddGroundSkill(t, {86, 59, 87, 59});                       // 73-76 skill 2006
    AddHoverSkill(t, 41, {91, 84, 92, 84});                    // 77-80 skill 2007
    AddGroundSkill(t, {93, 89, 94, 89});                       // 81-84 skill 2008
    AddHoverSkill(t, 41, {97, 84, 98, 84});                    // 85-88 skill 2009
    AddGroundSkill(t, {99, 40, 100, 40});                      // 89-92 skill 2010
    AddGroundSkill(t, {103, 59, 104, 59});                     // 93-96 skill 2011
    AddGroundSkill(t, {105, 59, 106, 59});                     // 97-100 skill 2012
    AddJumpOffSkill(t, 35, 41, {109, 110, 67, 111, 112, 67});  // 101-106 skill 2013
    AddGroundSkill(t, {113, 40, 114, 40});                     // 107-110 skill 2014
    AddJumpOffSkill(t, 35, 41, {117, 118, 67, 117, 118, 67});  // 111-116 skill 2015
    return t;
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
    SetAccessory(record.accessories[0], 'A');
    SetAccessory(record.accessories[1], 'B');
}

template <int Kind>
TPartyMemberKind<Kind>::~TPartyMemberKind() = default;

// The kinds 1 to 11 have their own weapon skills, moves and charges (TPartyMemberKindN); the
// general definitions below are kind 0's.
template <int Kind>
void TPartyMemberKind<Kind>::InitCommandMaps() {
    FillCommandMaps({{2000, 47, 49},  {2001, 51, 53},   {2002, 55, 57},   {2003, 59, 62},
                     {2004, 65, 67},  {2005, 69, 71},   {2006, 73, 75},   {2007, 77, 79},
                     {2008, 81, 83},  {2009, 85, 87},   {2010, 89, 91},   {2011, 93, 95},
                     {2012, 97, 99},  {2013, 101, 104}, {2014, 107, 109}, {2015, 111, 114}});
}

template <int Kind>
void TPartyMemberKind<Kind>::FillCommandMaps(std::initializer_list<std::array<int, 3>> weaponSkills) {
    for (int skill = 1; skill <= 5; ++skill) {
        shortPress_[skill] = 1 + 4 * skill;
        longPress_[skill] = 3 + 4 * skill;
    }
    for (const std::array<int, 3>& skill : weaponSkills) {
        shortPress_[skill[0]] = skill[1];
        longPress_[skill[0]] = skill[2];
    }
}

template <int Kind>
void TPartyMemberKind<Kind>::SetControlMode(int mode) {
    ApplyControlMode(mode, TPartyControlTable::Table());
}

template <int Kind>
void TPartyMemberKind<Kind>::StartAction(int state) {
    const std::vector<ActionState>& table = TPartyControlTable::Actions(Kind);
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

template <int Kind>
void TPartyMemberKind<Kind>::StartCheckedAction(int state, const std::vector<ActionState>& table) {
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

template <int Kind>
bool TPartyMemberKind<Kind>::IsAirAction(int state) {
    switch (state) {
        case 65: case 67: case 69: case 71: case 77: case 79: case 85: case 87:
            return true;
        default:
            return false;
    }
}

template <int Kind>
bool TPartyMemberKind<Kind>::IsAirSkill(int skillId, int state) {
    if constexpr (Kind == 1) {
        const int icon = FindSkill(skillId).icon;
        return icon >= 32 && icon <= 36;
    }
    return IsAirAction(state);
}

template <int Kind>
void TPartyMemberKind<Kind>::OnAttackHeld() {
    StartHeldAttack(33, 45, 41);
}

template <int Kind>
void TPartyMemberKind<Kind>::StartHeldAttack(int groundCharge, int dashCharge, int airCharge) {
    if (attackHold_ <= kHoldTicks || attackHold_ == -1) return;
    attackHold_ = -1;
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingAttack, 0);
        return;
    }
    if (!CanControl()) return;
    if (controlMode_ >= kModeIdle && controlMode_ <= kModeRun)
        StartAction(groundCharge);
    else if (controlMode_ == kModeDash)
        StartAction(dashCharge);
    else if (IsHighAboveGround())
        StartAction(airCharge);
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
    StartReleasedAttack(43, 35, 25);
}

template <int Kind>
void TPartyMemberKind<Kind>::StartReleasedAttack(int dashAttack, int airAttack, int groundAttack) {
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    switch (controlMode_) {
        case kModeDash:
            StartAction(dashAttack);
            break;
        case kModeJump:
        case kModeFall:
            chain_ = false;
            StartAction(airAttack);
            break;
        case kModeAction:
            PushCommand(1);
            break;
        default:
            StartAction(groundAttack);
            break;
    }
}

template <int Kind>
void TPartyMemberKind<Kind>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    // Kinds 5, 6, 7, 9 and 11 have hooks of their own.
    constexpr bool shared = Kind == 0 || Kind == 1 || Kind == 3 || Kind == 4 || Kind == 8 || Kind == 10;
    // Kind 2's hits only lift and carry.
    constexpr bool liftOnly = Kind == 2;
    if (!(shared || liftOnly) || alreadyHit) return;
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
        case 5:
            if (!liftOnly) SpawnHoldingRing(victim, attackerCode);
            break;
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
// Kind 11 adds its arrows to the frame.
template <>
TPartyMember* Build<11>(TFieldLoop* host, const TPartyRecord& record, const std::string& model) {
    return new TPartyMemberKind11(host, record, model);
}

using Builder = TPartyMember* (*)(TFieldLoop*, const TPartyRecord&, const std::string&);
const Builder kBuilders[kKinds] = {Build<0>, Build<1>, Build<2>, Build<3>, Build<4>,  Build<5>,
                                   Build<6>, Build<7>, Build<8>, Build<9>, Build<10>, Build<11>};

}  // namespace

TCountedPtr<TPartyMember> TPartyMember::Create(TFieldLoop* host, int memberIndex) {
    TGameData* data = GetGameData();
    if (!data) return TCountedPtr<TPartyMember>();
    if (TPartyMember* played = host ? host->GetPlayer() : nullptr) {
        data->SetSelectedSkillSlot(host->GetSkillGauge()->GetSelected());
        data->StoreMember(*played);
    }
    // Only the hero and the heroine play, each with the kinds of their own list.
    const TPartyRecord* record = memberIndex == 0 || memberIndex == 1 ? data->GetMember(memberIndex) : nullptr;
    if (!record) return TCountedPtr<TPartyMember>();
    const int kind = FindWepon(record->weapon).kind;
    if (kind < 0 || kind >= kKinds || !kKindInfo[kind].models[memberIndex]) return TCountedPtr<TPartyMember>();
    TCountedPtr<TPartyMember> member(kBuilders[kind](host, *record, kKindInfo[kind].models[memberIndex]));
    data->ApplySkillBonuses(memberIndex);
    if (TMesh8* model = member->GetModel()) ScanMeshColourRegion(*model);
    return member;
}
