// The common base of every enemy of a battle map: a fighter built from its enemy-table record,
// copied from a per-type prototype for the pool, placed with a home and a territory, levelled,
// deciding what to do from its decision tables, running its basic states, reacting to the
// five hit types, robbed by the player, dropping loot at death and showing a life gauge.
#pragma once

#include <cstdint>
#include <memory>

#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Character/TFighter.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TCamera8;
class TEnemyPool;
class TPartyMember;
class TSprite8;

// What the decisions look at, gathered once per decision.
struct TEnemySituation {
    float dist = 0;
    float attackRange = 0;  // 1.3 x (player size + enemy size)
    bool outsideTerritory = false;
    bool crowded = false;
    bool outlevelled = false;
    bool behind = false;
    bool playerReeling = false;
    bool playerActing = false;
    bool playerTranslucent = false;
    bool selfTranslucent = false;
};

class TEnemy : public TFighter {
public:
    using Handler = void (TEnemy::*)();
    static constexpr int kStateAppear = 15;
    static constexpr int kStateAction = 16;
    static constexpr int kStateHeld = 14;
    static constexpr int kStateLaunched = 11;
    static constexpr int kBehaviourCount = 8;
    static constexpr int kDecisionRows = 23;
    // Type ids from here on are bosses and story enemies: they never vanish by distance and
    // are never outlevelled.
    static constexpr int kStoryTypes = 10000;

    TEnemy(const TEnemyRecord& record, std::uint8_t variant);
    TEnemy(const TEnemy& prototype);
    ~TEnemy() override;

    // TCharacter / TFighter.
    void Update() override { ControlStep(); }
    bool IsAirborne() override { return basicState_ == kStateLaunched; }
    void PlaySe(int id) override;
    void PlayVoice(int id) override;
    void SetControlMode(int state) override { SetBasicState(state); }
    void ReceiveHit(THitVolume* volume) override;
    void OnHitLanded(TFighter*, int, int, bool) override {}
    bool IsAttacking() override { return basicState_ == kStateAction; }
    bool IsHeld() const override { return basicState_ == kStateHeld; }
    bool IgnoresShots() override { return basicState_ == kStateHeld; }
    void GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius, int* power,
                         int* element, int* weaponKind) override;
    void SetActionState(int action) override { StartAction(action); }
    void DispatchActionEvent(const TPatternRecord& record) override;
    void TakeDamage(int damage) override;
    void ResetBattleState() override;
    void React1(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, int damage) override;
    void React2(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, int damage) override;
    void React4(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, float launchSpeed, int damage) override;
    void React8(int element, int weaponKind, int knockBits, int strength, bool timedHold, bool fromFront,
                float motionRate, float knockDivisor, int damage) override;
    void React16(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                 float knockDivisor, int damage) override;

    // The operations the enemy adds.
    virtual TCountedPtr<TEnemy> Clone(TEnemyPool* pool) const = 0;
    virtual void Place(TFieldScene* scene, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, float radius,
                       bool fixed);
    virtual void SetLevel(int delta);
    virtual void DrawLifeGauge();
    virtual bool ShouldVanish();
    virtual bool IsOutsideTerritory();
    // Value 0-7 of the decision tables: 0 and 1 none, 2 stand, 3 approach, 4 retreat,
    // 5 and 6 the motions 3 and 4, 7 blink.
    void SetBehaviour(int value);
    int GetBehaviour() const { return behaviour_; }
    void RunBehaviour();
    // The enemy's own heavy hit effects (types 8 and 16): the sparks and the wide flash drawn
    // its own way.
    void SpawnHitEffectHeavy(int damage, int knockBits, int element, int weaponKind) override;
    virtual void RunAi();
    virtual void ChooseAction(float distance);
    // The per-tick step; false when the enemy is to be removed.
    virtual bool ControlStep();
    virtual void SetBasicState(int state);
    virtual void StartAction(int action);
    void RunAction();
    // Plays the current motion once; at its end the next basic state and an immediate decision.
    void FinishMotion(int next);
    void FinishAction() { FinishMotion(0); }

    bool IsAlive() const { return alive_; }
    void SetPool(TEnemyPool* pool) { pool_ = pool; }
    TEnemyPool* GetPool() const { return pool_; }
    TFrame8* GetTargetFrame() const;
    void FaceTarget();
    bool IsBehindMovingPlayer() const;
    void TrySteal(THitVolume* volume);
    // The steal of a hit by its attack id.
    void TrySteal(int attackId);
    void DropOnDeath();
    // The situation of the decisions and the row it picks (the first decision after a hit
    // always takes the post-hit row 20, which the caller decides).
    TEnemySituation Observe() const;
    static int PickRow(const TEnemySituation& s);
    static int DecisionValue(int variant, int row, int column);

    TPartyMember* GetPlayer() const;
    int GetBasicState() const { return basicState_; }
    std::uint8_t GetVariant() const { return variant_; }
    int GetBaseLevel() const { return baseLevel_; }
    int GetLevel() const { return level_; }
    float GetExpFactor() const { return expFactor_; }
    int GetGold() const { return gold_; }
    int GetCommonItem() const { return commonItem_; }
    int GetRareItem() const { return rareItem_; }
    float GetTerritoryRadius() const { return territoryRadius_; }
    const D3DXVECTOR3& GetHome() const { return home_; }
    int GetCountdown() const { return countdown_; }
    void SetCountdown(int ticks) { countdown_ = ticks; }
    int GetGaugeTimer() const { return gaugeTimer_; }
    bool IsStolen() const { return stolen_; }
    int GetActionCount() const { return actionCount_; }
    int GetHoldCounter() const { return reactionCounter_; }
    bool IsTimedHold() const { return staggerBy200_; }
    float GetGaugeFill() const;
    const TSoundSet& GetSeSet() const { return seSet_; }
    const TSoundSet& GetVoiceSet() const { return voiceSet_; }

