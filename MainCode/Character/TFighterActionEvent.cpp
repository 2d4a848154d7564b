// The fighter's action-event dispatcher: every action code of a motion's event records is a
// small fixed script of effects, attacks, movers, sounds and camera shakes, worked out from
// where the fighter stands and faces at the moment of the call.
#include <set>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEarthFangEffect.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TShotEffect.h"
#include "pro_common/code/TCommon/TDebugLog.h"

namespace {

using V = D3DXVECTOR3;

struct Colour {
    float c[4];
};
constexpr Colour kWhite{{1, 1, 1, 1}};
constexpr Colour kBlade{{0.4f, 0.4f, 0.8f, 1}};

// Each unknown value is noted once, however often the motion data name it.
void NoteUnknownOnce(const char* what, int value) {
    const std::string note = std::string("unknown ") + what + " " + std::to_string(value);
    if (TFighter::NotedUnknowns().insert(note).second) DebugLog(note);
}

}  // namespace

std::set<std::string>& TFighter::NotedUnknowns() {
    static std::set<std::string> noted;
    return noted;
}

// The quantities every code is built from, taken when the code is called.
struct TFighter::ActionContext {
    TFighter& f;
    V p, front, side, head, hand;

    explicit ActionContext(TFighter& fighter) : f(fighter) {
        p = f.GetPosition();
        front = f.GetFrontVector();
        side = f.GetSideVector();
        head = f.GetHeadPosition();
        hand = p + V(0, 1.2f * f.size_, 0) + 0.8f * front;
    }

    TEffect* Spawn(int id, const V& at, const V& direction = V(0, 0, 1), const Colour& colour = kWhite,
                   const V& scale = V(1, 1, 1), TFrame8* parent = nullptr) const {
        if (!f.effectManager_) return nullptr;
        TEffect* e = f.effectManager_->Spawn(id, &at, &direction, parent ? parent : f.GetReferenceFrame(), f.scene_,
                                             colour.c, &scale);
        if (!e) NoteUnknownOnce("effect id", id);
        return e;
    }
    // The animated models that act for the fighter (its sounds, its follow-up attacks).
    void SetOwner(TEffect* e) const {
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
        TFrameMoverHandle handle(mover);
        auto* shot = dynamic_cast<TShotEffect*>(Spawn(id, V(0, 0, 0), direction, colour, scale));
        if (!shot) return nullptr;
        shot->SetMover(handle);
        shot->SetLifetime(lifetime);
        if (attackId >= 0) shot->SetAttack(f.LaunchCheckedAttack(attackId, shot->GetLeadFrame(), nullptr));
        return shot;
    }
    // A trail glued to the shot, shivering around it.
    void Companion(TShotEffect* shot, int id, int lifetime, float y) const {
        if (!shot) return;
        TFrameMoverHandle handle(
            new TJitterPinMover(shot->GetLeadFrameHandle(), V(0, y, 0), V(0, 0, 0), V(200, 300, 200)));
        auto* trail = dynamic_cast<TShotEffect*>(Spawn(id, V(0, 0, 0), V(0, 1, 0)));
        if (!trail) return;
        trail->SetLifetime(lifetime);
        trail->SetMover(handle);
    }
    // A blade wave: its attack hangs under the wave's effect.
    void Wave(const V& q) const {
        TEffect* wave = Spawn(601, q, side, kBlade, V(0.8f, 3.5f, 0.8f));
        Spawn(904, q, front, kBlade);
        if (wave) Attack(4500, wave->GetRoot().Get(), nullptr);
    }
};

TCountedPtr<THitVolume> TFighter::LaunchCheckedAttack(int attackId, TFrame8* parent, const D3DXVECTOR3* position) {
    if (attackId != 0 && !HasHitDef(attackId & 0xFFFF)) NoteUnknownOnce("attack id", attackId);
    return LaunchAttack(attackId, parent, position);
}

void TFighter::DispatchActionEvent(const TPatternRecord& record) {
    const ActionContext a(*this);
    if (!DispatchStrikeCode(a, record.actionCode)) NoteUnknownOnce("action code", record.actionCode);
}

bool TFighter::DispatchStrikeCode(const ActionContext& a, int code) {
    const V& p = a.p;
    const V& f = a.front;
    const V& s = a.side;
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
            const V q = p + (code == 110 ? 1.5f : code == 111 ? 3.0f : 4.5f) * f;
            a.SetOwner(a.Spawn(212, q, f));
            a.Attack(5002, GetReferenceFrame(), &q);
            return true;
        }
        case 200: {
            const Colour tints[3] = {{{0.5f, 0.2f, 0.2f, 1}}, {{0.2f, 0.5f, 0.2f, 1}}, {{0.2f, 0.2f, 0.5f, 1}}};
            for (const Colour& tint : tints) {
                a.Spawn(908, a.head, V(0, 0, 1), kBlade);
                a.Spawn(909, a.head, V(0, 0, 1), tint);
            }
            a.Spawn(115, a.head, f, Colour{{0.5f, 0.5f, 1, 1}}, V(2, 2, 2));
            a.Spawn(114, a.head, f, Colour{{0.3f, 0.3f, 0.5f, 1}}, V(3, 3, 3));
            a.Spawn(107, p + lift, V(0, 1, 0), Colour{{0.4f, 0.4f, 0.7f, 1}}, V(3, 3, 3));
            a.Attack(60002, GetReferenceFrame(), &a.head);
            TPatternRecord shake;
            shake.shakeLevel = 4;
            CameraShake(shake);
            PlaySe(500);
            return true;
        }
        case 1000: a.Spawn(31, p, V(0, 0, 1), Colour{{0.7f, 0.7f, 0.7f, 0.7f}}); return true;
        case 1001: a.Spawn(34, p, V(0, 0, 1), Colour{{0.7f, 0.7f, 0.7f, 0.7f}}); return true;
        case 1010: {
            const float angle = static_cast<float>(TRandom::Next());
            a.Spawn(103, a.head, V(0, 0, angle), kWhite, V(3.5f, 3.5f, 3.5f));
            a.Spawn(903, p, V(0, 0, 1), kBlade);
            return true;
        }
        case 1011:
        case 1012:
        case 1013: {
            V d;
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
            if (code == 1015 && e) e->GetRoot()->Rotate(s, 1.570796f, true);
            const float angle = static_cast<float>(TRandom::Next());
            if (e) e->GetRoot()->Rotate(V(0, 1, 0), angle, true);
            return true;
        }
        default: break;
    }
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
    return false;
}
