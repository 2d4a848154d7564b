#include "MainCode/Character/TPartyMemberKind.h"

#include <vector>

#include "MainCode/Character/TPartyActionRows.h"
#include "MainCode/Character/TPartyMemberKind11.h"
#include "MainCode/Character/TPartyStandIn.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TFieldScene.h"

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

// The control modes of every kind, and the action-state tables of the kinds.
class TPartyControlTable {
public:
    using ControlHandler = TPartyMember::ControlHandler;
    using State = TPartyMember::ActionState;
    using P = TPartyMember;

    static const ControlHandler (&Table())[TPartyMember::kControlModes] {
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

    // The kind's action-state table.
    static const std::vector<State>& Actions(int kind) {
        static const std::vector<State> common = CommonBlock();
        static const std::vector<State> kind0 = Kind0();
        return kind == 0 ? kind0 : common;
    }

private:
    friend class TPartyActionRows;
    static State Make(int motion, TPartyMember::ActionFamily family) {
        State s;
        s.motion = motion;
        s.family = family;
        return s;
    }
    static State Combo(int m, int next, int charge, int end) {
        State s = Make(m, &P::ActionComboStep);
        s.next = next, s.charge = charge, s.end = end;
        return s;
    }
    static State ComboEnd(int m, int charge, int end) {
        State s = Make(m, &P::ActionComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State ChargeEnd(int m, int end) {
        State s = Make(m, &P::ActionChargeEnd);
        s.end = end;
        return s;
    }
    static State ComboEndToIdle(int m, int charge) {
        State s = Make(m, &P::ActionComboEndToIdle);
        s.charge = charge;
        return s;
    }
    static State Skill(int m, int a, int b, int end, unsigned flags = 0) {
        State s = Make(m, &P::ActionSkillStep);
        s.ownA = a, s.ownB = b, s.end = end, s.flags = flags;
        return s;
    }
    static State SkillEndToIdle(int m) { return Make(m, &P::ActionSkillEndToIdle); }
    static State AirSkill(int m, int airAttack, int charge, int a, int b, int end) {
        State s = Make(m, &P::ActionAirSkillStep);
        s.airAttack = airAttack, s.charge = charge, s.ownA = a, s.ownB = b, s.end = end;
        return s;
    }
    static State JumpOff(int m, int next) {
        State s = Make(m, &P::ActionJumpOff);
        s.next = next;
        return s;
    }
    static State WaitLanding(int m, int next) {
        State s = Make(m, &P::ActionWaitLanding);
        s.next = next;
        return s;
    }
    static State Hover(int m, int charge, int end) {
        State s = Make(m, &P::ActionHoverStep);
        s.charge = charge, s.end = end;
        return s;
    }
    static State AirFallEnd(int m, unsigned flags = 0) {
        State s = Make(m, &P::ActionAirFallEnd);
        s.flags = flags;
        return s;
    }
    static State AirCombo(int m, int charge, int next, int end, unsigned flags = 0) {
        State s = Make(m, &P::ActionAirComboStep);
        s.charge = charge, s.next = next, s.end = end, s.flags = flags;
        return s;
    }
    static State AirComboEnd(int m, int charge, int end) {
        State s = Make(m, &P::ActionAirComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State EndTo(int m, int next) {
        State s = Make(m, &P::ActionEndToState);
        s.next = next;
        return s;
    }
    static State EndToIdle(int m) { return Make(m, &P::ActionEndToIdle); }
    static State EndToFall(int m) { return Make(m, &P::ActionEndToFall); }
    static State CommonSkill(int m, int next) {
        State s = Make(m, &P::ActionCommonSkill);
        s.next = next;
        return s;
    }

    // States 0-24, the same in every kind: the common skills.
    static std::vector<State> CommonBlock() {
        return {
            State{},
            CommonSkill(19, 2), EndToIdle(20), CommonSkill(21, 4), EndToIdle(20),
            Skill(22, 5, 7, 6), EndToIdle(23), Skill(24, 5, 7, 8), EndToIdle(23),
            Skill(25, 9, 11, 10, P::kAttackBoost1), EndToIdle(26),
            Skill(27, 9, 11, 12, P::kAttackBoost2), EndToIdle(26),
            Skill(28, 13, 15, 14), EndToIdle(29), Skill(30, 13, 15, 16), EndToIdle(29),
            Skill(31, 17, 19, 18), EndToIdle(32), Skill(33, 17, 19, 20), EndToIdle(32),
            EndTo(34, 22), EndToIdle(35), EndTo(36, 24), EndToIdle(35),
        };
    }

    static std::vector<State> Kind0() {
        std::vector<State> t = CommonBlock();
        const std::vector<State> moves = {
            Combo(37, 27, 33, 26),             // 25 ground combo
            EndToIdle(38),                     // 26
            Combo(39, 29, 33, 28),             // 27
            EndToIdle(40),                     // 28
            Combo(41, 31, 33, 30),             // 29
            EndToIdle(42),                     // 30
            ComboEnd(43, 33, 32),              // 31
            EndToIdle(44),                     // 32
            ChargeEnd(56, 34),                 // 33 ground charge
            EndToIdle(42),                     // 34
            AirCombo(45, 41, 37, 36, P::kDrift),  // 35 air combo
            AirFallEnd(46, P::kDrift),         // 36
            AirCombo(47, 41, 39, 38),          // 37
            AirFallEnd(48),                    // 38
            AirComboEnd(49, 41, 40),           // 39
            AirFallEnd(50),                    // 40
            WaitLanding(51, 42),               // 41 air charge
            ComboEndToIdle(52, 33),            // 42
            ComboEnd(53, 33, 44),              // 43 dash attack
            EndToIdle(54),                     // 44
            ComboEnd(55, 33, 46),              // 45 dash charge
            EndToIdle(54),                     // 46
            Skill(58, 47, 49, 48),             // 47 skill 2000
            EndToIdle(59),                     // 48
            Skill(60, 47, 49, 50),             // 49
            EndToIdle(59),                     // 50
            Skill(61, 51, 53, 52),             // 51 skill 2001
            EndToIdle(54),                     // 52
            Skill(62, 51, 53, 54),             // 53
            EndToIdle(54),                     // 54
            Skill(63, 55, 57, 56),             // 55 skill 2002
            EndToIdle(54),                     // 56
            Skill(64, 55, 57, 58),             // 57
            EndToIdle(54),                     // 58
            JumpOff(65, 60),                   // 59 skill 2003
            AirSkill(66, 35, 41, 59, 62, 61),  // 60
            EndToFall(67),                     // 61
            JumpOff(68, 63),                   // 62
            AirSkill(69, 35, 41, 59, 62, 64),  // 63
            EndToFall(70),                     // 64
            WaitLanding(71, 66),               // 65 skill 2004
            SkillEndToIdle(72),                // 66
            WaitLanding(73, 68),               // 67
            SkillEndToIdle(74),                // 68
            Hover(83, 41, 70),                 // 69 skill 2005
            AirFallEnd(84),                    // 70
            Hover(85, 41, 72),                 // 71
            AirFallEnd(84),                    // 72
            Skill(86, 73, 75, 74),             // 73 skill 2006
            EndToIdle(59),                     // 74
            Skill(87, 73, 75, 76),             // 75
            EndToIdle(59),                     // 76
            Hover(91, 41, 78),                 // 77 skill 2007
            AirFallEnd(84),                    // 78
            Hover(92, 41, 80),                 // 79
            AirFallEnd(84),                    // 80
            Skill(93, 81, 83, 82),             // 81 skill 2008
            EndToIdle(89),                     // 82
            Skill(94, 81, 83, 84),             // 83
            EndToIdle(89),                     // 84
            Hover(97, 41, 86),                 // 85 skill 2009
            AirFallEnd(84),                    // 86
            Hover(98, 41, 88),                 // 87
            AirFallEnd(84),                    // 88
            Skill(99, 89, 91, 90),             // 89 skill 2010
            EndToIdle(40),                     // 90
            Skill(100, 89, 91, 92),            // 91
            EndToIdle(40),                     // 92
            Skill(103, 93, 95, 94),            // 93 skill 2011
            EndToIdle(59),                     // 94
            Skill(104, 93, 95, 96),            // 95
            EndToIdle(59),                     // 96
            Skill(105, 97, 99, 98),            // 97 skill 2012
            EndToIdle(59),                     // 98
            Skill(106, 97, 99, 100),           // 99
            EndToIdle(59),                     // 100
            JumpOff(109, 102),                 // 101 skill 2013
            AirSkill(110, 35, 41, 101, 104, 103),  // 102
            EndToFall(67),                     // 103
            JumpOff(111, 105),                 // 104
            AirSkill(112, 35, 41, 101, 104, 106),  // 105
            EndToFall(67),                     // 106
            Skill(113, 107, 109, 108),         // 107 skill 2014
            EndToIdle(40),                     // 108
            Skill(114, 107, 109, 110),         // 109
            EndToIdle(40),                     // 110
            JumpOff(117, 112),                 // 111 skill 2015
            AirSkill(118, 35, 41, 111, 114, 113),  // 112
            EndToFall(67),                     // 113
            JumpOff(117, 115),                 // 114
            AirSkill(118, 35, 41, 111, 114, 116),  // 115
            EndToFall(67),                     // 116
        };
        t.insert(t.end(), moves.begin(), moves.end());
        return t;
    }
};

std::vector<TPartyMember::ActionState> TPartyActionRows::WithCommonBlock(const std::vector<State>& moves) {
    std::vector<State> t = TPartyControlTable::CommonBlock();
    t.insert(t.end(), moves.begin(), moves.end());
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
    if (Kind == 0) {
        const int weaponSkills[16][2] = {{47, 49}, {51, 53}, {55, 57}, {59, 62},  {65, 67},   {69, 71},
                                         {73, 75}, {77, 79}, {81, 83}, {85, 87},  {89, 91},   {93, 95},
                                         {97, 99}, {101, 104}, {107, 109}, {111, 114}};
        for (int i = 0; i < 16; ++i) {
            shortPress_[2000 + i] = weaponSkills[i][0];
            longPress_[2000 + i] = weaponSkills[i][1];
        }
    }
    // Temporary: the weapon skills of the other kinds come with their moves.
}

template <int Kind>
void TPartyMemberKind<Kind>::SetControlMode(int mode) {
    ApplyControlMode(mode, TPartyControlTable::Table());
}

template <int Kind>
void TPartyMemberKind<Kind>::StartAction(int state) {
    // Temporary: the kinds but 0 hold only the common states 0-24 until their moves come.
    const std::vector<ActionState>& table = TPartyControlTable::Actions(Kind);
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

template <int Kind>
bool TPartyMemberKind<Kind>::IsAirAction(int state) {
    if constexpr (Kind == 0) {
        switch (state) {
            case 65: case 67: case 69: case 71: case 77: case 79: case 85: case 87:
                return true;
            default:
                return false;
        }
    }
    // Temporary: the air states of the kinds but 0 come with their moves (kinds 1 and 6
    // have none).
    return false;
}

template <int Kind>
void TPartyMemberKind<Kind>::OnAttackHeld() {
    // Temporary: the kinds but 0 hold their charges from their own moves.
    if constexpr (Kind != 0) return;
    if (attackHold_ <= kHoldTicks || attackHold_ == -1) return;
    attackHold_ = -1;
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingAttack, 0);
        return;
    }
    if (!CanControl()) return;
    if (controlMode_ >= kModeIdle && controlMode_ <= kModeRun)
        StartAction(33);
    else if (controlMode_ == kModeDash)
        StartAction(45);
    else if (IsHighAboveGround())
        StartAction(41);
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
    // Temporary: the kinds but 0 start their attacks from their own moves.
    if constexpr (Kind != 0) return;
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    switch (controlMode_) {
        case kModeDash:
            StartAction(43);
            break;
        case kModeJump:
        case kModeFall:
            chain_ = false;
            StartAction(35);
            break;
        case kModeAction:
            PushCommand(1);
            break;
        default:
            StartAction(25);
            break;
    }
}

template <int Kind>
void TPartyMemberKind<Kind>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    // Temporary: the hooks of kinds 2, 5, 6, 7, 9 and 11 come with their moves.
    constexpr bool shared = Kind == 0 || Kind == 1 || Kind == 3 || Kind == 4 || Kind == 8 || Kind == 10;
    if (!shared || alreadyHit) return;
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
            TPartyActionRows::SpawnHoldRing(*this, victim, attackerCode);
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
