// The action codes only party members use, on top of every fighter's: the weapon's glow and
// auras, element bolts, blade-tip sparks, the bolt rain, the ground wave, the pillar of light
// and the heals and cures of the common skills.
#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Field/THitVolume.h"

namespace {

using V = D3DXVECTOR3;

constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kPale[4] = {0.8f, 0.8f, 0.5f, 1};
constexpr float kBlade[4] = {0.4f, 0.4f, 0.8f, 1};
constexpr float kElementColours[7][4] = {
    {0.3f, 0.5f, 0.5f, 1}, {1, 0.4f, 0.2f, 1}, {0.3f, 0.3f, 1, 1},   {0, 0.5f, 0.25f, 1},
    {0.5f, 0.25f, 0.25f, 1}, {0.8f, 0.8f, 0.5f, 1}, {0.25f, 0, 0.5f, 1},
};
// Ticks an aura clings to the blade, by the last digit of its code.
constexpr int kAuraTicks[7] = {10, 7, 7, 7, 15, 10, 15};

// The tables of seven elements are read only within them: a weapon of another element
// (a bad table row) shows as element 0.
int SafeElement(int element) { return element >= 0 && element <= 6 ? element : 0; }

RGBA ToRgba(const float c[4]) { return RGBA{c[0], c[1], c[2], c[3]}; }

V Uniform(float s) { return V(s, s, s); }

}  // namespace

