// The fighter's action-event dispatcher: every action code of a motion's event records is a
// small fixed script of effects, attacks, movers, sounds and camera shakes, worked out from
// where the fighter stands and faces at the moment of the call.
#include <algorithm>
#include <set>
#include <vector>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEarthFangEffect.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Effect/TThunderEffect.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

namespace {

using V = D3DXVECTOR3;

// The bolts' attack names no weapon.
constexpr int kNoWeaponKindForBolts = -1;

// Four colour components, handed to the effect manager as a plain float array through c.
struct Colour {
    float c[4];
};
// The default colour of ActionContext::Spawn; codes that pass no colour get this one.
constexpr Colour kWhite{{1, 1, 1, 1}};
constexpr Colour kBlade{{0.4f, 0.4f, 0.8f, 1}};

// Each unknown value is noted once, however often the motion data name it.
void NoteUnknownOnce(const char* what, int value) { TFighter::NoteUnknown(what, value); }

}  // namespace

// A function-local static, so the set is built on first use and shared by every fighter for the
// rest of the run; an entry once in it is never logged again.
std::set<std::string>& TFighter::NotedUnknowns() {
    static std::set<std::string> noted;
    return noted;
}

// The note reads "unknown " + what + " " + value, e.g. ("effect id", 12) gives "unknown effect id
// 12"; insert reports a new element only the first time, so only that first call reaches DebugLog.
void TFighter::NoteUnknown(const char* what, int value) {
    const std::string note = std::string("unknown ") + what + " " + std::to_string(value);
    if (NotedUnknowns().insert(note).second) DebugLog(note);
}

bool TFighter::PlaysIn(int soundId, const TSoundSet& set) {
    // A set without a cache plays nothing and notes nothing; only a loaded set that lacks the id
    // is noted.
    if (!set.GetCache()) return false;
    const auto& ids = set.GetIds();
    // The id is compared as unsigned against the set's ids, in a linear search.
    if (std::find(ids.begin(), ids.end(), static_cast<unsigned>(soundId)) != ids.end()) return true;
    NoteUnknown("sound id", soundId);
    return false;
}

// The quantities every code is built from, taken when the code is called.
struct TFighter::ActionContext {
    // Everything here is read once, when the context is built; a code that moves the fighter while
    // it runs still works from the pose at the call.
    TFighter& f;
    V p, front, side, head, hand;

    explicit ActionContext(TFighter& fighter) : f(fighter) {
        p = f.GetPosition();
        front = f.GetFrontVector();
        side = f.GetSideVector();
        head = f.GetHeadPosition();
        // The hand point is 1.2 sizes up and 0.8 units along the front; with size 1, position at
        // the origin and front (0,0,1) it is (0, 1.2, 0.8).
        hand = p + V(0, 1.2f * f.size_, 0) + 0.8f * front;
    }

    // With no effect manager it returns null silently; a null from the manager is noted as an
    // unknown effect id. Every caller that uses the result has to test it for null.
    TEffect* Spawn(int id, const V& at, const V& direction = V(0, 0, 1), const Colour& colour = kWhite,
                   const V& scale = V(1, 1, 1), TFrame8* parent = nullptr) const {
        if (!f.effectManager_) return nullptr;
        // A null parent means the fighter's reference frame.
        TEffect* e = f.effectManager_->Spawn(id, &at, &direction, parent ? parent : f.GetReferenceFrame(), f.scene_,
                                             colour.c, &scale);
        if (!e) NoteUnknownOnce("effect id", id);
        return e;
    }
    // The animated models that act for the fighter (its sounds, its follow-up attacks).
    void SetOwner(TEffect* e) const {
        // Only the two follow-up model branches take an owner id; any other effect, or a null one,
        // is left as it is.
        if (auto* plain = dynamic_cast<TFollowUpBranch<TModelEffect>*>(e))
            plain->SetOwnerCharacterId(f.GetObjectId());
        else if (auto* add = dynamic_cast<TFollowUpBranch<TAddModelEffect>*>(e))
            add->SetOwnerCharacterId(f.GetObjectId());
    }
    // Launches and drops the handle: the attack list keeps the volume.
    void Attack(int id, TFrame8* parent, const V* at) const { f.LaunchCheckedAttack(id, parent, at); }

