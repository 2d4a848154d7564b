// Weapon kind 8, the hero's two-handed kind on the model "hero05" with a weapon in each hand:
// a five-step ground combo, a ground charge, the air combo that goes on on hits, the plunging
// air charge, the dash attack and dash charge, and the ten weapon skills 2800-2809 (one
// jumping off, one hovering, one dropping to the ground into a finisher). What the moves hit
// with comes from the model's motion patterns.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind8Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 44, 45, 46});  // 25-34
        AddGroundCharge(t, {58, 59});                           // 35-36
        AddAirMoves(t, 35, {47, 48, 49, 50, 51, 52, 53, 54});  // 37-44
        AddDashMoves(t, 35, {55, 56, 57, 56});                  // 45-48
        AddGroundSkill(t, {60, 61, 62, 61});                    // 49-52 skill 2800
        AddGroundSkill(t, {63, 64, 65, 64});                    // 53-56 skill 2801
        AddGroundSkill(t, {66, 61, 67, 61});                    // 57-60 skill 2802
        AddGroundSkill(t, {68, 59, 69, 59});                    // 61-64 skill 2803
        AddJumpOffSkill(t, 37, 43, {70, 71, 72, 73, 74, 75});   // 65-70 skill 2804
        AddGroundSkill(t, {76, 59, 77, 59});                    // 71-74 skill 2805
        AddDropSkill(t, {78, 79, 80, 81});                      // 75-78 skill 2806
        AddGroundSkill(t, {82, 83, 84, 83});                    // 79-82 skill 2807
        AddHoverSkill(t, 43, {85, 86, 87, 86});                 // 83-86 skill 2808
        AddGroundSkill(t, {88, 61, 88, 61});                    // 87-90 skill 2809
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<8>::InitCommandMaps() {
    FillCommandMaps({{2800, 49, 51}, {2801, 53, 55}, {2802, 57, 59}, {2803, 61, 63}, {2804, 65, 68},
                     {2805, 71, 73}, {2806, 75, 77}, {2807, 79, 81}, {2808, 83, 85}, {2809, 87, 89}});
}

template <>
void TPartyMemberKind<8>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind8Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<8>::IsAirAction(int state) { return state == 75 || state == 77 || state == 83 || state == 85; }

template <>
void TPartyMemberKind<8>::OnAttackHeld() { StartHeldAttack(35, 47, 43); }

template <>
void TPartyMemberKind<8>::OnAttackReleased() { StartReleasedAttack(45, 37, 25); }
