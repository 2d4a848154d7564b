#include "MainCode/Character/TPartyMemberKind.h"

#include "MainCode/Character/TPartyStandIn.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSkillTable.h"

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

// The control modes 0-18 of every kind, and 19, which runs the action state's handler.
// Temporary: the bodies of the control modes 0-18 come with the control modes; until then
// they hold the member still.
class TPartyControlTable {
public:
    using ControlHandler = TPartyMember::ControlHandler;
    static const ControlHandler (&Table())[TPartyMember::kControlModes] {
        static const ControlHandler table[TPartyMember::kControlModes] = {
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlStandIn,
            &TPartyMember::ControlStandIn, &TPartyMember::ControlAction,
        };
        return table;
    }
};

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
    // Temporary: the kinds' skill maps come with their moves.
}

template <int Kind>
void TPartyMemberKind<Kind>::SetControlMode(int mode) {
    ApplyControlMode(mode, TPartyControlTable::Table());
}

template <int Kind>
void TPartyMemberKind<Kind>::StartAction(int state) {
    SetControlMode(kModeAction);
    TFighter::SetActionState(state);
    // Temporary: no kind has its action-state table yet: the state holds still in its
    // current motion.
    actionHandler_ = nullptr;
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
    // Temporary: the attack release comes with the command processing.
}

template <int Kind>
void TPartyMemberKind<Kind>::OnSkillReleased() {
    // Temporary: the skill release comes with the command processing.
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