    // A projectile: the mover moves it, the attack rides on its lead bullet.
    TShotEffect* Shot(int id, const V& direction, const Colour& colour, const V& scale, TFrameMover* mover,
                      int lifetime, int attackId) const {
        // The spawn point is the origin and the direction is passed through as given; the mover
        // set below places and moves the shot.
        TFrameMoverHandle handle(mover);
        auto* shot = dynamic_cast<TShotEffect*>(Spawn(id, V(0, 0, 0), direction, colour, scale));
        if (!shot) return nullptr;
        shot->SetMover(handle);
        shot->SetLifetime(lifetime);
        // A negative attack id gives a shot without a hit volume; otherwise the volume is hung on
        // the lead bullet's frame and travels with it.
        if (attackId >= 0) shot->SetAttack(f.LaunchCheckedAttack(attackId, shot->GetLeadFrame(), nullptr));
        return shot;
    }
    // A trail glued to the shot, shivering around it.
    void Companion(TShotEffect* shot, int id, int lifetime, float y) const {
        // A failed shot spawn skips the companion; the trail is pinned to the shot's lead frame,
        // raised by y (-1 for codes 6, 7, 10022 and 11022, 0.3 for the meteors of 50001).
        if (!shot) return;
        TFrameMoverHandle handle(
            new TJitterPinMover(shot->GetLeadFrameHandle(), V(0, y, 0), V(0, 0, 0), V(200, 300, 200)));
        auto* trail = dynamic_cast<TShotEffect*>(Spawn(id, V(0, 0, 0), V(0, 1, 0)));
        if (!trail) return;
        trail->SetLifetime(lifetime);
        trail->SetMover(handle);
    }
    // Effect m at the hand point, then its sound.
    void Muzzle(int m, int sound = -1) const {
        Spawn(m, hand);
        if (sound >= 0) f.PlaySe(sound);
    }
    // The drift start half a unit in front of the head, level with it.
    V HeadStart(const V& d) const { return head + 0.5f * V(d.x, 0, d.z); }
    // An earth fang at q facing d: follow-up bursts while it rises, more where it ends.
    void EarthFang(int id, const V& q, const V& d, int attackId) const {
        // The fang is spawned at double size; its follow-ups use effect 54 at times 2, 4, 6 and 8,
        // and three more 54 bursts at its end.
        TEffect* e = Spawn(id, q, d, kWhite, V(2, 2, 2));
        SetOwner(e);
        if (auto* fang = dynamic_cast<TEarthFangEffect*>(e)) {
            fang->SetFollowUpId(54);
            const std::pair<float, V> points[] = {
                {2.0f, V(0, 0.2f, 0.3f)}, {4.0f, V(-0.5f, 0.1f, 0)}, {6.0f, V(0.5f, 0.2f, 0)}, {8.0f, V(0, 0.3f, 0.5f)}};
            for (const auto& [time, offset] : points) fang->AddFollowUpPoint(time, &offset);
            const V one(1, 1, 1);
            const RGBA white{1, 1, 1, 1};
            for (const V& offset : {V(0, 1, 0.5f), V(0.5f, 0.5f, 0.3f), V(-0.3f, 0.7f, 0.2f)})
                fang->AddEndEffect(54, &offset, &one, &white);
        }
        // The attack is launched even when the spawn or the cast failed, at q in the reference
        // frame, so the hit does not depend on the effect.
        Attack(attackId, f.GetReferenceFrame(), &q);
    }
    // Lightning at q: its attack hangs under it, its sparks too.
    void Thunder(const V& q, int attackId = 3506) const {
        // Effect 121 faces the front; a failed spawn ends the strike here, before any attack is
        // launched.
        auto* thunder = dynamic_cast<TThunderEffect*>(Spawn(121, q, front));
        if (!thunder) return;
        // The attack hangs under the thunder's root and the sparks are parented to it too, so both
        // follow the strike; the zero velocity leaves it standing at q.
        thunder->SetHitVolume(f.LaunchCheckedAttack(attackId, thunder->GetRoot().Get(), nullptr));
        auto* sparks = dynamic_cast<TJitterParticleEffect*>(
            Spawn(122, q + V(0, 0.3f, 0), front, kWhite, V(1, 1, 1), thunder->GetRoot().Get()));
        if (sparks) thunder->SetParticles(sparks);
        const V none(0, 0, 0);
        thunder->SetVelocity(&none);
    }
    // A point about one to three units off on the ground, each axis from its own draw.
    static V Nearby() {
        // Each axis takes one draw for both its spread and its sign, and x and z take separate
        // draws; y stays 0, so the point is level with the fighter's position.
        const std::uint32_t r1 = TRandom::Next31();
        const std::uint32_t r2 = TRandom::Next31();
        return V(TRandom::Spread(r1, 1.0f / 30) + TRandom::Sign(r1), 0, TRandom::Spread(r2, 1.0f / 30) + TRandom::Sign(r2));
    }
    // A shot drifting out from before the head along d, its bullets turned along d and rolled
    // at random, its attack on the lead bullet.
    void OrientedShot(int id, const V& d, float speed, int lifetime, int attackId) const {
        // The mover drifts from the head start along -d; unlike Shot, this one always launches its
        // attack.
        TFrameMoverHandle mover(new TDriftMover(HeadStart(d), -d, speed, 0));
        auto* shot = dynamic_cast<TShotEffect*>(Spawn(id, V(0, 0, 0), V(0, 1, 0)));
        if (!shot) return;
        shot->OrientBullets(-d);
        // The roll angle is a raw random draw cast to float.
        shot->RollBullets(0, 0, 1, static_cast<float>(TRandom::Next()));
        shot->SetMover(mover);
        shot->SetLifetime(lifetime);
        shot->SetAttack(f.LaunchCheckedAttack(attackId, shot->GetLeadFrame(), nullptr));
    }
    V Turned(float angle) const { return TurnedFrom(front, angle); }
    // A rotation about the world Y axis by angle radians; TransformNormal ignores translation, so
    // v keeps its length.
    static V TurnedFrom(const V& v, float angle) {
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, angle);
        V d;
        D3DXVec3TransformNormal(&d, &v, &m);
        return d;
    }
    // A blade wave: its attack hangs under the wave's effect.
    void Wave(const V& q) const {
        // The wave is stretched to 3.5 in height and faces the side; its attack 4500 is launched
        // only when the wave spawned and hangs under its root.
        TEffect* wave = Spawn(601, q, side, kBlade, V(0.8f, 3.5f, 0.8f));
        Spawn(904, q, front, kBlade);
        if (wave) Attack(4500, wave->GetRoot().Get(), nullptr);
    }
};

void TFighter::SpawnEarthFang(int effectId, const D3DXVECTOR3& at, const D3DXVECTOR3& direction, int attackId) {
    // Both wrappers build a context from the current pose, so callers outside the dispatcher get
    // the same scripts as the action codes.
    ActionContext(*this).EarthFang(effectId, at, direction, attackId);
}

void TFighter::SpawnThunder(const D3DXVECTOR3& at, int attackId) { ActionContext(*this).Thunder(at, attackId); }

