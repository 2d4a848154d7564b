// Weapon kind 1: the same models and basic moves as kind 0, but a heavier ground charge
// (its own motion and kind 0's combo recovery) and ten weapon skills (ids 2100-2109), all on
// the ground, none in the air. A long-pressed skill counts as an air move by its icon.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

class TKind1Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        t.insert(t.end(), {
            Combo(37, 27, 33, 26),                // 25 ground combo
            EndToIdle(38),                        // 26
            Combo(39, 29, 33, 28),                // 27
            EndToIdle(40),                        // 28
            Combo(41, 31, 33, 30),                // 29
            EndToIdle(42),                        // 30
            ComboEnd(43, 33, 32),                 // 31
            EndToIdle(44),                        // 32
            ChargeEnd(57, 34),                    // 33 ground charge
            EndToIdle(40),                        // 34
            AirCombo(45, 41, 37, 36, P::kDrift),  // 35 air combo
            AirFallEnd(46, P::kDrift),            // 36
            AirCombo(47, 41, 39, 38),             // 37
            AirFallEnd(48),                       // 38
            AirComboEnd(49, 41, 40),              // 39
            AirFallEnd(50),                       // 40
            WaitLanding(51, 42),                  // 41 air charge
            ComboEndToIdle(52, 33),               // 42
            ComboEnd(53, 33, 44),                 // 43 dash attack
            EndToIdle(54),                        // 44
            ComboEnd(55, 33, 46),                 // 45 dash charge
            EndToIdle(54),                        // 46
            Skill(75, 47, 49, 48),                // 47 skill 2100
            EndToIdle(40),                        // 48
            Skill(76, 47, 49, 50),                // 49
            EndToIdle(40),                        // 50
            Skill(77, 51, 53, 52),                // 51 skill 2101
            EndToIdle(54),                        // 52
            Skill(78, 51, 53, 54),                // 53
            EndToIdle(54),                        // 54
            Skill(79, 55, 57, 56),                // 55 skill 2102
            EndToIdle(59),                        // 56
            Skill(80, 55, 57, 58),                // 57
            EndToIdle(59),                        // 58
            Skill(81, 59, 61, 60),                // 59 skill 2103
            EndToIdle(59),                        // 60
            Skill(82, 59, 61, 62),                // 61
            EndToIdle(59),                        // 62
            Skill(88, 63, 65, 64),                // 63 skill 2104
            EndToIdle(89),                        // 64
            Skill(90, 63, 65, 66),                // 65
            EndToIdle(89),                        // 66
            Skill(95, 67, 69, 68),                // 67 skill 2105
            EndToIdle(40),                        // 68
            Skill(96, 67, 69, 70),                // 69
            EndToIdle(40),                        // 70
            Skill(101, 71, 73, 72),               // 71 skill 2106
            EndToIdle(59),                        // 72
            Skill(102, 71, 73, 74),               // 73
            EndToIdle(59),                        // 74
            Skill(107, 75, 77, 76),               // 75 skill 2107
            EndToIdle(54),                        // 76
            Skill(108, 75, 77, 78),               // 77
            EndToIdle(54),                        // 78
            Skill(115, 79, 81, 80),               // 79 skill 2108
            EndToIdle(59),                        // 80
            Skill(116, 79, 81, 82),               // 81
            EndToIdle(59),                        // 82
            Skill(119, 83, 85, 84),               // 83 skill 2109
            EndToIdle(40),                        // 84
            Skill(119, 83, 85, 86),               // 85
            EndToIdle(40),                        // 86
        });
        return t;
    }
};

}  // namespace

template <>
void TPartyMemberKind<1>::InitCommandMaps() {
    FillCommandMaps({{2100, 47, 49}, {2101, 51, 53}, {2102, 55, 57}, {2103, 59, 61}, {2104, 63, 65},
                     {2105, 67, 69}, {2106, 71, 73}, {2107, 75, 77}, {2108, 79, 81}, {2109, 83, 85}});
}

template <>
void TPartyMemberKind<1>::StartAction(int state) {
    static const std::vector<ActionState> table = TKind1Table::Build();
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<1>::IsAirAction(int state) {
    // No state is an air move: a skill queued in the air combo is dropped.
    (void)state;
    return false;
}

template <>
void TPartyMemberKind<1>::OnAttackHeld() { StartHeldAttack(33, 45, 41); }

template <>
void TPartyMemberKind<1>::OnAttackReleased() { StartReleasedAttack(43, 35, 25); }
