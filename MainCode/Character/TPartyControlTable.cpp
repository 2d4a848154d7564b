#include "MainCode/Character/TPartyControlTable.h"

using P = TPartyMember;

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

std::vector<TPartyControlTable::State> TPartyControlTable::CommonBlock() {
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

std::vector<TPartyControlTable::State> TPartyControlTable::WithCommonBlock(const std::vector<State>& moves) {
    std::vector<State> t = CommonBlock();
    t.insert(t.end(), moves.begin(), moves.end());
    return t;
}
