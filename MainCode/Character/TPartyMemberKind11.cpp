/*
 * Builds the bow's action-state table, runs the air shots' own handlers, and turns a pattern
 * record's action code into arrows or muzzle effects. Data flows from DispatchKindCode to
 * ShootArrow. ShootArrow spawns a shot effect, gives it a straight mover and a counted hit volume,
 * and keeps that volume in attackObjects_. The air handlers read queued presses and pending
 * commands once the current air motion is over, then start the next state by number from the same
 * table.
 */
#include "MainCode/Character/TPartyMemberKind11.h"

#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Field/THitVolume.h"

namespace {

// Degrees to radians, for example 30 * kDegree is about 0.5236.
constexpr float kDegree = 0.017453292f;
// Attacker code of the spark arrows: none on the hit, sparks on the flight.
constexpr int kSparkArrow = 100000;
// These numbers are positions in the table built below, so reordering any append there shifts them
// and every end field.
constexpr int kAirShotAgain = 33;
constexpr int kAirCharge = 35;

// State numbers come only from append order, with CommonBlock's entries first; the trailing
// comments give the resulting numbers.
class TKind11Table : TPartyControlTable {
public:
    static std::vector<State> Build() {
        std::vector<State> t = CommonBlock();
        t.insert(t.end(), {
            Combo(37, 27, 29, 26),  // 25 ground shot
            EndToIdle(38),          // 26
            Combo(39, 27, 29, 28),  // 27 the shot again
            EndToIdle(38),          // 28
        });
        AddGroundCharge(t, {48, 49});  // 29-30
        // Each air state ends in the fall state placed right after it, which the handlers use as
        // their fallback.
        t.insert(t.end(), {
            Own(40, &TPartyMemberKind11::ActionAirTap1, 32),  // 31 air shot
            AirFallEnd(41),                                   // 32
            Own(42, &TPartyMemberKind11::ActionAirTap2, 34),  // 33 the air shot again
            AirFallEnd(41),                                   // 34
            Own(43, &TPartyMemberKind11::ActionAirHold, 36),  // 35 air charge
            AirFallEnd(44),                                   // 36
        });
        AddDashMoves(t, 29, {45, 46, 47, 46});                 // 37-40
        AddGroundSkill(t, {50, 38, 51, 38});                   // 41-44 skill 3100
        AddGroundSkill(t, {52, 38, 53, 38});                   // 45-48 skill 3101
        AddJumpOffSkill(t, 31, 35, {54, 55, 56, 57, 58, 56});  // 49-54 skill 3102
        AddGroundSkill(t, {59, 60, 61, 60});                   // 55-58 skill 3103
        AddHoverSkill(t, 35, {62, 44, 63, 44});                // 59-62 skill 3104
        AddGroundSkill(t, {64, 38, 65, 38});                   // 63-66 skill 3105
        AddHoverSkill(t, 35, {66, 41, 67, 41});                // 67-70 skill 3106
        AddGroundSkill(t, {68, 38, 68, 38});                   // 71-74 skill 3107
        return t;
    }

private:
    // The cast stores a bow member as the base's member-pointer type; calling it is only valid on
    // a TPartyMemberKind11, which is why this table is started by the bow alone.
    static State Own(int motion, void (TPartyMemberKind11::*handler)(const State&), int end) {
        State s = Make(motion, static_cast<TPartyMember::ActionFamily>(handler));
        s.end = end;
        return s;
    }
};

}  // namespace

// ---- The bow ----

TPartyMemberKind11::TPartyMemberKind11(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName)
    : TPartyMember(record, modelName, host, GetKind()), arrowMesh_(TMesh8::Load("effect/arw00.msh")) {}

TPartyMemberKind11::~TPartyMemberKind11() = default;

// The table names the bow's own air handlers, so only the bow starts its states.
void TPartyMemberKind11::StartAction(int state) {
    // Built once on first call and shared by every bow instance.
    static const std::vector<ActionState> table = TKind11Table::Build();
    StartFromTable(state, table.data(), static_cast<int>(table.size()));
}