protected:
    // The enemy's own action table: the handler of entry 1-based index (every ordinary class
    // finishes its action by returning to state 0 with a decision).
    virtual Handler ActionHandler(int) const { return &TEnemy::FinishAction; }
    virtual int ActionTableSize() const { return 7; }
    // The reaction steps every hit type begins with: lock-on, hit effects, damage.
    void BeginReaction(int hitType, int damage, int knockBits, int element, int weaponKind);
    // States 7 and 8 fall, 5 and 6 flinch (from the front, from the back).
    void KnockDown(bool fromFront) override;
    void Flinch(bool fromFront) override;
    void StateLoop();
    void StateFlinch();
    void StateKnocked();
    void StateDown();
    void StateLaunched();
    void StateFalling();
    void StateLanding();
    void StateHeld();
    void StateAppear();
    void StateAction() { RunAction(); }
    void Slide(float sign, float rate);

    std::uint8_t variant_;
    int baseLevel_;
    int level_;
    float expFactor_;
    int baseStats_[4];
    int baseMaxHp_, baseMaxMp_;
    int growth_[5];
    int gold_;
    int commonItem_, rareItem_;
    float commonChance_, rareChance_;
    float territoryRadius_;
    D3DXVECTOR3 home_{0, 0, 0};
    int countdown_ = 0;
    int gaugeTimer_ = 0;
    std::unique_ptr<TSprite8> gaugeFrame_;
    std::unique_ptr<TSprite8> gaugeBar_;
    TCamera8* camera_ = nullptr;
    bool alive_ = false;
    bool stolen_ = false;
    TSoundSet seSet_;
    TSoundSet voiceSet_;
    TEnemyPool* pool_ = nullptr;

    int basicState_ = 0;
    Handler stateHandler_ = &TEnemy::StateLoop;
    int behaviour_ = 0;
    int actionCount_ = 1;
    Handler actionHandler_ = nullptr;
};