TCountedPtr<THitVolume> TFighter::LaunchCheckedAttack(int attackId, TFrame8* parent, const D3DXVECTOR3* position) {
    // Id 0 is never checked; only the low 16 bits are looked up, and a missing id is noted once
    // and launched all the same.
    if (attackId != 0 && !HasHitDef(attackId & 0xFFFF)) NoteUnknownOnce("attack id", attackId);
    return LaunchAttack(attackId, parent, position);
}

void TFighter::DispatchActionEvent(const TPatternRecord& record) {
    // A code no dispatcher knows only leaves a note; the motion goes on.
    if (!DispatchSharedCode(record)) NoteUnknownOnce("action code", record.actionCode);
}

bool TFighter::DispatchSharedCode(const TPatternRecord& record) {
    const ActionContext a(*this);
    const int code = record.actionCode;
    // Codes below 10000 (negatives too) go to the strike table, 10000 to 49999 to the shot table
    // and then the missile table, 50000 and up to the high table; e.g. 10030 is not in the shot
    // switch, which returns false, so the missile table takes it.
    return code < 10000   ? DispatchStrikeCode(a, code)
           : code < 50000 ? DispatchSkillShotCode(a, code) || DispatchSkillMissileCode(a, code)
                          : DispatchHighCode(a, code);
}

bool TFighter::DispatchStrikeCode(const ActionContext& a, int code) {
    const V& p = a.p;
    const V& f = a.front;
    const V& s = a.side;
    // Ground effects sit a hundredth of a unit above the fighter's position.
    const V lift(0, 0.01f, 0);
    switch (code) {
        case 1:
            a.Spawn(30, p);
            a.Spawn(101, p + lift, V(0, 0, 1), kWhite, V(2.2f, 2.2f, 2.2f));
            return true;
        case 2:
            a.Spawn(102, p + lift, V(0, 0, 1), kBlade, V(1.5f, 1.5f, 1.5f));
            return true;
        case 3:
            // Codes 3 and 4 spawn the blade effects that Wave uses, but launch no attack.
            a.Spawn(600, p + f + lift, f, kBlade, V(0.8f, 1.2f, 0.8f));
            a.Spawn(904, p + f + lift, f, kBlade);
            return true;
        case 4:
            a.Spawn(601, p + f + lift, s, kBlade, V(0.8f, 3.5f, 0.8f));
            a.Spawn(904, p + f + lift, f, kBlade);
            return true;
        case 5:
            a.SetOwner(a.Spawn(204, p + lift, f));
            return true;
        case 6:
        case 7: {
            // Two units ahead of the head on the ground plane and half a unit up; code 6 fires
            // effect 450 with attack 5000, code 7 effect 455 with attack 5001, each living 20
            // ticks while its trail lives 100.
            const V start = a.head + V(2 * f.x, 0.5f, 2 * f.z);
            TShotEffect* shot = a.Shot(code == 6 ? 450 : 455, V(0, 0, 1), Colour{{0.3f, 0.3f, 0.8f, 1}}, V(1, 1, 1),
                                       new TAimedDriftMover(start, f, -0.15f, 0), 20, code == 6 ? 5000 : 5001);
            a.Companion(shot, 52, 100, -1);
            PlaySe(509);
            return true;
        }
        case 9:
            a.Spawn(102, p + lift, V(0, 0, 1), kBlade, V(3.5f, 3.5f, 3.5f));
            return true;
        case 100: a.Wave(p + f + lift); return true;
        // Codes 100 to 107 place a wave 1, 2, 3, 1.5, 4 or 5 units ahead; 104 puts two at the
        // front diagonals and 105 two at the sides, both without the lift.
        case 101: a.Wave(p + 2 * f + lift); return true;
        case 102: a.Wave(p + 3 * f + lift); return true;
        case 103: a.Wave(p + 1.5f * f + lift); return true;
        case 104:
            a.Wave(p + f + s);
            a.Wave(p + f - s);
            return true;
        case 105:
            a.Wave(p + 1.2f * s);
            a.Wave(p - 1.2f * s);
            return true;
        case 106: a.Wave(p + 4 * f + lift); return true;
        case 107: a.Wave(p + 5 * f + lift); return true;
        case 110:
        case 111:
        case 112: {
            // Codes 110, 111 and 112 place the effect and attack 5002 at 1.5, 3 and 4.5 units
            // ahead.
            const V q = p + (code == 110 ? 1.5f : code == 111 ? 3.0f : 4.5f) * f;
            a.SetOwner(a.Spawn(212, q, f));
            a.Attack(5002, GetReferenceFrame(), &q);
            return true;
        }
        case 200: {
            // Three 908/909 pairs at the head, each 909 tinted red, green or blue in turn, then
            // the flashes, the ground ring, attack 60002 at the head, a shake and sound 500.
            const Colour tints[3] = {{{0.5f, 0.2f, 0.2f, 1}}, {{0.2f, 0.5f, 0.2f, 1}}, {{0.2f, 0.2f, 0.5f, 1}}};
            for (const Colour& tint : tints) {
                a.Spawn(908, a.head, V(0, 0, 1), kBlade);
                a.Spawn(909, a.head, V(0, 0, 1), tint);
            }
            a.Spawn(115, a.head, f, Colour{{0.5f, 0.5f, 1, 1}}, V(2, 2, 2));
            a.Spawn(114, a.head, f, Colour{{0.3f, 0.3f, 0.5f, 1}}, V(3, 3, 3));
            a.Spawn(107, p + lift, V(0, 1, 0), Colour{{0.4f, 0.4f, 0.7f, 1}}, V(3, 3, 3));
            a.Attack(60002, GetReferenceFrame(), &a.head);
            // A fresh record with only the shake level set; CameraShake is virtual, so a
            // subclass's version runs too.
            TPatternRecord shake;
            shake.shakeLevel = 4;
            CameraShake(shake);
            PlaySe(500);
            return true;
        }
        case 1000: a.Spawn(31, p, V(0, 0, 1), Colour{{0.7f, 0.7f, 0.7f, 0.7f}}); return true;
        case 1001: a.Spawn(34, p, V(0, 0, 1), Colour{{0.7f, 0.7f, 0.7f, 0.7f}}); return true;
        case 1010: {
            // The random draw goes into the direction's z as it is, as codes 10040 and 10051 also
            // do for effect 103.
            const float angle = static_cast<float>(TRandom::Next());
            a.Spawn(103, a.head, V(0, 0, angle), kWhite, V(3.5f, 3.5f, 3.5f));
            a.Spawn(903, p, V(0, 0, 1), kBlade);
            return true;
        }
        case 1011:
        case 1012:
        case 1013: {
            V d;
            // The draws are taken z, y, x; reordering them changes which value lands on which axis
            // for the same random sequence.
            d.z = static_cast<float>(TRandom::Next());
            d.y = static_cast<float>(TRandom::Next());
            d.x = static_cast<float>(TRandom::Next());
            if (code == 1013) a.Spawn(106, a.head, d, kBlade, V(1.5f, 1.5f, 1.5f));
            else a.Spawn(code == 1011 ? 104 : 105, a.head, d);
            return true;
        }
        case 1014:
        case 1015: {
            TEffect* e = a.Spawn(112, a.head, V(0, 1, 0), kWhite, V(4.5f, 4.5f, 4.5f));
            // Code 1015 first turns the effect a quarter turn about the side vector, then both
            // spin it at random about Y; neither runs when the spawn failed.
            if (code == 1015 && e) e->GetRoot()->Rotate(s, 1.570796f, true);
            const float angle = static_cast<float>(TRandom::Next());
            if (e) e->GetRoot()->Rotate(V(0, 1, 0), angle, true);
            return true;
        }
        default: break;
    }
    // Codes 2000 to 2006 use all seven tints with effect 900, codes 3000 to 3005 the first six
    // with effect 901; e.g. 3002 takes index 2.
    static constexpr Colour kSparks[7] = {{{0.7f, 0.4f, 0, 1}},    {{0, 0.7f, 0.3f, 1}},    {{0.7f, 0.6f, 0.1f, 1}},
                                          {{0.4f, 0.3f, 0, 1}},    {{0.5f, 0.5f, 0.7f, 1}}, {{0.3f, 0.3f, 0.5f, 1}},
                                          {{1, 1, 1, 1}}};
    if (code >= 2000 && code <= 2006) {
        a.Spawn(900, p, V(0, 0, 1), kSparks[code - 2000]);
        return true;
    }
    if (code >= 3000 && code <= 3005) {
        a.Spawn(901, p, V(0, 0, 1), kSparks[code - 3000]);
        return true;
    }
    // False sends the code on to the caller, which notes it.
    return false;
}

