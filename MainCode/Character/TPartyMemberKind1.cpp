// Weapon kind 1: the same models and basic moves as kind 0, but a heavier ground charge
// (its own motion and kind 0's combo recovery) and ten weapon skills (ids 2100-2109), all on
// the ground, none in the air. A long-pressed skill counts as an air move by its icon.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind1Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 33, {37, 38, 39, 40, 41, 42, 43, 44});  // 25-32
        AddGroundCharge(t, {57, 40});                              // 33-34
        AddAirMoves(t, 33, {45, 46, 47, 48, 49, 50, 51, 52});      // 35-42
        AddDashMoves(t, 33, {53, 54, 55, 54});                     // 43-46
        AddGroundSkill(t, {75, 40, 76, 40});                       // 47-50 skill 2100
        AddGroundSkill(t, {77, 54, 78, 54});                       // 51-54 skill 2101
        AddGroundSkill(t, {79, 59, 80, 59});                       // 55-58 skill 2102
        AddGroundSkill(t, {81, 59, 82, 59});                       // 59-62 skill 2103
        AddGroundSkill(t, {88, 89, 90, 89});                       // 63-66 skill 2104
        AddGroundSkill(t, {95, 40, 96, 40});                       // 67-70 skill 2105
        AddGroundSkill(t, {101, 59, 102, 59});                     // 71-74 skill 2106
        AddGroundSkill(t, {107, 54, 108, 54});                     // 75-78 skill 2107
        AddGroundSkill(t, {115, 59, 116, 59});                     // 79-82 skill 2108
        AddGroundSkill(t, {119, 40, 119, 40});                     // 83-86 skill 2109
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<1>::InitCommandMaps() {
    FillCommandMaps({{2100, 47, 49}, {2101, 51, 53}, {2102, 55, 57}, {2103, 59, 61}, {2104, 63, 65},
                     {2105, 67, 69}, {2106, 71, 73}, {2107, 75, 77}, {2108, 79, 81}, {2109, 83, 85}});
}

template <>
void TPartyMemberKind<1>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind1Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<1>::IsAirAction(int state) {
    // No state is an air move: a skill queued in the air combo is dropped.
    (void)state;
    return false;
}

template <>
void TPartyMemberKind<1>::OnAttackHeld() { StartHeldAttack(33, 45, 41); }

template <>
void TPartyMemberKind<1>::OnAttackReleased() { StartReleasedAttack(43, 35, 25); }
