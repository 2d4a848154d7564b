// Weapon kind 1: the same models and basic moves as kind 0, but a heavier ground charge
// (its own motion and kind 0's combo recovery) and ten weapon skills (ids 2100-2109), all on
// the ground, none in the air. A long-pressed skill counts as an air move by its icon.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;
using P = TPartyMember;

TPartyKindMoves Build() {
    TPartyKindMoves k;
    k.actions = T::WithCommonBlock({
        T::Combo(37, 27, 33, 26),                // 25 ground combo
        T::EndToIdle(38),                        // 26
        T::Combo(39, 29, 33, 28),                // 27
        T::EndToIdle(40),                        // 28
        T::Combo(41, 31, 33, 30),                // 29
        T::EndToIdle(42),                        // 30
        T::ComboEnd(43, 33, 32),                 // 31
        T::EndToIdle(44),                        // 32
        T::ChargeEnd(57, 34),                    // 33 ground charge
        T::EndToIdle(40),                        // 34
        T::AirCombo(45, 41, 37, 36, P::kDrift),  // 35 air combo
        T::AirFallEnd(46, P::kDrift),            // 36
        T::AirCombo(47, 41, 39, 38),             // 37
        T::AirFallEnd(48),                       // 38
        T::AirComboEnd(49, 41, 40),              // 39
        T::AirFallEnd(50),                       // 40
        T::WaitLanding(51, 42),                  // 41 air charge
        T::ComboEndToIdle(52, 33),               // 42
        T::ComboEnd(53, 33, 44),                 // 43 dash attack
        T::EndToIdle(54),                        // 44
        T::ComboEnd(55, 33, 46),                 // 45 dash charge
        T::EndToIdle(54),                        // 46
        T::Skill(75, 47, 49, 48),                // 47 skill 2100
        T::EndToIdle(40),                        // 48
        T::Skill(76, 47, 49, 50),                // 49
        T::EndToIdle(40),                        // 50
        T::Skill(77, 51, 53, 52),                // 51 skill 2101
        T::EndToIdle(54),                        // 52
        T::Skill(78, 51, 53, 54),                // 53
        T::EndToIdle(54),                        // 54
        T::Skill(79, 55, 57, 56),                // 55 skill 2102
        T::EndToIdle(59),                        // 56
        T::Skill(80, 55, 57, 58),                // 57
        T::EndToIdle(59),                        // 58
        T::Skill(81, 59, 61, 60),                // 59 skill 2103
        T::EndToIdle(59),                        // 60
        T::Skill(82, 59, 61, 62),                // 61
        T::EndToIdle(59),                        // 62
        T::Skill(88, 63, 65, 64),                // 63 skill 2104
        T::EndToIdle(89),                        // 64
        T::Skill(90, 63, 65, 66),                // 65
        T::EndToIdle(89),                        // 66
        T::Skill(95, 67, 69, 68),                // 67 skill 2105
        T::EndToIdle(40),                        // 68
        T::Skill(96, 67, 69, 70),                // 69
        T::EndToIdle(40),                        // 70
        T::Skill(101, 71, 73, 72),               // 71 skill 2106
        T::EndToIdle(59),                        // 72
        T::Skill(102, 71, 73, 74),               // 73
        T::EndToIdle(59),                        // 74
        T::Skill(107, 75, 77, 76),               // 75 skill 2107
        T::EndToIdle(54),                        // 76
        T::Skill(108, 75, 77, 78),               // 77
        T::EndToIdle(54),                        // 78
        T::Skill(115, 79, 81, 80),               // 79 skill 2108
        T::EndToIdle(59),                        // 80
        T::Skill(116, 79, 81, 82),               // 81
        T::EndToIdle(59),                        // 82
        T::Skill(119, 83, 85, 84),               // 83 skill 2109
        T::EndToIdle(40),                        // 84
        T::Skill(119, 83, 85, 86),               // 85
        T::EndToIdle(40),                        // 86
    });
    // No state is an air move: a skill queued in the air combo is dropped.
    k.weaponSkills = {{2100, 47, 49}, {2101, 51, 53}, {2102, 55, 57}, {2103, 59, 61}, {2104, 63, 65},
                      {2105, 67, 69}, {2106, 71, 73}, {2107, 75, 77}, {2108, 79, 81}, {2109, 83, 85}};
    k.holdGround = 33, k.holdDash = 45, k.holdAir = 41;
    k.releaseDash = 43, k.releaseAir = 35, k.releaseGround = 25;
    k.hitHook = TPartyKindMoves::kLiftAndRings;
    k.airSkillByIcon = true;
    return k;
}

}  // namespace

const TPartyKindMoves& PartyKind1Moves() {
    static const TPartyKindMoves moves = Build();
    return moves;
}