void TPartyMember::DispatchActionEvent(const TPatternRecord& record) {
    const bool shared = DispatchSharedCode(record);
    const int code = record.actionCode;
    const TWeponRecord& weapon = FindWepon(GetWeaponId());
    const int e = SafeElement(weapon.element);
    const float bladeLength = weapon.reach;
    const V p = GetPosition(), front = GetFrontVector(), side = GetSideVector();
    const V head = GetHeadPosition();
    const V hand = p + V(0, 1.2f * size_, 0) + 0.8f * front;
    const TWeponInstance* handCopy = leftWeapon_ ? leftWeapon_.Get() : rightWeapon_.Get();
    const float* colour = kElementColours[e];

    // The volume rides on the shot's lead bullet; the member's attack list keeps it too.
    const auto arm = [this](TShotEffect* shot, int maxHits, int lifetime, int reHitDelay, int flags, int element,
                            int weaponKind, int power, float damageFactor, float radius, float knockDivisor) {
        const V origin(0, 0, 0);
        TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(
            GetObjectId(), shot->GetLeadFrame(), &origin, maxHits,
            lifetime + static_cast<int>(shot->GetBulletCount()) - 1, reHitDelay, flags, element, 0, weaponKind, 0, power,
            damageFactor, radius, 1.0f, knockDivisor, 0.0f, -1));
        shot->SetAttack(volume);
        attackObjects_.push_back(volume);
    };
    const auto companion = [this](TShotEffect* shot, int id, int lifetime, const V& point, const V& jitter) {
        auto* trail = dynamic_cast<TShotEffect*>(SpawnAt(id, V(0, 0, 0), V(0, 0, 1), kWhite, Uniform(1)));
        if (!trail) return;
        TFrameMoverHandle mover(new TJitterPinMover(shot->GetLeadFrameHandle(), point, V(0, 0, 0), jitter));
        trail->SetLifetime(lifetime);
        trail->SetMover(mover);
    };

    bool known = true;
    if (code == 10 || code == 11) {
        const float s = code == 10 ? 1.5f : 2.25f;
        TEffect* glow = SpawnAt(111, V(0, 0, 0), V(0, 0, 1), colour, Uniform(s), GetRightWeaponFrame());
        if (glow && glow->GetRoot()) {
            V at;
            GetRightWeaponFrame()->GetWorldPosition(&at);
            glow->GetRoot()->SetWorldPosition(at);
            glow->GetRoot()->Translate(0, 0, -1.8f * bladeLength, false);
        }
    } else if ((code >= 5000 && code <= 5206 && code % 100 <= 6) || (code >= 7000 && code <= 7206 && code % 100 <= 6)) {
        const bool plain = code >= 7000;
        const int family = (code / 100) % 10;  // 0 right, 1 left, 2 both
        if (family > 2) {
            known = false;
        } else {
            const int ticks = kAuraTicks[code % 100];
            // Counted: an aura outliving the member never follows a freed blade.
            std::vector<TCountedPtr<TFrame8>> frames;
            if (family >= 1) frames.push_back(leftWeaponFrame_);
            if (family != 1) frames.push_back(rightWeaponFrame_);
            for (const TCountedPtr<TFrame8>& w : frames) {
                V at;
                w->GetWorldPosition(&at);
                const auto r1 = static_cast<float>(TRandom::Next31() % 100);
                const auto r2 = static_cast<float>(TRandom::Next31() % 100);
                const std::pair<int, V> parts[3] = {
                    {plain ? 328 : 300 + e, V(0, 0, -bladeLength)},
                    {plain ? 329 : 310 + e, V(-0.3f, 0, -r1 * 0.001f - 0.1f - 0.8f * bladeLength)},
                    {plain ? 330 : 320 + e, V(-0.2f, 0, -r2 * 0.001f - 0.2f - 0.8f * bladeLength)},
                };
                for (const auto& [id, point] : parts) {
                    auto* aura = dynamic_cast<TShotEffect*>(SpawnAt(id, at, V(0, 0, 0), kWhite, Uniform(1)));
                    if (!aura) continue;
                    aura->SetLifetime(ticks);
                    TFrameMoverHandle mover(new TPinMover(w, point, V(0, 0, 0)));
                    aura->SetMover(mover);
                }
            }
        }
    } else if (code >= 5500 && code <= 5503) {
        const bool light = code == 5501 || code == 5503;
        V d = front;
        if (code >= 5502) {
            V axis;
            GetRightWeaponFrame()->GetWorldAxis(&axis, 3);
            d = -axis;
        }
        const V start = p + d + V(0, size_, 0);
        const int lifetime = light ? 100 : 200;
        auto* shot = dynamic_cast<TShotEffect*>(SpawnAt(550, V(0, 0, 0), V(0, 0, 1), kWhite, Uniform(1)));
        if (shot) {
            TFrameMoverHandle mover(new TDriftMover(start, d, light ? -0.1f : -0.01f, 0));
            shot->SetMover(mover);
            shot->SetLifetime(lifetime);
            arm(shot, light ? 1 : 10000, lifetime, light ? 10 : -1, light ? 0x181 : 0x191, e, -1, 2 * GetInt(),
                light ? 0.2f : 1.0f, light ? 0.5f : 0.8f, light ? 120.0f : 20.0f);
            shot->SetEndColor(ToRgba(colour));
            if (light)
                shot->SetEndAttack(static_cast<std::uint16_t>(4000 + e));
            else
                shot->SetEndScale(Uniform(1.5f));
            if (TFrame8* lead = shot->GetLeadFrame()) {
                V at;
                lead->GetPosition(&at);
                SpawnAt(light ? 110 : 108, at, -front, colour, Uniform(light ? 1.0f : 1.5f), lead);
            }
        }
        PlaySe(509);
    } else if (code >= 8000 && code <= 8004) {
        V at, up, back;
        TFrame8* frame = code == 8004 ? GetFramePtr() : (code % 2 == 0 ? GetRightWeaponFrame() : GetLeftWeaponFrame());
        frame->GetWorldPosition(&at);
        frame->GetWorldAxis(&back, 3);
        frame->GetWorldAxis(&up, 2);
        if (code == 8004)
            at += 0.5f * up - 0.5f * back;
        else
            at -= (code <= 8001 ? 0.5f : 1.2f) * back;
        SpawnAt(911, at, V(0, 0, 1), kWhite, Uniform(1));
    } else if (code == 8100 || code == 8101) {
        V at, up;
        GetFramePtr()->GetWorldPosition(&at);
        GetFramePtr()->GetWorldAxis(&up, 2);
        SpawnAt(code == 8100 ? 912 : 913, at + 0.5f * up, V(0, 0, 1), kWhite, Uniform(1));
    } else if (code == 8500) {
        for (int bolt = 0; bolt < 3; ++bolt) {
            const std::uint32_t a = TRandom::Next31(), b = TRandom::Next31(), c = TRandom::Next31(), d = TRandom::Next31();
            const V offset(TRandom::Sign(a) + TRandom::Spread(a, 1.0f / 56), 0, TRandom::Sign(b) + TRandom::Spread(b, 1.0f / 56));
            ShootElementBolt(offset, 3.0f + static_cast<float>(c & 127) * 0.017857144f,
                             0.1f + static_cast<float>(d & 127) * 0.00125f);
        }
    } else if (code == 9000) {
        const float blue[4] = {0.3f, 0.3f, 0.8f, 1};
        auto* shot = dynamic_cast<TShotEffect*>(SpawnAt(456, V(0, 0, 0), V(0, 0, 1), blue, Uniform(1)));
        if (shot) {
            TFrameMoverHandle mover(
                new TAimedDriftMover(p + V(2 * front.x, size_ + 0.5f, 2 * front.z), front, -0.15f, 0));
            shot->SetMover(mover);
            shot->SetLifetime(110);
            const int element = handCopy ? handCopy->element : 0;
            const int kind = handCopy ? handCopy->kind : -1;
            arm(shot, 10, 110, 5, 0xa1, element, kind, GetStr() + (handCopy ? handCopy->attack : 0), 1.0f, 1.0f,
                120.0f);
            companion(shot, 56, 100, V(0, -1, 0), V(100, 200, 100));
        }
        PlaySe(509);
    } else if (code == 9500) {
        const V q = p + 1.5f * front + V(0, 0.01f, 0);
        TEffect* pillar = SpawnAt(601, q, side, kBlade, V(0.8f, 3.5f, 0.8f));
        SpawnAt(914, q, 1.5f * front, kBlade, Uniform(1));
        if (pillar && pillar->GetRoot()) LaunchCheckedAttack(5005, pillar->GetRoot().Get(), nullptr);
    } else if (code == 10043 || code == 11043 || code == 10046) {
        for (Status s : {kPoison, kSickness, kConfusion, kFear, kSlow, kSilence}) ClearStatus(s);
        const float s = code == 10043 ? 1.5f : 2.0f;
        SpawnAt(907, head, V(0, 0, 1), kPale, Uniform(1));
        if (TEffect* ring = SpawnAt(103, head, V(0, 1, 0), kPale, Uniform(s)); ring && ring->GetRoot())
            ring->GetRoot()->Rotate(side, 1.5707964f, true);
        SpawnAt(113, head, V(0, 1, 0), kPale, Uniform(s));
        SpawnAt(5, hand, V(0, 0, 1), kWhite, Uniform(1));
        AddHp(code == 10043 ? 250 : 500);
        PlaySe(503);
    } else if (code == 10045 || code == 11045) {
        V d;
        d.z = static_cast<float>(TRandom::Next31());
        d.y = static_cast<float>(TRandom::Next31());
        d.x = static_cast<float>(TRandom::Next31());
        SpawnAt(103, head, d, kWhite, Uniform(1));
        ApplyItemMean(code == 10045 ? 1002 : 1003);
        AddHp(code == 10045 ? 500 : 1000);
        PlaySe(503);
    } else {
        known = false;
    }
    if (!known && !shared) NoteUnknown("action code", code);
}

