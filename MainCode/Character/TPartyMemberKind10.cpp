// Weapon kind 10, the hero's "hero07": a three-step ground combo, a ground charge that jumps
// off into an air step, a three-step air combo carried on by hits, a plunging air charge,
// dash moves and the skills 3000 to 3007.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind10Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 31, {37, 38, 39, 40, 41, 42});  // 25-30
        AddJumpOffCharge(t, 34, 40, {53, 54, 55});         // 31-33 ground charge
        AddAirMoves(t, 31, {43, 44, 45, 46, 47, 48, 49, 50});  // 34-41
        AddDashMoves(t, 31, {51, 42, 52, 42});                 // 42-45
        AddGroundSkill(t, {56, 57, 58, 57});                   // 46-49 skill 3000
        AddGroundSkill(t, {59, 60, 61, 60});                   // 50-53 skill 3001
        AddGroundSkill(t, {62, 42, 63, 42});                   // 54-57 skill 3002
        AddGroundSkill(t, {64, 38, 65, 38});                   // 58-61 skill 3003
        AddGroundSkill(t, {66, 67, 68, 67});                   // 62-65 skill 3004
        AddGroundSkill(t, {69, 38, 70, 38});                   // 66-69 skill 3005
        AddHoverSkill(t, 40, {71, 72, 73, 72});                // 70-73 skill 3006
        AddGroundSkill(t, {74, 38, 74, 38});                   // 74-77 skill 3007
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<10>::InitCommandMaps() {
    FillCommandMaps({{3000, 46, 48}, {3001, 50, 52}, {3002, 54, 56}, {3003, 58, 60},
                     {3004, 62, 64}, {3005, 66, 68}, {3006, 70, 72}, {3007, 74, 76}});
}

template <>
void TPartyMemberKind<10>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind10Table::Build();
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
