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

// The quantities the party's codes are built from, taken when the code is called, and one
// short function per family of codes.
struct TPartyMember::PartyCodes {
    TPartyMember& m;
    int e;              // the element of the weapon in use (0-6)
    float bladeLength;  // its reach
    V p, front, side, head, hand;
    const TWeponInstance* handCopy;  // the left hand's record, else the right's
    const float* colour;             // the colour of e

    explicit PartyCodes(TPartyMember& member) : m(member) {
        const TWeponRecord& weapon = FindWepon(m.GetWeaponId());
        e = SafeElement(weapon.element);
        bladeLength = weapon.reach;
        p = m.GetPosition();
        front = m.GetFrontVector();
        side = m.GetSideVector();
        head = m.GetHeadPosition();
        hand = p + V(0, 1.2f * m.size_, 0) + 0.8f * front;
        handCopy = m.leftWeapon_ ? m.leftWeapon_.Get() : m.rightWeapon_.Get();
        colour = kElementColours[e];
    }

    // The volume rides on the shot's lead bullet; the member's attack list keeps it too.
    void Arm(TShotEffect* shot, int maxHits, int lifetime, int reHitDelay, int flags, int element, int weaponKind,
             int power, float damageFactor, float radius, float knockDivisor) const {
        const V origin(0, 0, 0);
        TCountedPtr<THitVolume> volume(new THitVolumeCountedTimed(
            m.GetObjectId(), shot->GetLeadFrame(), &origin, maxHits,
            lifetime + static_cast<int>(shot->GetBulletCount()) - 1, reHitDelay, flags, element, 0, weaponKind, 0, power,
            damageFactor, radius, 1.0f, knockDivisor, 0.0f, -1));
        shot->SetAttack(volume);
        m.attackObjects_.push_back(volume);
    }
    // A trail that shivers about the shot's lead bullet.
    void Companion(TShotEffect* shot, int id, int lifetime, const V& point, const V& jitter) const {
        auto* trail = dynamic_cast<TShotEffect*>(m.SpawnAt(id, V(0, 0, 0), V(0, 0, 1), kWhite, Uniform(1)));
        if (!trail) return;
        TFrameMoverHandle mover(new TJitterPinMover(shot->GetLeadFrameHandle(), point, V(0, 0, 0), jitter));
        trail->SetLifetime(lifetime);
        trail->SetMover(mover);
    }

    // 10, 11: the glow of the swung weapon.
    bool WeaponGlow(int code) const {
        const float s = code == 10 ? 1.5f : 2.25f;
        TEffect* glow = m.SpawnAt(111, V(0, 0, 0), V(0, 0, 1), colour, Uniform(s), m.GetRightWeaponFrame());
        if (glow && glow->GetRoot()) {
            V at;
            m.GetRightWeaponFrame()->GetWorldPosition(&at);
            glow->GetRoot()->SetWorldPosition(at);
            glow->GetRoot()->Translate(0, 0, -1.8f * bladeLength, false);
        }
        return true;
    }

