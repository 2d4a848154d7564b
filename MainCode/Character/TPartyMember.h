// The fighter the player controls, of one of the twelve weapon kinds. On top of the fighter it
// carries the player's side of the game: input and the host's battle display, level and
// experience, the weapons in use with their trails, the command buffer, the sound sets, the
// lock-on target, and the per-tick steps for battle and town maps. Its weapon kind's facts
// (TPartyKindInfo) and action-state table decide its moves; what a kind's class may change
// besides is the one protected section of hooks below.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainCode/Character/TAfterImage.h"
#include "MainCode/Character/TPartyHudView.h"
#include "MainCode/Character/TFighter.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TPartyCharacter.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TGainPopup.h"
#include "MainCode/Effect/THitCounter.h"
#include "MainCode/Effect/TLevelUpPopup.h"
#include "MainCode/Effect/TStatusIcons.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TEffect;
class TFieldLoop;
class TInput;
struct TPartyKindInfo;

// A countdown of the member's conditions: ticks left and a counter of the ticks within the
// running cycle.
struct TStatusTimer {
    std::int32_t ticks = 0;
    std::int32_t counter = 0;
    // Negative lengths are ignored.
    void Start(int n) {
        if (n < 0) return;
        ticks = n;
        counter = 0;
    }
    void Reset() { ticks = counter = 0; }
};

// The growth of one stat at a level up: a stat below the curve of its growth constant gains
// between the share and almost all of the distance, at random; one on the curve gains nothing.
unsigned ComputeStatGain(unsigned level, unsigned current, unsigned growth, float share, int base);

class TPartyMember : public TFighter, public TPartyCharacter {
public:
    using ControlHandler = void (TPartyMember::*)();
    struct ActionState;
    using ActionFamily = void (TPartyMember::*)(const ActionState&);
    // One entry of a kind's action-state table: the motion the state plays and the family
    // of checks that runs it, with the state numbers the family starts.
    struct ActionState {
        int motion = 0;
        ActionFamily family = nullptr;
        int next = 0;      // the state a queued press or the end leads to
        int charge = 0;    // the state a pending attack leads to
        int end = 0;       // the state that follows when nothing else does
        int ownA = 0;      // the skill's own short- and long-press states, never chained into
        int ownB = 0;
        int airAttack = 0; // air skills: the air attack a queued press starts
        unsigned flags = 0;
    };
    // Flags of an action state.
    static constexpr unsigned kDrift = 1;         // the air drift runs first on every tick
    static constexpr unsigned kAttackBoost1 = 2;  // the motion's end starts an attack boost
    static constexpr unsigned kAttackBoost2 = 4;
    static constexpr unsigned kHoverTakesAir = 8; // a hover also takes a pending air state
    static constexpr int kControlModes = 20;
    // Control modes the queries name.
    static constexpr int kModeIdle = 0;
    static constexpr int kModeWalk = 1;
    static constexpr int kModeRun = 2;
    static constexpr int kModeDash = 3;
    static constexpr int kModeJump = 4;
    static constexpr int kModeFall = 5;
    static constexpr int kModeLand = 6;
    static constexpr int kModeDownBack = 11;
    static constexpr int kModeDownForward = 12;
    static constexpr int kModeLaunched = 13;
    static constexpr int kModeHold = 16;
    static constexpr int kModeRecoveryAttack = 17;
    static constexpr int kModeUseItem = 18;
    static constexpr int kModeAction = 19;
    static constexpr int kLockTicks = 200;
    // Buttons of the word the member reads.
    static constexpr std::uint32_t kDirections = 0x0F;
    static constexpr std::uint32_t kConfirm = 0x10;
    static constexpr std::uint32_t kAttackButton = 0x10;
    static constexpr std::uint32_t kSkillButton = 0x20;
    static constexpr std::uint32_t kJumpButton = 0x40;
    // Pending commands.
    static constexpr int kPendingAttack = 1;
    static constexpr int kPendingState = 2;
    // Gravity and lift of a jump and of a fall.
    static constexpr float kJumpGravity = -0.007f;
    static constexpr float kJumpSpeed = 0.18f;
    // Ticks a button must stay down before its hold acts.
    static constexpr int kHoldTicks = 20;
    static constexpr std::uint32_t kRingButton = 0x80;
    static constexpr std::uint32_t kMenuButton = 0x100;

