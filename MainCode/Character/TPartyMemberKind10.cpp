// Weapon kind 10, the hero's "hero07": a three-step ground combo, a ground charge that jumps
// off into an air step, a three-step air combo carried on by hits, a plunging air charge,
// dash moves and the skills 3000 to 3007.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using R = TPartyControlTable;

const std::vector<TPartyMember::ActionState>& Kind10Actions() {
    static const std::vector<TPartyMember::ActionState> table = R::WithCommonBlock({
        R::Combo(37, 27, 31, 26),               // 25 ground combo
        R::EndToIdle(38),                       // 26
        R::Combo(39, 29, 31, 28),               // 27
        R::EndToIdle(40),                       // 28
        R::ComboEnd(41, 31, 30),                // 29
        R::EndToIdle(42),                       // 30
        R::JumpOff(53, 32),                     // 31 ground charge
        R::AirSkill(54, 34, 40, 31, 31, 33),    // 32 its air step
        R::EndToFall(55),                       // 33
        R::AirCombo(43, 40, 36, 35, TPartyMember::kDrift),  // 34 air combo
        R::AirFallEnd(44, TPartyMember::kDrift),       // 35
        R::AirCombo(45, 40, 38, 37),            // 36
        R::AirFallEnd(46),                      // 37
        R::AirComboEnd(47, 40, 39),             // 38
        R::AirFallEnd(48),                      // 39
        R::WaitLanding(49, 41),                 // 40 air charge
        R::ComboEndToIdle(50, 31),              // 41
        R::ComboEnd(51, 31, 43),                // 42 dash attack
        R::EndToIdle(42),                       // 43
        R::ComboEnd(52, 31, 45),                // 44 dash charge
        R::EndToIdle(42),                       // 45
        R::Skill(56, 46, 48, 47),               // 46 skill 3000
        R::EndToIdle(57),                       // 47
        R::Skill(58, 46, 48, 49),               // 48
        R::EndToIdle(57),                       // 49
        R::Skill(59, 50, 52, 51),               // 50 skill 3001
        R::EndToIdle(60),                       // 51
        R::Skill(61, 50, 52, 53),               // 52
        R::EndToIdle(60),                       // 53
        R::Skill(62, 54, 56, 55),               // 54 skill 3002
        R::EndToIdle(42),                       // 55
        R::Skill(63, 54, 56, 57),               // 56
        R::EndToIdle(42),                       // 57
        R::Skill(64, 58, 60, 59),               // 58 skill 3003
        R::EndToIdle(38),                       // 59
        R::Skill(65, 58, 60, 61),               // 60
        R::EndToIdle(38),                       // 61
        R::Skill(66, 62, 64, 63),               // 62 skill 3004
        R::EndToIdle(67),                       // 63
        R::Skill(68, 62, 64, 65),               // 64
        R::EndToIdle(67),                       // 65
        R::Skill(69, 66, 68, 67),               // 66 skill 3005
        R::EndToIdle(38),                       // 67
        R::Skill(70, 66, 68, 69),               // 68
        R::EndToIdle(38),                       // 69
        R::Hover(71, 40, 71),                   // 70 skill 3006
        R::AirFallEnd(72),                      // 71
        R::Hover(73, 40, 73),                   // 72
        R::AirFallEnd(72),                      // 73
        R::Skill(74, 74, 76, 75),               // 74 skill 3007
        R::EndToIdle(38),                       // 75
        R::Skill(74, 74, 76, 77),               // 76
        R::EndToIdle(38),                       // 77
    });
    return table;
}

}  // namespace

template <>
void TPartyMemberKind<10>::InitCommandMaps() {
    for (int skill = 1; skill <= 5; ++skill) {
        shortPress_[skill] = 1 + 4 * skill;
        longPress_[skill] = 3 + 4 * skill;
    }
    for (int i = 0; i < 8; ++i) {
        shortPress_[3000 + i] = 46 + 4 * i;
        longPress_[3000 + i] = 48 + 4 * i;
    }
}

template <>
void TPartyMemberKind<10>::StartAction(int state) {
    const std::vector<ActionState>& table = Kind10Actions();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<10>::IsAirAction(int state) {
    return state == 70 || state == 72;
}

template <>
void TPartyMemberKind<10>::OnAttackHeld() { StartHeldAttack(31, 44, 40); }

template <>
void TPartyMemberKind<10>::OnAttackReleased() { StartReleasedAttack(42, 34, 25); }