void TFighter::ShootFireBolt(const D3DXVECTOR3& offset, float height, float speed) {
    // Without an effect manager no bolt, no flame and no attack appear.
    if (!effectManager_) return;
    static const float kWhiteColour[4] = {1, 1, 1, 1};
    const V origin(0, 0, 0), up(0, 1, 0), one(1, 1, 1);
    auto* shot = dynamic_cast<TShotEffect*>(
        effectManager_->Spawn(510, &origin, &up, GetReferenceFrame(), scene_, kWhiteColour, &one));
    if (!shot) {
        NoteUnknownOnce("effect id", 510);
        return;
    }
    // The lifetime in ticks is the fall height over the speed, truncated: height 4 at speed 0.12
    // gives 33.
    const int n = static_cast<int>(height / speed);
    // Where the bolt lands: an impact and a burst of embers.
    const V raised(0, 0.3f, 0), impactScale(0.6f, 1.0f, 0.6f);
    const RGBA impact{0.8f, 0.4f, 0.2f, 1.0f}, embers{1.0f, 0.7f, 0.1f, 1.0f};
    shot->AddEndEffect(603, &raised, &impactScale, &impact);
    shot->AddEndEffect(904, &raised, &one, &embers);
    D3DXMATRIX turn;
    const V side = GetSideVector();
    // d is up turned by -0.3490659 radians (-20 degrees) about the side vector, which gives the
    // slant of the fall.
    D3DXMatrixRotationAxis(&turn, &side, -0.3490659f);
    V d;
    D3DXVec3TransformNormal(&d, &up, &turn);
    const V p = GetPosition();
    // The start is height above the ground less half a unit, shifted in x and z by the offset;
    // offset.y is not read.
    const V start(p.x + offset.x, groundHeight_ - 0.5f + height, p.z + offset.z);
    TFrameMoverHandle mover(new TDriftMover(start, d, speed, 0));
    shot->SetMover(mover);
    shot->SetLifetime(n);
    // Built directly rather than through MakeAttack; by the header's constants, 0x181 holds
    // kHitMagic, kHitTurnToVolume and bit 1, and the power is the fighter's INT.
    TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(
        GetObjectId(), shot->GetLeadFrame(), &origin, 1, static_cast<int>(shot->GetBulletCount()) + n - 1, 10, 0x181,
        1, 0, kNoWeaponKindForBolts, 0, GetInt(), 1.0f, 0.7f, 1.0f, 120.0f, 0.0f, -1));
    shot->SetAttack(volume);
    // Pushed by hand so the bolt's volume sits in the attack list like every launched attack.
    attackObjects_.push_back(volume);
    auto* flame = dynamic_cast<TShotEffect*>(
        effectManager_->Spawn(800, &origin, &up, GetReferenceFrame(), scene_, kWhiteColour, &one));
    // A failed flame spawn leaves the bolt and its attack in flight.
    if (!flame) return;
    flame->SetLifetime(n);
    // The flame is pinned a tenth of d behind the lead bullet and lives as long as the bolt.
    TFrameMoverHandle pin(new TJitterPinMover(shot->GetLeadFrameHandle(), -0.1f * d, V(0, 0.1f, 0), V(200, 400, 200)));
    flame->SetMover(pin);
}

