// The party member hit: time stops broken, counters during the guard skill, the reactions by
// hit type (their effects at the head are the fighter's) and the conditions a hit inflicts;
// and what the member's own attacks leave on their victims.
#include <cfloat>
#include <cstdint>

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TimeStop.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

using V = D3DXVECTOR3;

constexpr float kPi = 3.14159274f;
// The tint of the ground ring spawned when the guard skill counters a hit.
constexpr float kCounterBlue[4] = {0.4f, 0.4f, 0.8f, 1.0f};
// The duration passed to StartStatusTimer for each condition a hit inflicts.
constexpr int kStatusTicks = 5000;
// What a landed hit gives back of the item gauge, by the weapon kind in use.
constexpr int kGaugeRefund[12] = {11, 12, 9, 8, 9, 13, 13, 12, 11, 10, 10, 8};

// Uses bits 1-7 of the draw, minus 64, over 16, which gives a range of -4 to 3.9375. Example: bits
// equal to 127 give 63/16 = 3.9375.
float Spread16(std::uint32_t draw) { return static_cast<float>(static_cast<int>((draw >> 1) & 127) - 64) / 16.0f; }

}  // namespace

// Gives nullptr when there is no effect manager. Callers that cast or use the result must allow
// for that. Without a parent, the effect hangs on the member's reference frame.
TEffect* TPartyMember::SpawnAt(int id, const D3DXVECTOR3& at, const D3DXVECTOR3& direction, const float colour[4],
                               const D3DXVECTOR3& scale, TFrame8* parent) {
    if (!effectManager_) return nullptr;
    return effectManager_->Spawn(id, &at, &direction, parent ? parent : GetReferenceFrame(), scene_, colour, &scale);
}

// Only the two follow-up model branches take an owner id. Any other effect, or a null one, is left
// as it is.
void TPartyMember::SetEffectOwner(TEffect* e) {
    if (auto* plain = dynamic_cast<TFollowUpBranch<TModelEffect>*>(e))
        plain->SetOwnerCharacterId(GetObjectId());
    else if (auto* add = dynamic_cast<TFollowUpBranch<TAddModelEffect>*>(e))
        add->SetOwnerCharacterId(GetObjectId());
}

// A hit during a time stop first ends the stop, stops sound 652 in cache 0 and plays 651. Then a
// guarding member counters the hit, or else it goes to the fighter's own reaction and its
// condition bits are rolled.
void TPartyMember::ReceiveHit(THitVolume* volume) {
    if (IsTimeStopped()) {
        SetTimeStop(false, nullptr, nullptr);
        if (TDSound8* sound = TDSound8::GetInstance())
            if (TSoundCache* effects = sound->GetCache(0)) effects->Stop(652);
        PlaySe(651);
        // The break flashes just in front of the camera, facing it.
        if (TFrame8* camera = cameraFrame_) {
            TEffect* flash = SpawnAt(2001, GetPosition(), V(0, 1, 0), effect_util::kWhite, effect_util::kUnitScale, camera);
            if (flash && flash->GetRoot()) {
                TFrame8* root = flash->GetRoot().Get();
                // The flash is placed one unit out from the camera frame and aimed at the camera.
                // The half turn about Y then flips it around.
                root->SetPosition(V(0, 0, 1));
                root->LookAtFrame(camera, camera, 12);
                root->Rotate(V(0, 1, 0), kPi, true);
            }
        }
    }
    // The guard skill is action state 17 or 19. A volume flagged kHitTurnToVolume is never
    // countered and is taken as a normal hit.
    const bool guarding = controlMode_ == kModeAction && (actionState_ == 17 || actionState_ == 19);
    if (guarding && !(volume->GetHitFlags() & kHitTurnToVolume)) {
        // The guard skill turns the hit into a counter: no damage, no reaction.
        if (TCharacter* attacker = scene_ ? scene_->FindCharacter(volume->GetOwnerId()) : nullptr)
            FaceToward(attacker, GetReferenceFrame(), 4);
        // Clearing the queued commands and restarting the default action drops whatever the member
        // had lined up behind the guard.
        ResetCommands();
        StartAction(GetDefaultAction());
        const V p = GetPosition();
        SpawnAt(105, p + V(0, size_, 0), V(0, 1, 0), effect_util::kWhite, V(2, 2, 2));
        SpawnAt(102, p + V(0, 0.01f, 0), V(0, 0, 1), kCounterBlue, effect_util::kUnitScale);
        BeginBlink(true, 30);
        return;
    }
    // The command queue is cleared before the reaction, so queued input never runs after a hit.
    ResetCommands();
    TFighter::ReceiveHit(volume);
    InflictStatus(volume->GetStatusBits());
}