void TPartyMember::ShootElementBolt(const D3DXVECTOR3& offset, float height, float speed) {
    const TWeponInstance* handCopy = leftWeapon_ ? leftWeapon_.Get() : rightWeapon_.Get();
    const int element = SafeElement(handCopy ? handCopy->element : 0);
    const V p = GetPosition();
    const V q(p.x, groundHeight_ - 0.5f, p.z);
    auto* shot = dynamic_cast<TShotEffect*>(SpawnAt(512, V(0, 0, 0), V(0, 1, 0), kWhite, Uniform(1)));
    if (!shot) {
        NoteUnknown("effect id", 512);
        return;
    }
    const int n = static_cast<int>(height / speed);
    shot->SetLifetime(n);
    // Where the bolt lands: an impact and a spray of stars in its element's colour.
    const RGBA colour = ToRgba(kElementColours[element]);
    const V impactAt(0, 0.3f, 0), impactScale(0.6f, 1, 0.6f), starsAt(0, 0, 0), one(1, 1, 1);
    shot->AddEndEffect(603, &impactAt, &impactScale, &colour);
    shot->AddEndEffect(915, &starsAt, &one, &colour);
    D3DXMATRIX turn;
    const V s = GetSideVector();
    D3DXMatrixRotationAxis(&turn, &s, -0.34906584f);
    V d;
    const V up(0, 1, 0);
    D3DXVec3TransformNormal(&d, &up, &turn);
    TFrameMoverHandle mover(new TDriftMover(V(q.x + offset.x, q.y + height, q.z + offset.z), d, speed, 0));
    shot->SetMover(mover);
    const V origin(0, 0, 0);
    TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(GetObjectId(), shot->GetLeadFrame(), &origin, 1,
                                                              n + static_cast<int>(shot->GetBulletCount()) - 1, 10,
                                                              0x181, element, 0, -1, 0, 2 * GetInt(), 1.1f, 0.7f,
                                                              1.0f, 120.0f, 0.0f, -1));
    shot->SetAttack(volume);
    attackObjects_.push_back(volume);
    auto* flame = dynamic_cast<TShotEffect*>(SpawnAt(809, V(0, 0, 0), V(0, 0, 1), kWhite, Uniform(1)));
    if (!flame) return;
    flame->SetLifetime(n);
    TFrameMoverHandle pin(new TJitterPinMover(shot->GetLeadFrameHandle(), -0.1f * d, V(0, 0.1f, 0), V(200, 400, 200)));
    flame->SetMover(pin);
}
