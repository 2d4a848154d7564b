// Weapon kind 3, the heroine's "heroine03": a five-step ground combo, a charge that jumps off
// into an air step, the air combo that goes on only on hits, the plunging air charge, the dash
// attack and dash charge, and the twelve weapon skills 2300-2311 (six hovering in the air, two
// jumping off). What the moves hit with comes from the model's motion patterns.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind3Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 38, 44, 45});  // 25-34
        // 35-37: the ground charge jumps off; its air step takes any air skill but itself.
        AddJumpOffCharge(t, 38, 44, {56, 57, 58});
        AddAirMoves(t, 35, {46, 47, 48, 49, 50, 51, 52, 53});  // 38-45
        AddDashMoves(t, 35, {54, 45, 55, 45});                  // 46-49
        AddGroundSkill(t, {60, 45, 61, 45});                    // 50-53 skill 2300
        AddGroundSkill(t, {62, 38, 63, 38});                    // 54-57 skill 2301
        AddGroundSkill(t, {64, 65, 66, 65});                    // 58-61 skill 2302
        AddHoverSkill(t, 44, {67, 47, 68, 47});                 // 62-65 skill 2303
        AddHoverSkill(t, 44, {69, 51, 70, 51});                 // 66-69 skill 2304
        AddJumpOffSkill(t, 38, 44, {84, 85, 77, 86, 87, 77});   // 70-75 skill 2305
        AddHoverSkill(t, 44, {88, 47, 89, 47});                 // 76-79 skill 2306
        AddJumpOffSkill(t, 38, 44, {92, 93, 77, 94, 95, 77});   // 80-85 skill 2307
        AddHoverSkill(t, 44, {96, 47, 97, 47});                 // 86-89 skill 2308
        AddGroundSkill(t, {101, 45, 102, 45});                  // 90-93 skill 2309
        AddHoverSkill(t, 44, {103, 99, 104, 99});               // 94-97 skill 2310
        AddHoverSkill(t, 44, {109, 99, 109, 99});               // 98-101 skill 2311
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<3>::InitCommandMaps() {
    FillCommandMaps({{2300, 50, 52}, {2301, 54, 56}, {2302, 58, 60},  {2303, 62, 64},
                     {2304, 66, 68}, {2305, 70, 73}, {2306, 76, 78},  {2307, 80, 83},
                     {2308, 86, 88}, {2309, 90, 92}, {2310, 94, 96},  {2311, 98, 100}});
}

template <>
void TPartyMemberKind<3>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind3Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<3>::IsAirAction(int state) {
    switch (state) {
        case 62: case 64: case 66: case 68: case 76: case 78:
        case 86: case 88: case 94: case 96: case 98: case 100:
            return true;
        default:
            return false;
    }
}

template <>
void TPartyMemberKind<3>::OnAttackHeld() { StartHeldAttack(35, 48, 44); }

template <>
void TPartyMemberKind<3>::OnAttackReleased() { StartReleasedAttack(46, 38, 25); }
