#include "MainCode/Character/TPartyMemberKind11.h"

#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Character/TPartyControlTable.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Field/THitVolume.h"

namespace {

using R = TPartyControlTable;
using State = TPartyMember::ActionState;

constexpr float kDegree = 0.017453292f;
// Attacker code of the spark arrows: none on the hit, sparks on the flight.
constexpr int kSparkArrow = 100000;
constexpr int kAirShot = 31;
constexpr int kAirShotAgain = 33;
constexpr int kAirCharge = 35;

State Own(int motion, void (TPartyMemberKind11::*handler)(const State&), int end) {
    State s = R::Make(motion, static_cast<TPartyMember::ActionFamily>(handler));
    s.end = end;
    return s;
}

const std::vector<State>& Kind11Actions() {
    static const std::vector<State> table = R::WithCommonBlock({
        R::Combo(37, 27, 29, 26),                         // 25 ground shot
        R::EndToIdle(38),                                 // 26
        R::Combo(39, 27, 29, 28),                         // 27 the shot again
        R::EndToIdle(38),                                 // 28
        R::ChargeEnd(48, 30),                             // 29 ground charge
        R::EndToIdle(49),                                 // 30
        Own(40, &TPartyMemberKind11::ActionAirTap1, 32),  // 31 air shot
        R::AirFallEnd(41),                                // 32
        Own(42, &TPartyMemberKind11::ActionAirTap2, 34),  // 33 the air shot again
        R::AirFallEnd(41),                                // 34
        Own(43, &TPartyMemberKind11::ActionAirHold, 36),  // 35 air charge
        R::AirFallEnd(44),                                // 36
        R::ComboEnd(45, 29, 38),                          // 37 dash shot
        R::EndToIdle(46),                                 // 38
        R::ComboEnd(47, 29, 40),                          // 39 dash charge
        R::EndToIdle(46),                                 // 40
        R::Skill(50, 41, 43, 42),                         // 41 skill 3100
        R::EndToIdle(38),                                 // 42
        R::Skill(51, 41, 43, 44),                         // 43
        R::EndToIdle(38),                                 // 44
        R::Skill(52, 45, 47, 46),                         // 45 skill 3101
        R::EndToIdle(38),                                 // 46
        R::Skill(53, 45, 47, 48),                         // 47
        R::EndToIdle(38),                                 // 48
        R::JumpOff(54, 50),                               // 49 skill 3102
        R::AirSkill(55, 31, 35, 49, 52, 51),              // 50
        R::EndToFall(56),                                 // 51
        R::JumpOff(57, 53),                               // 52
        R::AirSkill(58, 31, 35, 49, 52, 54),              // 53
        R::EndToFall(56),                                 // 54
        R::Skill(59, 55, 57, 56),                         // 55 skill 3103
        R::EndToIdle(60),                                 // 56
        R::Skill(61, 55, 57, 58),                         // 57
        R::EndToIdle(60),                                 // 58
        R::Hover(62, 35, 60),                             // 59 skill 3104
        R::AirFallEnd(44),                                // 60
        R::Hover(63, 35, 62),                             // 61
        R::AirFallEnd(44),                                // 62
        R::Skill(64, 63, 65, 64),                         // 63 skill 3105
        R::EndToIdle(38),                                 // 64
        R::Skill(65, 63, 65, 66),                         // 65
        R::EndToIdle(38),                                 // 66
        R::Hover(66, 35, 68),                             // 67 skill 3106
        R::AirFallEnd(41),                                // 68
        R::Hover(67, 35, 70),                             // 69
        R::AirFallEnd(41),                                // 70
        R::Skill(68, 71, 73, 72),                         // 71 skill 3107
        R::EndToIdle(38),                                 // 72
        R::Skill(68, 71, 73, 74),                         // 73
        R::EndToIdle(38),                                 // 74
    });
    return table;
}

}  // namespace

// ---- The kind's table, maps and buttons ----

