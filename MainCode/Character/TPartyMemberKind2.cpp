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
        t.insert(t.end(), {
            Combo(37, 27, 35, 26),                // 25 ground combo
            EndToIdle(38),                        // 26
            Combo(39, 29, 35, 28),                // 27
            EndToIdle(40),                        // 28
            Combo(41, 31, 35, 30),                // 29
            EndToIdle(42),                        // 30
            Combo(43, 33, 35, 32),                // 31
            EndToIdle(44),                        // 32
            ComboEnd(45, 35, 34),                 // 33
            EndToIdle(46),                        // 34
            ChargeEnd(58, 36),                    // 35 ground charge
            EndToIdle(59),                        // 36
            AirCombo(47, 43, 39, 38, P::kDrift),  // 37 air combo
            AirFallEnd(48, P::kDrift),            // 38
            AirCombo(49, 43, 41, 40),             // 39
            AirFallEnd(50),                       // 40
            AirComboEnd(51, 43, 42),              // 41
            AirFallEnd(52),                       // 42
            WaitLanding(53, 44),                  // 43 air charge
            ComboEndToIdle(54, 35),               // 44
            ComboEnd(55, 35, 46),                 // 45 dash attack
            EndToIdle(56),                        // 46
            ComboEnd(57, 35, 48),                 // 47 dash charge
            EndToIdle(56),                        // 48
            Skill(60, 49, 51, 50),                // 49 skill 2200
            EndToIdle(61),                        // 50
            Skill(62, 49, 51, 52),                // 51
            EndToIdle(61),                        // 52
            Skill(63, 53, 55, 54),                // 53 skill 2201
            EndToIdle(64),                        // 54
            Skill(65, 53, 55, 56),                // 55
            EndToIdle(64),                        // 56
            Skill(66, 57, 59, 58),                // 57 skill 2202
            EndToIdle(67),                        // 58
            Skill(68, 57, 59, 60),                // 59
            EndToIdle(67),                        // 60
            JumpOff(69, 62),                      // 61 skill 2203
            AirSkill(70, 37, 43, 61, 64, 63),     // 62
            EndToFall(71),                        // 63
            JumpOff(72, 65),                      // 64
            AirSkill(73, 37, 43, 61, 64, 66),     // 65
            EndToFall(71),                        // 66
            Hover(74, 43, 68),                    // 67 skill 2204
            AirFallEnd(52),                       // 68
            Hover(75, 43, 70),                    // 69
            AirFallEnd(52),                       // 70
            Hover(76, 43, 72),                    // 71 skill 2205
            AirFallEnd(48),                       // 72
            Hover(77, 43, 74),                    // 73
            AirFallEnd(48),                       // 74
            Skill(78, 75, 77, 76),                // 75 skill 2206
            EndToIdle(79),                        // 76
            Skill(80, 75, 77, 78),                // 77
            EndToIdle(79),                        // 78
            Skill(81, 79, 81, 80),                // 79 skill 2207
            EndToIdle(82),                        // 80
            Skill(83, 79, 81, 82),                // 81
            EndToIdle(82),                        // 82
            Skill(84, 83, 85, 84),                // 83 skill 2208
            EndToIdle(64),                        // 84
            Skill(85, 83, 85, 86),                // 85
            EndToIdle(64),                        // 86
            JumpOff(86, 88),                      // 87 skill 2209
            AirSkill(87, 37, 43, 87, 90, 89),     // 88
            EndToFall(71),                        // 89
            JumpOff(88, 91),                      // 90
            AirSkill(89, 37, 43, 87, 90, 92),     // 91
            EndToFall(71),                        // 92
            Hover(90, 43, 94),                    // 93 skill 2210
            AirFallEnd(52),                       // 94
            Hover(91, 43, 96),                    // 95
            AirFallEnd(52),                       // 96
            Hover(92, 43, 98),                    // 97 skill 2211
            AirFallEnd(52),                       // 98
            Hover(93, 43, 100),                   // 99
            AirFallEnd(52),                       // 100
            Skill(94, 101, 103, 102),             // 101 skill 2212
            EndToIdle(61),                        // 102
            Skill(95, 101, 103, 104),             // 103
            EndToIdle(61),                        // 104
            Skill(96, 105, 107, 106),             // 105 skill 2213
            EndToIdle(64),                        // 106
            Skill(96, 105, 107, 108),             // 107
            EndToIdle(64),                        // 108
        });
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
