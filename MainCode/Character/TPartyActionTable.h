// The makers of the weapon kinds' action-state tables: one entry per family with the states it
// starts, and the common block of states 0-24 that opens every kind's table.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "MainCode/Character/TPartyMember.h"

class TPartyActionTable {
public:
    using State = TPartyMember::ActionState;
    using P = TPartyMember;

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

    // States 0-24, the same in every kind: the common skills.
    static std::vector<State> CommonBlock() {
        return {
            State{},
            CommonSkill(19, 2), EndToIdle(20), CommonSkill(21, 4), EndToIdle(20),
            Skill(22, 5, 7, 6), EndToIdle(23), Skill(24, 5, 7, 8), EndToIdle(23),
            Skill(25, 9, 11, 10, P::kAttackBoost1), EndToIdle(26),
            Skill(27, 9, 11, 12, P::kAttackBoost2), EndToIdle(26),
            Skill(28, 13, 15, 14), EndToIdle(29), Skill(30, 13, 15, 16), EndToIdle(29),
            Skill(31, 17, 19, 18), EndToIdle(32), Skill(33, 17, 19, 20), EndToIdle(32),
            EndTo(34, 22), EndToIdle(35), EndTo(36, 24), EndToIdle(35),
        };
    }

    // States 25-40 of the kinds that wear "hero04" (5, 6 and 7): the ground combo, the
    // charge on its own motion and recovery, the plunges and the dash attacks.
    static std::vector<State> Hero04Basics(int chargeMotion, int chargeRecovery) {
        std::vector<State> t = CommonBlock();
        const std::vector<State> moves = {
            Combo(37, 27, 31, 26),        // 25 ground combo
            EndToIdle(38),                // 26
            Combo(39, 29, 31, 28),        // 27
            EndToIdle(40),                // 28
            ComboEnd(41, 31, 30),         // 29
            EndToIdle(42),                // 30
            ChargeEnd(chargeMotion, 32),  // 31 ground charge
            EndToIdle(chargeRecovery),    // 32
            WaitLanding(43, 34),          // 33 plunge
            ComboEndToIdle(44, 31),       // 34
            WaitLanding(45, 36),          // 35 air charge
            ComboEndToIdle(46, 31),       // 36
            ComboEnd(47, 31, 38),         // 37 dash attack
            EndToIdle(42),                // 38
            ComboEnd(48, 31, 40),         // 39 dash charge
            EndToIdle(42),                // 40
        };
        t.insert(t.end(), moves.begin(), moves.end());
        return t;
    }

    // The skill maps of a kind that holds the common skills 1-5 (states 5, 9, 13, 17, 21 on a
    // short press, 7, 11, 15, 19, 23 on a long one) and its weapon skills from the first id
    // on, each a pair {short-press state, long-press state}.
    static void FillSkillMaps(std::map<std::int32_t, std::int32_t>& shortPress,
                              std::map<std::int32_t, std::int32_t>& longPress, int firstSkill,
                              const std::vector<std::pair<int, int>>& weaponSkills) {
        for (int skill = 1; skill <= 5; ++skill) {
            shortPress[skill] = 1 + 4 * skill;
            longPress[skill] = 3 + 4 * skill;
        }
        for (std::size_t i = 0; i < weaponSkills.size(); ++i) {
            shortPress[firstSkill + static_cast<int>(i)] = weaponSkills[i].first;
            longPress[firstSkill + static_cast<int>(i)] = weaponSkills[i].second;
        }
    }
};
