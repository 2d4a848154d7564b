// The kinds' action-state tables: the control modes every kind shares, the common block of
// states 0-24, and each kind's moves after it. Kind 11's table names the bow's own handlers
// and stays with its class.
#include "MainCode/Character/TPartyControlTable.h"

#include <iterator>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/my_error.h"

namespace {

// Weapon kind 1: the same models and basic moves as kind 0, but a heavier ground charge
// (its own motion and kind 0's combo recovery) and ten weapon skills (ids 2100-2109), all on
// the ground, none in the air. A long-pressed skill counts as an air move by its icon.
class TKind1Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 33, {37, 38, 39, 40, 41, 42, 43, 44});  // 25-32
        AddGroundCharge(t, {57, 40});                              // 33-34
        AddAirMoves(t, 33, {45, 46, 47, 48, 49, 50, 51, 52});      // 35-42
        AddDashMoves(t, 33, {53, 54, 55, 54});                     // 43-46
        AddGroundSkill(t, {75, 40, 76, 40});                       // 47-50 skill 2100
        AddGroundSkill(t, {77, 54, 78, 54});                       // 51-54 skill 2101
        AddGroundSkill(t, {79, 59, 80, 59});                       // 55-58 skill 2102
        AddGroundSkill(t, {81, 59, 82, 59});                       // 59-62 skill 2103
        AddGroundSkill(t, {88, 89, 90, 89});                       // 63-66 skill 2104
        AddGroundSkill(t, {95, 40, 96, 40});                       // 67-70 skill 2105
        AddGroundSkill(t, {101, 59, 102, 59});                     // 71-74 skill 2106
        AddGroundSkill(t, {107, 54, 108, 54});                     // 75-78 skill 2107
        AddGroundSkill(t, {115, 59, 116, 59});                     // 79-82 skill 2108
        AddGroundSkill(t, {119, 40, 119, 40});                     // 83-86 skill 2109
        return t;
    }
};

// Weapon kind 2: the two-handed weapon of the hero's and the heroine's second models. A
// five-step ground combo, a three-step air combo that goes on on hits, charges on the ground,
// in the air and while dashing, and fourteen weapon skills (ids 2200-2213): eight on the
// ground, four hovers and two that rise into an air follow-up. Its hits only lift and carry.
class TKind2Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 44, 45, 46});  // 25-34
        AddGroundCharge(t, {58, 59});                                      // 35-36
        AddAirMoves(t, 35, {47, 48, 49, 50, 51, 52, 53, 54});              // 37-44
        AddDashMoves(t, 35, {55, 56, 57, 56});                             // 45-48
        AddGroundSkill(t, {60, 61, 62, 61});                               // 49-52 skill 2200
        AddGroundSkill(t, {63, 64, 65, 64});                               // 53-56 skill 2201
        AddGroundSkill(t, {66, 67, 68, 67});                               // 57-60 skill 2202
        AddJumpOffSkill(t, 37, 43, {69, 70, 71, 72, 73, 71});              // 61-66 skill 2203
        AddHoverSkill(t, 43, {74, 52, 75, 52});                            // 67-70 skill 2204
        AddHoverSkill(t, 43, {76, 48, 77, 48});                            // 71-74 skill 2205
        AddGroundSkill(t, {78, 79, 80, 79});                               // 75-78 skill 2206
        AddGroundSkill(t, {81, 82, 83, 82});                               // 79-82 skill 2207
        AddGroundSkill(t, {84, 64, 85, 64});                               // 83-86 skill 2208
        AddJumpOffSkill(t, 37, 43, {86, 87, 71, 88, 89, 71});              // 87-92 skill 2209
        AddHoverSkill(t, 43, {90, 52, 91, 52});                            // 93-96 skill 2210
        AddHoverSkill(t, 43, {92, 52, 93, 52});                            // 97-100 skill 2211
        AddGroundSkill(t, {94, 61, 95, 61});                               // 101-104 skill 2212
        AddGroundSkill(t, {96, 64, 96, 64});                               // 105-108 skill 2213
        return t;
    }
};

