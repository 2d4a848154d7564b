// Weapon kind 2: the two-handed weapon of the hero's and the heroine's second models. A
// five-step ground combo, a three-step air combo that goes on on hits, charges on the ground,
// in the air and while dashing, and fourteen weapon skills (ids 2200-2213): eight on the
// ground, four hovers and two that rise into an air follow-up. Its hits only lift and carry.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;
using P = TPartyMember;

TPartyKindMoves Build() {
    TPartyKindMoves k;
    k.actions = T::WithCommonBlock({
        T::Combo(37, 27, 35, 26),                // 25 ground combo
        T::EndToIdle(38),                        // 26
        T::Combo(39, 29, 35, 28),                // 27
        T::EndToIdle(40),                        // 28
        T::Combo(41, 31, 35, 30),                // 29
        T::EndToIdle(42),                        // 30
        T::Combo(43, 33, 35, 32),                // 31
        T::EndToIdle(44),                        // 32
        T::ComboEnd(45, 35, 34),                 // 33
        T::EndToIdle(46),                        // 34
        T::ChargeEnd(58, 36),                    // 35 ground charge
        T::EndToIdle(59),                        // 36
        T::AirCombo(47, 43, 39, 38, P::kDrift),  // 37 air combo
        T::AirFallEnd(48, P::kDrift),            // 38
        T::AirCombo(49, 43, 41, 40),             // 39
        T::AirFallEnd(50),                       // 40
        T::AirComboEnd(51, 43, 42),              // 41
        T::AirFallEnd(52),                       // 42
        T::WaitLanding(53, 44),                  // 43 air charge
        T::ComboEndToIdle(54, 35),               // 44
        T::ComboEnd(55, 35, 46),                 // 45 dash attack
        T::EndToIdle(56),                        // 46
        T::ComboEnd(57, 35, 48),                 // 47 dash charge
        T::EndToIdle(56),                        // 48
        T::Skill(60, 49, 51, 50),                // 49 skill 2200
        T::EndToIdle(61),                        // 50
        T::Skill(62, 49, 51, 52),                // 51
        T::EndToIdle(61),                        // 52
        T::Skill(63, 53, 55, 54),                // 53 skill 2201
        T::EndToIdle(64),                        // 54
        T::Skill(65, 53, 55, 56),                // 55
        T::EndToIdle(64),                        // 56
        T::Skill(66, 57, 59, 58),                // 57 skill 2202
        T::EndToIdle(67),                        // 58
        T::Skill(68, 57, 59, 60),                // 59
        T::EndToIdle(67),                        // 60
        T::JumpOff(69, 62),                      // 61 skill 2203
        T::AirSkill(70, 37, 43, 61, 64, 63),     // 62
        T::EndToFall(71),                        // 63
        T::JumpOff(72, 65),                      // 64
        T::AirSkill(73, 37, 43, 61, 64, 66),     // 65
        T::EndToFall(71),                        // 66
        T::Hover(74, 43, 68),                    // 67 skill 2204
        T::AirFallEnd(52),                       // 68
        T::Hover(75, 43, 70),                    // 69
        T::AirFallEnd(52),                       // 70
        T::Hover(76, 43, 72),                    // 71 skill 2205
        T::AirFallEnd(48),                       // 72
        T::Hover(77, 43, 74),                    // 73
        T::AirFallEnd(48),                       // 74
        T::Skill(78, 75, 77, 76),                // 75 skill 2206
        T::EndToIdle(79),                        // 76
        T::Skill(80, 75, 77, 78),                // 77
        T::EndToIdle(79),                        // 78
        T::Skill(81, 79, 81, 80),                // 79 skill 2207
        T::EndToIdle(82),                        // 80
        T::Skill(83, 79, 81, 82),                // 81
        T::EndToIdle(82),                        // 82
        T::Skill(84, 83, 85, 84),                // 83 skill 2208
        T::EndToIdle(64),                        // 84
        T::Skill(85, 83, 85, 86),                // 85
        T::EndToIdle(64),                        // 86
        T::JumpOff(86, 88),                      // 87 skill 2209
        T::AirSkill(87, 37, 43, 87, 90, 89),     // 88
        T::EndToFall(71),                        // 89
        T::JumpOff(88, 91),                      // 90
        T::AirSkill(89, 37, 43, 87, 90, 92),     // 91
        T::EndToFall(71),                        // 92
        T::Hover(90, 43, 94),                    // 93 skill 2210
        T::AirFallEnd(52),                       // 94
        T::Hover(91, 43, 96),                    // 95
        T::AirFallEnd(52),                       // 96
        T::Hover(92, 43, 98),                    // 97 skill 2211
        T::AirFallEnd(52),                       // 98
        T::Hover(93, 43, 100),                   // 99
        T::AirFallEnd(52),                       // 100
        T::Skill(94, 101, 103, 102),             // 101 skill 2212
        T::EndToIdle(61),                        // 102
        T::Skill(95, 101, 103, 104),             // 103
        T::EndToIdle(61),                        // 104
        T::Skill(96, 105, 107, 106),             // 105 skill 2213
        T::EndToIdle(64),                        // 106
        T::Skill(96, 105, 107, 108),             // 107
        T::EndToIdle(64),                        // 108
    });
    k.airStates = {67, 69, 71, 73, 93, 95, 97, 99};
    k.weaponSkills = {{2200, 49, 51}, {2201, 53, 55},  {2202, 57, 59},  {2203, 61, 64}, {2204, 67, 69},
                      {2205, 71, 73}, {2206, 75, 77},  {2207, 79, 81},  {2208, 83, 85}, {2209, 87, 90},
                      {2210, 93, 95}, {2211, 97, 99}, {2212, 101, 103}, {2213, 105, 107}};
    k.holdGround = 35, k.holdDash = 47, k.holdAir = 43;
    k.releaseDash = 45, k.releaseAir = 37, k.releaseGround = 25;
    k.hitHook = TPartyKindMoves::kLift;
    return k;
}

}  // namespace

const TPartyKindMoves& PartyKind2Moves() {
    static const TPartyKindMoves moves = Build();
    return moves;
}
