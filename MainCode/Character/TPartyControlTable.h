// The handler tables of the party member: the control modes, the same in every weapon kind,
// and the makers of the rows of a kind's action-state table. Each kind builds its table in a
// file of its own from these rows.
#pragma once

#include <vector>

#include "MainCode/Character/TPartyMember.h"

class TPartyControlTable {
public:
    using ControlHandler = TPartyMember::ControlHandler;
    using State = TPartyMember::ActionState;
    using P = TPartyMember;

    static const ControlHandler (&Table())[TPartyMember::kControlModes];

    // States 0-24, the same in every kind: the common skills.
    static std::vector<State> CommonBlock();
    // The common block followed by the kind's own states, the first of them state 25.
    static std::vector<State> WithCommonBlock(const std::vector<State>& moves);

    // The rows, one maker per family of handlers.
    static State Make(int motion, TPartyMember::ActionFamily family) {
        State s;
        s.motion = motion;
        s.family = family;
        return s;
    }
    static State Combo(int m, int next, int charge, int end) {
        State s = Make(m, &P::ActionComboStep);
        s.next = next, s.charge = charge, s.end = end;
        return s;
    }
    static State ComboEnd(int m, int charge, int end) {
        State s = Make(m, &P::ActionComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State ChargeEnd(int m, int end) {
        State s = Make(m, &P::ActionChargeEnd);
        s.end = end;
        return s;
    }
    static State ComboEndToIdle(int m, int charge) {
        State s = Make(m, &P::ActionComboEndToIdle);
        s.charge = charge;
        return s;
    }
    static State Skill(int m, int a, int b, int end, unsigned flags = 0) {
        State s = Make(m, &P::ActionSkillStep);
        s.ownA = a, s.ownB = b, s.end = end, s.flags = flags;
        return s;
    }
    static State SkillEndToIdle(int m) { return Make(m, &P::ActionSkillEndToIdle); }
    static State AirSkill(int m, int airAttack, int charge, int a, int b, int end) {
        State s = Make(m, &P::ActionAirSkillStep);
        s.airAttack = airAttack, s.charge = charge, s.ownA = a, s.ownB = b, s.end = end;
        return s;
    }
    static State JumpOff(int m, int next) {
        State s = Make(m, &P::ActionJumpOff);
        s.next = next;
        return s;
    }
    static State WaitLanding(int m, int next) {
        State s = Make(m, &P::ActionWaitLanding);
        s.next = next;
        return s;
    }
    static State Hover(int m, int charge, int end, unsigned flags = 0) {
        State s = Make(m, &P::ActionHoverStep);
        s.charge = charge, s.end = end, s.flags = flags;
        return s;
    }
    static State AirFallEnd(int m, unsigned flags = 0) {
        State s = Make(m, &P::ActionAirFallEnd);
        s.flags = flags;
        return s;
    }
    static State AirCombo(int m, int charge, int next, int end, unsigned flags = 0) {
        State s = Make(m, &P::ActionAirComboStep);
        s.charge = charge, s.next = next, s.end = end, s.flags = flags;
        return s;
    }
    static State AirComboEnd(int m, int charge, int end) {
        State s = Make(m, &P::ActionAirComboEnd);
        s.charge = charge, s.end = end;
        return s;
    }
    static State EndTo(int m, int next) {
        State s = Make(m, &P::ActionEndToState);
        s.next = next;
        return s;
    }
    static State EndToIdle(int m) { return Make(m, &P::ActionEndToIdle); }
    static State EndToFall(int m) { return Make(m, &P::ActionEndToFall); }
    static State CommonSkill(int m, int next) {
        State s = Make(m, &P::ActionCommonSkill);
        s.next = next;
        return s;
    }
};