// Weapon kind 3, the heroine's "heroine03": a five-step ground combo, a charge that jumps off
// into an air step, the air combo that goes on only on hits, the plunging air charge, the dash
// attack and dash charge, and the twelve weapon skills 2300-2311 (six hovering in the air, two
// jumping off). What the moves hit with comes from the model's motion patterns.
class TKind3Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 38, 44, 45});  // 25-34
        // 35-37: the ground charge jumps off; its air step takes any air skill but itself.
        AddJumpOffCharge(t, 38, 44, {56, 57, 58});
        AddAirMoves(t, 35, {46, 47, 48, 49, 50, 51, 52, 53});  // 38-45
        AddDashMoves(t, 35, {54, 45, 55, 45});                  // 46-49
        AddGroundSkill(t, {60, 45, 61, 45});                    // 50-53 skill 2300
        AddGroundSkill(t, {62, 38, 63, 38});                    // 54-57 skill 2301
        AddGroundSkill(t, {64, 65, 66, 65});                    // 58-61 skill 2302
        AddHoverSkill(t, 44, {67, 47, 68, 47});                 // 62-65 skill 2303
        AddHoverSkill(t, 44, {69, 51, 70, 51});                 // 66-69 skill 2304
        AddJumpOffSkill(t, 38, 44, {84, 85, 77, 86, 87, 77});   // 70-75 skill 2305
        AddHoverSkill(t, 44, {88, 47, 89, 47});                 // 76-79 skill 2306
        AddJumpOffSkill(t, 38, 44, {92, 93, 77, 94, 95, 77});   // 80-85 skill 2307
        AddHoverSkill(t, 44, {96, 47, 97, 47});                 // 86-89 skill 2308
        AddGroundSkill(t, {101, 45, 102, 45});                  // 90-93 skill 2309
        AddHoverSkill(t, 44, {103, 99, 104, 99});               // 94-97 skill 2310
        AddHoverSkill(t, 44, {109, 99, 109, 99});               // 98-101 skill 2311
        return t;
    }
};

// Weapon kind 4, the heroine's second kind on the model "heroine03": the ground combo, air
// combo, air charge and dash moves of kind 3 on the same motions, a ground charge that stays
// on the ground, and the eight weapon skills 2400-2407 (two jumping off, one hovering, one
// dropping to the ground into a finisher). What the moves hit with comes from the model's
// motion patterns.
class TKind4Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 35, {37, 38, 39, 40, 41, 42, 43, 38, 44, 45});  // 25-34
        // 35-36: the ground charge stays on the ground.
        AddGroundCharge(t, {59, 45});
        AddAirMoves(t, 35, {46, 47, 48, 49, 50, 51, 52, 53});  // 37-44
        AddDashMoves(t, 35, {54, 45, 55, 45});                  // 45-48
        AddGroundSkill(t, {71, 45, 72, 45});                    // 49-52 skill 2400
        AddGroundSkill(t, {73, 38, 74, 38});                    // 53-56 skill 2401
        AddJumpOffSkill(t, 37, 43, {75, 76, 77, 78, 79, 77});   // 57-62 skill 2402
        AddDropSkill(t, {80, 81, 82, 83});                      // 63-66 skill 2403
        AddGroundSkill(t, {90, 65, 91, 65});                    // 67-70 skill 2404
        AddHoverSkill(t, 43, {98, 99, 100, 99});                // 71-74 skill 2405
        AddJumpOffSkill(t, 37, 43, {105, 106, 77, 107, 108, 77});  // 75-80 skill 2406
        AddGroundSkill(t, {110, 45, 110, 45});                  // 81-84 skill 2407
        return t;
    }
};

// Weapon kind 5: the hero in "hero04" with a three-step ground combo, plunges instead of an
// air combo, and twelve weapon skills (2500-2511): eight on the ground, two plunging from
// the air (2504, 2509) and two that rise into an air follow-up (2503, 2507). Its hold and
// release of the attack button and its hit hook are the ones kinds 6 and 7 share.
class TKind5Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(49, 50);
        AddGroundSkill(t, {53, 50, 53, 50});                    // 41-44 skill 2500
        AddGroundSkill(t, {55, 40, 56, 40});                    // 45-48 skill 2501
        AddGroundSkill(t, {57, 58, 59, 58});                    // 49-52 skill 2502
        AddJumpOffSkill(t, 33, 35, {60, 61, 62, 63, 64, 62});   // 53-58 skill 2503
        AddDropSkill(t, {65, 66, 67, 68});                      // 59-62 skill 2504
        AddGroundSkill(t, {88, 50, 89, 50});                    // 63-66 skill 2505
        AddGroundSkill(t, {90, 76, 91, 76});                    // 67-70 skill 2506
        AddJumpOffSkill(t, 33, 35, {96, 97, 62, 98, 99, 62});   // 71-76 skill 2507
        AddGroundSkill(t, {100, 40, 101, 40});                  // 77-80 skill 2508
        AddDropSkill(t, {108, 109, 110, 111});                  // 81-84 skill 2509
        AddGroundSkill(t, {112, 40, 113, 40});                  // 85-88 skill 2510
        AddGroundSkill(t, {118, 50, 118, 50});                  // 89-92 skill 2511
        return t;
    }
};