template <>
void TPartyMemberKind<11>::InitCommandMaps() {
    for (int skill = 1; skill <= 5; ++skill) {
        shortPress_[skill] = 1 + 4 * skill;
        longPress_[skill] = 3 + 4 * skill;
    }
    const int weaponSkills[8][2] = {{41, 43}, {45, 47}, {49, 52}, {55, 57}, {59, 61}, {63, 65}, {67, 69}, {71, 73}};
    for (int i = 0; i < 8; ++i) {
        shortPress_[3100 + i] = weaponSkills[i][0];
        longPress_[3100 + i] = weaponSkills[i][1];
    }
}

template <>
void TPartyMemberKind<11>::StartAction(int state) {
    const std::vector<ActionState>& table = Kind11Actions();
    // The air shots' handlers are the bow class's: a member of any other class has none.
    const bool own = state == kAirShot || state == kAirShotAgain || state == kAirCharge;
    if (own && !dynamic_cast<TPartyMemberKind11*>(this)) {
        StartCheckedAction(-1, table);
        return;
    }
    StartCheckedAction(state, table);
}

template <>
bool TPartyMemberKind<11>::IsAirAction(int state) {
    return state == 59 || state == 61 || state == 67 || state == 69;
}

template <>
void TPartyMemberKind<11>::OnAttackHeld() { StartHeldAttack(29, 39, kAirCharge); }

template <>
void TPartyMemberKind<11>::OnAttackReleased() { StartReleasedAttack(37, kAirShot, 25); }

template <>
void TPartyMemberKind<11>::OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    SpawnAttackHitEffects(victim, attackerCode, damage, alreadyHit);
    if (!alreadyHit) SpawnHoldingRing(victim, attackerCode);
}

// ---- The bow ----

TPartyMemberKind11::TPartyMemberKind11(TFieldLoop* host, const TPartyRecord& record, const std::string& modelName)
    : TPartyMemberKind<11>(host, record, modelName), arrowMesh_(TMesh8::Load("effect/arw00.msh")) {}

TPartyMemberKind11::~TPartyMemberKind11() = default;

