// Weapon kind 11, the heroine's bow ("heroine08"): her attacks send arrows, each a shot that
// flies straight on with the arrow mesh and a hit volume of its own. The motions' action
// events launch them; the kind's dispatcher adds those codes to the party's. Its own table
// names its air handlers, so it starts its states itself.
#pragma once

#include "MainCode/Character/TPartyMemberKind.h"

class TPartyMemberKind11 : public TPartyMember {
public:
    TPartyMemberKind11(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName);
    ~TPartyMemberKind11() override;

    static constexpr int GetKind() { return 11; }

    // One arrow from the right-hand weapon frame along its third axis, turned by the angles
    // (degrees) about the frame's second, then first axis. Attacker code 100000 stands for
    // none (-1) with trailing sparks.
    void ShootArrow(float speed, int duration, int maxTargets, float damageFactor, float motionRate,
                    float secondAxisAngle, float firstAxisAngle, int extraHitFlags, int attackerCode);

    // The air shots (states 31 and 33) sink while they play and repeat on queued presses;
    // the air charge (35) hovers. Landing leaves them.
    void ActionAirTap1(const ActionState& s) { AirTap(s); }
    void ActionAirTap2(const ActionState& s) { AirTap(s); }
    void ActionAirHold(const ActionState& s);

    const TMesh8& GetArrowMesh() const { return arrowMesh_; }

protected:
    // The kind's action-state table, with the air shots' handlers above.
    void StartAction(int state) override;
    // After the party's codes: the muzzle glints 6000 and 6001, the single arrows 6100-6104
    // and 6109-6110, the fans 6105-6108 and the spark arrows 6500.
    bool DispatchKindCode(const TPatternRecord& record) override;

private:
    void AirTap(const ActionState& s);

    TMesh8 arrowMesh_;
};
