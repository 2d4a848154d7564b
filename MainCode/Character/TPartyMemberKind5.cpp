// Weapon kind 5: the hero in "hero04" with a three-step ground combo, plunges instead of an
// air combo, and twelve weapon skills (2500-2511): eight on the ground, two plunging from
// the air (2504, 2509) and two that rise into an air follow-up (2503, 2507). Its hold and
// release of the attack button and its hit hook are the ones kinds 6 and 7 share.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;

std::vector<T::State> Kind5Table() {
    std::vector<T::State> t = T::Hero04Basics(49, 50);
    const std::vector<T::State> skills = {
        T::Skill(53, 41, 43, 42),                 // 41 skill 2500
        T::EndToIdle(50),                         // 42
        T::Skill(53, 41, 43, 44),                 // 43
        T::EndToIdle(50),                         // 44
        T::Skill(55, 45, 47, 46),                 // 45 skill 2501
        T::EndToIdle(40),                         // 46
        T::Skill(56, 45, 47, 48),                 // 47
        T::EndToIdle(40),                         // 48
        T::Skill(57, 49, 51, 50),                 // 49 skill 2502
        T::EndToIdle(58),                         // 50
        T::Skill(59, 49, 51, 52),                 // 51
        T::EndToIdle(58),                         // 52
        T::JumpOff(60, 54),                       // 53 skill 2503
        T::AirSkill(61, 33, 35, 53, 56, 55),      // 54
        T::EndToFall(62),                         // 55
        T::JumpOff(63, 57),                       // 56
        T::AirSkill(64, 33, 35, 53, 56, 58),      // 57
        T::EndToFall(62),                         // 58
        T::WaitLanding(65, 60),                   // 59 skill 2504
        T::SkillEndToIdle(66),                    // 60
        T::WaitLanding(67, 62),                   // 61
        T::SkillEndToIdle(68),                    // 62
        T::Skill(88, 63, 65, 64),                 // 63 skill 2505
        T::EndToIdle(50),                         // 64
        T::Skill(89, 63, 65, 66),                 // 65
        T::EndToIdle(50),                         // 66
        T::Skill(90, 67, 69, 68),                 // 67 skill 2506
        T::EndToIdle(76),                         // 68
        T::Skill(91, 67, 69, 70),                 // 69
        T::EndToIdle(76),                         // 70
        T::JumpOff(96, 72),                       // 71 skill 2507
        T::AirSkill(97, 33, 35, 71, 74, 73),      // 72
        T::EndToFall(62),                         // 73
        T::JumpOff(98, 75),                       // 74
        T::AirSkill(99, 33, 35, 71, 74, 76),      // 75
        T::EndToFall(62),                         // 76
        T::Skill(100, 77, 79, 78),                // 77 skill 2508
        T::EndToIdle(40),                         // 78
        T::Skill(101, 77, 79, 80),                // 79
        T::EndToIdle(40),                         // 80
        T::WaitLanding(108, 82),                  // 81 skill 2509
        T::SkillEndToIdle(109),                   // 82
        T::WaitLanding(110, 84),                  // 83
        T::SkillEndToIdle(111),                   // 84
        T::Skill(112, 85, 87, 86),                // 85 skill 2510
        T::EndToIdle(40),                         // 86
        T::Skill(113, 85, 87, 88),                // 87
        T::EndToIdle(40),                         // 88
        T::Skill(118, 89, 91, 90),                // 89 skill 2511
        T::EndToIdle(50),                         // 90
        T::Skill(118, 89, 91, 92),                // 91
        T::EndToIdle(50),                         // 92
    };
    t.insert(t.end(), skills.begin(), skills.end());
    return t;
}

}  // namespace

template <>
void TPartyMemberKind<5>::InitCommandMaps() {
    FillCommandMaps({{2500, 41, 43}, {2501, 45, 47}, {2502, 49, 51}, {2503, 53, 56},
                     {2504, 59, 61}, {2505, 63, 65}, {2506, 67, 69}, {2507, 71, 74},
                     {2508, 77, 79}, {2509, 81, 83}, {2510, 85, 87}, {2511, 89, 91}});
}

template <>
void TPartyMemberKind<5>::StartAction(int state) {
    static const std::vector<ActionState> table = Kind5Table();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<5>::IsAirAction(int state) {
    return state == 59 || state == 61 || state == 81 || state == 83;
}

template <>
void TPartyMemberKind<5>::OnAttackHeld() {
    StartHeldAttack(31, 39, 35);
}

template <>
void TPartyMemberKind<5>::OnAttackReleased() {
    StartReleasedAttack(37, 33, 25);
}

template <>
void TPartyMemberKind<5>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    // No air combo to carry on: a hit gives the attacker no lift and no step, only the
    // holding rings of codes 4 and 5.
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    if (!alreadyHit) SpawnHoldingRing(victim, attackerCode);
}