    // 5000-5206 (the element's) and 7000-7206 (plain): three effects along each blade of the
    // code, the hundreds naming the hands (0 right, 1 left, 2 both), the last digits the
    // lifetime.
    bool Auras(int code) const {
        const bool plain = code >= 7000;
        const int family = (code / 100) % 10;
        if (code % 100 > 6 || family > 2) return false;
        const int ticks = kAuraTicks[code % 100];
        // Counted: an aura outliving the member never follows a freed blade.
        std::vector<TCountedPtr<TFrame8>> frames;
        if (family >= 1) frames.push_back(m.leftWeaponFrame_);
        if (family != 1) frames.push_back(m.rightWeaponFrame_);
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
                auto* aura = dynamic_cast<TShotEffect*>(m.SpawnAt(id, at, V(0, 0, 0), kWhite, Uniform(1)));
                if (!aura) continue;
                aura->SetLifetime(ticks);
                TFrameMoverHandle mover(new TPinMover(w, point, V(0, 0, 0)));
                aura->SetMover(mover);
            }
        }
        return true;
    }

    // 5500-5503: an element bolt from the body (5500, 5501) or along the blade (5502, 5503);
    // the odd codes are the light, fast ones that burst at their end.
    bool ElementBolt(int code) const {
        const bool light = code == 5501 || code == 5503;
        V d = front;
        if (code >= 5502) {
            V axis;
            m.GetRightWeaponFrame()->GetWorldAxis(&axis, 3);
            d = -axis;
        }
        const V start = p + d + V(0, m.size_, 0);
        const int lifetime = light ? 100 : 200;
        auto* shot = dynamic_cast<TShotEffect*>(m.SpawnAt(550, V(0, 0, 0), V(0, 0, 1), kWhite, Uniform(1)));
        if (shot) {
            TFrameMoverHandle mover(new TDriftMover(start, d, light ? -0.1f : -0.01f, 0));
            shot->SetMover(mover);
            shot->SetLifetime(lifetime);
            Arm(shot, light ? 1 : 10000, lifetime, light ? 10 : -1, light ? 0x181 : 0x191, e, -1, 2 * m.GetInt(),
                light ? 0.2f : 1.0f, light ? 0.5f : 0.8f, light ? 120.0f : 20.0f);
            shot->SetEndColor(ToRgba(colour));
            if (light)
                shot->SetEndAttack(static_cast<std::uint16_t>(4000 + e));
            else
                shot->SetEndScale(Uniform(1.5f));
            if (TFrame8* lead = shot->GetLeadFrame()) {
                V at;
                lead->GetPosition(&at);
                m.SpawnAt(light ? 110 : 108, at, -front, colour, Uniform(light ? 1.0f : 1.5f), lead);
            }
        }
        m.PlaySe(509);
        return true;
    }

    // 8000-8004: sparks at a blade's tip (near or far, right or left hand) or before the body.
    bool BladeSparks(int code) const {
        V at, up, back;
        TFrame8* frame = code == 8004       ? m.GetFramePtr()
                         : code % 2 == 0 ? m.GetRightWeaponFrame()
                                         : m.GetLeftWeaponFrame();
        frame->GetWorldPosition(&at);
        frame->GetWorldAxis(&back, 3);
        frame->GetWorldAxis(&up, 2);
        if (code == 8004)
            at += 0.5f * up - 0.5f * back;
        else
            at -= (code <= 8001 ? 0.5f : 1.2f) * back;
        m.SpawnAt(911, at, V(0, 0, 1), kWhite, Uniform(1));
        return true;
    }

    // 8100, 8101: sparks above the body.
    bool BodySparks(int code) const {
        V at, up;
        m.GetFramePtr()->GetWorldPosition(&at);
        m.GetFramePtr()->GetWorldAxis(&up, 2);
        m.SpawnAt(code == 8100 ? 912 : 913, at + 0.5f * up, V(0, 0, 1), kWhite, Uniform(1));
        return true;
    }

    // 8500: three element bolts falling about the member.
    bool BoltRain(int) const {
        for (int bolt = 0; bolt < 3; ++bolt) {
            const std::uint32_t a = TRandom::Next31(), b = TRandom::Next31(), c = TRandom::Next31(), d = TRandom::Next31();
            const V offset(TRandom::Sign(a) + TRandom::Spread(a, 1.0f / 56), 0, TRandom::Sign(b) + TRandom::Spread(b, 1.0f / 56));
            m.ShootElementBolt(offset, 3.0f + static_cast<float>(c & 127) * 0.017857144f,
                               0.1f + static_cast<float>(d & 127) * 0.00125f);
        }
        return true;
    }

    // 9000: a wave running along the ground ahead, struck with the hand weapon.
    bool GroundWave(int) const {
        const float blue[4] = {0.3f, 0.3f, 0.8f, 1};
        auto* shot = dynamic_cast<TShotEffect*>(m.SpawnAt(456, V(0, 0, 0), V(0, 0, 1), blue, Uniform(1)));
        if (shot) {
            TFrameMoverHandle mover(
                new TAimedDriftMover(p + V(2 * front.x, m.size_ + 0.5f, 2 * front.z), front, -0.15f, 0));
            shot->SetMover(mover);
            shot->SetLifetime(110);
            const int element = handCopy ? handCopy->element : 0;
            const int kind = handCopy ? handCopy->kind : -1;
            Arm(shot, 10, 110, 5, 0xa1, element, kind, m.GetStr() + (handCopy ? handCopy->attack : 0), 1.0f, 1.0f,
                120.0f);
            Companion(shot, 56, 100, V(0, -1, 0), V(100, 200, 100));
        }
        m.PlaySe(509);
        return true;
    }

    // 9500: a pillar of light ahead, with its attack.
    bool LightPillar(int) const {
        const V q = p + 1.5f * front + V(0, 0.01f, 0);
        TEffect* pillar = m.SpawnAt(601, q, side, kBlade, V(0.8f, 3.5f, 0.8f));
        m.SpawnAt(914, q, 1.5f * front, kBlade, Uniform(1));
        if (pillar && pillar->GetRoot()) m.LaunchCheckedAttack(5005, pillar->GetRoot().Get(), nullptr);
        return true;
    }

    // 10043, 11043, 10046: every ailment cured, and a heal (10043 the smaller).
    bool CureAndHeal(int code) const {
        for (Status s : {kPoison, kSickness, kConfusion, kFear, kSlow, kSilence}) m.ClearStatus(s);
        const float s = code == 10043 ? 1.5f : 2.0f;
        m.SpawnAt(907, head, V(0, 0, 1), kPale, Uniform(1));
        if (TEffect* ring = m.SpawnAt(103, head, V(0, 1, 0), kPale, Uniform(s)); ring && ring->GetRoot())
            ring->GetRoot()->Rotate(side, 1.5707964f, true);
        m.SpawnAt(113, head, V(0, 1, 0), kPale, Uniform(s));
        m.SpawnAt(5, hand, V(0, 0, 1), kWhite, Uniform(1));
        m.AddHp(code == 10043 ? 250 : 500);
        m.PlaySe(503);
        return true;
    }

    // 10045, 11045: a heal with a timed item effect.
    bool TimedHeal(int code) const {
        V d;
        d.z = static_cast<float>(TRandom::Next31());
        d.y = static_cast<float>(TRandom::Next31());
        d.x = static_cast<float>(TRandom::Next31());
        m.SpawnAt(103, head, d, kWhite, Uniform(1));
        m.ApplyItemMean(code == 10045 ? 1002 : 1003);
        m.AddHp(code == 10045 ? 500 : 1000);
        m.PlaySe(503);
        return true;
    }
};