bool TFighter::DispatchSkillShotCode(const ActionContext& a, int code) {
    const V& p = a.p;
    const V& f = a.front;
    // The same rotation as ActionContext::Turned, about Y from the front.
    const auto turned = [&](float angle) {
        D3DXMATRIX m;
        D3DXMatrixRotationY(&m, angle);
        V d;
        D3DXVec3TransformNormal(&d, &f, &m);
        return d;
    };
    // Codes that run their twin's steps.
    if (code == 10016) code = 11013;
    // After this remapping, 10016 runs 11013's steps (attack 3105) and 10026 runs 11023's (attack
    // 3203).
    if (code == 10026) code = 11023;
    switch (code) {
        case 10000:
        case 10002:
        case 10006:
        case 11000:
        case 11002: {
            struct Row { int code, effect; float v; int attack; };
            // Only the row of the code fires; 10006 and 11002 share effect 401 and attack 3002.
            static constexpr Row kRows[] = {{10000, 400, 0.08f, 2000}, {10002, 400, 0.1f, 2002}, {10006, 401, 0.1f, 3002},
                                            {11000, 401, 0.08f, 3000}, {11002, 401, 0.1f, 3002}};
            for (const Row& r : kRows) {
                if (r.code != code) continue;
                a.Shot(r.effect, V(0, 0, 1), kWhite, V(1, 1, 1), new TAimedDriftMover(a.HeadStart(f), -f, r.v, 0), 40,
                       r.attack);
            }
            a.Muzzle(1, 502);
            return true;
        }
        case 10001:
        case 11001: {
            // One draw gives both the angle and its sign: draw 73 gives 73 % 50 = 23 degrees, odd,
            // so +23 degrees (0.401 radians).
            const std::uint32_t draw = TRandom::Next();
            const float degrees = static_cast<float>(draw % 50);
            // Only the start is spread by the turned direction; the mover still aims along -f.
            const V d = turned((draw & 1 ? degrees : -degrees) * 0.01745329f);
            a.Shot(code == 10001 ? 407 : 408, V(0, 0, 1), kWhite, V(1, 1, 1),
                   new TAimedDriftMover(a.HeadStart(d), -f, 0.06f, 0), 20, code == 10001 ? 2000 : 3000);
            a.Muzzle(1, 502);
            return true;
        }
        case 10010:
        case 10011:
        case 11010:
        case 11011: {
            struct Mesh { int effect; V d; float s; };
            std::vector<Mesh> meshes;
            int attack = 0;
            // 10011 turns by a whole radian each way; 11011 places 45-degree meshes and one along
            // 2f, two units ahead; every mesh launches its own copy of the attack, so one code
            // gives up to three volumes.
            if (code == 10010) meshes = {{200, f, 0.7f}}, attack = 2100;
            if (code == 10011) meshes = {{206, turned(1), 0.5f}, {206, turned(-1), 0.5f}}, attack = 2102;
            if (code == 11010) meshes = {{202, f, 1}}, attack = 3100;
            if (code == 11011)
                meshes = {{206, turned(0.785f), 0.8f}, {208, 2 * f, 0.8f}, {206, turned(-0.785f), 0.8f}}, attack = 3102;
            for (const Mesh& m : meshes) {
                const V q = p + m.d;
                a.SetOwner(a.Spawn(m.effect, q, m.d, kWhite, V(m.s, m.s, m.s)));
                a.Attack(attack, GetReferenceFrame(), &q);
            }
            a.Muzzle(2);
            return true;
        }
        case 10012:
        case 10013:
        case 11012:
        case 11013: {
            // 10012 and 10013 stack three column bursts 0.3 apart with a ring of scale 2, the
            // 11000 codes four with scale 2.5; the attack sits one size above the feet.
            const int n = code == 10012 || code == 10013 ? 3 : 4;
            const float g = n == 3 ? 2.0f : 2.5f;
            const int attack = code == 10012 ? 2104 : code == 10013 ? 2105 : code == 11012 ? 3104 : 3105;
            for (int i = 0; i < n; ++i) a.Spawn(50, p + V(0, 0.3f * i, 0), V(0, 0, 1), Colour{{0.5f, 0.5f, 1, 1}});
            a.Spawn(107, p + V(0, 0.01f, 0), V(0, 1, 0), Colour{{0.3f, 0.3f, 1, 1}}, V(g, g, g));
            const V at = p + V(0, size_, 0);
            a.Attack(attack, GetReferenceFrame(), &at);
            a.Muzzle(2, 509);
            return true;
        }
        case 10020:
        case 10021:
        case 11020:
        case 11021: {
            struct Row { int code, effect; float v; int life, attack; };
            static constexpr Row kRows[] = {{10020, 402, 0.15f, 30, 2200}, {10021, 405, 0.13f, 20, 2200},
                                            {11020, 403, 0.17f, 30, 3200}, {11021, 406, 0.15f, 20, 3200}};
            for (const Row& r : kRows)
                if (r.code == code) a.OrientedShot(r.effect, f, r.v, r.life, r.attack);
            a.Muzzle(3, 508);
            return true;
        }
        case 10022:
        case 11022: {
            // The start of codes 6 and 7; the strong code flies faster (-0.18) and both shots live
            // 100 ticks.
            const V start = a.head + V(2 * f.x, 0.5f, 2 * f.z);
            TShotEffect* shot =
                a.Shot(code == 10022 ? 451 : 452, V(0, 0, 1), Colour{{0.2f, 0.5f, 0.3f, 1}}, V(1, 1, 1),
                       new TAimedDriftMover(start, f, code == 10022 ? -0.15f : -0.18f, 0), 100,
                       code == 10022 ? 2202 : 3202);
            a.Companion(shot, 52, 100, -1);
            PlaySe(508);
            return true;
        }
        case 10004:
        case 10005:
        case 11004:
        case 11005: {
            // Bolt counts 3, 10, 6, 12; for 10004 the height is (r & 127) / 48 + 3, from 3 to
            // about 5.65, and the speed (r & 127) / 1200 + 0.1, from 0.1 to about 0.206.
            const int n = code == 10004 ? 3 : code == 10005 ? 10 : code == 11004 ? 6 : 12;
            const float d = 1.0f / (code == 10004 ? 48.0f : code == 10005 ? 24.0f : code == 11004 ? 32.0f : 18.0f);
            const float v = 1.0f / (code < 11000 ? 1200.0f : 1000.0f);
            for (int i = 0; i < n; ++i) {
                const std::uint32_t r1 = TRandom::Next31();
                const std::uint32_t r2 = TRandom::Next31();
                // Each bolt takes four draws in order: x, z, height, speed.
                const V offset(TRandom::Spread(r1, d) + TRandom::Sign(r1), 0, TRandom::Spread(r2, d) + TRandom::Sign(r2));
                const float height = static_cast<float>(TRandom::Next31() & 127) * d + 3;
                const float speed = static_cast<float>(TRandom::Next31() & 127) * v + 0.1f;
                ShootFireBolt(offset, height, speed);
            }
            return true;
        }
        case 10023:
        case 11023: {
            const float k = code == 10023 ? 1.5f : 2.0f;
            a.Spawn(600, p + f, f, Colour{{0.2f, 0.5f, 0.3f, 1}}, V(k, k, k));
            a.Spawn(53, p, f);
            const V at = p + f;
            a.Attack(code == 10023 ? 2203 : 3203, GetReferenceFrame(), &at);
            PlaySe(500);
            return true;
        }
        case 10024:
        case 11024:
        case 10025:
        case 11025:
        case 11026: {
            const bool ahead = code == 10024 || code == 11024;
            // Scale 1 for 10024, 1.5 for 11024 and 10025, 2 for 11025 and 11026; only the x024
            // codes sit 1.5 units ahead, and 11025 and 11026 share attack 3206.
            const float k = code == 10024 ? 1.0f : code == 11024 || code == 10025 ? 1.5f : 2.0f;
            const V base = ahead ? p + 1.5f * f : p;
            a.Spawn(120, base + V(0, 0.02f, 0), f, kWhite, V(k, k, k));
            a.Spawn(53, base, f);
            const int attack = code == 10024 ? 2205 : code == 11024 ? 3205 : code == 10025 ? 2206 : 3206;
            const V at = base + V(0, 0.5f, 0);
            a.Attack(attack, GetReferenceFrame(), &at);
            a.Muzzle(3, 508);
            return true;
        }
        default: return false;
    }
}

