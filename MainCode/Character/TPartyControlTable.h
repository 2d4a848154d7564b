// The tables the weapon-kind classes run on: the control modes every kind shares, and the
// action-state tables, which each kind builds from the common block of states 0-24 and rows
// made by the builders below (one per handler family, with the states it starts).
#pragma once

#include <vector>

#include "MainCode/Character/TPartyMember.h"

class TPartyControlTable {
public:
    using ControlHandler = TPartyMember::ControlHandler;
    using State = TPartyMember::ActionState;
    using P = TPartyMember;

    static const ControlHandler (&Table())[TPartyMember::kControlModes];
    // The kind's action-state table for the kinds that keep theirs here.
    static const std::vector<State>& Actions(int kind);
    // States 0-24, the same in every kind: the common skills.
    static std::vector<State> CommonBlock();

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
    static State Hover(int m, int charge, int end) {
        State s = Make(m, &P::ActionHoverStep);
        s.charge = charge, s.end = end;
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

private:
    static std::vector<State> Kind0();
};
