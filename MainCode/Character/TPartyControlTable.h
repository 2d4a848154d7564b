// The tables the weapon-kind classes run on: the control modes every kind shares, and the
// action-state tables, which each kind builds from the common block of states 0-24 and rows
// made by the builders below (one per handler family, with the states it starts).
#pragma once

#include <initializer_list>
#include <vector>

#include "MainCode/Character/TPartyMember.h"

class TPartyControlTable {
public:
    using ControlHandler = TPartyMember::ControlHandler;
    using State = TPartyMember::ActionState;
    using P = TPartyMember;

    static const ControlHandler (&Table())[TPartyMember::kControlModes];
    // The action-state table of kinds 0 to 10; kind 11's class keeps its own. Throws my_error
    // for any other kind.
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
    static State CommonSkill(int m, TPartyMember::ActionFamily family) { return Make(m, family); }

    // Whole moves appended to a table in state order, their states numbered from the table's
    // end; motions are given in the order of the states.
    using Motions = std::initializer_list<int>;
    // A ground combo of steps and their recoveries: each step's queued press starts the next
    // step, a pending attack the charge; the last step has no continuation.
    static void AddGroundCombo(std::vector<State>& t, int charge, Motions motions) {
        const int first = Next(t), steps = static_cast<int>(motions.size()) / 2;
        const int* m = motions.begin();
        for (int i = 0; i < steps; ++i) {
            const int step = first + 2 * i;
            t.push_back(i + 1 < steps ? Combo(m[2 * i], step + 2, charge, step + 1) : ComboEnd(m[2 * i], charge, step + 1));
            t.push_back(EndToIdle(m[2 * i + 1]));
        }
    }
    // A ground charge that stays on the ground, and its recovery.
    static void AddGroundCharge(std::vector<State>& t, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(ChargeEnd(m[0], a + 1));
        t.push_back(EndToIdle(m[1]));
    }
    // A ground charge that jumps off into an air step, which takes any air skill but itself,
    // and falls.
    static void AddJumpOffCharge(std::vector<State>& t, int airAttack, int airCharge, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(JumpOff(m[0], a + 1));
        t.push_back(AirSkill(m[1], airAttack, airCharge, a, a, a + 2));
        t.push_back(EndToFall(m[2]));
    }
    // A plunge that waits for the ground, then its landing, from which a pending attack charges.
    static void AddPlunge(std::vector<State>& t, int groundCharge, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(WaitLanding(m[0], a + 1));
        t.push_back(ComboEndToIdle(m[1], groundCharge));
    }
    // The three-strike air combo (the first with the drift) with their falls, then the plunging
    // air charge and its landing.
    static void AddAirMoves(std::vector<State>& t, int groundCharge, Motions motions) {
        const int first = Next(t), charge = first + 6;
        const int* m = motions.begin();
        t.push_back(AirCombo(m[0], charge, first + 2, first + 1, P::kDrift));
        t.push_back(AirFallEnd(m[1], P::kDrift));
        t.push_back(AirCombo(m[2], charge, first + 4, first + 3));
        t.push_back(AirFallEnd(m[3]));
        t.push_back(AirComboEnd(m[4], charge, first + 5));
        t.push_back(AirFallEnd(m[5]));
        AddPlunge(t, groundCharge, {m[6], m[7]});
    }
    // The dash attack and the dash charge, each with its recovery.
    static void AddDashMoves(std::vector<State>& t, int groundCharge, Motions motions) {
        const int first = Next(t);
        const int* m = motions.begin();
        t.push_back(ComboEnd(m[0], groundCharge, first + 1));
        t.push_back(EndToIdle(m[1]));
        t.push_back(ComboEnd(m[2], groundCharge, first + 3));
        t.push_back(EndToIdle(m[3]));
    }
    // A skill's short and long press (states a and a + 2), each with its recovery: on the
    // ground, hovering, or dropping to the ground into a finisher.
    static void AddGroundSkill(std::vector<State>& t, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(Skill(m[0], a, a + 2, a + 1));
        t.push_back(EndToIdle(m[1]));
        t.push_back(Skill(m[2], a, a + 2, a + 3));
        t.push_back(EndToIdle(m[3]));
    }
    static void AddHoverSkill(std::vector<State>& t, int airCharge, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(Hover(m[0], airCharge, a + 1));
        t.push_back(AirFallEnd(m[1]));
        t.push_back(Hover(m[2], airCharge, a + 3));
        t.push_back(AirFallEnd(m[3]));
    }
    static void AddDropSkill(std::vector<State>& t, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(WaitLanding(m[0], a + 1));
        t.push_back(SkillEndToIdle(m[1]));
        t.push_back(WaitLanding(m[2], a + 3));
        t.push_back(SkillEndToIdle(m[3]));
    }
    // A skill that jumps off into an air step and falls: short press a, long press a + 3.
    static void AddJumpOffSkill(std::vector<State>& t, int airAttack, int airCharge, Motions motions) {
        const int a = Next(t);
        const int* m = motions.begin();
        t.push_back(JumpOff(m[0], a + 1));
        t.push_back(AirSkill(m[1], airAttack, airCharge, a, a + 3, a + 2));
        t.push_back(EndToFall(m[2]));
        t.push_back(JumpOff(m[3], a + 4));
        t.push_back(AirSkill(m[4], airAttack, airCharge, a, a + 3, a + 5));
        t.push_back(EndToFall(m[5]));
    }

    // States 25-40 of the kinds that wear "hero04" (5, 6 and 7) after the common block: the
    // ground combo, the charge on its own motion and recovery, the plunges and the dash
    // attacks.
    static std::vector<State> Hero04Basics(int chargeMotion, int chargeRecovery) {
        std::vector<State> t = CommonBlock();
        AddGroundCombo(t, 31, {37, 38, 39, 40, 41, 42});     // 25-30
        AddGroundCharge(t, {chargeMotion, chargeRecovery});  // 31-32
        AddPlunge(t, 31, {43, 44});                          // 33-34
        AddPlunge(t, 31, {45, 46});                          // 35-36 air charge
        AddDashMoves(t, 31, {47, 42, 48, 42});               // 37-40
        return t;
    }

private:
    static int Next(const std::vector<State>& t) { return static_cast<int>(t.size()); }
    static std::vector<State> Kind0();
};
