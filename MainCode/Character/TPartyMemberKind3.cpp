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
            JumpOff(56, 36),                   // 35 ground charge: jumps off
            AirSkill(57, 38, 44, 35, 35, 37),  // 36 its air step takes any air skill but itself
            EndToFall(58),                     // 37
            AirCombo(46, 44, 40, 39, P::kDrift),  // 38 air combo
            AirFallEnd(47, P::kDrift),         // 39
            AirCombo(48, 44, 42, 41),          // 40
            AirFallEnd(49),                    // 41
            AirComboEnd(50, 44, 43),           // 42
            AirFallEnd(51),                    // 43
            WaitLanding(52, 45),               // 44 air charge
            ComboEndToIdle(53, 35),            // 45
            ComboEnd(54, 35, 47),              // 46 dash attack
            EndToIdle(45),                     // 47
            ComboEnd(55, 35, 49),              // 48 dash charge
            EndToIdle(45),                     // 49
            Skill(60, 50, 52, 51),             // 50 skill 2300
            EndToIdle(45),                     // 51
            Skill(61, 50, 52, 53),             // 52
            EndToIdle(45),                     // 53
            Skill(62, 54, 56, 55),             // 54 skill 2301
            EndToIdle(38),                     // 55
            Skill(63, 54, 56, 57),             // 56
            EndToIdle(38),                     // 57
            Skill(64, 58, 60, 59),             // 58 skill 2302
            EndToIdle(65),                     // 59
            Skill(66, 58, 60, 61),             // 60
            EndToIdle(65),                     // 61
            Hover(67, 44, 63),                 // 62 skill 2303
            AirFallEnd(47),                    // 63
            Hover(68, 44, 65),                 // 64
            AirFallEnd(47),                    // 65
            Hover(69, 44, 67),                 // 66 skill 2304
            AirFallEnd(51),                    // 67
            Hover(70, 44, 69),                 // 68
            AirFallEnd(51),                    // 69
            JumpOff(84, 71),                   // 70 skill 2305
            AirSkill(85, 38, 44, 70, 73, 72),  // 71
            EndToFall(77),                     // 72
            JumpOff(86, 74),                   // 73
            AirSkill(87, 38, 44, 70, 73, 75),  // 74
            EndToFall(77),                     // 75
            Hover(88, 44, 77),                 // 76 skill 2306
            AirFallEnd(47),                    // 77
            Hover(89, 44, 79),                 // 78
            AirFallEnd(47),                    // 79
            JumpOff(92, 81),                   // 80 skill 2307
            AirSkill(93, 38, 44, 80, 83, 82),  // 81
            EndToFall(77),                     // 82
            JumpOff(94, 84),                   // 83
            AirSkill(95, 38, 44, 80, 83, 85),  // 84
            EndToFall(77),                     // 85
            Hover(96, 44, 87),                 // 86 skill 2308
            AirFallEnd(47),                    // 87
            Hover(97, 44, 89),                 // 88
            AirFallEnd(47),                    // 89
            Skill(101, 90, 92, 91),            // 90 skill 2309
            EndToIdle(45),                     // 91
            Skill(102, 90, 92, 93),            // 92
            EndToIdle(45),                     // 93
            Hover(103, 44, 95),                // 94 skill 2310
            AirFallEnd(99),                    // 95
            Hover(104, 44, 97),                // 96
            AirFallEnd(99),                    // 97
            Hover(109, 44, 99),                // 98 skill 2311
            AirFallEnd(99),                    // 99
            Hover(109, 44, 101),               // 100
            AirFallEnd(99),                    // 101
        };
        t.insert(t.end(), moves.begin(), moves.end());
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
