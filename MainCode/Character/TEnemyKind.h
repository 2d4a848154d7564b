// The six enemy classes: the ordinary enemy, the heavy one that only falls to its killing
// blow, the aura wearer, the reviving enemy, the heavy enemy that falls by facing, and the
// boss that stops time.
#pragma once

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Effect/TEffect.h"

class TEnemyKind0 : public TEnemy {
public:
    TEnemyKind0(const TEnemyRecord& record, int actionCount, std::uint8_t variant);
    TEnemyKind0(const TEnemyKind0&) = default;
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
};

// The hit handling of the heavy classes: no hit turns them and nothing is stolen.
class THeavyEnemy : public TEnemy {
public:
    using TEnemy::TEnemy;
    void React1(int element, int weaponKind, int knockBits, int, bool fromFront, float, float, int damage) override {
        ReactOnlyToDeath(1, damage, knockBits, element, weaponKind, fromFront);
    }
    void React2(int element, int weaponKind, int knockBits, int, bool fromFront, float, float, int damage) override {
        ReactOnlyToDeath(2, damage, knockBits, element, weaponKind, fromFront);
    }
    void React4(int element, int weaponKind, int knockBits, int, bool fromFront, float, float, float,
                int damage) override {
        ReactOnlyToDeath(4, damage, knockBits, element, weaponKind, fromFront);
    }
    void React8(int element, int weaponKind, int knockBits, int, bool, bool fromFront, float, float,
                int damage) override {
        ReactOnlyToDeath(8, damage, knockBits, element, weaponKind, fromFront);
    }
    void React16(int element, int weaponKind, int knockBits, int, bool fromFront, float, float, int damage) override {
        ReactOnlyToDeath(16, damage, knockBits, element, weaponKind, fromFront);
    }

protected:
    // Lock-on, effects and damage; only the killing blow knocks the enemy down.
    void ReactOnlyToDeath(int hitType, int damage, int knockBits, int element, int weaponKind, bool fromFront);
    virtual void FallDead(bool fromFront) = 0;
    // The fighter's hit with the frame kept as it was; the gauge shows.
    void ReceiveSteadyHit(THitVolume* volume);
    // Outside the player's actions the combo and the reaction level start afresh every tick.
    bool HeavyControlStep(bool heavy);
};

class TEnemyKind1 : public THeavyEnemy {
public:
    TEnemyKind1(const TEnemyRecord& record, int actionCount, std::uint8_t variant);
    TEnemyKind1(const TEnemyKind1&) = default;
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
    // Once killed it only falls: the heavy step would lift it back into the fight.
    bool ControlStep() override { return HeavyControlStep(hp_ > 0); }
    void ReceiveHit(THitVolume* volume) override;

protected:
    int ActionTableSize() const override { return 10; }
    void FallDead(bool fromFront) override;
};

class TEnemyKind2 : public TEnemy {
public:
    static constexpr int kAuraIds[7] = {800, 801, 802, 803, 807, 808, 805};

    TEnemyKind2(const TEnemyRecord& record, int actionCount, int auraIndex, std::uint8_t variant);
    TEnemyKind2(const TEnemyKind2& prototype);
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
    void Attach(TFieldScene* scene) override;
    void Detach() override;
    int GetAuraIndex() const { return auraIndex_; }
    TEffect* GetAura() const { return aura_.Get(); }

private:
    TEffectHandle<TEffect> aura_;
    int auraIndex_;
};

class TEnemyKind3 : public TEnemy {
public:
    TEnemyKind3(const TEnemyRecord& record, int actionCount, int revivalEvent, float revivalFactor, int revivalLimit,
                std::uint8_t variant);
    TEnemyKind3(const TEnemyKind3& prototype);
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
    void ReceiveHit(THitVolume* volume) override;
    // What a death does to a reviving enemy: back on full HP with stronger stats, unless its
    // revivals are used up.
    void Revive();
    int GetRevivalCount() const { return revivalCount_; }

private:
    int revivalEvent_;
    float revivalFactor_;
    int revivalCount_ = 0;
    int revivalLimit_;
};

class TEnemyKind4 : public THeavyEnemy {
public:
    TEnemyKind4(const TEnemyRecord& record, int actionCount, std::uint8_t variant);
    TEnemyKind4(const TEnemyKind4&) = default;
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
    bool ControlStep() override { return HeavyControlStep(hp_ > 0); }

protected:
    void FallDead(bool fromFront) override;
};

class TEnemyKind5 : public THeavyEnemy {
public:
    static constexpr int kTimeStopAttack = 11111;
    static constexpr int kStrikeAttack = 50007;

    TEnemyKind5(const TEnemyRecord& record, int actionCount, std::uint8_t variant, bool aggressive);
    TEnemyKind5(const TEnemyKind5& prototype);
    ~TEnemyKind5() override;
    TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const override;
    bool ControlStep() override;
    void ReceiveHit(THitVolume* volume) override;
    void OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) override;
    void RunAi() override;
    void ChooseAction(float distance) override;
    void Attach(TFieldScene* scene) override;
    void Detach() override;
    // The action list[r % 10] by distance, for a draw that did not pick the special action.
    static int ActionByDistance(float distance, std::uint32_t r);
    bool IsAggressive() const { return aggressive_; }
    TEffect* GetOrbit(int i) const { return orbits_[i].Get(); }

protected:
    int ActionTableSize() const override { return 10; }
    Handler ActionHandler(int) const override { return static_cast<Handler>(&TEnemyKind5::FinishBossAction); }
    void FallDead(bool fromFront) override;

private:
    void FinishBossAction();
    bool aggressive_;
    TEffectHandle<TEffect> orbits_[3];
    // Whether this boss holds the time-stop board: prototypes never do.
    bool holdsBoard_ = false;
};
