// Weapon kind 6: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight ground skills (2600-2607); no state of the kind is an air action.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind6Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(51, 40);
        AddGroundSkill(t, {69, 50, 70, 50});    // 41-44 skill 2600
        AddGroundSkill(t, {71, 50, 72, 50});    // 45-48 skill 2601
        AddGroundSkill(t, {73, 58, 74, 58});    // 49-52 skill 2602
        AddGroundSkill(t, {75, 76, 77, 76});    // 53-56 skill 2603
        AddGroundSkill(t, {92, 42, 93, 42});    // 57-60 skill 2604
        AddGroundSkill(t, {102, 50, 103, 50});  // 61-64 skill 2605
        AddGroundSkill(t, {114, 40, 115, 40});  // 65-68 skill 2606
        AddGroundSkill(t, {119, 50, 119, 50});  // 69-72 skill 2607
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<6>::InitCommandMaps() {
    FillCommandMaps({{2600, 41, 43}, {2601, 45, 47}, {2602, 49, 51}, {2603, 53, 55},
                     {2604, 57, 59}, {2605, 61, 63}, {2606, 65, 67}, {2607, 69, 71}});
}

template <>
void TPartyMemberKind<6>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind6Table::Build();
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
