// Weapon kind 2: the two-handed weapon of the hero's and the heroine's second models. A
// five-step ground combo, a three-step air combo that goes on on hits, charges on the ground,
// in the air and while dashing, and fourteen weapon skills (ids 2200-2213): eight on the
// ground, four hovers and two that rise into an air follow-up. Its hits only lift and carry.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind2Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 44, 45, 46});  // 25-34
        AddGroundCharge(t, {58, 59});                                      // 35-36
        AddAirMoves(t, 35, {47, 48, 49, 50, 51, 52, 53, 54});              // 37-44
        AddDashMoves(t, 35, {55, 56, 57, 56});                             // 45-48
        AddGroundSkill(t, {60, 61, 62, 61});                               // 49-52 skill 2200
        AddGroundSkill(t, {63, 64, 65, 64});                               // 53-56 skill 2201
        AddGroundSkill(t, {66, 67, 68, 67});                               // 57-60 skill 2202
        AddJumpOffSkill(t, 37, 43, {69, 70, 71, 72, 73, 71});              // 61-66 skill 2203
        AddHoverSkill(t, 43, {74, 52, 75, 52});                            // 67-70 skill 2204
        AddHoverSkill(t, 43, {76, 48, 77, 48});                            // 71-74 skill 2205
        AddGroundSkill(t, {78, 79, 80, 79});                               // 75-78 skill 2206
        AddGroundSkill(t, {81, 82, 83, 82});                               // 79-82 skill 2207
        AddGroundSkill(t, {84, 64, 85, 64});                               // 83-86 skill 2208
        AddJumpOffSkill(t, 37, 43, {86, 87, 71, 88, 89, 71});              // 87-92 skill 2209
        AddHoverSkill(t, 43, {90, 52, 91, 52});                            // 93-96 skill 2210
        AddHoverSkill(t, 43, {92, 52, 93, 52});                            // 97-100 skill 2211
        AddGroundSkill(t, {94, 61, 95, 61});                               // 101-104 skill 2212
        AddGroundSkill(t, {96, 64, 96, 64});                               // 105-108 skill 2213
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<2>::InitCommandMaps() {
    FillCommandMaps({{2200, 49, 51}, {2201, 53, 55},  {2202, 57, 59},  {2203, 61, 64}, {2204, 67, 69},
                     {2205, 71, 73}, {2206, 75, 77},  {2207, 79, 81},  {2208, 83, 85}, {2209, 87, 90},
                     {2210, 93, 95}, {2211, 97, 99}, {2212, 101, 103}, {2213, 105, 107}});
}

template <>
void TPartyMemberKind<2>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind2Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<2>::IsAirAction(int state) {
    switch (state) {
        case 67: case 69: case 71: case 73: case 93: case 95: case 97: case 99:
            return true;
        default:
            return false;
    }
}

template <>
void TPartyMemberKind<2>::OnAttackHeld() { StartHeldAttack(35, 47, 43); }

template <>
void TPartyMemberKind<2>::OnAttackReleased() { StartReleasedAttack(45, 37, 25); }
