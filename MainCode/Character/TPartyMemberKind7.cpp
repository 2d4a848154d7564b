// Weapon kind 7: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight weapon skills (2700-2707): six on the ground, one plunging from the air
// (2705) and one that rises into an air follow-up (2703). Its hits give the attacker nothing
// beyond the common hit effects.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind7Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(52, 42);
        AddGroundSkill(t, {78, 42, 79, 42});                   // 41-44 skill 2700
        AddGroundSkill(t, {80, 42, 81, 42});                   // 45-48 skill 2701
        AddGroundSkill(t, {82, 40, 83, 40});                   // 49-52 skill 2702
        AddJumpOffSkill(t, 33, 35, {84, 85, 62, 86, 87, 62});  // 53-58 skill 2703
        AddGroundSkill(t, {94, 50, 95, 50});                   // 59-62 skill 2704
        AddDropSkill(t, {104, 105, 106, 107});                 // 63-66 skill 2705
        AddGroundSkill(t, {116, 76, 117, 76});                 // 67-70 skill 2706
        AddGroundSkill(t, {120, 42, 120, 42});                 // 71-74 skill 2707
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<7>::InitCommandMaps() {
    FillCommandMaps({{2700, 41, 43}, {2701, 45, 47}, {2702, 49, 51}, {2703, 53, 56},
                     {2704, 59, 61}, {2705, 63, 65}, {2706, 67, 69}, {2707, 71, 73}});
}

template <>
void TPartyMemberKind<7>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind7Table::Build();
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
