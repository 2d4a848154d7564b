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
        const std::vector<State> moves = {
            Combo(37, 27, 35, 26),             // 25 ground combo
            EndToIdle(38),                     // 26
            Combo(39, 29, 35, 28),             // 27
            EndToIdle(40),                     // 28
            Combo(41, 31, 35, 30),             // 29
            EndToIdle(42),                     // 30
            Combo(43, 33, 35, 32),             // 31
            EndToIdle(44),                     // 32
            ComboEnd(45, 35, 34),              // 33
            EndToIdle(46),                     // 34
            ChargeEnd(58, 36),                 // 35 ground charge
            EndToIdle(59),                     // 36
            AirCombo(47, 43, 39, 38, P::kDrift),  // 37 air combo
            AirFallEnd(48, P::kDrift),         // 38
            AirCombo(49, 43, 41, 40),          // 39
            AirFallEnd(50),                    // 40
            AirComboEnd(51, 43, 42),           // 41
            AirFallEnd(52),                    // 42
            WaitLanding(53, 44),               // 43 air charge
            ComboEndToIdle(54, 35),            // 44
            ComboEnd(55, 35, 46),              // 45 dash attack
            EndToIdle(56),                     // 46
            ComboEnd(57, 35, 48),              // 47 dash charge
            EndToIdle(56),                     // 48
            Skill(60, 49, 51, 50),             // 49 skill 2800
            EndToIdle(61),                     // 50
            Skill(62, 49, 51, 52),             // 51
            EndToIdle(61),                     // 52
            Skill(63, 53, 55, 54),             // 53 skill 2801
            EndToIdle(64),                     // 54
            Skill(65, 53, 55, 56),             // 55
            EndToIdle(64),                     // 56
            Skill(66, 57, 59, 58),             // 57 skill 2802
            EndToIdle(61),                     // 58
            Skill(67, 57, 59, 60),             // 59
            EndToIdle(61),                     // 60
            Skill(68, 61, 63, 62),             // 61 skill 2803
            EndToIdle(59),                     // 62
            Skill(69, 61, 63, 64),             // 63
            EndToIdle(59),                     // 64
            JumpOff(70, 66),                   // 65 skill 2804
            AirSkill(71, 37, 43, 65, 68, 67),  // 66
            EndToFall(72),                     // 67
            JumpOff(73, 69),                   // 68
            AirSkill(74, 37, 43, 65, 68, 70),  // 69
            EndToFall(75),                     // 70
            Skill(76, 71, 73, 72),             // 71 skill 2805
            EndToIdle(59),                     // 72
            Skill(77, 71, 73, 74),             // 73
            EndToIdle(59),                     // 74
            WaitLanding(78, 76),               // 75 skill 2806: drops, then finishes on the ground
            SkillEndToIdle(79),                // 76
            WaitLanding(80, 78),               // 77
            SkillEndToIdle(81),                // 78
            Skill(82, 79, 81, 80),             // 79 skill 2807
            EndToIdle(83),                     // 80
            Skill(84, 79, 81, 82),             // 81
            EndToIdle(83),                     // 82
            Hover(85, 43, 84),                 // 83 skill 2808
            AirFallEnd(86),                    // 84
            Hover(87, 43, 86),                 // 85
            AirFallEnd(86),                    // 86
            Skill(88, 87, 89, 88),             // 87 skill 2809
            EndToIdle(61),                     // 88
            Skill(88, 87, 89, 90),             // 89
            EndToIdle(61),                     // 90
        };
        t.insert(t.end(), moves.begin(), moves.end());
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
