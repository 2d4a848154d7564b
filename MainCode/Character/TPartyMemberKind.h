// The twelve weapon kinds of the party member. A kind is data: its facts below (the model,
// the hands that hold the weapon, the states its attack button starts, its weapon skills'
// states, its moves of the air and what its hits do) and its action-state table
// (TPartyControlTable). TPartyMemberKind0 to TPartyMemberKind10 are the party member of that
// kind as it stands; kind 11, the bow, is a class of its own (TPartyMemberKind11.h).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "MainCode/Character/TPartyMember.h"

// What a kind's landed hits do to the member: the air combo's lift and carry (codes 1-3) and
// the holding rings (codes 4 and 5), the lift alone, the rings alone, or neither.
enum class TPartyHitMove { kLiftAndRing, kLift, kRing, kNone };

// The fixed facts of a weapon kind.
struct TPartyKindInfo {
    // The ground charge attack, TPartyMember::GetDefaultAction; the attack button held past
    // twenty ticks on the ground starts it.
    int defaultAction;
    int commandCapacity;  // 10, or 3 for kind 11
    bool leftHand;        // which hands hold a weapon record
    bool rightHand;
    const char* models[2];  // by member index 0 (hero) and 1 (heroine); null: not this member's kind
    // The held attack button's states while dashing and in the air.
    int dashCharge, airCharge;
    // The released attack button's states: dashing, in the air, on the ground.
    int dashAttack, airAttack, groundAttack;
    // Kind 9's air attack leaves the chain flag as it is; the others clear it.
    bool airAttackKeepsChain;
    TPartyHitMove hits;
    // Kind 1 tells a long-pressed skill of the air by its icon (32-36) rather than its state.
    bool airSkillByIcon;
    // {skill id, short-press state, long-press state} of the kind's weapon skills.
    std::vector<std::array<int, 3>> weaponSkills;
    // The states that are moves of the air.
    std::vector<int> airStates;
};
// Throws my_error for a kind outside 0-11.
const TPartyKindInfo& GetPartyKindInfo(int kind);

template <int Kind>
class TPartyMemberKind : public TPartyMember {
    static_assert(Kind >= 0 && Kind <= 10, "the bow, kind 11, is TPartyMemberKind11");

public:
    TPartyMemberKind(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName)
        : TPartyMember(record, modelName, host, Kind) {}

    static constexpr int GetKind() { return Kind; }
};

using TPartyMemberKind0 = TPartyMemberKind<0>;
using TPartyMemberKind1 = TPartyMemberKind<1>;
using TPartyMemberKind2 = TPartyMemberKind<2>;
using TPartyMemberKind3 = TPartyMemberKind<3>;
using TPartyMemberKind4 = TPartyMemberKind<4>;
using TPartyMemberKind5 = TPartyMemberKind<5>;
using TPartyMemberKind6 = TPartyMemberKind<6>;
using TPartyMemberKind7 = TPartyMemberKind<7>;
using TPartyMemberKind8 = TPartyMemberKind<8>;
using TPartyMemberKind9 = TPartyMemberKind<9>;
using TPartyMemberKind10 = TPartyMemberKind<10>;
