// Weapon kind 5: the hero in "hero04" with a three-step ground combo, plunges instead of an
// air combo, and twelve weapon skills (2500-2511): eight on the ground, two plunging from
// the air (2504, 2509) and two that rise into an air follow-up (2503, 2507). Its hold and
// release of the attack button and its hit hook are the ones kinds 6 and 7 share.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind5Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(49, 50);
        AddGroundSkill(t, {53, 50, 53, 50});                    // 41-44 skill 2500
        AddGroundSkill(t, {55, 40, 56, 40});                    // 45-48 skill 2501
        AddGroundSkill(t, {57, 58, 59, 58});                    // 49-52 skill 2502
        AddJumpOffSkill(t, 33, 35, {60, 61, 62, 63, 64, 62});   // 53-58 skill 2503
        AddDropSkill(t, {65, 66, 67, 68});                      // 59-62 skill 2504
        AddGroundSkill(t, {88, 50, 89, 50});                    // 63-66 skill 2505
        AddGroundSkill(t, {90, 76, 91, 76});                    // 67-70 skill 2506
        AddJumpOffSkill(t, 33, 35, {96, 97, 62, 98, 99, 62});   // 71-76 skill 2507
        AddGroundSkill(t, {100, 40, 101, 40});                  // 77-80 skill 2508
        AddDropSkill(t, {108, 109, 110, 111});                  // 81-84 skill 2509
        AddGroundSkill(t, {112, 40, 113, 40});                  // 85-88 skill 2510
        AddGroundSkill(t, {118, 50, 118, 50});                  // 89-92 skill 2511
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<5>::InitCommandMaps() {
    FillCommandMaps({{2500, 41, 43}, {2501, 45, 47}, {2502, 49, 51}, {2503, 53, 56},
                     {2504, 59, 61}, {2505, 63, 65}, {2506, 67, 69}, {2507, 71, 74},
                     {2508, 77, 79}, {2509, 81, 83}, {2510, 85, 87}, {2511, 89, 91}});
}

template <>
void TPartyMemberKind<5>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind5Table::Build();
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