// Each set bit rolls on its own, so one hit can inflict several conditions. The chance is rate*100
// out of 1000. For example, a rate of 2.5 gives 250/1000, a 25% chance, and a rate of 10 or more
// always inflicts.
void TPartyMember::InflictStatus(int statusBits) {
    struct Row {
        int bit;
        float (TPartyMember::*rate)();
        Status status;
    };
    static constexpr Row kRows[] = {
        {0x01, &TPartyMember::GetWaterRate, kPoison}, {0x02, &TPartyMember::GetDarkRate, kSickness},
        {0x04, &TPartyMember::GetWindRate, kConfusion}, {0x08, &TPartyMember::GetLightRate, kFear},
        {0x10, &TPartyMember::GetSoilRate, kSlow},     {0x20, &TPartyMember::GetFireRate, kSilence},
    };
    for (const Row& row : kRows) {
        if (!(statusBits & row.bit)) continue;
        const float rate = (this->*row.rate)();
        const std::uint32_t r = TRandom::Next();
        if (static_cast<int>(r % 1000) < static_cast<int>(rate * 100)) StartStatusTimer(row.status, kStatusTicks);
    }
}

// ---- Reactions ----

void TPartyMember::KnockDown(bool fromFront) {
    TFighter::KnockDown(fromFront);
    // Control modes 9 and 10 are the front and back knock-down modes, matching React16's.
    SetControlMode(fromFront ? 9 : 10);
}

void TPartyMember::Flinch(bool fromFront) {
    // Control modes 7 and 8 are the front and back flinch modes.
    TFighter::Flinch(fromFront);
    SetControlMode(fromFront ? 7 : 8);
}