// Shared by both air shots, so a queued press during either one starts the second shot, and the
// second shot can repeat itself.
void TPartyMemberKind11::AirTap(const ActionState& s) {
    if (!AirMotionOver(-0.01f)) return;
    if (PopCommand() == 1) {
        StartAction(kAirShotAgain);
    } else {
        // A PendingState of 0 counts as no state and falls through to s.end.
        int argument = 0;
        const int id = TakePendingCommand(&argument);
        const int state = PendingState(id, argument);
        // The air charge needs no height here, unlike the other kinds' air combos.
        if (id == kPendingAttack)
            StartAction(kAirCharge);
        else if (state != 0 && IsAirAction(state))
            StartAction(state);
        else
            StartAction(s.end);
    }
    // Runs after whichever state was started, but only once the motion is over.
    SetChain(false);
}

// Unlike AirTap, neither a queued press nor a pending attack gets a case of its own: only an
// air-action state leaves the charge early, and anything else ends in its fall state.
void TPartyMemberKind11::ActionAirHold(const ActionState& s) {
    if (!AirMotionOver(0.0f)) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    StartAction(state != 0 && IsAirAction(state) ? state : s.end);
}

// Returns false only for codes it does not know, leaving them to the caller.
bool TPartyMemberKind11::DispatchKindCode(const TPatternRecord& record) {
    const int code = record.actionCode;
    struct Single {
        int code;
        float speed;
        int duration, targets;
        float damage, rate;
        int flags, attacker;
    };
    // A linear search. For example, 6103 shoots one arrow that can hit three targets at damage
    // factor 0.4.
    static constexpr Single kSingles[] = {
        {6100, 0.15f, 40, 1, 0.7f, 0.7f, 0, -1},    {6101, 0.25f, 30, 1, 0.8f, 0.7f, 0, -1},
        {6102, 0.25f, 30, 1, 0.8f, 0.7f, 0, -1},    {6103, 0.15f, 40, 3, 0.4f, 0.7f, 0, -1},
        {6104, 0.15f, 40, 5, 0.25f, 0.7f, 0, -1},   {6109, 0.15f, 40, 1, 1.5f, 1.0f, 0x208, 4},
        {6110, 0.15f, 40, 1, 1.5f, 1.0f, 0x208, 5},
    };
    for (const Single& a : kSingles)
        if (a.code == code) {
            ShootArrow(a.speed, a.duration, a.targets, a.damage, a.rate, 0, 0, a.flags, a.attacker);
            return true;
        }
    // The fans: the unturned arrow first, then the pairs outward.
    static constexpr float kFan3[] = {0, 30, -30};
    static constexpr float kFan5[] = {0, 15, -15, 30, -30};
    // secondAxis picks which turn gets the angles. kFan3 without it shoots first-axis turns of 0,
    // 30 and -30 degrees.
    const auto fan = [this](const float* angles, int n, bool secondAxis) {
        for (int i = 0; i < n; ++i)
            ShootArrow(0.15f, 40, 1, 0.4f, 1.0f, secondAxis ? angles[i] : 0, secondAxis ? 0 : angles[i], 0x20, -1);
    };
    switch (code) {
        case 6000:
        case 6001: {
            TEffectManager* effects = GetEffectManager();
            TFrame8* hand = GetRightWeaponFrame();
            // The code still counts as handled when nothing can be spawned.
            if (!effects || !hand) return true;
            D3DXVECTOR3 at;
            hand->GetWorldPosition(&at);
            const D3DXVECTOR3 up(0, 1, 0), one(1, 1, 1);
            const float white[4] = {1, 1, 1, 1};
            // Code 6000 spawns effect 1000, and code 6001 spawns effect 1001, on the hand frame.
            effects->Spawn(code == 6000 ? 1000 : 1001, &at, &up, hand, scene_, white, &one);
            return true;
        }
        case 6105: fan(kFan3, 3, false); return true;
        case 6106: fan(kFan5, 5, false); return true;
        case 6107: fan(kFan3, 3, true); return true;
        case 6108: fan(kFan5, 5, true); return true;
        case 6500:
            for (int i = 0; i < 2; ++i) {
                // When Next() is non-negative, each of the two arrows gets its own turn between
                // -30 and 29 degrees.
                const int degrees = static_cast<int>(TRandom::Next() % 60) - 30;
                ShootArrow(0.2f, 50, 1, 1.0f, 1.0f, 0, static_cast<float>(degrees), 0x01, kSparkArrow);
            }
            return true;
        default:
            return false;
    }
}

