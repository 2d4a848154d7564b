// Weapon kind 4, the heroine's second kind on the model "heroine03": the ground combo, air
// combo, air charge and dash moves of kind 3 on the same motions, a ground charge that stays
// on the ground, and the eight weapon skills 2400-2407 (two jumping off, one hovering, one
// dropping to the ground into a finisher). What the moves hit with comes from the model's
// motion patterns.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind4Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 38, 44, 45});  // 25-34
        // 35-36: the ground charge stays on the ground.
        AddGroundCharge(t, {59, 45});
        AddAirMoves(t, 35, {46, 47, 48, 49, 50, 51, 52, 53});  // 37-44
        AddDashMoves(t, 35, {54, 45, 55, 45});                  // 45-48
        AddGroundSkill(t, {71, 45, 72, 45});                    // 49-52 skill 2400
        AddGroundSkill(t, {73, 38, 74, 38});                    // 53-56 skill 2401
        AddJumpOffSkill(t, 37, 43, {75, 76, 77, 78, 79, 77});   // 57-62 skill 2402
        AddDropSkill(t, {80, 81, 82, 83});                      // 63-66 skill 2403
        AddGroundSkill(t, {90, 65, 91, 65});                    // 67-70 skill 2404
        AddHoverSkill(t, 43, {98, 99, 100, 99});                // 71-74 skill 2405
        AddJumpOffSkill(t, 37, 43, {105, 106, 77, 107, 108, 77});  // 75-80 skill 2406
        AddGroundSkill(t, {110, 45, 110, 45});                  // 81-84 skill 2407
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<4>::InitCommandMaps() {
    FillCommandMaps({{2400, 49, 51}, {2401, 53, 55}, {2402, 57, 60}, {2403, 63, 65},
                     {2404, 67, 69}, {2405, 71, 73}, {2406, 75, 78}, {2407, 81, 83}});
}

template <>
void TPartyMemberKind<4>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind4Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<4>::IsAirAction(int state) { return state == 63 || state == 65 || state == 71 || state == 73; }

template <>
void TPartyMemberKind<4>::OnAttackHeld() { StartHeldAttack(35, 47, 43); }

template <>
void TPartyMemberKind<4>::OnAttackReleased() { StartReleasedAttack(45, 37, 25); }
