// The common base of party members and enemies: a character that plays the motions of its
// model, fires the events of its motion pattern on the right frames, carries two weapon frames
// posed from its weapon-pose table, has hit points, magic points, stats and element rates,
// launches attacks as hit volumes by attack id and blinks while it cannot be hit.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "MainCode/Character/TCharacter.h"
#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Field/THitTable.h"
#include "MainCode/Field/THitVolume.h"

// What a hit volume does to its victim, before the victim reacts.
struct THitResult {
    int hitType = 0;  // 1, 2, 4, 8 or 16 react; any other value does not
    int element = 0;
    int weaponKind = -1;
    int knockBits = 0;  // 0x20, 0x40: knocked down
    bool magic = false;
    bool turnToVolume = false;
    bool flag0x200 = false;
    int damage = 0;
    float motionRate = 1.0f;
    float knockDivisor = 120.0f;
    float launchSpeed = 0.05f;
};

class TSoundSet;
class TFighter;

// The fighter as the effects that act for it see it.
class TFighterEffectLink : public TEffectCharacter {
public:
    explicit TFighterEffectLink(TFighter* fighter) : fighter_(fighter) {}
    int GetObjectId() const override;
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) const override;
    TFrame8* GetFrame() const override;
    TFrame8* GetReferenceFrame() const override;
    float GetSize() const override;
    void PlaySe(int soundId) override;
    // Asks the fighter: each kind is held by a rule of its own.
    bool IsHeld() const override;
    TCountedPtr<THitVolume>& LaunchAttack(TCountedPtr<THitVolume>& out, std::uint16_t attackId, TFrame8* frame,
                                          const D3DXVECTOR3* position) override;

private:
    TFighter* fighter_;
};

class TFighter : public TCharacter {
public:
    // Hit flags of a hit definition.
    static constexpr int kHitLaunch = 0x04;
    static constexpr int kHitStagger = 0x08;
    static constexpr int kHitBlowAway = 0x10;
    static constexpr int kHitKnockDown = 0x20;
    static constexpr int kHitKnockDown2 = 0x40;
    static constexpr int kHitTurnToVolume = 0x80;
    static constexpr int kHitMagic = 0x100;
    static constexpr int kHit0x200 = 0x200;
    // Reaction levels, and the hit strengths compared with them.
    static constexpr int kLevelNormal = 1;
    static constexpr int kLevelFlinch = 10;
    static constexpr int kLevelStaggered = 100;
    static constexpr int kLevelDown = 1000;
    static constexpr int kLevelAirborne = 100000;
    static constexpr int kLevelBlownAway = 1000000;

    // Blink duration of a blink that lasts until the pattern's blink flag falls.
    static constexpr int kEndlessBlink = 2147483647;
    static constexpr float kBlinkAlphaLow = 0.1f;
    static constexpr float kBlinkAlphaHigh = 0.6f;
    static constexpr float kBlinkAlphaStep = 0.05f;

    // Reads model name + ".pat" and + ".wpm" (a missing file throws) and hangs the disabled
    // weapon frames name + "LWpn" and name + "RWpn" under the own frame.
    TFighter(int kind, float size, float shadowSize, bool shadowShown, bool pushable, float gravity,
             bool susceptibleKnockDown, bool susceptibleLaunch, bool susceptibleStagger, int maxHp, int hp, int maxMp,
             int mp, int str, int vit, int intelligence, int men, float fireRate, float waterRate, float windRate,
             float soilRate, float lightRate, float darkRate, const std::string& name);
    // The copy made for an enemy from its prototype: tables read again, weapon frames anew.
    TFighter(const TFighter& templ);
    ~TFighter() override = 0;

    void Attach(TFieldScene* scene) override;
    void Detach() override;