bool TFighter::DispatchSkillMissileCode(const ActionContext& a, int code) {
    const V& p = a.p;
    const V& f = a.front;
    const V& s = a.side;
    const V& h = a.head;
    const V lift(0, 0.3f, 0);
    if (code == 10056) code = 11053;
    // 10056 runs 11053's five bolts and 10036 runs 11033's four orbiters.
    if (code == 10036) code = 11033;
    switch (code) {
        case 10030:
        case 11030:
        case 10031:
        case 11031: {
            struct Missile { V control, start, end; };
            std::vector<Missile> missiles;
            // The three-shot codes fly from the head and one side to either side of it, to three
            // units ahead; the five-shot codes fan from the head over one to three units ahead.
            if (code == 10030 || code == 11030) {
                const V end = p + 3 * f + lift;
                missiles = {{V(0, 2, 2), h, end}, {V(1, 2, 2), h + s, end + s}, {V(-1, 2, 2), h - s, end - s}};
            } else {
                missiles = {{V(0, 2, 1), h, p + f - 2 * s + lift},
                            {V(0, 2, 2), h, p + 2 * f - s + lift},
                            {V(0, 2, 3), h, p + 3 * f + lift},
                            {V(0, 2, 2), h, p + 2 * f + s + lift},
                            {V(0, 2, 1), h, p + f + 2 * s + lift}};
            }
            // Every missile, of either strength, launches attack 2300.
            for (const Missile& m : missiles)
                a.Shot(code < 11000 ? 500 : 502, V(0, 1, 0), kWhite, V(0.3f, 0.3f, 0.3f),
                       new TBezierMover(0.02f, m.control, m.start, m.end), 50, 2300);
            a.Muzzle(4);
            return true;
        }
        case 10032:
        case 11032: {
            const int n = code == 10032 ? 2 : 5;
            int ids[5];
            // Up to 2 targets within 5 units or 5 within 10; without a scene every slot is -1 and
            // nothing fires.
            if (scene_) scene_->FindEnemiesInRange(h, code == 10032 ? 5.0f : 10.0f, ids, n);
            else std::fill(std::begin(ids), std::end(ids), -1);
            // The loop stops at the first -1, and each missile fired plays its own muzzle, so no
            // target means no muzzle.
            for (int i = 0; i < n && ids[i] != -1; ++i) {
                const std::uint32_t r = TRandom::Next31();
                // The bulge is (r & 127) - 64 sixteenths: from -4 to 3.9375 sideways in the
                // curve's control point.
                const float bulge = static_cast<float>(static_cast<int>(r & 127) - 64) * 0.0625f;
                a.Shot(code == 10032 ? 500 : 502, V(0, 1, 0), kWhite, V(1, 1, 1),
                       new THomingBezierMover(0.02f, 0.7f, 0, V(bulge, 2.5f, -0.2f), h, ids[i], scene_), 50, 2300);
                a.Muzzle(4);
            }
            return true;
        }
        case 10033:
        case 11033: {
            const bool three = code == 10033;
            const std::vector<float> angles = three ? std::vector<float>{120, 240, 360}
                                                    : std::vector<float>{90, 180, 270, 360};
            // Three orbiters 120 degrees apart spinning one way, or four 90 degrees apart spinning
            // the other, all following the fighter's own frame.
            for (float angle : angles)
                a.Shot(three ? 506 : 508, V(0, 1, 0), kWhite, V(1, 1, 1),
                       new TOrbitFollowMover(V(0, size_, 0), angle * 0.01745329f, 0.2f, three ? 5.0f : -5.0f, 0.01f,
                                             three ? 0.8f : 1.2f, frame_, V(0, 0, 0)),
                       three ? 240 : 480, three ? 2302 : 3302);
            a.Muzzle(4);
            return true;
        }
        case 10034:
        case 11034: {
            // One fang straight ahead, or three at 0 and plus and minus 45 degrees, each two units
            // out along its direction.
            const int count = code == 10034 ? 1 : 3;
            const float angles[3] = {0, 45 * 0.01745329f, -45 * 0.01745329f};
            for (int i = 0; i < count; ++i) {
                const V d = a.Turned(angles[i]);
                a.EarthFang(code == 10034 ? 210 : 214, p + 2 * d, d, code == 10034 ? 2304 : 3304);
            }
            a.Muzzle(4);
            return true;
        }
        case 10040:
        case 10041:
        case 10042:
        case 11040:
        case 11041:
        case 11042: {
            const bool strong = code >= 11000;
            // The last digit picks the stage: 11041 is strong, step 1, so it shows 906 and the
            // tall ring, skips the flash and heals 200; AddHp keeps HP at or below the maximum.
            const int step = code % 10;
            const Colour warm{{0.8f, 0.8f, 0.5f, 1}};
            a.Spawn(strong ? 906 : 905, p, V(0, 0, 1), warm);
            if (step >= 1) a.Spawn(107, p + V(0, 0.01f, 0), V(0, 1, 0), warm, V(1, strong ? 3.0f : 2.0f, 1));
            if (step >= 2) {
                const float k = strong ? 2.5f : 1.5f;
                a.Spawn(103, h, V(0, 0, static_cast<float>(TRandom::Next())), warm, V(k, k, k));
            }
            static constexpr int kAmounts[2][3] = {{60, 100, 180}, {120, 200, 360}};
            a.Spawn(5, a.hand);
            AddHp(kAmounts[strong ? 1 : 0][step]);
            PlaySe(503);
            return true;
        }
        case 10050:
        case 11050:
            a.Shot(code == 10050 ? 409 : 410, V(0, 0, 1), kWhite, V(1, 1, 1),
                   new TAimedDriftMover(a.HeadStart(f), -f, 0.04f, 0), code == 10050 ? 30 : 40,
                   code == 10050 ? 2500 : 3500);
            a.Muzzle(6, 501);
            return true;
        case 10051:
        case 11051: {
            // 10051 stacks three bursts with flashes of scale 1.5, 11051 four with 2.5; one attack
            // covers them, a size above the feet.
            const int n = code == 10051 ? 3 : 4;
            const float g = code == 10051 ? 1.5f : 2.5f;
            for (int i = 0; i < n; ++i) {
                const V at = p + V(0, 0.3f * i, 0);
                a.Spawn(51, at, V(0, 0, 1), Colour{{0.25f, 0, 0.5f, 1}});
                a.Spawn(103, at + V(0, size_, 0), V(0, 0, static_cast<float>(TRandom::Next())),
                        Colour{{0.3f, 0, 0.3f, 1}}, V(g, g, g));
            }
            const V at = p + V(0, size_, 0);
            a.Attack(code == 10051 ? 2501 : 3501, GetReferenceFrame(), &at);
            a.Muzzle(6, 501);
            return true;
        }
        case 10053:
        case 11053: {
            const bool three = code == 10053;
            const int n = three ? 3 : 5;
            // Successive targets turn by 120 degrees (three bolts) or 72 degrees (five), so they
            // ring the fighter two units out.
            const float beta = three ? 2.0943952f : 1.2566371f;
            V v = 2 * f;
            for (int k = 0; k < n; ++k) {
                if (k > 0) v = ActionContext::TurnedFrom(v, beta);
                TFrameMoverHandle mover(new TAimedBezierMover(0.02f, V(0, 2, 0), h, p + v));
                auto* shot = dynamic_cast<TShotEffect*>(a.Spawn(three ? 551 : 552, V(0, 0, 0)));
                // A failed spawn skips that bolt, but v has already turned, so the others keep
                // their places.
                if (!shot) continue;
                shot->SetEndScale(V(0.8f, 0.8f, 0.8f));
                shot->SetEndColor(RGBA{0.4f, 0, 0.6f, 1});
                shot->SetEndColor2(RGBA{0.25f, 0, 0.5f, 1});
                shot->SetMover(mover);
                shot->SetLifetime(50);
                shot->SetAttack(LaunchCheckedAttack(three ? 2503 : 3503, shot->GetLeadFrame(), nullptr));
            }
            a.Muzzle(6, 509);
            return true;
        }
        case 10055:
        case 11055: {
            // Three or four strikes at random nearby points, one sound for all.
            const int n = code == 10055 ? 3 : 4;
            for (int i = 0; i < n; ++i) {
                const V q = p + ActionContext::Nearby();
                a.Thunder(q);
                a.Spawn(600, q, f, Colour{{0.25f, 0, 0.5f, 1}}, V(0.6f, 0.6f, 0.6f));
                a.Spawn(904, q, f, Colour{{0.25f, 0, 0.5f, 1}});
            }
            PlaySe(507);
            return true;
        }
        default: return false;
    }
}

