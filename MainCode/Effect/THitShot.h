// Shots that carry an attack: they end as soon as the attack launched with them has hit (its
// hit volume went inactive) and switch a still-active volume off at the end of their drain.
// The dropping shot then drops a mesh effect that launches an attack of its own; the bursting
// shots spawn effects and can launch a second attack where they end.
#pragma once

#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/THitVolume.h"

template <class Plain>
class THitShot : public Plain {
public:
    using Plain::Plain;
    THitShot(const THitShot& prototype) : Plain(prototype) {}

    // An empty handle is refused.
    virtual void SetHitVolume(const TCountedPtr<THitVolume>& volume);
    void SetAttack(const TCountedPtr<THitVolume>& volume) override { SetHitVolume(volume); }
    // False once the volume has gone inactive (the handle is then let go).
    virtual bool CheckHit();
    int GetOwnerId() const { return ownerId_; }
    const TCountedPtr<THitVolume>& GetHitVolume() const { return hitVolume_; }

protected:
    bool KeepsFlying() override { return CheckHit(); }
    void OnDrained() override;

    TCountedPtr<THitVolume> hitVolume_;
    int ownerId_ = -2;
};

#define KV_HIT_SHOT_CLASS(Name, Plain)                                \
    class Name : public THitShot<Plain> {                             \
    public:                                                           \
        using THitShot<Plain>::THitShot;                              \
        Name(const Name& prototype) = default;                        \
        TEffect* Clone() const override { return new Name(*this); } \
    }

extern template class THitShot<TAddShot>;
extern template class THitShot<TAlphaShot>;
extern template class THitShot<TAddAnimShot>;
extern template class THitShot<TAlphaAnimShot>;
extern template class THitShot<TMeshShot>;
extern template class THitShot<TDropShot>;

KV_HIT_SHOT_CLASS(TAddHitShot, TAddShot);
KV_HIT_SHOT_CLASS(TAlphaHitShot, TAlphaShot);
KV_HIT_SHOT_CLASS(TAddAnimHitShot, TAddAnimShot);
KV_HIT_SHOT_CLASS(TAlphaAnimHitShot, TAlphaAnimShot);
KV_HIT_SHOT_CLASS(TMeshHitShot, TMeshShot);
KV_HIT_SHOT_CLASS(TDropHitShot, TDropShot);

class TDropFollowUpShot : public TDropHitShot {
public:
    TDropFollowUpShot(const std::string& mesh, int followUpId, int lifetime, unsigned bulletCount, bool hideAtStart,
                      const D3DXVECTOR3* scale);
    TDropFollowUpShot(const TDropFollowUpShot& prototype);
    TEffect* Clone() const override { return new TDropFollowUpShot(*this); }

protected:
    // The dropped mesh effect takes the end bursts on: it spawns them where it lands.
    void OnFinish() override;

private:
    int followUpId_;
};

template <class HitBase>
class TBurstShot : public HitBase {
public:
    TBurstShot(const std::string& texture, int spawnIdA, int spawnIdB, int lifetime, unsigned bulletCount,
               bool hideAtStart, int soundId, std::uint16_t attackId, const D3DXVECTOR3* attackOffset,
               const D3DXVECTOR3* scale);
    TBurstShot(const TBurstShot& prototype);
    void SetEndScale(const D3DXVECTOR3& scale) override { scaleA_ = scale; }
    void SetEndColor(const RGBA& c) override { SetColour(colourA_, c); }
    void SetEndColor2(const RGBA& c) override { SetColour(colourB_, c); }
    void SetEndAttack(std::uint16_t attackId) override { attackId_ = attackId; }

protected:
    void OnFinish() override;

private:
    static void SetColour(float (&out)[4], const RGBA& c) {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    }

    int spawnIdA_, spawnIdB_;
    int soundId_;
    std::uint16_t attackId_;
    D3DXVECTOR3 attackOffset_;
    D3DXVECTOR3 scaleA_{1, 1, 1};
    float colourA_[4] = {1, 1, 1, 1};
    float colourB_[4] = {1, 1, 1, 1};
};

extern template class TBurstShot<TAddHitShot>;
extern template class TBurstShot<TAlphaAnimHitShot>;

class TAddBurstShot : public TBurstShot<TAddHitShot> {
public:
    using TBurstShot::TBurstShot;
    TAddBurstShot(const TAddBurstShot& prototype) = default;
    TEffect* Clone() const override { return new TAddBurstShot(*this); }
};

class TAlphaAnimBurstShot : public TBurstShot<TAlphaAnimHitShot> {
public:
    using TBurstShot::TBurstShot;
    TAlphaAnimBurstShot(const TAlphaAnimBurstShot& prototype) = default;
    TEffect* Clone() const override { return new TAlphaAnimBurstShot(*this); }
};