void TPartyMemberKind11::AirTap(const ActionState& s) {
    if (OnLanded()) {
        ResetCommands();
        return;
    }
    if (model_->AdvanceAnimation(false, 1.0f)) {
        SetVerticalSpeed(-0.01f);
        return;
    }
    if (PopCommand() == 1) {
        StartAction(kAirShotAgain);
    } else {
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
    chain_ = false;
}

void TPartyMemberKind11::ActionAirHold(const ActionState& s) {
    if (OnLanded()) {
        ResetCommands();
        return;
    }
    if (model_->AdvanceAnimation(false, 1.0f)) {
        SetVerticalSpeed(0);
        return;
    }
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    StartAction(state != 0 && IsAirAction(state) ? state : s.end);
}

void TPartyMemberKind11::DispatchActionEvent(const TPatternRecord& record) {
    TPartyMemberKind<11>::DispatchActionEvent(record);
    const int code = record.actionCode;
    struct Single {
        int code;
        float speed;
        int duration, targets;
        float damage, rate;
        int flags, attacker;
    };
    static constexpr Single kSingles[] = {
        {6100, 0.15f, 40, 1, 0.7f, 0.7f, 0, -1},    {6101, 0.25f, 30, 1, 0.8f, 0.7f, 0, -1},
        {6102, 0.25f, 30, 1, 0.8f, 0.7f, 0, -1},    {6103, 0.15f, 40, 3, 0.4f, 0.7f, 0, -1},
        {6104, 0.15f, 40, 5, 0.25f, 0.7f, 0, -1},   {6109, 0.15f, 40, 1, 1.5f, 1.0f, 0x208, 4},
        {6110, 0.15f, 40, 1, 1.5f, 1.0f, 0x208, 5},
    };
    for (const Single& a : kSingles)
        if (a.code == code) {
            ShootArrow(a.speed, a.duration, a.targets, a.damage, a.rate, 0, 0, a.flags, a.attacker);
            return;
        }
    // The fans: the unturned arrow first, then the pairs outward.
    static constexpr float kFan3[] = {0, 30, -30};
    static constexpr float kFan5[] = {0, 15, -15, 30, -30};
    const auto fan = [this](const float* angles, int n, bool secondAxis) {
        for (int i = 0; i < n; ++i)
            ShootArrow(0.15f, 40, 1, 0.4f, 1.0f, secondAxis ? angles[i] : 0, secondAxis ? 0 : angles[i], 0x20, -1);
    };
    switch (code) {
        case 6000:
        case 6001: {
            TEffectManager* effects = GetEffectManager();
            TFrame8* hand = GetRightWeaponFrame();
            if (!effects || !hand) return;
            D3DXVECTOR3 at;
            hand->GetWorldPosition(&at);
            const D3DXVECTOR3 up(0, 1, 0), one(1, 1, 1);
            const float white[4] = {1, 1, 1, 1};
            effects->Spawn(code == 6000 ? 1000 : 1001, &at, &up, hand, scene_, white, &one);
            return;
        }
        case 6105: fan(kFan3, 3, false); return;
        case 6106: fan(kFan5, 5, false); return;
        case 6107: fan(kFan3, 3, true); return;
        case 6108: fan(kFan5, 5, true); return;
        case 6500:
            for (int i = 0; i < 2; ++i) {
                const int degrees = static_cast<int>(TRandom::Next() % 60) - 30;
                ShootArrow(0.2f, 50, 1, 1.0f, 1.0f, 0, static_cast<float>(degrees), 0x01, kSparkArrow);
            }
            return;
        default:
            return;
    }
}

void TPartyMemberKind11::ShootArrow(float speed, int duration, int maxTargets, float damageFactor, float motionRate,
                                    float secondAxisAngle, float firstAxisAngle, int extraHitFlags, int attackerCode) {
    float strength = static_cast<float>(GetStr());
    if (IsStatusRunning(kBoost1))
        strength *= 1.1f;
    else if (IsStatusRunning(kBoost2))
        strength *= 1.2f;
    const TWeponInstance* bow = GetLeftWeapon().Get();
    const int power = static_cast<int>(strength) + (bow ? bow->attack : 0);
    const int hitFlags = extraHitFlags | 0x81;

    TFrame8* hand = GetRightWeaponFrame();
    TEffectManager* effects = GetEffectManager();
    if (!hand || !effects) return;
    D3DXVECTOR3 start, direction;
    hand->GetWorldPosition(&start);
    hand->GetWorldAxis(&direction, 3);
    // Both turns about the hand's own axes, as they were before either turn.
    D3DXVECTOR3 first, second;
    hand->GetWorldAxis(&first, 1);
    hand->GetWorldAxis(&second, 2);
    D3DXMATRIX turn;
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
    if (!arrow || !arrow->GetLeadFrame()) return;
    // It never aims: with no target to follow, nothing can steer it once it flies.
    TFrameMoverHandle mover(new TDriftMover(start, direction, speed, 0));
    arrow->SetMover(mover);
    arrow->SetLifetime(duration);
    const int lifetime = static_cast<int>(arrow->GetBulletCount()) + duration - 1;
    TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(
        GetObjectId(), arrow->GetLeadFrame(), &origin, maxTargets, lifetime, 5, hitFlags, bow ? bow->element : 0, 0,
        bow ? bow->kind : -1, 0, power, damageFactor, 0.5f, motionRate, motionRate * 120.0f, 0.0f,
        attackerCode == kSparkArrow ? -1 : attackerCode));
    arrow->SetAttack(volume);
    attackObjects_.push_back(volume);
    arrow->GetLeadFrame()->AddMesh(arrowMesh_);
    arrow->GetLeadFrame()->SetDirection(direction, up);

    if (attackerCode == kSparkArrow) {
        auto* sparks = dynamic_cast<TShotEffect*>(effects->Spawn(56, &origin, &up, GetReferenceFrame(), scene_, white, &one));
        if (sparks) {
            sparks->SetLifetime(50);
            TFrameMoverHandle pin(new TJitterPinMover(arrow->GetLeadFrameHandle(), origin, origin, D3DXVECTOR3(200, 300, 200)));
            sparks->SetMover(pin);
        }
    }
    PlaySe(103);
}