bool TPartyMember::DispatchPartyCode(int code) {
    using C = PartyCodes;
    // The first and last code of each range and the family that runs it.
    struct PartyCodeRange {
        int first, last;
        bool (C::*run)(int) const;
    };
    static constexpr PartyCodeRange kRanges[] = {
        {10, 11, &C::WeaponGlow},         {5000, 5206, &C::Auras},          {5500, 5503, &C::ElementBolt},
        {7000, 7206, &C::Auras},          {8000, 8004, &C::BladeSparks},    {8100, 8101, &C::BodySparks},
        {8500, 8500, &C::BoltRain},       {9000, 9000, &C::GroundWave},     {9500, 9500, &C::LightPillar},
        {10043, 10043, &C::CureAndHeal},  {10045, 10045, &C::TimedHeal},    {10046, 10046, &C::CureAndHeal},
        {11043, 11043, &C::CureAndHeal},  {11045, 11045, &C::TimedHeal},
    };
    const PartyCodes codes(*this);
    for (const PartyCodeRange& r : kRanges)
        if (code >= r.first && code <= r.last) return (codes.*r.run)(code);
    return false;
}

void TPartyMember::DispatchActionEvent(const TPatternRecord& record) {
    const bool shared = DispatchSharedCode(record);
    const bool party = DispatchPartyCode(record.actionCode);
    const bool kinds = DispatchKindCode(record);
    if (!shared && !party && !kinds) NoteUnknown("action code", record.actionCode);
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