    // The played member of that party record, of the class of its equipped weapon's kind;
    // the member played so far is stored into its record first. Empty for a member index
    // other than 0 or 1 and for a kind the member cannot use: the caller checks.
    static TCountedPtr<TPartyMember> Create(TFieldLoop* host, int memberIndex);

    // Built only by the weapon-kind classes, for their kind.
    TPartyMember(const TPartyRecord& record, const std::string& modelName, TFieldLoop* host, int weaponKind);
    ~TPartyMember() override = 0;

    // The per-tick step on battle maps.
    void Update() override { UpdateInBattle(); }
    bool IsAirborne() override { return controlMode_ == kModeJump || controlMode_ == kModeLaunched; }
    void Attach(TFieldScene* scene) override;
    void Detach() override;
    void PlaySe(int soundId) override;
    void PlayVoice(int voiceId) override;
    void PostUpdate() override { UpdateHud(); }
    // The common hit effects; then, by the kind, the air combo's lift and carry (codes 1-3)
    // and the holding rings (codes 4 and 5).
    void OnHitLanded(TFighter* victim, int attackerCode, int damage, bool alreadyHit) override;
    // A hit ends a time stop first (its loop stops, its end sounds and flashes in front of the
    // camera), then lands as usual.
    void ReceiveHit(THitVolume* volume) override;
    // False in the common action states 5-24, else whether an action runs.
    bool IsAttacking() override;
    bool IgnoresShots() override { return controlMode_ == kModeHold; }
    bool IsHeld() const override { return controlMode_ == kModeHold; }
    void GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius, int* power,
                         int* element, int* weaponKind) override;
    void SetActionState(int state) override { StartAction(state); }
    void UpdatePatternEvents() override;
    // The party's own codes on top of the shared ones, then the kind's; a code none of them
    // knows is noted once.
    void DispatchActionEvent(const TPatternRecord& record) override;
    // Raw stats with equipment, slotted skills and the timed item effect.
    int GetStr() override;
    int GetVit() override;
    int GetInt() override;
    int GetMen() override;
    float GetFireRate() override { return GetElementRate(0); }
    float GetWaterRate() override { return GetElementRate(1); }
    float GetWindRate() override { return GetElementRate(2); }
    float GetSoilRate() override { return GetElementRate(3); }
    float GetLightRate() override { return GetElementRate(4); }
    float GetDarkRate() override { return GetElementRate(5); }
    // The reactions by hit type: effects, resistance by reaction level, the control mode.
    void React1(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, int damage) override;
    void React2(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, int damage) override;
    void React4(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                float knockDivisor, float launchSpeed, int damage) override;
    void React8(int element, int weaponKind, int knockBits, int strength, bool flag0x200, bool fromFront,
                float motionRate, float knockDivisor, int damage) override;
    void React16(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                 float knockDivisor, int damage) override;
    bool CanControl() override {
        return reactionLevel_ == 1 && controlMode_ != kModeRecoveryAttack && controlMode_ != kModeUseItem;
    }
    void ResetBattleState() override;
    // Modes 0-3 are also the move state; every kind runs the one table of control modes.
    void SetControlMode(int mode) override;

    // The operations the party member adds.
    virtual bool UpdateInBattle();
    virtual void UpdateInTown();
    // The plain model without weapons in its hands (town maps) and the weapon kind's model with
    // them (battle maps); each does nothing when that body is on.
    virtual void UseTownBody();
    virtual void UseBattleBody();
    virtual void PlayDeathVoice();
    virtual void SpawnAttackHitEffects(TFighter* victim, int attackerCode, int damage, bool alreadyHit);
    virtual void DrawHud();
    virtual void GainFromEnemy(TFighter* enemy);
    virtual void SetLeftWeapon(const TCountedPtr<TWeponInstance>& weapon);
    virtual void SetRightWeapon(const TCountedPtr<TWeponInstance>& weapon);
    virtual void PlayActionVoice(int actionCode);
    virtual bool IsHighAboveGround();
    virtual void UpdateLockTarget();
    virtual void ProcessButtons();

    // What the weapon kind answers.
    int GetWeaponKind() const { return weaponKind_; }
    // The ground charge attack.
    int GetDefaultAction() const;
    // Skill 0 is state 0; a common skill starts state 1 (3 when held); a basic skill or one of
    // this kind's the state of the short- or long-press map (0 for a skill the map lacks);
    // any other skill -1.
    int GetSkillAction(int skillId, bool held);
    const std::map<std::int32_t, std::int32_t>& GetShortPressMap() const { return shortPress_; }
    const std::map<std::int32_t, std::int32_t>& GetLongPressMap() const { return longPress_; }
    // Whether the state is a move of the air.
    bool IsAirAction(int state) const;
    // Whether the skill's long press is a move of the air: by the state's form, or for kind 1
    // by the skill's icon.
    bool IsAirSkill(int skillId, int state) const;
    // The hands' weapon records for the weapon id's kind. A weapon whose kind is none of the
    // twelve throws my_error (the menus then leave for the title) and the hands keep theirs.
    void SetWeaponModels(int weaponId);

    // TPartyCharacter: what the game data stores back into the party record.
    TPartyCharacterValues GetRecordValues() const override;
    std::int32_t GetWeaponId() const override;
    std::int32_t GetAccessoryId(char slot) const override;

    // Equipment: the accessory of slot 'A' or 'B'.
    void SetAccessory(int accessoryId, char slot);
    const TCountedPtr<TAccessoryEffect>& GetAccessory(char slot) const { return slot == 'B' ? accessoryB_ : accessoryA_; }
    bool IsItemEffectActive() const;
    // What the slotted skills and the timed item effect add to the raw stats (the status page).
    int GetStrBonus();
    int GetVitBonus();
    int GetIntBonus();
    int GetMenBonus();
    float GetElementRate(int element);

    // Status conditions, in the timers' order.
    enum Status { kBoost1, kBoost2, kPoison, kSickness, kConfusion, kFear, kSlow, kSilence, kStatusCount };
    bool IsStatusRunning(Status status) const { return statusTimers_[status].ticks > 0; }
    void StartStatusTimer(Status status, int ticks) { statusTimers_[status].Start(ticks); }
    void ClearStatus(Status status) { statusTimers_[status].Reset(); }
    const TStatusTimer& GetStatusTimer(Status status) const { return statusTimers_[status]; }
    void UpdateStatusTimers();

    // Experience: the gains of a defeated enemy, the pop-ups and the level up they lead to.
    void UpdateAttachments();
    void ComputeLevelGains();
    void LevelUp();
    int GetNextLevelExp() const { return (level_ + 1) * 1000; }
    std::uint16_t GetWeaponAbp() const;
    std::uint16_t GetAccessoryAbp(char slot) const;
    bool IsLevelUpPending() const { return levelUpPending_; }
    int GetLevelUpSerial() const { return levelUpSerial_; }
    int GetLevelGain(int which) const { return levelGains_[which]; }
    int GetPopupTimer() const { return popupTimer_; }
    const std::list<TGainRecord>& GetGainQueue() const { return gainQueue_; }
    const std::list<TCountedPtr<TPopup>>& GetShownPopups() const { return shownPopups_; }
    // The running number of every gain taken in this run of the game.
    static std::int32_t& GainSerial();
    // Level gain order of the six stats.
    enum Gain { kGainStr, kGainVit, kGainInt, kGainMen, kGainMaxHp, kGainMaxMp };

    // Code 8500's falling bolt of the hand weapon's element.
    void ShootElementBolt(const D3DXVECTOR3& offset, float height, float speed);

    // The common skills' moves (each returns true while the skill runs).
    bool SkillNoMove();
    bool SkillSingleEvent(int code, int mp);
    bool SkillRepeatEvent(int code, int mp, int interval, int repeats, bool charged);
    bool SkillForwardBursts(int mp, int interval, int count, bool charged);
    bool SkillForwardDarkBursts(int mp, int interval, int count, bool charged);
    bool SkillForwardThunder(int mp, int interval, int count, bool charged);
    bool SkillThunderRain(int mp, int interval, int volleys, bool charged, int voice);
    bool SkillBoltRain(int mp, int interval, int volleys, bool charged, int voice);
    bool SkillForwardFangs(int mp, int interval, int volleys, bool charged, int voice);
    bool SkillFangFan(int mp, int interval, int voice);
    bool SkillSideWaves(int mp, int interval, int volleys, bool charged);
    bool SkillHomingStrike(int mp, int interval, int volleys, bool charged, int voice);
    bool SkillHealCircle(int mp, int interval, int volleys, bool charged);
    bool SkillGreatHeal(int mp, int interval, int volleys, bool charged, int voice);
    // One entry of the common skills' callback table.
    template <int Row, bool Held>
    bool SkillEntry();
    bool IsSkillDone() const { return skillFlag_; }
    int GetSkillTicks() const { return skillCounters_[0]; }
    int GetSkillSteps() const { return skillCounters_[1]; }
    const std::vector<int>& GetHomingTargets() const { return homingTargets_; }

    // Placement and scene.
    void PlaceAt(const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
    // When the collision found no ground under the body, the body follows its shadow.
    void SnapToGround();
    TFrame8* GetEnemyTarget0Frame() const { return enemyTarget0_.Get(); }
    TFrame8* GetEnemyTarget1Frame() const { return enemyTarget1_.Get(); }

    void UpdateHud();
    void SetLockTarget(const TCountedPtr<TFighter>& enemy);
    const TCountedPtr<TFighter>& GetLockTarget() const { return lockTarget_; }
    int GetLockTimer() const { return lockTimer_; }

    bool BeginTalk(int objectId);
    void EndTalk();
    bool IsTalking() const { return talking_; }
    int GetTalkTarget() const { return talkTarget_; }

    bool IsConfirmTriggered();
    bool IsMenuTriggered();
    bool IsButton80Down();
    bool IsDeathFinished() const { return hp_ < -25 && voiceCoolDown_ <= 0; }

    // Moves along the input: turned toward it when turn is set, then forward by the move
    // state's speed.
    void MoveByInput(bool turn);
    // The angle to turn toward the direction pressed, seen from the camera.
    float TurnTowardInput();
    // The landing: dust, the move or landing mode and the footstep; false when not landed.
    bool OnLanded();
    void UseRingItem(int itemId);
    int GetUseItem() const { return itemToUse_; }
    void SetUseItem(int id) { itemToUse_ = id; }

    void SavePose(D3DXMATRIX* matrix, float* motionTime, int* controlMode, float* currentGravity,
                  D3DXVECTOR3* velocity, float* groundHeight, D3DXVECTOR3* groundNormal) const;
    void RestorePose(const D3DXMATRIX& matrix, float motionTime, int controlMode, float currentGravity,
                     const D3DXVECTOR3& velocity, float groundHeight, const D3DXVECTOR3& groundNormal);
    void ShowComboCounter(TFighter* enemy);
    void MergeBattleRecords(TFighter* enemy);

    // The command buffer: attack presses made during an action, first in first out.
    void PushCommand(int id);
    int PopCommand();
    int GetCommandCount() const { return commandTop_; }
    // The one command left for the running action to pick up at its end.
    void ClearPendingCommand();
    void SetPendingCommand(int id, int argument);
    int TakePendingCommand(int* argument);
    int GetPendingCommand() const { return pendingCommand_; }
    int GetPendingArgument() const { return pendingArgument_; }
    int ResetCommands();
    int GetAttackHoldTicks() const { return attackHold_; }
    int GetSkillHoldTicks() const { return skillHold_; }

    // Movement checks of every tick: a double tap asks for a dash, a fast drop becomes a
    // fall, the jump button jumps from the move modes.
    void DetectDoubleTap();
    void CheckFall();
    void CheckJump();
    bool IsDashRequested() const { return dashRequest_; }
    int GetDashDirection() const { return dashDirection_; }
    int GetTapPhase() const { return tapPhase_; }

    // MP for a skill: refused (sound 608) under silence or when MP is not above the cost.
    bool TrySpendMp(int cost);

    // The routine of a common skill (100-159): the first one, or the chained one while a
    // common-skill action runs.
    using SkillHandler = bool (TPartyMember::*)();
    void SetSkillCallback(int skillId, bool held);
    SkillHandler GetSkillCallback(int skillId, bool held) const;
    SkillHandler GetFirstSkillCallback() const { return firstSkillHandler_; }
    SkillHandler GetChainedSkillCallback() const { return chainedSkillHandler_; }

    bool IsChainSet() const { return chain_; }
    void SetChain(bool on) { chain_ = on; }
    const ActionState* GetCurrentAction() const { return currentAction_; }

    // The control modes' bodies (the handlers of modes 0-18; 6 and 16 are the fighter's).
    void ControlIdle();
    void ControlWalk();
    void ControlRun();
    void ControlJump();
    void ControlFall();
    void ControlFlinchBack() { ControlFlinch(1.0f); }
    void ControlFlinchForward() { ControlFlinch(-1.0f); }
    void ControlKnockDownBack() { ControlKnockDown(1.0f, kModeDownBack); }
    void ControlKnockDownForward() { ControlKnockDown(-1.0f, kModeDownForward); }
    void ControlDown();
    void ControlLaunched();
    void ControlLaunchFall();
    void ControlBounce();
    void ControlRecoveryAttack();
    void ControlUseItem();

    // Advances the motion; at its end the commands go and the control mode follows.
    void EndMotionThenMode(int mode);
    void EndMotionThenFall() { EndMotionThenMode(kModeFall); }
    // table folder + "char/" + the hero definition's sound-set name + suffix + ".tbl".
    static std::string MakeCharTablePath(int memberIndex, const std::string& suffix);
    // The played member's plain model, prepared as the bodies are, for the menu's status page.
    static TMesh8 LoadHeroStatusModel();
    // Moves the costume triangles (those with a corner in the costume's texture cell) to the
    // end of the index list, the last of them first, and points the costume at the played
    // member's textures.
    static void ScanMeshColourRegion(TMesh8& mesh);
    // The member's costume (0, 1 or 2; any other value is costume 0): kept in the game flag of
    // the hero or of the heroine, then shown on the model.
    void SetSkinVariant(int variant);
    // The voice a skill move's action code plays for the member (one draw of the generator
    // for the codes with variants).
    static int ChooseActionVoice(int memberIndex, int actionCode);

    int GetMemberIndex() const { return memberIndex_; }
    bool IsBattleBodyOn() const { return battleBodyOn_; }
    int GetMoveState() const { return moveState_; }
    int GetLevel() const { return level_; }
    int GetExp() const { return exp_; }
    // The member as the battle display reads it.
    THudMember& GetHudView() { return hudView_; }
    const TStatusIcons& GetStatusIcons() const { return statusIcons_; }
    const THitCounter& GetHitCounter() const { return hitCounter_; }
    TLevelUpPopup& GetLevelUpPopup() { return *levelUpPopup_; }
    int GetItemGaugeCapacity() const { return itemGaugeCapacity_; }
    int GetItemGaugeUsed() const { return itemGaugeUsed_; }
    // The inn's rest.
    void EmptyItemGauge() { itemGaugeUsed_ = 0; }
    int GetCommandCapacity() const { return static_cast<int>(commands_.size()); }
    const std::array<int, 4>& GetBattleRecords() const { return battleRecords_; }
    TAfterImage* GetLeftAfterImage() const { return leftAfterImage_.get(); }
    TAfterImage* GetRightAfterImage() const { return rightAfterImage_.get(); }
    const TCountedPtr<TWeponInstance>& GetLeftWeapon() const { return leftWeapon_; }
    const TCountedPtr<TWeponInstance>& GetRightWeapon() const { return rightWeapon_; }
    TFieldLoop* GetHost() const { return host_; }
    TInput* GetInput() const { return input_; }
    TFrame8* GetCameraFrame() const { return cameraFrame_; }
    const TSoundSet& GetSeSet() const { return seSet_; }
    const TSoundSet& GetVoiceSet() const { return voiceSet_; }
    const std::vector<std::uint32_t>& GetExpTable() const { return expTable_; }
    const std::vector<std::uint32_t>& GetAbpTable() const { return abpTable_; }

protected:
    // ---- What a kind's class may change ----
    // The start of an action state from the kind's table: control mode 19 with the state's
    // motion and handler; a state the table lacks, or whose motion the model lacks, starts
    // nothing, and an action it was to follow ends into idle.
    virtual void StartAction(int state);
    // The action codes of the kind's own motions, after the party's: false for a code the
    // kind does not know.
    virtual bool DispatchKindCode(const TPatternRecord&) { return false; }
    // The buttons' presses, holds and releases as ProcessButtons reads them. The attack
    // button's hold past twenty ticks starts the kind's ground, dash or air charge; its
    // release the kind's dash attack, its first air attack or the first step of its ground
    // combo.
    virtual void OnAttackPressed() {}
    virtual void OnSkillPressed() {}
    virtual void OnAttackHeld();
    virtual void OnSkillHeld();
    virtual void OnAttackReleased();
    virtual void OnSkillReleased();
    virtual void OnBothReleased() {}
    // ---- What a kind's own handlers build on ----
    // The shared start of an action state from the kind's table: control mode 19, the
    // state, its handler and its motion. A state the table lacks starts nothing.
    void StartFromTable(int state, const ActionState* table, int size);
    // A tick of a move of the air: a landing ends it (the commands dropped), else its motion
    // runs on, at the vertical speed when one is given. True when the motion is over and what
    // was asked meanwhile decides what follows.
    bool AirMotionOver(std::optional<float> verticalSpeed = std::nullopt);
    // A pending state as the families read it: -1 and other negative states are none.
    static int PendingState(int id, int argument) { return id == kPendingState && argument > 0 ? argument : 0; }

private:
    // ---- The member's own workings ----
    // The maps of the common skills 1-5 (states 5-23) and of the kind's weapon skills, the
    // control mode 0, the weapons' trails, the weapons and the accessories of the record.
    void SetUpKind(const TPartyRecord& record);
    // Takes the model mesh off the own frame and puts the named model (prepared, under the old
    // mesh's name) and its motion patterns in its place.
    void SwapModel(const std::string& name);
    // The shared body of every kind's control-mode switch: modes 0-3 are also the move
    // state; the handler comes from the kind's table; the motion of a control mode is the
    // mode's number.
    void ApplyControlMode(int mode, const ControlHandler (&table)[kControlModes]);
    // Control mode 19: the current action state's handler.
    void ControlAction();
    // A mode outside the table holds the member still.
    void ControlStandIn() {}
    friend class TPartyControlTable;

    // The families of action-state handlers; each runs its checks in order and stops at the
    // first that starts a state or leaves the action.
    void ActionComboStep(const ActionState& s);
    void ActionComboEnd(const ActionState& s);
    void ActionChargeEnd(const ActionState& s);
    void ActionComboEndToIdle(const ActionState& s);
    void ActionSkillStep(const ActionState& s);
    void ActionSkillEndToIdle(const ActionState& s);
    void ActionAirSkillStep(const ActionState& s);
    void ActionJumpOff(const ActionState& s);
    void ActionWaitLanding(const ActionState& s);
    void ActionHoverStep(const ActionState& s);
    void ActionAirFallEnd(const ActionState& s);
    void ActionAirComboStep(const ActionState& s);
    void ActionAirComboEnd(const ActionState& s);
    void ActionEndToState(const ActionState& s);
    void ActionEndToIdle(const ActionState&) { EndMotionThenMode(kModeIdle); }
    void ActionEndToFall(const ActionState&) { EndMotionThenMode(kModeFall); }
    // States 1 and 3: the common skill's move, then what was asked meanwhile.
    void ActionCommonSkill(const ActionState& s);
    void ActionCommonSkillCharged(const ActionState& s);
    // Step (c) of the ground families: a pending attack starts the charge, a pending ground
    // state starts itself; true when something started.
    bool StartPendingGround(int charge);
    // Attacker codes 4 and 5: a ring (effect 700 or 701) that holds the victim for 300 or
    // 500 ticks and strikes it for this member.
    void SpawnHoldingRing(TFighter* victim, int attackerCode);

    // The skill in the skill gauge's selected slot.
    int SelectedSkill() const;
    // The host's skill gauge slot (0 without a host).
    int SelectedSlot() const;
    // The host's ring takes this tick's buttons; true while it is open (never without a host).
    bool UpdateItemRing();
    // The host's status and skill gauges follow the member.
    void UpdateGauges();
    bool DirectionHeld() const { return (Buttons(0) & kDirections) != 0; }
    float LastFrame() const;
    void ControlFlinch(float sign);
    void ControlKnockDown(float sign, int downMode);
    // The slide of the reactions: distance over the knock-back divisor, nothing for a
    // divisor of 0 or less.
    void SlideBack(float distance);
    // The flinch's and knock-down's way out: skill 5 selected, MP 20, early in the motion, B.
    bool TryQuickRecovery();
    void FireActionEvent(int code);
    // The party's own action codes, by range; false for a code they do not hold.
    struct PartyCodes;
    bool DispatchPartyCode(int code);
    // The shared frame of the held skill moves: false while the move is before its hold
    // frame or done (the motion advanced, the move's result in *result); true from the hold
    // frame on, while steps remain.
    bool SkillHoldStep(bool charged, bool* result);
    bool SkillFirstTick() const;
    // Spends the MP; a refusal ends the move's steps.
    bool SkillPay(int mp);
    // Counts the tick; true when a step fires now (SkillStepDone then counts the step).
    bool SkillTickDue(int interval);
    void SkillStepDone(int steps);
    bool SkillVoicedStep(int mp, int interval, int voice, bool charged);
    void PlaySkillVoice(int voice, bool charged);
    // The shared part of states 1 and 3.
    void RunCommonSkill(bool charged);
    // The sparkles of the heal moves' volley k.
    void SpawnHealSparkles(int volley, const float colour[4], float scale);
    // The thunder strike at the point with its attack, and its glow.
    void SkillThunderStrike(const D3DXVECTOR3& at, int attackId);
    // A timed item effect of the item meaning, applied to the member's record.
    void ApplyItemMean(int itemId);
    // Control modes 9 and 10 fall, 7 and 8 flinch (from the front, from the back).
    void KnockDown(bool fromFront) override;
    void Flinch(bool fromFront) override;
    // Starts the conditions of the hit's status bits.
    void InflictStatus(int statusBits);
    // The animated meshes that act for the member (their sounds, their follow-ups).
    void SetEffectOwner(TEffect* effect);
    TEffect* SpawnAt(int id, const D3DXVECTOR3& at, const D3DXVECTOR3& direction, const float colour[4],
                     const D3DXVECTOR3& scale, TFrame8* parent = nullptr);

    // Standing, walking or reacting to nothing, alive, and in no jump, fall, landing, down,
    // item use or action: what confirming and using a ring item need.
    bool IsFree() const;
    std::uint32_t Buttons(int age = 0) const;
    void SetButtons(int age, std::uint32_t word);

    int memberIndex_;
    int weaponKind_;
    const TPartyKindInfo& kindInfo_;
    std::map<std::int32_t, std::int32_t> shortPress_;
    std::map<std::int32_t, std::int32_t> longPress_;
    bool battleBodyOn_ = true;
    bool talking_ = false;
    int talkTarget_ = -1;
    TCountedPtr<TFighter> lockTarget_;
    int lockTimer_ = -1;
    TCountedPtr<TFrame8> enemyTarget0_;
    TCountedPtr<TFrame8> enemyTarget1_;
    int itemGaugeCapacity_;
    int itemGaugeUsed_;
    int itemToUse_ = 0;
    std::vector<int> commands_;
    int commandTop_ = 0;
    int pendingCommand_ = 0;
    int pendingArgument_ = 0;
    int attackHold_ = 0;
    int skillHold_ = 0;
    int tapPhase_ = 0;
    std::uint8_t firstDirection_ = 0;
    std::uint8_t dashDirection_ = 0;
    bool dashRequest_ = false;
    bool skillFlag_ = false;
    int skillCounters_[2] = {};
    SkillHandler firstSkillHandler_ = nullptr;
    SkillHandler chainedSkillHandler_ = nullptr;
    std::vector<int> homingTargets_;
    D3DXVECTOR3 homingOrigin_{0, 0, 0};
    bool chain_ = false;
    int moveState_ = 0;
    bool levelUpPending_ = false;
    int levelUpSerial_ = -1;
    int level_;
    int exp_;
    std::array<int, 6> levelGains_{};
    std::array<int, 4> battleRecords_{};
    int popupTimer_ = 0;
    std::list<TGainRecord> gainQueue_;
    std::list<TCountedPtr<TPopup>> shownPopups_;
    std::array<TStatusTimer, kStatusCount> statusTimers_{};
    TCountedPtr<TAccessoryEffect> accessoryA_;
    TCountedPtr<TAccessoryEffect> accessoryB_;
    std::vector<std::uint32_t> expTable_;
    std::vector<std::uint32_t> abpTable_;
    std::unique_ptr<TAfterImage> leftAfterImage_;
    std::unique_ptr<TAfterImage> rightAfterImage_;
    std::array<std::int32_t, 2> accessoryIds_{};
    TCountedPtr<TWeponInstance> leftWeapon_;
    TCountedPtr<TWeponInstance> rightWeapon_;
    TSoundSet seSet_;
    TSoundSet voiceSet_;
    TFieldLoop* host_;
    TInput* input_;
    TFrame8* cameraFrame_ = nullptr;
    ControlHandler controlHandler_ = &TPartyMember::ControlStandIn;
    TPartyHudView hudView_{*this};
    TStatusIcons statusIcons_;
    THitCounter hitCounter_;
    // Shown at every level up with the gains of the host's controlled member.
    TCountedPtr<TLevelUpPopup> levelUpPopup_;
    const ActionState* currentAction_ = nullptr;
};