// React1 and React2 differ only in the kind they pass to the effects and in the knock-down hit
// type they give ReactLight.
void TPartyMember::React1(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                          float knockDivisor, int damage) {
    SpawnReactionEffects(1, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
    ReactLight(knockBits, strength, fromFront, motionRate, knockDivisor, kHitKnockDown2, 120.0f);
}

void TPartyMember::React2(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                          float knockDivisor, int damage) {
    SpawnReactionEffects(2, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
    ReactLight(knockBits, strength, fromFront, motionRate, knockDivisor, kHitKnockDown, 120.0f);
}

// Strength, direction and motion rate are ignored. The member enters kModeLaunched only when
// LaunchByHit reports a launch.
void TPartyMember::React4(int element, int weaponKind, int knockBits, int, bool, float, float knockDivisor,
                          float launchSpeed, int damage) {
    SpawnReactionEffects(4, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
    if (LaunchByHit(knockDivisor, launchSpeed)) SetControlMode(kModeLaunched);
}

void TPartyMember::React8(int element, int weaponKind, int knockBits, int strength, bool flag0x200, bool fromFront,
                          float motionRate, float knockDivisor, int damage) {
    stunned_ = true;
    SpawnReactionEffects(8, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
    // With no knock bits and no HP left, the hit is handled as a React1 instead, so a defeated
    // member does not enter the stagger.
    if (knockBits == 0 && hp_ <= 0) {
        React1(element, weaponKind, knockBits, strength, fromFront, motionRate, knockDivisor, damage);
        return;
    }
    // A 0x200 hit holds the reaction counter at 400 rather than 4.
    reactionCounter_ = flag0x200 ? 400 : 4;
    const int level = reactionLevel_;
    // A second such hit while already staggered knocks the member down, with knock divisor 120.
    if (level == kLevelStaggered) {
        knockDivisor_ = 120.0f;
        KnockDown(fromFront);
        return;
    }
    // A member already in a reaction above a flinch resists, unless the hit's strength exceeds
    // that level.
    if (level > kLevelFlinch && level >= strength) {
        ResistHit();
        return;
    }
    staggerBy200_ = flag0x200;
    motionRate_ = 1.0f;
    reactionLevel_ = kLevelStaggered;
    SetControlMode(kModeHold);
}

// The hit is absorbed when the member is above a flinch, not staggered and at least as high as the
// strength, and always when airborne. In that case, a downed member gets OnHitWhileDown and an
// airborne one is launched again by the divisor. Any other case blows the member away.
void TPartyMember::React16(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                           float knockDivisor, int damage) {
    SpawnReactionEffects(16, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
    reactionCounter_ = 4;
    const int level = reactionLevel_;
    if ((level > kLevelFlinch && level != kLevelStaggered && level >= strength) || level == kLevelAirborne) {
        if (level == kLevelDown)
            OnHitWhileDown();
        else if (level == kLevelAirborne)
            Launch(knockDivisor);
        return;
    }
    knockDivisor_ = knockDivisor;
    motionRate_ = motionRate;
    reactionLevel_ = kLevelBlownAway;
    SetControlMode(fromFront ? 9 : 10);
}

// ---- What the member's attacks leave on their victims ----

void TPartyMember::SpawnAttackHitEffects(TFighter* victim, int attackerCode, int damage, bool alreadyHit) {
    // Each landed hit gives back part of the item gauge, by the kind of the right weapon, or of
    // the left one when the right is absent. For example, kind 3 refunds 8. Kinds outside 0-11
    // refund nothing.
    if (itemGaugeUsed_ > 0) {
        const TWeponInstance* weapon = rightWeapon_ ? rightWeapon_.Get() : leftWeapon_.Get();
        const int kind = weapon ? weapon->kind : 0;
        if (kind >= 0 && kind < 12) itemGaugeUsed_ -= kGaugeRefund[kind];
    }
    // The refund above happens even when no effect can be spawned.
    if (!victim || !effectManager_) return;
    const V one(1, 1, 1);
    const V vp = victim->GetPosition();
    const V front = GetFrontVector();
    // The effect is tied to the victim and to this member only when it is a TMeshEffect. Any other
    // effect plays unbound.
    const auto holdEffect = [&](int id, int lifetime, const V& at, const V& direction, const V& scale) {
        TEffect* e = SpawnAt(id, at, direction, effect_util::kWhite, scale);
        if (auto* held = dynamic_cast<TMeshEffect*>(e)) {
            held->SetTargetId(victim->GetObjectId());
            held->SetOwnerId(GetObjectId());
            held->SetDuration(static_cast<std::uint32_t>(lifetime));
        }
        return e;
    };
    // The shot rides a jitter mover pinned to the victim's frame, 0.08 up. It lives for the given
    // lifetime and has no attack of its own.
    const auto pinned = [&](int effectId, int lifetime) {
        auto* shot = dynamic_cast<TShotEffect*>(SpawnAt(effectId, V(0, 0, 0), V(0, 1, 0), effect_util::kWhite, one));
        if (!shot) return;
        TFrameMoverHandle mover(new TJitterPinMover(victim->GetFrame(), V(0, 0.08f, 0), V(0, 0, 0), V(200, 300, 200)));
        shot->SetMover(mover);
        shot->SetLifetime(lifetime);
    };
    const V onVictim(0, -0.1f, victim->GetSize());
    // The codes come in pairs, with the odd code of each pair taking the larger effect or attack.
    switch (attackerCode) {
        case 1016:
        case 1017:
            // The 1016/1017 drain fires only on a victim's first hit, while 1000/1001 drain on
            // every hit.
            if (alreadyHit) break;
            [[fallthrough]];
        case 1000:
        case 1001: {
            // A drain: an orb from the victim's head back to the attacker, healing a fifth of
            // the damage.
            const bool second = attackerCode == 1001 || attackerCode == 1017;
            auto* orb = dynamic_cast<TShotEffect*>(
                SpawnAt(second ? 412 : 411, V(0, 0, 0), V(0, 1, 0), effect_util::kWhite, one));
            if (!orb) break;
            const std::uint32_t r = TRandom::Next();
            // X and z come from the same draw bits. For example, bits equal to 64 give a control
            // point of (0, 2.5, 2.0).
            const V control(Spread16(r), 2.5f, static_cast<float>((r >> 1) & 127) / 32.0f);
            auto* mover = new THealingBezierMover(0.01f, FLT_MAX, 1.0f, control, vp + V(0, victim->GetSize(), 0),
                                                  GetObjectId(), scene_);
            const float fifth = damage * 0.2f;
            // Example: damage 12 heals 2. Any fifth below 0.5, such as damage 2, still heals 1.
            mover->SetHealAmount(fifth < 0.5f ? 1 : static_cast<int>(fifth));
            TFrameMoverHandle handle(mover);
            orb->SetMover(handle);
            orb->SetLifetime(100);
            break;
        }
        case 1002: case 1003: case 1014: case 1015:
        case 1006: case 1007: {
            if (alreadyHit) break;
            static const std::pair<int, int> kHolds[] = {{702, 200}, {703, 300}, {706, 500}, {707, 700}, {704, 200}, {705, 300}};
            // Rows run 1002→0, 1003→1, 1014→2, 1015→3, 1006→4, 1007→5, so 1014 holds effect 706
            // for 500 ticks.
            const int row = attackerCode <= 1003 ? attackerCode - 1002 : attackerCode >= 1014 ? attackerCode - 1012 : attackerCode - 1002;
            const float s = victim->GetSize() * 1.5f;
            holdEffect(kHolds[row].first, kHolds[row].second, vp - V(0, 0, 0.1f), front, V(s, s, s));
            break;
        }
        case 1008:
        case 1009: {
            if (alreadyHit) break;
            const float s = attackerCode == 1008 ? 0.7f : 1.0f;
            TEffect* e = SpawnAt(attackerCode == 1008 ? 200 : 202, vp, victim->GetFrontVector(), effect_util::kWhite, V(s, s, s));
            SetEffectOwner(e);
            // The follow-up attack is launched at the victim's position, given in the member's
            // reference frame.
            LaunchAttack(attackerCode == 1008 ? 2100 : 3100, GetReferenceFrame(), &vp);
            break;
        }
        case 1004:
        case 1005:
            // The attack sits on the victim's own frame at onVictim, so it follows the victim.
            LaunchAttack(attackerCode == 1004 ? 2003 : 3003, victim->GetFramePtr(), &onVictim);
            pinned(attackerCode == 1004 ? 800 : 801, attackerCode == 1004 ? 300 : 450);
            break;
        case 1012:
        case 1013:
            LaunchAttack(3505, victim->GetFramePtr(), &onVictim);
            pinned(806, 450);
            break;
        case 1020:
        case 1021: {
            V x, z;
            // Four effects stand at the victim's position plus and minus its local axes 1 and 3.
            // They get only an owner, with no target.
            victim->GetFramePtr()->GetLocalAxis(&x, 1);
            victim->GetFramePtr()->GetLocalAxis(&z, 3);
            const int id = attackerCode == 1020 ? 706 : 707;
            const int lifetime = attackerCode == 1020 ? 70 : 80;
            for (const V& at : {vp + x, vp - x, vp + z, vp - z}) {
                TEffect* e = SpawnAt(id, at, front, effect_util::kWhite, one);
                if (auto* held = dynamic_cast<TMeshEffect*>(e)) {
                    held->SetOwnerId(GetObjectId());
                    held->SetDuration(static_cast<std::uint32_t>(lifetime));
                }
            }
            break;
        }
        case 1022:
        case 1023:
            if (alreadyHit) break;
            [[fallthrough]];
        case 1010:
        case 1011: {
            // 1011 and 1023 send three homing shots, the others two. Each shot starts at the
            // member's head and carries its own attack on its lead frame.
            const bool big = attackerCode == 1011 || attackerCode == 1023;
            const V head = GetPosition() + V(0, size_, 0);
            for (int i = 0; i < (big ? 3 : 2); ++i) {
                auto* shot = dynamic_cast<TShotEffect*>(
                    SpawnAt(big ? 454 : 453, V(0, 0, 0), V(0, 1, 0), effect_util::kWhite, one));
                if (!shot) continue;
                const V control(Spread16(TRandom::Next()), 2.5f, -0.2f);
                TFrameMoverHandle handle(
                    new THomingBezierMover(0.01f, 0.7f, 0.7f, control, head, victim->GetObjectId(), scene_));
                shot->SetMover(handle);
                shot->SetLifetime(50);
                shot->SetAttack(LaunchAttack(big ? 3204 : 2204, shot->GetLeadFrame(), nullptr));
            }
            break;
        }
        default:
            break;
    }
}
