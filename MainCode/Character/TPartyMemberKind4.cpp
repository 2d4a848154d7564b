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
        const std::vector<State> moves = {
            Combo(37, 27, 35, 26),             // 25 ground combo
            EndToIdle(38),                     // 26
            Combo(39, 29, 35, 28),             // 27
            EndToIdle(40),                     // 28
            Combo(41, 31, 35, 30),             // 29
            EndToIdle(42),                     // 30
            Combo(43, 33, 35, 32),             // 31
            EndToIdle(38),                     // 32
            ComboEnd(44, 35, 34),              // 33
            EndToIdle(45),                     // 34
            ChargeEnd(59, 36),                 // 35 ground charge
            EndToIdle(45),                     // 36
            AirCombo(46, 43, 39, 38, P::kDrift),  // 37 air combo
            AirFallEnd(47, P::kDrift),         // 38
            AirCombo(48, 43, 41, 40),          // 39
            AirFallEnd(49),                    // 40
            AirComboEnd(50, 43, 42),           // 41
            AirFallEnd(51),                    // 42
            WaitLanding(52, 44),               // 43 air charge
            ComboEndToIdle(53, 35),            // 44
            ComboEnd(54, 35, 46),              // 45 dash attack
            EndToIdle(45),                     // 46
            ComboEnd(55, 35, 48),              // 47 dash charge
            EndToIdle(45),                     // 48
            Skill(71, 49, 51, 50),             // 49 skill 2400
            EndToIdle(45),                     // 50
            Skill(72, 49, 51, 52),             // 51
            EndToIdle(45),                     // 52
            Skill(73, 53, 55, 54),             // 53 skill 2401
            EndToIdle(38),                     // 54
            Skill(74, 53, 55, 56),             // 55
            EndToIdle(38),                     // 56
            JumpOff(75, 58),                   // 57 skill 2402
            AirSkill(76, 37, 43, 57, 60, 59),  // 58
            EndToFall(77),                     // 59
            JumpOff(78, 61),                   // 60
            AirSkill(79, 37, 43, 57, 60, 62),  // 61
            EndToFall(77),                     // 62
            WaitLanding(80, 64),               // 63 skill 2403: drops, then finishes on the ground
            SkillEndToIdle(81),                // 64
            WaitLanding(82, 66),               // 65
            SkillEndToIdle(83),                // 66
            Skill(90, 67, 69, 68),             // 67 skill 2404
            EndToIdle(65),                     // 68
            Skill(91, 67, 69, 70),             // 69
            EndToIdle(65),                     // 70
            Hover(98, 43, 72),                 // 71 skill 2405
            AirFallEnd(99),                    // 72
            Hover(100, 43, 74),                // 73
            AirFallEnd(99),                    // 74
            JumpOff(105, 76),                  // 75 skill 2406
            AirSkill(106, 37, 43, 75, 78, 77), // 76
            EndToFall(77),                     // 77
            JumpOff(107, 79),                  // 78
            AirSkill(108, 37, 43, 75, 78, 80), // 79
            EndToFall(77),                     // 80
            Skill(110, 81, 83, 82),            // 81 skill 2407
            EndToIdle(45),                     // 82
            Skill(110, 81, 83, 84),            // 83
            EndToIdle(45),                     // 84
        };
        t.insert(t.end(), moves.begin(), moves.end());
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
