// Weapon kind 9, the heroine's "heroine06": a three-step ground combo, one hovering air attack
// with no chain on hits, a plunging air charge, dash moves and the skills 2900 to 2909.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using R = TPartyControlTable;

const std::vector<TPartyMember::ActionState>& Kind9Actions() {
    static const std::vector<TPartyMember::ActionState> table = R::WithCommonBlock({
        R::Combo(37, 27, 31, 26),                      // 25 ground combo
        R::EndToIdle(38),                              // 26
        R::Combo(39, 29, 31, 28),                      // 27
        R::EndToIdle(40),                              // 28
        R::ComboEnd(41, 31, 30),                       // 29
        R::EndToIdle(42),                              // 30
        R::ChargeEnd(49, 32),                          // 31 ground charge
        R::EndToIdle(42),                              // 32
        R::Hover(43, 35, 34, TPartyMember::kHoverTakesAir),   // 33 air attack
        R::AirFallEnd(44, TPartyMember::kDrift),              // 34
        R::WaitLanding(45, 36),                        // 35 air charge
        R::ComboEndToIdle(46, 31),                     // 36
        R::ComboEnd(47, 31, 38),                       // 37 dash attack
        R::EndToIdle(42),                              // 38
        R::ComboEnd(48, 31, 40),                       // 39 dash charge
        R::EndToIdle(42),                              // 40
        R::Skill(50, 41, 43, 42),                      // 41 skill 2900
        R::EndToIdle(51),                              // 42
        R::Skill(52, 41, 43, 44),                      // 43
        R::EndToIdle(51),                              // 44
        R::Skill(53, 45, 47, 46),                      // 45 skill 2901
        R::EndToIdle(42),                              // 46
        R::Skill(54, 45, 47, 48),                      // 47
        R::EndToIdle(42),                              // 48
        R::Skill(55, 49, 51, 50),                      // 49 skill 2902
        R::EndToIdle(51),                              // 50
        R::Skill(56, 49, 51, 52),                      // 51
        R::EndToIdle(51),                              // 52
        R::JumpOff(57, 54),                            // 53 skill 2903
        R::AirSkill(58, 33, 35, 53, 56, 55),           // 54
        R::EndToFall(59),                              // 55
        R::JumpOff(60, 57),                            // 56
        R::AirSkill(61, 33, 35, 53, 56, 58),           // 57
        R::EndToFall(59),                              // 58
        R::Hover(62, 35, 60),                          // 59 skill 2904
        R::AirFallEnd(63),                             // 60
        R::Hover(64, 35, 62),                          // 61
        R::AirFallEnd(63),                             // 62
        R::Hover(65, 35, 64),                          // 63 skill 2905
        R::AirFallEnd(44),                             // 64
        R::Hover(66, 35, 66),                          // 65
        R::AirFallEnd(44),                             // 66
        R::Skill(67, 67, 69, 68),                      // 67 skill 2906
        R::EndToIdle(68),                              // 68
        R::Skill(69, 67, 69, 70),                      // 69
        R::EndToIdle(68),                              // 70
        R::Hover(70, 35, 72),                          // 71 skill 2907
        R::AirFallEnd(63),                             // 72
        R::Hover(71, 35, 74),                          // 73
        R::AirFallEnd(63),                             // 74
        R::Skill(72, 75, 77, 76),                      // 75 skill 2908
        R::EndToIdle(42),                              // 76
        R::Skill(73, 75, 77, 78),                      // 77
        R::EndToIdle(42),                              // 78
        R::Hover(74, 35, 80),                          // 79 skill 2909
        R::AirFallEnd(63),                             // 80
        R::Hover(74, 35, 82),                          // 81
        R::AirFallEnd(63),                             // 82
    });
    return table;
}

}  // namespace

template <>
void TPartyMemberKind<9>::InitCommandMaps() {
    for (int skill = 1; skill <= 5; ++skill) {
        shortPress_[skill] = 1 + 4 * skill;
        longPress_[skill] = 3 + 4 * skill;
    }
    const int weaponSkills[10][2] = {{41, 43}, {45, 47}, {49, 51}, {53, 56}, {59, 61},
                                     {63, 65}, {67, 69}, {71, 73}, {75, 77}, {79, 81}};
    for (int i = 0; i < 10; ++i) {
        shortPress_[2900 + i] = weaponSkills[i][0];
        longPress_[2900 + i] = weaponSkills[i][1];
    }
}

template <>
void TPartyMemberKind<9>::StartAction(int state) {
    const std::vector<ActionState>& table = Kind9Actions();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<9>::IsAirAction(int state) {
    switch (state) {
        case 59: case 61: case 63: case 65: case 71: case 73: case 79: case 81:
            return true;
        default:
            return false;
    }
}

template <>
void TPartyMemberKind<9>::OnAttackHeld() { StartHeldAttack(31, 39, 35); }

template <>
void TPartyMemberKind<9>::OnAttackReleased() {
    // Unlike the shared release, an air attack leaves the chain flag as it is.
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    switch (controlMode_) {
        case kModeDash: StartAction(37); break;
        case kModeJump:
        case kModeFall: StartAction(33); break;  // no chain flag to clear
        case kModeAction: PushCommand(1); break;
        default: StartAction(25); break;
    }
}

template <>
void TPartyMemberKind<9>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    if (!alreadyHit) SpawnHoldingRing(victim, attackerCode);
}
