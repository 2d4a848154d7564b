// Weapon kind 7: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight weapon skills (2700-2707): six on the ground, one plunging from the air
// (2705) and one that rises into an air follow-up (2703). Its hits give the attacker nothing
// beyond the common hit effects.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;

std::vector<T::State> Kind7Table() {
    std::vector<T::State> t = T::Hero04Basics(52, 42);
    const std::vector<T::State> skills = {
        T::Skill(78, 41, 43, 42),                 // 41 skill 2700
        T::EndToIdle(42),                         // 42
        T::Skill(79, 41, 43, 44),                 // 43
        T::EndToIdle(42),                         // 44
        T::Skill(80, 45, 47, 46),                 // 45 skill 2701
        T::EndToIdle(42),                         // 46
        T::Skill(81, 45, 47, 48),                 // 47
        T::EndToIdle(42),                         // 48
        T::Skill(82, 49, 51, 50),                 // 49 skill 2702
        T::EndToIdle(40),                         // 50
        T::Skill(83, 49, 51, 52),                 // 51
        T::EndToIdle(40),                         // 52
        T::JumpOff(84, 54),                       // 53 skill 2703
        T::AirSkill(85, 33, 35, 53, 56, 55),      // 54
        T::EndToFall(62),                         // 55
        T::JumpOff(86, 57),                       // 56
        T::AirSkill(87, 33, 35, 53, 56, 58),      // 57
        T::EndToFall(62),                         // 58
        T::Skill(94, 59, 61, 60),                 // 59 skill 2704
        T::EndToIdle(50),                         // 60
        T::Skill(95, 59, 61, 62),                 // 61
        T::EndToIdle(50),                         // 62
        T::WaitLanding(104, 64),                  // 63 skill 2705
        T::SkillEndToIdle(105),                   // 64
        T::WaitLanding(106, 66),                  // 65
        T::SkillEndToIdle(107),                   // 66
        T::Skill(116, 67, 69, 68),                // 67 skill 2706
        T::EndToIdle(76),                         // 68
        T::Skill(117, 67, 69, 70),                // 69
        T::EndToIdle(76),                         // 70
        T::Skill(120, 71, 73, 72),                // 71 skill 2707
        T::EndToIdle(42),                         // 72
        T::Skill(120, 71, 73, 74),                // 73
        T::EndToIdle(42),                         // 74
    };
    t.insert(t.end(), skills.begin(), skills.end());
    return t;
}

}  // namespace

template <>
void TPartyMemberKind<7>::InitCommandMaps() {
    FillCommandMaps({{2700, 41, 43}, {2701, 45, 47}, {2702, 49, 51}, {2703, 53, 56},
                     {2704, 59, 61}, {2705, 63, 65}, {2706, 67, 69}, {2707, 71, 73}});
}

template <>
void TPartyMemberKind<7>::StartAction(int state) {
    static const std::vector<ActionState> table = Kind7Table();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<7>::IsAirAction(int state) {
    return state == 63 || state == 65;
}

template <>
void TPartyMemberKind<7>::OnAttackHeld() {
    StartHeldAttack(31, 39, 35);
}

template <>
void TPartyMemberKind<7>::OnAttackReleased() {
    StartReleasedAttack(37, 33, 25);
}

template <>
void TPartyMemberKind<7>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
}