    virtual int GetStr() { return str_; }
    virtual int GetVit() { return vit_; }
    virtual int GetInt() { return int_; }
    virtual int GetMen() { return men_; }
    virtual float GetFireRate() { return rates_[0]; }
    virtual float GetWaterRate() { return rates_[1]; }
    virtual float GetWindRate() { return rates_[2]; }
    virtual float GetSoilRate() { return rates_[3]; }
    virtual float GetLightRate() { return rates_[4]; }
    virtual float GetDarkRate() { return rates_[5]; }
    // Weapon frames, attacks, blink and the voice cool-down, once per tick after the step.
    virtual void PostUpdate();
    // The victim's side of a hit: the attacker turns to it, the result is computed, the victim
    // turns to the source, reacts by hit type, the attacker learns of it and the hit sounds.
    virtual void ReceiveHit(THitVolume* volume);
    virtual void ComputeHitResult(THitVolume* volume, THitResult* result);
    static int GetHitStrength(int flags);
    // The reactions by hit type. The base only takes the damage; party members and enemies
    // replace them with their own (effects, resistance, reaction level, control mode).
    virtual void React1(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                        float knockDivisor, int damage);
    virtual void React2(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                        float knockDivisor, int damage);
    virtual void React4(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                        float knockDivisor, float launchSpeed, int damage);
    virtual void React8(int element, int weaponKind, int knockBits, int strength, bool flag0x200, bool fromFront,
                        float motionRate, float knockDivisor, int damage);
    virtual void React16(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                         float knockDivisor, int damage);
    virtual void PlayHitSe(int damage, int hitType, int weaponKind, bool magic);
    // A hit while airborne: lifts once per tick and holds the falling motion back.
    virtual void Juggle();
    virtual void Launch(float power);
    // The launch of a type-4 hit, after its effects and damage: already airborne, a juggle;
    // held higher, nothing; else thrown up at the speed, falling slowly. True when launched
    // now: the caller then puts on its launched state.
    bool LaunchByHit(float knockDivisor, float launchSpeed);
    // Hit effects at the head, facing as the fighter does.
    void SpawnEffectRaised(int effectId);
    void SpawnElementHitEffect(int element);
    void SpawnHitEffects(int element);
    // The effects a reaction shows at the head, by its hit type: 1 and 2 light, 4 medium,
    // 8 and 16 heavy. Party members and enemies react through this one table.
    void SpawnReactionEffects(int hitType, int damage, int knockBits, int element, int weaponKind);
    // Light: the element's burst and a flash, with two sparks when the hit knocks down;
    // medium: the sparks always; heavy: a wide flash after them.
    virtual void SpawnHitEffectLight(int damage, int knockBits, int element, int weaponKind);
    virtual void SpawnHitEffectMedium(int damage, int knockBits, int element, int weaponKind);
    virtual void SpawnHitEffectHeavy(int damage, int knockBits, int element, int weaponKind);
    // An attacker that lands a hit turns to face its victim.
    virtual bool TurnsToVictim() { return true; }
    // Every attack of this fighter tests the other character (never the fighter itself).
    virtual void TestAttacksOn(TCharacter* other);
    // The attacker's own response to a hit it landed.
    virtual void OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) = 0;
    virtual void EndBlink();
    virtual void BeginBlink(bool translucent, int duration);
    // True while an attack motion runs.
    virtual bool IsAttacking() = 0;
    // True while a hold keeps the fighter in place: effects that wait on it wait as long.
    virtual bool IsHeld() const = 0;
    // True while a flying shot must pass through.
    virtual bool IgnoresShots() = 0;
    // Where and how strong an attack of this definition is.
    virtual void GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius,
                                 int* power, int* element, int* weaponKind) = 0;
    virtual void SetActionState(int state) { actionState_ = state; }
    // Fires the events of the current motion frame on their rising edges and moves the frame
    // by the frame's translation.
    virtual void UpdatePatternEvents();
    virtual void LaunchBodyAttack(const TPatternRecord& record);
    virtual void DispatchActionEvent(const TPatternRecord& record);
    virtual void PlayPatternSe(const TPatternRecord& record) { PlaySe(static_cast<int>(record.seId)); }
    virtual void PlayPatternVoice(const TPatternRecord& record) { PlayVoice(static_cast<int>(record.voiceId)); }
    virtual void CameraShake(const TPatternRecord& record);
    virtual void UpdateWeaponFrames();
    virtual void UpdateAttackObjects();
    virtual void UpdateBlink();
    virtual void TakeDamage(int damage);
    virtual bool CanControl() { return true; }
    // Back to the normal state when a reaction is over; the best combo values stay.
    virtual void ResetBattleState();
    virtual void OnHitWhileDown() {}

    // Control-mode bodies shared by party members and enemies: the landing plays its motion
    // once, then idle; the hold waits out the reaction counter, then the battle state resets.
    void ControlLand();
    void ControlHold();

    // Amounts below 1 count as 1; HP and MP never rise above their maxima and may fall below 0.
    void AddHp(int amount);
    void SubtractHp(int amount);
    void AddMp(int amount);
    void SubtractMp(int amount);

    // A hit volume of the attack id's definition (parent and position override those the
    // fighter gives); it carries the definition's radius and element and no weapon kind. A
    // definition of a volume kind other than 0-2 launches nothing: the handle is empty and the
    // attack list unchanged.
    TCountedPtr<THitVolume> LaunchAttack(int attackId, TFrame8* parent = nullptr,
                                         const D3DXVECTOR3* position = nullptr);
    void ClearAttackObjects();
    // A burning bolt falling at a slant near the fighter, from height above the ground at the
    // offset (its y unused), speed units per tick, carrying its own attack.
    void ShootFireBolt(const D3DXVECTOR3& offset, float height, float speed);
    TEffectCharacter* GetEffectLink() { return &effectLink_; }
    // The unknown action codes, effect ids and attack ids the dispatcher met ("unknown
    // effect id 12"), each noted once in the debug log.
    static std::set<std::string>& NotedUnknowns();
    static void NoteUnknown(const char* what, int value);
    // Whether the loaded set holds the sound: an id it does not hold plays nothing and is
    // noted once; a set that was never loaded plays nothing, silently.
    static bool PlaysIn(int soundId, const TSoundSet& set);
    // The position raised by the size: where projectiles and sparks start.
    D3DXVECTOR3 GetHeadPosition() const;

    int GetActionState() const { return actionState_; }
    const std::list<TCountedPtr<THitVolume>>& GetAttackObjects() const { return attackObjects_; }
    const TPatternInfo& GetPatternInfo() const { return patternInfo_; }
    const TWeponState& GetWeponState() const { return weponState_; }
    TFrame8* GetLeftWeaponFrame() const { return leftWeaponFrame_.Get(); }
    TFrame8* GetRightWeaponFrame() const { return rightWeaponFrame_.Get(); }
    float GetMotionRate() const { return motionRate_; }
    float GetKnockDivisor() const { return knockDivisor_; }
    void SetKnockDivisor(float divisor) { knockDivisor_ = divisor; }
    void SetReactionCounter(int counter) { reactionCounter_ = counter; }
    void SetStaggerBy200(bool on) { staggerBy200_ = on; }
    void SetMotionRate(float rate) { motionRate_ = rate; }
    int GetMaxHp() const { return maxHp_; }
    int GetHp() const { return hp_; }
    int GetMaxMp() const { return maxMp_; }
    int GetMp() const { return mp_; }
    int GetReactionLevel() const { return reactionLevel_; }
    void SetReactionLevel(int level) { reactionLevel_ = level; }
    int GetReactionCounter() const { return reactionCounter_; }
    bool IsStunned() const { return stunned_; }
    void SetStunned(bool stunned) { stunned_ = stunned; }
    int GetBlinkDuration() const { return blinkDuration_; }
    float GetBlinkAlpha() const { return blinkAlpha_; }
    int GetComboDamage() const { return comboDamage_; }
    int GetComboHits() const { return comboHits_; }
    int GetAirHits() const { return airHits_; }
    int GetGroundHits() const { return groundHits_; }
    int GetBestComboDamage() const { return bestComboDamage_; }
    int GetBestComboHits() const { return bestComboHits_; }
    int GetBestAirHits() const { return bestAirHits_; }
    int GetBestGroundHits() const { return bestGroundHits_; }