// Strength is raised by kBoost1 before kBoost2 is checked, so the boosts never stack. For example,
// Str 50 under kBoost1 gives 55, and adding a bow attack of 12 gives power 67.
void TPartyMemberKind11::ShootArrow(float speed, int duration, int maxTargets, float damageFactor, float motionRate,
                                    float secondAxisAngle, float firstAxisAngle, int extraHitFlags, int attackerCode) {
    float strength = static_cast<float>(GetStr());
    if (IsStatusRunning(kBoost1))
        strength *= 1.1f;
    else if (IsStatusRunning(kBoost2))
        strength *= 1.2f;
    const TWeponInstance* bow = GetLeftWeapon().Get();
    const int power = static_cast<int>(strength) + (bow ? bow->attack : 0);
    // 0x81 is always set on top of the caller's flags.
    const int hitFlags = extraHitFlags | 0x81;

    TFrame8* hand = GetRightWeaponFrame();
    TEffectManager* effects = GetEffectManager();
    // Without a hand frame or an effect manager, nothing is shot and no sound plays.
    if (!hand || !effects) return;
    D3DXVECTOR3 start, direction;
    hand->GetWorldPosition(&start);
    hand->GetWorldAxis(&direction, 3);
    // Both turns about the hand's own axes, as they were before either turn.
    D3DXVECTOR3 first, second;
    hand->GetWorldAxis(&first, 1);
    hand->GetWorldAxis(&second, 2);
    D3DXMATRIX turn;
    // A zero angle skips its turn entirely.
    if (secondAxisAngle != 0) {
        D3DXMatrixRotationAxis(&turn, &second, secondAxisAngle * kDegree);
        D3DXVec3TransformNormal(&direction, &direction, &turn);
    }
    if (firstAxisAngle != 0) {
        D3DXMatrixRotationAxis(&turn, &first, firstAxisAngle * kDegree);
        D3DXVec3TransformNormal(&direction, &direction, &turn);
    }

    const D3DXVECTOR3 origin(0, 0, 0), up(0, 1, 0), one(1, 1, 1);
    const float white[4] = {1, 1, 1, 1};
    auto* arrow = dynamic_cast<TShotEffect*>(effects->Spawn(1100, &origin, &up, GetReferenceFrame(), scene_, white, &one));
    // A failed spawn, or an effect that is not a TShotEffect, leaves no hit volume and no sound.
    if (!arrow || !arrow->GetLeadFrame()) return;
    // It never aims: with no target to follow, nothing can steer it once it flies.
    TFrameMoverHandle mover(new TDriftMover(start, direction, speed, 0));
    arrow->SetMover(mover);
    arrow->SetLifetime(duration);
    // For example, a bullet count of 1 with duration 40 keeps the hit volume for 40 frames.
    const int lifetime = static_cast<int>(arrow->GetBulletCount()) + duration - 1;
    TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(
        GetObjectId(), arrow->GetLeadFrame(), &origin, maxTargets, lifetime, 5, hitFlags, bow ? bow->element : 0, 0,
        bow ? bow->kind : -1, 0, power, damageFactor, 0.5f, motionRate, motionRate * 120.0f, 0.0f,
        attackerCode == kSparkArrow ? -1 : attackerCode));
    arrow->SetAttack(volume);
    // The member keeps its own counted reference next to the arrow's.
    attackObjects_.push_back(volume);
    arrow->GetLeadFrame()->AddMesh(arrowMesh_);
    arrow->GetLeadFrame()->SetDirection(direction, up);

    // The sparks last 50 frames, the same as 6500's arrow duration, and are pinned to the arrow's
    // lead frame.
    if (attackerCode == kSparkArrow) {
        auto* sparks = dynamic_cast<TShotEffect*>(effects->Spawn(56, &origin, &up, GetReferenceFrame(), scene_, white, &one));
        if (sparks) {
            sparks->SetLifetime(50);
            TFrameMoverHandle pin(new TJitterPinMover(arrow->GetLeadFrameHandle(), origin, origin, D3DXVECTOR3(200, 300, 200)));
            sparks->SetMover(pin);
        }
    }
    // The sound plays only once the arrow is fully set up.
    PlaySe(103);
}