// Weapon kind 6: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight ground skills (2600-2607); no state of the kind is an air action.
class TKind6Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(51, 40);
        AddGroundSkill(t, {69, 50, 70, 50});    // 41-44 skill 2600
        AddGroundSkill(t, {71, 50, 72, 50});    // 45-48 skill 2601
        AddGroundSkill(t, {73, 58, 74, 58});    // 49-52 skill 2602
        AddGroundSkill(t, {75, 76, 77, 76});    // 53-56 skill 2603
        AddGroundSkill(t, {92, 42, 93, 42});    // 57-60 skill 2604
        AddGroundSkill(t, {102, 50, 103, 50});  // 61-64 skill 2605
        AddGroundSkill(t, {114, 40, 115, 40});  // 65-68 skill 2606
        AddGroundSkill(t, {119, 50, 119, 50});  // 69-72 skill 2607
        return t;
    }
};

// Weapon kind 7: the hero in "hero04" with kind 5's basic moves, its ground charge on its own
// motion, and eight weapon skills (2700-2707): six on the ground, one plunging from the air
// (2705) and one that rises into an air follow-up (2703). Its hits give the attacker nothing
// beyond the common hit effects.
class TKind7Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = Hero04Basics(52, 42);
        AddGroundSkill(t, {78, 42, 79, 42});                   // 41-44 skill 2700
        AddGroundSkill(t, {80, 42, 81, 42});                   // 45-48 skill 2701
        AddGroundSkill(t, {82, 40, 83, 40});                   // 49-52 skill 2702
        AddJumpOffSkill(t, 33, 35, {84, 85, 62, 86, 87, 62});  // 53-58 skill 2703
        AddGroundSkill(t, {94, 50, 95, 50});                   // 59-62 skill 2704
        AddDropSkill(t, {104, 105, 106, 107});                 // 63-66 skill 2705
        AddGroundSkill(t, {116, 76, 117, 76});                 // 67-70 skill 2706
        AddGroundSkill(t, {120, 42, 120, 42});                 // 71-74 skill 2707
        return t;
    }
};

// Weapon kind 8, the hero's two-handed kind on the model "hero05" with a weapon in each hand:
// a five-step ground combo, a ground charge, the air combo that goes on on hits, the plunging
// air charge, the dash attack and dash charge, and the ten weapon skills 2800-2809 (one
// jumping off, one hovering, one dropping to the ground into a finisher). What the moves hit
// with comes from the model's motion patterns.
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

// Weapon kind 9, the heroine's "heroine06": a three-step ground combo, one hovering air attack
// with no chain on hits, a plunging air charge, dash moves and the skills 2900 to 2909.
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

// Weapon kind 10, the hero's "hero07": a three-step ground combo, a ground charge that jumps
// off into an air step, a three-step air combo carried on by hits, a plunging air charge,
// dash moves and the skills 3000 to 3007.
class TKind10Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 31, {37, 38, 39, 40, 41, 42});  // 25-30
        AddJumpOffCharge(t, 34, 40, {53, 54, 55});         // 31-33 ground charge
        AddAirMoves(t, 31, {43, 44, 45, 46, 47, 48, 49, 50});  // 34-41
        AddDashMoves(t, 31, {51, 42, 52, 42});                 // 42-45
        AddGroundSkill(t, {56, 57, 58, 57});                   // 46-49 skill 3000
        AddGroundSkill(t, {59, 60, 61, 60});                   // 50-53 skill 3001
        AddGroundSkill(t, {62, 42, 63, 42});                   // 54-57 skill 3002
        AddGroundSkill(t, {64, 38, 65, 38});                   // 58-61 skill 3003
        AddGroundSkill(t, {66, 67, 68, 67});                   // 62-65 skill 3004
        AddGroundSkill(t, {69, 38, 70, 38});                   // 66-69 skill 3005
        AddHoverSkill(t, 40, {71, 72, 73, 72});                // 70-73 skill 3006
        AddGroundSkill(t, {74, 38, 74, 38});                   // 74-77 skill 3007
        return t;
    }
};

}  // namespace