protected:
    struct ActionContext;
    // The earth fang (its follow-up bursts, its attack) and the thunder strike (its attack
    // and sparks under it) of the action codes, at a point.
    void SpawnEarthFang(int effectId, const D3DXVECTOR3& at, const D3DXVECTOR3& direction, int attackId);
    void SpawnThunder(const D3DXVECTOR3& at, int attackId);
    // The codes every fighter knows; false for one it does not.
    bool DispatchSharedCode(const TPatternRecord& record);
    // A light hit (types 1 and 2) after its effects and damage: a blow that kills without
    // knocking down knocks down all the same (deathBits, at deathDivisor and full motion
    // rate), then FlinchOrKnockDown.
    void ReactLight(int knockBits, int strength, bool fromFront, float motionRate, float knockDivisor, int deathBits,
                    float deathDivisor);
    // A flinch from the front or the back, or a fall for the knock bits, unless the reaction
    // under way is as strong and resists it.
    void FlinchOrKnockDown(int knockBits, int strength, bool fromFront, float motionRate, float knockDivisor);
    // A hit the reaction under way resists: one on the downed fighter strikes it again, one
    // in the air juggles it.
    void ResistHit();
    // The fall and the flinch of an unresisted hit: the base sets the reaction level, party
    // members and enemies put on their own control modes after it.
    virtual void KnockDown(bool fromFront);
    virtual void Flinch(bool fromFront);
    // The codes of weapon strikes and small effects; false for a code it does not know.
    bool DispatchStrikeCode(const ActionContext& a, int code);
    // The skill codes of shots, fans, pillars and blasts (10000 to 11026).
    bool DispatchSkillShotCode(const ActionContext& a, int code);
    // The skill codes of missiles, stones, earth fangs, heals, pillars, spreads and thunder.
    bool DispatchSkillMissileCode(const ActionContext& a, int code);
    // Codes 50000 to 50028 (50021 is the enemies' own, after this).
    bool DispatchHighCode(const ActionContext& a, int code);
    // LaunchAttack of an id the hit table is asked for; an id it lacks is noted once (and
    // takes the definition of id 0).
    TCountedPtr<THitVolume> LaunchCheckedAttack(int attackId, TFrame8* parent, const D3DXVECTOR3* position);

    // The event fields of a pattern record, each with its rising-edge flag.
    enum EventEdge { kBodyAttackEdge, kActionEdge, kBlinkEdge, kSeEdge, kVoiceEdge, kShakeEdge, kEdgeCount };

    // The shared start of both launch operations: the volume of the definition's kind with
    // the given values, appended to the attack list; nothing for an unknown kind.
    TCountedPtr<THitVolume> MakeAttack(const THitDef& def, TFrame8* parent, const D3DXVECTOR3& position, float radius,
                                       int power, int element, int weaponKind);
    // The pattern step of UpdatePatternEvents with the translation given separately, so
    // that a subclass may scale it.
    void FirePatternEvents(const TPatternRecord* record);
    void SetModelAlpha(float alpha);

    int actionState_ = 0;
    std::list<TCountedPtr<THitVolume>> attackObjects_;
    TPatternInfo patternInfo_;
    TWeponState weponState_;
    TCountedPtr<TFrame8> leftWeaponFrame_;
    TCountedPtr<TFrame8> rightWeaponFrame_;
    float motionRate_ = 1.0f;
    bool susceptibleKnockDown_;
    bool susceptibleLaunch_;
    bool susceptibleStagger_;
    int maxHp_, hp_, maxMp_, mp_;
    int str_, vit_, int_, men_;
    float rates_[6];
    int reactionLevel_ = 1;
    int reactionCounter_ = 4;
    bool staggerBy200_ = false;
    int blinkDuration_ = 0;
    bool blinkFalling_ = false;
    float blinkAlpha_ = kBlinkAlphaLow;
    float knockDivisor_ = 0.0f;
    bool juggledThisTick_ = false;
    int comboDamage_ = 0, comboHits_ = 0, airHits_ = 0, groundHits_ = 0;
    int bestComboDamage_ = 0, bestComboHits_ = 0, bestAirHits_ = 0, bestGroundHits_ = 0;
    bool stunned_ = false;
    bool edges_[kEdgeCount] = {};

private:
    TFighterEffectLink effectLink_{this};

    void MakeWeaponFrames(const std::string& name);
};
