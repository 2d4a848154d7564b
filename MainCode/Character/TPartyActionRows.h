// The rows of a weapon kind's action-state table, one builder per family of checks, for the
// kinds whose moves live in files of their own; and the guard every such kind's start runs
// first. Never built: it derives from the party member only to name the families.
#pragma once

#include <vector>

#include "MainCode/Character/TPartyMember.h"

class TPartyActionRows : public TPartyMember {
public:
    using State = ActionState;
    using Family = ActionFamily;
    static constexpr unsigned kDriftFlag = kDrift;
    static constexpr unsigned kHoverTakesAirFlag = kHoverTakesAir;

    static State Make(int motion, Family family) {
        State s;
        s.motion = motion;
        s.family = family;
        return s;
    }
    static State Combo(int m, int next, int charge, int end) {
        State s = Make(m, &TPartyActionRows::ActionComboStep);
        s.next = next, s.charge = charge, s.end = end;
        return s;
    }
    static State ComboEnd(int m, int charge, int end) {
        State s = Make(m, &TPartyActionRows::ActionComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State ChargeEnd(int m, int end) {
        State s = Make(m, &TPartyActionRows::ActionChargeEnd);
        s.end = end;
        return s;
    }
    static State ComboEndToIdle(int m, int charge) {
        State s = Make(m, &TPartyActionRows::ActionComboEndToIdle);
        s.charge = charge;
        return s;
    }
    static State Skill(int m, int a, int b, int end) {
        State s = Make(m, &TPartyActionRows::ActionSkillStep);
        s.ownA = a, s.ownB = b, s.end = end;
        return s;
    }
    // b == a: the form that excludes one state only.
    static State AirSkill(int m, int airAttack, int charge, int a, int b, int end) {
        State s = Make(m, &TPartyActionRows::ActionAirSkillStep);
        s.airAttack = airAttack, s.charge = charge, s.ownA = a, s.ownB = b, s.end = end;
        return s;
    }
    static State JumpOff(int m, int next) {
        State s = Make(m, &TPartyActionRows::ActionJumpOff);
        s.next = next;
        return s;
    }
    static State WaitLanding(int m, int next) {
        State s = Make(m, &TPartyActionRows::ActionWaitLanding);
        s.next = next;
        return s;
    }
    static State Hover(int m, int charge, int end, unsigned flags = 0) {
        State s = Make(m, &TPartyActionRows::ActionHoverStep);
        s.charge = charge, s.end = end, s.flags = flags;
        return s;
    }
    static State AirFallEnd(int m, unsigned flags = 0) {
        State s = Make(m, &TPartyActionRows::ActionAirFallEnd);
        s.flags = flags;
        return s;
    }
    static State AirCombo(int m, int charge, int next, int end, unsigned flags = 0) {
        State s = Make(m, &TPartyActionRows::ActionAirComboStep);
        s.charge = charge, s.next = next, s.end = end, s.flags = flags;
        return s;
    }
    static State AirComboEnd(int m, int charge, int end) {
        State s = Make(m, &TPartyActionRows::ActionAirComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State EndToIdle(int m) { return Make(m, &TPartyActionRows::ActionEndToIdle); }
    static State EndToFall(int m) { return Make(m, &TPartyActionRows::ActionEndToFall); }

    // The common block (states 0-24) followed by the kind's own rows from state 25 on.
    static std::vector<State> WithCommonBlock(const std::vector<State>& moves);

    // A state the table lacks, one without a handler, or one whose motion the model lacks
    // cannot start: inside an action that ends the action into idle (commands dropped),
    // elsewhere nothing happens. True when the state was refused.
    static bool RefuseStart(TPartyMember& member, int state, const std::vector<State>& table);

    // The hit hook of the kinds without a lift on hits: codes 4 and 5 hold the victim in a
    // ring (effect 700 for 300 ticks, 701 for 500), owned by the attacker.
    static void SpawnHoldRing(TFighter& attacker, TFighter* victim, int attackerCode);
};