const TPartyControlTable::ControlHandler (&TPartyControlTable::Table())[TPartyMember::kControlModes] {
    static const ControlHandler table[TPartyMember::kControlModes] = {
        &P::ControlIdle,          &P::ControlWalk,           &P::ControlRun,
        &P::ControlRun,           &P::ControlJump,           &P::ControlFall,
        &P::ControlLand,          &P::ControlFlinchBack,     &P::ControlFlinchForward,
        &P::ControlKnockDownBack, &P::ControlKnockDownForward, &P::ControlDown,
        &P::ControlDown,          &P::ControlLaunched,       &P::ControlLaunchFall,
        &P::ControlBounce,        &P::ControlHold,           &P::ControlRecoveryAttack,
        &P::ControlUseItem,       &P::ControlAction,
    };
    return table;
}


// States 0-24, the same in every kind: the common skills.
std::vector<TPartyControlTable::State> TPartyControlTable::CommonBlock() {
    return {
        State{},
        CommonSkill(19, &P::ActionCommonSkill), EndToIdle(20), CommonSkill(21, &P::ActionCommonSkillCharged),
        EndToIdle(20),
        Skill(22, 5, 7, 6), EndToIdle(23), Skill(24, 5, 7, 8), EndToIdle(23),
        Skill(25, 9, 11, 10, P::kAttackBoost1), EndToIdle(26),
        Skill(27, 9, 11, 12, P::kAttackBoost2), EndToIdle(26),
        Skill(28, 13, 15, 14), EndToIdle(29), Skill(30, 13, 15, 16), EndToIdle(29),
        Skill(31, 17, 19, 18), EndToIdle(32), Skill(33, 17, 19, 20), EndToIdle(32),
        EndTo(34, 22), EndToIdle(35), EndTo(36, 24), EndToIdle(35),
    };
}

std::vector<TPartyControlTable::State> TPartyControlTable::Kind0() {
    std::vector<State> t = CommonBlock();
    AddGroundCombo(t, 33, {37, 38, 39, 40, 41, 42, 43, 44});  // 25-32
    t.push_back(ChargeEnd(56, 34));                            // 33 ground charge
    t.push_back(EndToIdle(42));                                // 34
    AddAirMoves(t, 33, {45, 46, 47, 48, 49, 50, 51, 52});      // 35-42
    AddDashMoves(t, 33, {53, 54, 55, 54});                     // 43-46
    AddGroundSkill(t, {58, 59, 60, 59});                       // 47-50 skill 2000
    AddGroundSkill(t, {61, 54, 62, 54});                       // 51-54 skill 2001
    AddGroundSkill(t, {63, 54, 64, 54});                       // 55-58 skill 2002
    AddJumpOffSkill(t, 35, 41, {65, 66, 67, 68, 69, 70});      // 59-64 skill 2003
    AddDropSkill(t, {71, 72, 73, 74});                         // 65-68 skill 2004
    AddHoverSkill(t, 41, {83, 84, 85, 84});                    // 69-72 skill 2005
    AddGroundSkill(t, {86, 59, 87, 59});                       // 73-76 skill 2006
    AddHoverSkill(t, 41, {91, 84, 92, 84});                    // 77-80 skill 2007
    AddGroundSkill(t, {93, 89, 94, 89});                       // 81-84 skill 2008
    AddHoverSkill(t, 41, {97, 84, 98, 84});                    // 85-88 skill 2009
    AddGroundSkill(t, {99, 40, 100, 40});                      // 89-92 skill 2010
    AddGroundSkill(t, {103, 59, 104, 59});                     // 93-96 skill 2011
    AddGroundSkill(t, {105, 59, 106, 59});                     // 97-100 skill 2012
    AddJumpOffSkill(t, 35, 41, {109, 110, 67, 111, 112, 67});  // 101-106 skill 2013
    AddGroundSkill(t, {113, 40, 114, 40});                     // 107-110 skill 2014
    AddJumpOffSkill(t, 35, 41, {117, 118, 67, 117, 118, 67});  // 111-116 skill 2015
    return t;
}

const std::vector<TPartyControlTable::State>& TPartyControlTable::Actions(int kind) {
    static const std::vector<State> tables[] = {
        Kind0(),
        TKind1Table::Build(),
        TKind2Table::Build(),
        TKind3Table::Build(),
        TKind4Table::Build(),
        TKind5Table::Build(),
        TKind6Table::Build(),
        TKind7Table::Build(),
        TKind8Table::Build(),
        TKind9Table::Build(),
        TKind10Table::Build(),
    };
    // The bow's table names its own air handlers and lives with its class; any other kind
    // asked for here is a fault of the caller, never a table to run.
    constexpr int kKinds = static_cast<int>(std::size(tables));
    if (kind < 0 || kind >= kKinds)
        THROW_MY_ERROR("no shared action-state table for weapon kind " + std::to_string(kind));
    return tables[kind];
}