bool TFighter::DispatchHighCode(const ActionContext& a, int code) {
    const V& p = a.p;
    const V& f = a.front;
    const Colour dark{{0.25f, 0, 0.5f, 1}};
    // The ranges are tested before the switch; 50004 to 50006 put a burst 1 to 3 units along the
    // front from the head, each with attack 50003 under it.
    if (code >= 50004 && code <= 50006) {
        TEffect* burst = a.Spawn(51, a.head + static_cast<float>(code - 50003) * f, V(0, 0, 1), dark);
        if (burst) a.Attack(50003, burst->GetRoot().Get(), nullptr);
        return true;
    }
    if (code >= 50008 && code <= 50015) {
        // 50008 to 50015 step from the fighter's own position (50008) to seven units ahead.
        const V q = p + static_cast<float>(code - 50008) * f;
        a.SetOwner(a.Spawn(218, q, f));
        a.Spawn(55, q, f);
        const V at = q + V(0, 0.3f, 0);
        a.Attack(50004, GetReferenceFrame(), &at);
        PlaySe(504);
        return true;
    }
    if (code >= 50017 && code <= 50019) {
        // 50017, 50018 and 50019 raise the fang 1, 3 and 5 units ahead.
        const float k = code == 50017 ? 1.0f : code == 50018 ? 3.0f : 5.0f;
        a.EarthFang(214, p + k * f, f, 3304);
        return true;
    }
    if (code >= 50022 && code <= 50026) {
        // 50022 to 50026 strike from the fighter's position to four units ahead.
        const V q = p + static_cast<float>(code - 50022) * f;
        a.Thunder(q);
        a.Spawn(600, q, f, dark, V(0.6f, 0.6f, 0.6f));
        a.Spawn(904, q, f, dark);
        PlaySe(507);
        return true;
    }
    switch (code) {
        case 50000: {
            V w;
            // The shot starts at the left weapon frame's world position and drifts along -f.
            leftWeaponFrame_->GetWorldPosition(&w);
            a.Shot(404, V(0, 0, 1), kWhite, V(1, 1, 1), new TAimedDriftMover(w, -f, 0.15f, 0), 40, 50000);
            a.Spawn(21, w);
            PlaySe(402);
            return true;
        }
        case 50001:
            for (int i = 0; i < 5; ++i) {
                // Six draws per meteor in order: two signs, then x, z, height and speed; the
                // height runs from 3 to about 5.65, the speed from 0.1 to about 0.206.
                const float s1 = TRandom::Sign(TRandom::Next31());
                const float s2 = TRandom::Sign(TRandom::Next31());
                const float x = TRandom::Spread(TRandom::Next31(), 0.125f) + s1;
                const float z = TRandom::Spread(TRandom::Next31(), 0.125f) + s2;
                const float h = static_cast<float>(TRandom::Next31() & 127) * 0.020833334f + 3;
                const float v = static_cast<float>(TRandom::Next31() & 127) * 0.00083333335f + 0.1f;
                const V start = p - V(0, 0.4f, 0) + V(x, h, z);
                // The lifetime is height over speed, truncated, as for the fire bolts; the trail
                // lives as long.
                const int life = static_cast<int>(h / v);
                TShotEffect* meteor =
                    a.Shot(504, V(0, 1, 0), kWhite, V(1, 1, 1), new TDriftMover(start, V(0, 1, 0), v, 0), life, 50001);
                a.Companion(meteor, 327, life, 0.3f);
            }
            return true;
        case 50002:
        case 50003: {
            const bool four = code == 50002;
            // 50002 starts at 45 degrees and turns 90 before each shot, firing at 135, 225, 315
            // and 45; 50003 starts at -60 and turns 30, firing at -30, 0 and 30.
            V d = a.Turned(four ? 0.7853982f : -1.0471976f);
            for (int i = 0; i < (four ? 4 : 3); ++i) {
                d = ActionContext::TurnedFrom(d, four ? 1.5707964f : 0.5235988f);
                a.OrientedShot(four ? 402 : 403, d, 0.1f, 30, four ? 2200 : 3200);
            }
            a.Muzzle(3, 508);
            return true;
        }
        case 50007:
            for (int i = 0; i < 3; ++i) {
                const V offset = ActionContext::Nearby();
                // Heights from 5 to about 9.23, speeds from 0.1 to 0.227.
                const float height = static_cast<float>(TRandom::Next31() & 127) * 0.033333335f + 5;
                const float speed = static_cast<float>(TRandom::Next31() & 127) * 0.001f + 0.1f;
                ShootFireBolt(offset, height, speed);
            }
            return true;
        case 50016: {
            a.Spawn(123, p + V(0, 0.02f, 0), f, kWhite, V(2, 2, 2));
            a.Spawn(53, p, f);
            const V at = p + V(0, 0.5f, 0);
            a.Attack(50005, GetReferenceFrame(), &at);
            PlaySe(508);
            return true;
        }
        case 50020:
            for (float theta : {45 * 0.01745329f, -45 * 0.01745329f}) {
                // Two fangs at plus and minus 45 degrees, two units out, both with attack 3304.
                const V d = a.Turned(theta);
                a.EarthFang(214, p + 2 * d, d, 3304);
            }
            return true;
        case 50021:
            // The enemies' own code: they handle it after this.
            return true;
        case 50027:
            // Two strikes at random nearby points, each with its own sound.
            for (int i = 0; i < 2; ++i) {
                const V q = p + ActionContext::Nearby();
                a.Thunder(q);
                a.Spawn(904, q, f, dark);
                PlaySe(507);
            }
            return true;
        case 50028:
            a.SetOwner(a.Spawn(224, p + V(0, 0.01f, 0), f, kWhite, V(1.5f, 1.5f, 1.5f)));
            return true;
        default: return false;
    }
}
