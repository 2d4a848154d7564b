// Weapon kind 9, the heroine's "heroine06": a three-step ground combo, one hovering air attack
// with no chain on hits, a plunging air charge, dash moves and the skills 2900 to 2909.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind9Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 31, {37, 38, 39, 40, 41, 42});  // 25-30
        AddGroundCharge(t, {49, 42});                      // 31-32
        // 33-34: the one air attack hovers and takes a pending air state too.
        t.push_back(Hover(43, 35, 34, P::kHoverTakesAir));
        t.push_back(AirFallEnd(44, P::kDrift));
        AddPlunge(t, 31, {45, 46});                            // 35-36 air charge
        AddDashMoves(t, 31, {47, 42, 48, 42});                 // 37-40
        AddGroundSkill(t, {50, 51, 52, 51});                   // 41-44 skill 2900
        AddGroundSkill(t, {53, 42, 54, 42});                   // 45-48 skill 2901
        AddGroundSkill(t, {55, 51, 56, 51});                   // 49-52 skill 2902
        AddJumpOffSkill(t, 33, 35, {57, 58, 59, 60, 61, 59});  // 53-58 skill 2903
        AddHoverSkill(t, 35, {62, 63, 64, 63});                // 59-62 skill 2904
        AddHoverSkill(t, 35, {65, 44, 66, 44});                // 63-66 skill 2905
        AddGroundSkill(t, {67, 68, 69, 68});                   // 67-70 skill 2906
        AddHoverSkill(t, 35, {70, 63, 71, 63});                // 71-74 skill 2907
        AddGroundSkill(t, {72, 42, 73, 42});                   // 75-78 skill 2908
        AddHoverSkill(t, 35, {74, 63, 74, 63});                // 79-82 skill 2909
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<9>::InitCommandMaps() {
    FillCommandMaps({{2900, 41, 43}, {2901, 45, 47}, {2902, 49, 51}, {2903, 53, 56}, {2904, 59, 61},
                     {2905, 63, 65}, {2906, 67, 69}, {2907, 71, 73}, {2908, 75, 77}, {2909, 79, 81}});
}

template <>
void TPartyMemberKind<9>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind9Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<9>::IsAirAction(int state) {
    switch (state) {
        case 59: case 61: case 63: case 65: case 71: case 73: case 79: case 81:
            return true;
        default:
            return false;
    }
}

template <>
void TPartyMemberKind<9>::OnAttackHeld() { StartHeldAttack(31, 39, 35); }

template <>
void TPartyMemberKind<9>::OnAttackReleased() {
    // Unlike the shared release, an air attack leaves the chain flag as it is.
    if (attackHold_ == -1) {
        attackHold_ = 0;  // the release after a charge
        return;
    }
    if (!CanControl()) return;
    switch (controlMode_) {
        case kModeDash: StartAction(37); break;
        case kModeJump:
        case kModeFall: StartAction(33); break;  // no chain flag to clear
        case kModeAction: PushCommand(1); break;
        default: StartAction(25); break;
    }
}

template <>
void TPartyMemberKind<9>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    if (!alreadyHit) SpawnHoldingRing(victim, attackerCode);
}
