// Weapon kind 6: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight ground skills (2600-2607); no state of the kind is an air action.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;

std::vector<T::State> Kind6Table() {
    std::vector<T::State> t = T::Hero04Basics(51, 40);
    const std::vector<T::State> skills = {
        T::Skill(69, 41, 43, 42),    // 41 skill 2600
        T::EndToIdle(50),            // 42
        T::Skill(70, 41, 43, 44),    // 43
        T::EndToIdle(50),            // 44
        T::Skill(71, 45, 47, 46),    // 45 skill 2601
        T::EndToIdle(50),            // 46
        T::Skill(72, 45, 47, 48),    // 47
        T::EndToIdle(50),            // 48
        T::Skill(73, 49, 51, 50),    // 49 skill 2602
        T::EndToIdle(58),            // 50
        T::Skill(74, 49, 51, 52),    // 51
        T::EndToIdle(58),            // 52
        T::Skill(75, 53, 55, 54),    // 53 skill 2603
        T::EndToIdle(76),            // 54
        T::Skill(77, 53, 55, 56),    // 55
        T::EndToIdle(76),            // 56
        T::Skill(92, 57, 59, 58),    // 57 skill 2604
        T::EndToIdle(42),            // 58
        T::Skill(93, 57, 59, 60),    // 59
        T::EndToIdle(42),            // 60
        T::Skill(102, 61, 63, 62),   // 61 skill 2605
        T::EndToIdle(50),            // 62
        T::Skill(103, 61, 63, 64),   // 63
        T::EndToIdle(50),            // 64
        T::Skill(114, 65, 67, 66),   // 65 skill 2606
        T::EndToIdle(40),            // 66
        T::Skill(115, 65, 67, 68),   // 67
        T::EndToIdle(40),            // 68
        T::Skill(119, 69, 71, 70),   // 69 skill 2607
        T::EndToIdle(50),            // 70
        T::Skill(119, 69, 71, 72),   // 71
        T::EndToIdle(50),            // 72
    };
    t.insert(t.end(), skills.begin(), skills.end());
    return t;
}

}  // namespace

template <>
void TPartyMemberKind<6>::InitCommandMaps() {
    FillCommandMaps({{2600, 41, 43}, {2601, 45, 47}, {2602, 49, 51}, {2603, 53, 55},
                     {2604, 57, 59}, {2605, 61, 63}, {2606, 65, 67}, {2607, 69, 71}});
}

template <>
void TPartyMemberKind<6>::StartAction(int state) {
    static const std::vector<ActionState> table = Kind6Table();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<6>::IsAirAction(int) {
    return false;
}

template <>
void TPartyMemberKind<6>::OnAttackHeld() {
    StartHeldAttack(31, 39, 35);
}

template <>
void TPartyMemberKind<6>::OnAttackReleased() {
    StartReleasedAttack(37, 33, 25);
}

template <>
void TPartyMemberKind<6>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    if (!alreadyHit) SpawnHoldingRing(victim, attackerCode);
}
