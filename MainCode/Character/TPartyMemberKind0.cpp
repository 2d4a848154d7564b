// Weapon kind 0: the sword of the hero's and the heroine's first models. A four-step ground
// combo, a three-step air combo that goes on on hits, charges on the ground, in the air and
// while dashing, and sixteen weapon skills (ids 2000-2015): nine on the ground, a plunge,
// three hovers and three that rise into an air follow-up.
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TPartyMemberKind.h"

namespace {

using T = TPartyControlTable;
using P = TPartyMember;

// Kind 0's moves as a separate copy of the numbers in kind 0's record in KindInfos: the air
// states, weapon skills and attack-button states here equal that record's, and a change to one
// does not reach the other.
TPartyKindMoves Build() {
    TPartyKindMoves k;
    // The trailing comments number the entries from 25, which is the release-on-ground state.
    // Entries name other states by these numbers: 60 and 63 name 35 and 41, the air combo and the
    // air charge, so an entry added or removed in the middle renumbers every later state.
    k.actions = T::WithCommonBlock({
        T::Combo(37, 27, 33, 26),             // 25 ground combo
        T::EndToIdle(38),                     // 26
        T::Combo(39, 29, 33, 28),             // 27
        T::EndToIdle(40),                     // 28
        T::Combo(41, 31, 33, 30),             // 29
        T::EndToIdle(42),                     // 30
        T::ComboEnd(43, 33, 32),              // 31
        T::EndToIdle(44),                     // 32
        T::ChargeEnd(56, 34),                 // 33 ground charge
        T::EndToIdle(42),                     // 34
        T::AirCombo(45, 41, 37, 36, P::kDrift),  // 35 air combo
        T::AirFallEnd(46, P::kDrift),         // 36
        T::AirCombo(47, 41, 39, 38),          // 37
        T::AirFallEnd(48),                    // 38
        T::AirComboEnd(49, 41, 40),           // 39
        T::AirFallEnd(50),                    // 40
        T::WaitLanding(51, 42),               // 41 air charge
        T::ComboEndToIdle(52, 33),            // 42
        T::ComboEnd(53, 33, 44),              // 43 dash attack
        T::EndToIdle(54),                     // 44
        T::ComboEnd(55, 33, 46),              // 45 dash charge
        T::EndToIdle(54),                     // 46
        T::Skill(58, 47, 49, 48),             // 47 skill 2000
        T::EndToIdle(59),                     // 48
        T::Skill(60, 47, 49, 50),             // 49
        T::EndToIdle(59),                     // 50
        T::Skill(61, 51, 53, 52),             // 51 skill 2001
        T::EndToIdle(54),                     // 52
        T::Skill(62, 51, 53, 54),             // 53
        T::EndToIdle(54),                     // 54
        T::Skill(63, 55, 57, 56),             // 55 skill 2002
        T::EndToIdle(54),                     // 56
        T::Skill(64, 55, 57, 58),             // 57
        T::EndToIdle(54),                     // 58
        T::JumpOff(65, 60),                   // 59 skill 2003
        T::AirSkill(66, 35, 41, 59, 62, 61),  // 60
        T::EndToFall(67),                     // 61
        T::JumpOff(68, 63),                   // 62
        T::AirSkill(69, 35, 41, 59, 62, 64),  // 63
        T::EndToFall(70),                     // 64
        T::WaitLanding(71, 66),               // 65 skill 2004
        T::SkillEndToIdle(72),                // 66
        T::WaitLanding(73, 68),               // 67
        T::SkillEndToIdle(74),                // 68
        T::Hover(83, 41, 70),                 // 69 skill 2005
        T::AirFallEnd(84),                    // 70
        T::Hover(85, 41, 72),                 // 71
        T::AirFallEnd(84),                    // 72
        T::Skill(86, 73, 75, 74),             // 73 skill 2006
        T::EndToIdle(59),                     // 74
        T::Skill(87, 73, 75, 76),             // 75
        T::EndToIdle(59),                     // 76
        T::Hover(91, 41, 78),                 // 77 skill 2007
        T::AirFallEnd(84),                    // 78
        T::Hover(92, 41, 80),                 // 79
        T::AirFallEnd(84),                    // 80
        T::Skill(93, 81, 83, 82),             // 81 skill 2008
        T::EndToIdle(89),                     // 82
        T::Skill(94, 81, 83, 84),             // 83
        T::EndToIdle(89),                     // 84
        T::Hover(97, 41, 86),                 // 85 skill 2009
        T::AirFallEnd(84),                    // 86
        T::Hover(98, 41, 88),                 // 87
        T::AirFallEnd(84),                    // 88
        T::Skill(99, 89, 91, 90),             // 89 skill 2010
        T::EndToIdle(40),                     // 90
        T::Skill(100, 89, 91, 92),            // 91
        T::EndToIdle(40),                     // 92
        T::Skill(103, 93, 95, 94),            // 93 skill 2011
        T::EndToIdle(59),                     // 94
        T::Skill(104, 93, 95, 96),            // 95
        T::EndToIdle(59),                     // 96
        T::Skill(105, 97, 99, 98),            // 97 skill 2012
        T::EndToIdle(59),                     // 98
        T::Skill(106, 97, 99, 100),           // 99
        T::EndToIdle(59),                     // 100
        T::JumpOff(109, 102),                 // 101 skill 2013
        T::AirSkill(110, 35, 41, 101, 104, 103),  // 102
        T::EndToFall(67),                     // 103
        T::JumpOff(111, 105),                 // 104
        T::AirSkill(112, 35, 41, 101, 104, 106),  // 105
        T::EndToFall(67),                     // 106
        T::Skill(113, 107, 109, 108),         // 107 skill 2014
        T::EndToIdle(40),                     // 108
        T::Skill(114, 107, 109, 110),         // 109
        T::EndToIdle(40),                     // 110
        T::JumpOff(117, 112),                 // 111 skill 2015
        T::AirSkill(118, 35, 41, 111, 114, 113),  // 112
        T::EndToFall(67),                     // 113
        T::JumpOff(117, 115),                 // 114
        T::AirSkill(118, 35, 41, 111, 114, 116),  // 115
        T::EndToFall(67),                     // 116
    });
    // The states IsAirAction counts as air moves are the landing waits of skill 2004 (65, 67) and
    // the hovers of skills 2005, 2007 and 2009. The air combo (35-41) and the jump-off skills' air
    // parts (60, 63, 102, 105, 112, 115) are not in the list.
    k.airStates = {65, 67, 69, 71, 77, 79, 85, 87};
    // Each entry is a skill id with its short-press and long-press states. Skill 2003 maps to 59
    // and 62, and both are jump-offs, each followed by its own air skill and fall end.
    k.weaponSkills = {{2000, 47, 49},  {2001, 51, 53},   {2002, 55, 57},   {2003, 59, 62},
                      {2004, 65, 67},  {2005, 69, 71},   {2006, 73, 75},   {2007, 77, 79},
                      {2008, 81, 83},  {2009, 85, 87},   {2010, 89, 91},   {2011, 93, 95},
                      {2012, 97, 99},  {2013, 101, 104}, {2014, 107, 109}, {2015, 111, 114}};
    // Button-held states: 33 is the ground charge, 45 the dash charge, 41 the air charge. The
    // comma operator assigns them left to right.
    k.holdGround = 33, k.holdDash = 45, k.holdAir = 41;
    // Button-released states: 43 is the dash attack, 35 the first step of the air combo, 25 the
    // first step of the ground combo.
    k.releaseDash = 43, k.releaseAir = 35, k.releaseGround = 25;
    // Lift and carry for hit codes 1-3 and rings for codes 4 and 5, the same rule as kind 0's
    // kLiftAndRing.
    k.hitHook = TPartyKindMoves::kLiftAndRings;
    return k;
}

}  // namespace

// Built once on the first call, an initialization that C++11 makes thread-safe. The reference
// stays valid for the rest of the program.
const TPartyKindMoves& PartyKind0Moves() {
    static const TPartyKindMoves moves = Build();
    return moves;
}
