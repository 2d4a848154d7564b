/*
 * Runs the player-controlled party member: it builds its fighter from a party record, reads the
 * host's input each tick, and drives one handler per control mode. In action mode the handler
 * defers to the current action state's family function, which picks the next state from the queued
 * commands and the pending command when its motion ends. Each battle tick follows the order in
 * UpdateInBattle: item ring, lock target, button edges, double tap, fall, jump, pattern events,
 * the control handler, and then the display. Attach and Detach bracket the member's time in a
 * scene. GetRecordValues writes back what the constructor read.
 */
#include "MainCode/Character/TPartyMember.h"

#include <cmath>
#include <cstdlib>

#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TEffect.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/TUtility/TTableFile.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// Passed as the source name to my_error when a table file fails to load.
const char* const kSource = "MainCode/Character/TPartyMember";

constexpr float kPartySize = 0.7f;
constexpr float kPartyGravity = -0.01f;
constexpr float kDegree = 0.017453292f;
constexpr float kPi = 3.14159274f;
// Forward speed of the move states idle, walk, run, dash (the model looks along minus z).
constexpr float kMoveSteps[4] = {-0.01f, -0.02f, -0.05f, -0.08f};
constexpr int kRefusalSe = 608;
constexpr int kTalkSe = 503;
constexpr int kFootstepSe = 1000;
constexpr std::uint16_t kLandingDust = 1000;

// The constructor takes the cache with id 0 for sound effects and id 1 for voices.
TSoundCache* Cache(int id) { return TDSound8::GetInstance()->GetCache(id); }

std::vector<std::uint32_t> ReadFactorTable(const std::string& name) {
    TTableFile table;
    const std::string path = GetTableFolder() + name;
    // The error carries the full path and propagates out of the constructor, so no member is built
    // without both factor tables.
    if (!table.Load(path)) throw my_error(path, kSource, 0);
    return table.GetRecords();
}

// The wanted direction's angle about the vertical for each direction nibble, and under
// confusion (up and down, left and right exchanged).
float NibbleAngle(std::uint32_t n, bool confused) {
    // Bits 1 and 2 form one pair and bits 4 and 8 the other; 5, 6, 9 and 10 are diagonals, and any
    // other nibble, such as two opposing bits, gives 0. Example: case 5 confused gives -kPi / 4,
    // the same angle as case 10 unconfused.
    switch (n) {
        case 1: return confused ? 0 : kPi;
        case 2: return confused ? kPi : 0;
        case 4: return confused ? -kPi / 2 : kPi / 2;
        case 5: return confused ? -kPi / 4 : 3 * kPi / 4;
        case 6: return confused ? -3 * kPi / 4 : kPi / 4;
        case 8: return confused ? kPi / 2 : -kPi / 2;
        case 9: return confused ? kPi / 4 : -3 * kPi / 4;
        case 10: return confused ? 3 * kPi / 4 : -kPi / 4;
        default: return 0;
    }
}

// The raw turn of a direction nibble from the camera's place in the character's frame.
float NibbleTurn(std::uint32_t n, const D3DXVECTOR3& v) {
    // v is the camera's normalized position in the member's frame, so each case picks or mixes its
    // x and z parts; the caller clamps and scales the result.
    switch (n) {
        case 1: return v.x;
        case 2: return -v.x;
        case 4: return -v.z;
        case 5: return v.x - v.z;
        case 6: return -v.x - v.z;
        case 8: return v.z;
        case 9: return v.z + v.x;
        case 10: return v.z - v.x;
        default: return 0;
    }
}

// Under confusion the opposite nibble turns the other way round.
std::uint32_t Confuse(std::uint32_t n) {
    // Swaps bit 1 with bit 2 and bit 4 with bit 8: Confuse(5) = 2 | 8 = 10, and Confuse(6) = 1 | 8
    // = 9.
    const std::uint32_t upDown = ((n & 1) << 1) | ((n & 2) >> 1);
    const std::uint32_t leftRight = ((n & 4) << 1) | ((n & 8) >> 1);
    return upDown | leftRight;
}

}  // namespace

// The member's index, kind, gauges, level and stats all come from the record; the kind's info is
// fetched before commands_ is sized from its commandCapacity.
TPartyMember::TPartyMember(const TPartyRecord& record, const std::string& modelName, TFieldLoop* host,
                           int weaponKind)
    : TFighter(-1, kPartySize, 1.0f, true, true, kPartyGravity, true, true, true, record.maxHp, record.hp,
               record.maxMp, record.mp, record.stats[0], record.stats[1], record.stats[2], record.stats[3],
               record.rates[0], record.rates[1], record.rates[2], record.rates[3], record.rates[4], record.rates[5],
               modelName),
      memberIndex_(record.id),
      weaponKind_(weaponKind),
      kindInfo_(GetPartyKindInfo(weaponKind)),
      enemyTarget0_(CreateFrame("enemyTarget0")),
      enemyTarget1_(CreateFrame("enemyTarget1")),
      itemGaugeCapacity_(record.useGaugeMax),
      itemGaugeUsed_(record.useGauge),
      commands_(static_cast<std::size_t>(kindInfo_.commandCapacity), 0),
      level_(static_cast<int>(record.level)),
      exp_(static_cast<int>(record.experience)),
      accessoryIds_(record.accessories),
      seSet_(Cache(0), MakeCharTablePath(record.id, "_se")),
      voiceSet_(Cache(1), MakeCharTablePath(record.id, "_vc")),
      host_(host),
      input_(host ? host->GetInput() : nullptr),
      hitCounter_(host ? host->GetGlyphAtlas() : nullptr),
      levelUpPopup_(new TLevelUpPopup(
          [host]() -> const THudMember* {
              // The popup asks the host for its current player on each call instead of capturing
              // this member, so it reads whichever member the host holds at that time.
              TPartyMember* player = host ? host->GetPlayer() : nullptr;
              return player ? &player->GetHudView() : nullptr;
          },
          host ? host->GetGlyphAtlas() : nullptr)) {
    // The two target points sit 0.8 and 1.8 in front of the member, since the model faces minus z.
    enemyTarget0_->SetPosition(D3DXVECTOR3(0, 0, -0.8f));
    enemyTarget1_->SetPosition(D3DXVECTOR3(0, 0, -1.8f));
    // As children of the member's frame, the targets move and turn with it.
    frame_->AddChild(enemyTarget0_);
    frame_->AddChild(enemyTarget1_);
    // The conditions outlast map changes in the record; the attack boosts do not.
    for (int i = 0; i < 6; ++i) statusTimers_[kPoison + i].Start(record.savedValues[i]);
    // The battle records are the best ever reached, kept in the record's last four values: a
    // member rebuilt at a map change or a load goes on from them, or its next store would write
    // the best of this map alone over the player's records.
    for (int i = 0; i < 4; ++i) battleRecords_[i] = record.savedValues[6 + i];
    // The record keeps level and experience but not a level up still to come (a map change or
    // a scene may store the member before it showed): experience on the next threshold levels
    // up as soon as the member is free.
    levelUpPending_ = level_ < static_cast<int>(GetLevelCap()) &&
                      static_cast<std::uint32_t>(exp_) >= static_cast<std::uint32_t>((level_ + 1) * 1000);
    // Both tables are read again for every member built.
    expTable_ = ReadFactorTable("ex.tbl");
    abpTable_ = ReadFactorTable("abp.tbl");
    // Restores the selected skill slot kept in the game data; the destructor writes it back.
    if (TGameData* data = GetGameData())
        if (host_) host_->GetSkillGauge()->SetSelected(data->GetSelectedSkillSlot());
    // The kind is set up last, after the tables and gauges above are in place.
    SetUpKind(record);
}

TPartyMember::~TPartyMember() {
    // Keeps the skill slot chosen during this map for the next member built.
    if (TGameData* data = GetGameData()) data->SetSelectedSkillSlot(SelectedSlot());
}

// Example: the table folder, then "char/", then the member's hrdef characterTables name, then
// "_se" and ".tbl".
std::string TPartyMember::MakeCharTablePath(int memberIndex, const std::string& suffix) {
    return GetTableFolder() + "char/" + FindHrdef(memberIndex).characterTables + suffix + ".tbl";
}

// The age counts ticks back, with 0 being the current word; without input every age reads 0, so no
// press ever registers.
std::uint32_t TPartyMember::Buttons(int age) const { return input_ ? input_->GetButtons(age) & 0xFFFF : 0; }

void TPartyMember::SetButtons(int age, std::uint32_t word) {
    if (input_) input_->SetButtons(age, word);
}

// The scene is dereferenced here without a check, so a scene must be given. The HUD pieces are
// pointed at this member's view before commands and battle state are cleared and mode 0 is set.
void TPartyMember::Attach(TFieldScene* scene) {
    TFighter::Attach(scene);
    talking_ = false;
    for (TAfterImage* image : {leftAfterImage_.get(), rightAfterImage_.get()})
        if (image) image->Show(scene->GetSceneFrame());
    if (host_) {
        host_->GetStatusGauge()->SetCharacter(hudView_);
        host_->GetItemRing()->Reset(hudView_);
        host_->GetSkillGauge()->Refresh(hudView_);
    }
    statusIcons_.Attach(hudView_);
    ClearPendingCommand();
    ResetCommands();
    ResetBattleState();
    UpdateWeaponFrames();
    SetControlMode(0);
    // TurnTowardInput needs the camera frame; until it is found, turns come out as 0.
    camera_ = scene->GetCamera();
    cameraFrame_ = camera_ ? camera_->GetCameraFrame() : nullptr;
}

// Drops the lock target and the camera pointers, so a detached member keeps no hold on the old
// scene's objects.
void TPartyMember::Detach() {
    TFighter::Detach();
    statusIcons_.Detach();
    talking_ = false;
    for (TAfterImage* image : {leftAfterImage_.get(), rightAfterImage_.get()})
        if (image) image->Hide();
    lockTarget_ = TCountedPtr<TFighter>();
    camera_ = nullptr;
    cameraFrame_ = nullptr;
}

void TPartyMember::PlaceAt(const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
    // The frame's z axis runs along the direction; the model looks along minus z, so a start's
    // direction (0, 0, -1) faces the member toward plus z, as the original's map data expects.
    frame_->SetDirection(direction, D3DXVECTOR3(0, 1, 0));
    frame_->SetPosition(position);
    // The ground height and the shadow both sit 0.01 above the given position.
    groundHeight_ = position.y + 0.01f;
    groundNormal_ = D3DXVECTOR3(0, 1, 0);
    shadowFrame_->SetDirection(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
    shadowFrame_->SetPosition(position);
    shadowFrame_->Translate(0, 0.01f, 0, true);
}

void TPartyMember::SnapToGround() {
    // A jump keeps its height above found ground; only a body over nothing follows its shadow.
    if (groundFound_) return;
    D3DXVECTOR3 p;
    shadowFrame_->GetPosition(&p);
    // Example: a shadow at y = 2.0 gives a ground height of 1.99 and a body at 1.98.
    groundHeight_ = p.y - 0.01f;
    SetPosition(D3DXVECTOR3(p.x, p.y - 0.02f, p.z));
}

bool TPartyMember::IsAttacking() {
    // States 5 to 24 of the common block never count as attacks, and no mode other than action
    // does either.
    if (actionState_ >= 5 && actionState_ <= 24) return false;
    return controlMode_ == kModeAction;
}

void TPartyMember::UpdatePatternEvents() {
    // The pattern record is looked up by the current animation and time, and FirePatternEvents is
    // called even when no record is found.
    const TPatternRecord* record = patternInfo_.GetRecord(model_->GetAnimationIndex(), model_->GetAnimationTime());
    FirePatternEvents(record);
    if (!record) return;
    D3DXVECTOR3 t = record->translation;
    // Slow halves the motion's own translation only in the walk to dash modes; attack motions keep
    // their full reach.
    if (IsStatusRunning(kSlow) && controlMode_ >= kModeWalk && controlMode_ <= kModeDash) t *= 0.5f;
    frame_->Translate(t.x, t.y, t.z, true);
}

void TPartyMember::ResetBattleState() {
    TFighter::ResetBattleState();
    ClearPendingCommand();
    SetControlMode(0);
}

bool TPartyMember::UpdateInBattle() {
    std::uint32_t saved = 0;
    // While time is stopped the current button word is blanked for this tick, so no handler sees a
    // press.
    if (IsTimeStopped()) {
        saved = Buttons();
        SetButtons(0, 0);
    }
    UpdateAttachments();
    UpdateLockTarget();
    // An open item ring takes the buttons the same way, so the ring's input does not also move or
    // attack.
    if (UpdateItemRing()) {
        saved = Buttons();
        SetButtons(0, 0);
    }
    ProcessButtons();
    DetectDoubleTap();
    CheckFall();
    CheckJump();
    UpdatePatternEvents();
    // The control handler is skipped during a time stop, but the display below still updates.
    if (!IsTimeStopped()) (this->*controlHandler_)();
    UpdateHud();
    // The blanked word is restored only when time runs again and something was saved.
    if (!IsTimeStopped() && saved != 0) SetButtons(0, saved);
    HoldInTimeStop(this);
    return true;
}

// The town tick neither processes attack and skill buttons nor counts down a lock; the control
// handler always runs.
void TPartyMember::UpdateInTown() {
    std::uint32_t saved = 0;
    // A villager talks or a map event runs.
    if (scene_ && scene_->IsEventPending()) {
        saved = Buttons();
        SetButtons(0, 0);
    }
    if (UpdateItemRing()) {
        saved = Buttons();
        SetButtons(0, 0);
    }
    UpdateAttachments();
    DetectDoubleTap();
    CheckFall();
    CheckJump();
    UpdatePatternEvents();
    (this->*controlHandler_)();
    UpdateGauges();
    statusIcons_.Update(hudView_, frame_.Get(), cameraFrame_);
    if (host_) host_->GetNoticeWindow()->Update();
    UpdateStatusTimers();
    if (saved != 0) SetButtons(0, saved);
}

// Each after-image updates only while its side holds a weapon.
void TPartyMember::UpdateHud() {
    UpdateGauges();
    TFighter::PostUpdate();
    if (leftWeapon_ && leftAfterImage_) leftAfterImage_->Update();
    if (rightWeapon_ && rightAfterImage_) rightAfterImage_->Update();
    if (TGameData* data = GetGameData())
        if (TItemEffect* effect = data->GetItemEffect(memberIndex_)) effect->Tick();
    statusIcons_.Update(hudView_, frame_.Get(), cameraFrame_);
    if (host_) host_->GetNoticeWindow()->Update();
    UpdateStatusTimers();
}

// Drawn back to front: the gauges, the ring and the skill gauge at y 416, then, in blend mode 1,
// the hit counter, the popups and the notice window.
void TPartyMember::DrawHud() {
    if (host_) {
        host_->GetStatusGauge()->Draw(0, 0);
        host_->GetItemRing()->Draw();
        host_->GetSkillGauge()->Draw(0, 416);
    }
    TSprite8::SetBlendMode(1);
    hitCounter_.Draw();
    for (const TCountedPtr<TPopup>& popup : shownPopups_) popup->Draw();
    if (host_) host_->GetNoticeWindow()->Draw();
}

// More than 1.4 from the ground height either way counts as high; the air handlers allow a plunge
// only when this holds.
bool TPartyMember::IsHighAboveGround() { return std::fabs(GetPosition().y - groundHeight_) > 1.4f; }

void TPartyMember::UpdateLockTarget() {
    // The timer counts down from kLockTicks; once it drops below 0 the target is released, and
    // each later tick releases it again and parks the timer at -1.
    if (--lockTimer_ >= 0) return;
    lockTarget_ = TCountedPtr<TFighter>();
    lockTimer_ = -1;
}

void TPartyMember::SetLockTarget(const TCountedPtr<TFighter>& enemy) {
    // Every new lock restarts the full count, even for the same enemy.
    lockTimer_ = kLockTicks;
    lockTarget_ = enemy;
}


bool TPartyMember::BeginTalk(int objectId) {
    // A second talk while one runs only moves the target, with no sound, and reports false.
    if (talking_) {
        talkTarget_ = objectId;
        return false;
    }
    PlaySe(kTalkSe);
    talking_ = true;
    talkTarget_ = objectId;
    return true;
}

void TPartyMember::EndTalk() {
    talking_ = false;
    talkTarget_ = -1;
}

bool TPartyMember::IsFree() const {
    // Free needs reaction level 1 and hp of at least 0, so a member at exactly 0 hp still counts
    // as free.
    if (reactionLevel_ != 1 || hp_ < 0) return false;
    switch (controlMode_) {
        case kModeJump: case kModeFall: case kModeLand: case kModeRecoveryAttack: case kModeUseItem: case kModeAction:
            return false;
        default:
            return true;
    }
}

// A pending level-up blocks confirm so it can show first; the press fires only on the tick the
// button goes down.
bool TPartyMember::IsConfirmTriggered() {
    if (levelUpPending_ || !IsFree()) return false;
    return (Buttons(0) & kConfirm) && !(Buttons(1) & kConfirm);
}

bool TPartyMember::IsMenuTriggered() {
    // The menu is also refused during a time stop and in every mode from kModeRecoveryAttack up.
    if (levelUpPending_ || reactionLevel_ != 1 || controlMode_ >= kModeRecoveryAttack || hp_ < 0) return false;
    if (IsTimeStopped()) return false;
    return (Buttons(0) & kMenuButton) && !(Buttons(1) & kMenuButton);
}

// Unlike confirm, this reports the button while it is held, not only on its press.
bool TPartyMember::IsButton80Down() {
    if (reactionLevel_ != 1 || controlMode_ >= kModeRecoveryAttack || hp_ < 0) return false;
    return (Buttons(0) & kRingButton) != 0;
}

// The step size comes from the last of modes 0 to 3 set (moveState_); for example, run (2) steps
// 0.05 forward along minus z each tick.
void TPartyMember::MoveByInput(bool turn) {
    if (!(Buttons(0) & kDirections)) return;
    if (turn) frame_->Rotate(D3DXVECTOR3(0, 1, 0), TurnTowardInput(), true);
    frame_->Translate(0, 0, kMoveSteps[moveState_ & 3], true);
}

// The raw turn is clamped to ±3 and scaled by 10 degrees, so one call turns at most 30 degrees
// (about 0.52 rad). It falls through to the check below when |r| is under about 0.57, where the
// angle is under 0.1.
float TPartyMember::TurnTowardInput() {
    const bool confused = IsStatusRunning(kConfusion);
    const std::uint32_t n = Buttons(0) & kDirections;
    // Without a camera frame, or when the camera's position in the member's frame cannot be taken,
    // the member does not turn.
    if (!cameraFrame_) return 0;
    D3DXVECTOR3 v;
    if (!cameraFrame_->GetPositionIn(frame_.Get(), &v)) return 0;
    D3DXVec3Normalize(&v, &v);
    float r = NibbleTurn(confused ? Confuse(n) : n, v);
    r = std::fmax(-3.0f, std::fmin(3.0f, r));
    float angle = r * kDegree * 10.0f;
    if (std::fabs(angle) >= 0.1f) return angle;
    // Facing nearly along or against the wanted direction: when it lies behind, swing a
    // sixth of a turn at once.
    D3DXVECTOR3 h;
    cameraFrame_->GetLocalAxis(&h, 1);
    D3DXVec3Normalize(&h, &h);
    // A horizontal vector at right angles to the camera's axis 1, used as the zero direction that
    // NibbleAngle rotates from.
    D3DXVECTOR3 level(h.z, 0, -h.x);
    D3DXVec3Normalize(&level, &level);
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, NibbleAngle(n, confused));
    D3DXVECTOR3 wanted, local;
    D3DXVec3TransformNormal(&wanted, &level, &turn);
    if (!frame_->WorldToLocal(&local, wanted, false)) return angle;
    const float degrees = std::atan2(local.x, local.z) / kDegree;
    // Within 60 degrees of the member's local plus z the wanted direction lies behind the model,
    // which faces minus z, so it swings kPi / 3 at once. A zero angle swings the positive way.
    if (degrees > -60.0f && degrees < 60.0f) return angle < 0 ? -kPi / 3 : kPi / 3;
    return angle;
}

bool TPartyMember::OnLanded() {
    // Returns false while airborne, so callers keep playing their air motion.
    if (!groundContact_) return false;
    TPatternRecord dust;
    dust.actionCode = kLandingDust;
    DispatchActionEvent(dust);
    // With a direction held the member lands straight into its last walk, run or dash state;
    // otherwise it plays the landing mode.
    SetControlMode((Buttons(0) & kDirections) ? moveState_ : kModeLand);
    PlaySe(kFootstepSe);
    return true;
}

void TPartyMember::UseRingItem(int itemId) {
    if (!IsFree()) return;
    // Example: capacity 10, used 7, cost 4 leaves 3 < 4, so the item is refused with a sound.
    if (itemGaugeCapacity_ - itemGaugeUsed_ < GetItemMean(itemId).cost) {
        PlaySe(kRefusalSe);
        return;
    }
    itemToUse_ = itemId;
    SetControlMode(kModeUseItem);
}

void TPartyMember::SavePose(D3DXMATRIX* matrix, float* motionTime, int* controlMode, float* currentGravity,
                            D3DXVECTOR3* velocity, float* groundHeight, D3DXVECTOR3* groundNormal) const {
    *matrix = frame_->GetMatrix();
    *motionTime = model_->GetAnimationTime();
    *controlMode = controlMode_;
    *currentGravity = currentGravity_;
    *velocity = velocity_;
    *groundHeight = groundHeight_;
    *groundNormal = groundNormal_;
}

void TPartyMember::RestorePose(const D3DXMATRIX& matrix, float motionTime, int controlMode, float currentGravity,
                               const D3DXVECTOR3& velocity, float groundHeight, const D3DXVECTOR3& groundNormal) {
    frame_->SetMatrix(matrix);
    // Setting the mode picks that mode's animation, so the saved animation time is applied only
    // after it.
    SetControlMode(controlMode);
    model_->SetAnimationTime(motionTime);
    currentGravity_ = currentGravity;
    velocity_ = velocity;
    groundHeight_ = groundHeight;
    groundNormal_ = groundNormal;
    // The shadow and weapon frames follow the restored matrix.
    UpdateShadow();
    UpdateWeaponFrames();
}

void TPartyMember::ShowComboCounter(TFighter* enemy) {
    // Drawn at screen position 520, 140 from the enemy's combo counters.
    hitCounter_.ShowCount(520, 140, enemy->GetComboHits(), enemy->GetComboDamage());
}

void TPartyMember::MergeBattleRecords(TFighter* enemy) {
    // The order is damage, hits, air hits, ground hits, which matches the record's saved values 6
    // to 9.
    const int counters[4] = {enemy->GetComboDamage(), enemy->GetComboHits(), enemy->GetAirHits(),
                             enemy->GetGroundHits()};
    // Each record keeps its own best, so the four may come from different enemies.
    for (int i = 0; i < 4; ++i) battleRecords_[i] = std::max(battleRecords_[i], counters[i]);
}


void TPartyMember::ApplyControlMode(int mode, const ControlHandler (&table)[kControlModes]) {
    // Modes 0 to 3 are remembered as the move state that landing and MoveByInput return to.
    if (mode >= 0 && mode <= 3) moveState_ = mode;
    TCharacter::SetControlMode(mode);
    // A mode outside the table keeps the member still rather than calling through nothing.
    controlHandler_ = mode >= 0 && mode < kControlModes ? table[mode] : &TPartyMember::ControlStandIn;
    model_->SetAnimation(mode);
}

void TPartyMember::ControlAction() {
    // With no current state, or a state without a family, action mode does nothing this tick.
    if (currentAction_ && currentAction_->family) (this->*currentAction_->family)(*currentAction_);
}

// Mirrors the constructor, so a member rebuilt from these values continues from the same state.
TPartyCharacterValues TPartyMember::GetRecordValues() const {
    TPartyCharacterValues v;
    v.partySlot = memberIndex_;
    v.level = static_cast<std::uint32_t>(level_);
    v.experience = static_cast<std::uint32_t>(exp_);
    v.maxHp = maxHp_;
    v.maxMp = maxMp_;
    v.useGaugeMax = itemGaugeCapacity_;
    v.hp = hp_;
    v.mp = mp_;
    v.useGauge = itemGaugeUsed_;
    v.stats = {str_, vit_, int_, men_};
    for (int i = 0; i < 6; ++i) v.rates[i] = rates_[i];
    for (int i = 0; i < 6; ++i) v.savedValues[i] = statusTimers_[kPoison + i].ticks;
    // The record's last four values keep the battle records, so a save carries them.
    for (int i = 0; i < 4; ++i) v.savedValues[6 + i] = battleRecords_[i];
    return v;
}

std::int32_t TPartyMember::GetWeaponId() const {
    // The right hand's weapon is reported first, and 0 means no weapon.
    if (rightWeapon_) return rightWeapon_->id;
    return leftWeapon_ ? leftWeapon_->id : 0;
}

std::int32_t TPartyMember::GetAccessoryId(char slot) const { return accessoryIds_[slot == 'B' ? 1 : 0]; }

// ---- Commands and buttons ----

namespace {

constexpr int kNoSkill = 0;
constexpr int kQuickRecoverySkill = 5;
constexpr int kQuickRecoveryMp = 20;
constexpr int kQuickRecoveryState = 21;
// Marks a hold that has already fired: counting stops and the release that follows does nothing.
constexpr int kSpentHold = -1;
constexpr float kFastFall = 10.0f;  // times the normal gravity
constexpr int kItemUseSe = 503;

// Skill kinds the skill button never starts.
bool IsButtonlessSkill(int skillId) {
    // Skills of kind 2 or 3 are never started by the skill button.
    const int kind = FindSkill(skillId).kind;
    return kind == 2 || kind == 3;
}

}  // namespace

void TPartyMember::PushCommand(int id) {
    const int capacity = static_cast<int>(commands_.size());
    // At most capacity - 1 ids are held, and further pushes are dropped; a capacity of 0 or 1
    // holds none.
    if (commandTop_ >= capacity - 1) return;
    // Newer ids shift older ones right, so the pop below returns them oldest first. Example with
    // capacity 4: push 1, then 2, gives [2, 1, ...] with top 2; the first pop returns 1 and the
    // second returns 2.
    for (int i = capacity - 1; i > 0; --i) commands_[i] = commands_[i - 1];
    commands_[0] = id;
    ++commandTop_;
}

int TPartyMember::PopCommand() {
    // An empty queue pops 0, which no continuation takes.
    if (commandTop_ <= 0) return 0;
    --commandTop_;
    return commands_[commandTop_];
}

void TPartyMember::ClearPendingCommand() {
    pendingCommand_ = 0;
    dashRequest_ = false;
}

void TPartyMember::SetPendingCommand(int id, int argument) {
    pendingCommand_ = id;
    pendingArgument_ = argument;
}

// Taking clears both the id and the argument, so each pending command is acted on once.
int TPartyMember::TakePendingCommand(int* argument) {
    const int id = pendingCommand_;
    if (argument) *argument = pendingArgument_;
    pendingCommand_ = 0;
    pendingArgument_ = 0;
    return id;
}

int TPartyMember::ResetCommands() {
    commandTop_ = 0;
    skillFlag_ = false;
    skillCounters_[0] = skillCounters_[1] = 0;
    ClearPendingCommand();
    std::fill(commands_.begin(), commands_.end(), 0);
    // Always returns 0.
    return 0;
}

void TPartyMember::ProcessButtons() {
    // Presses, holds and releases are judged two ticks late, so that a release of both
    // buttons together is seen before either release alone.
    const std::uint32_t w0 = Buttons(0), w2 = Buttons(2), w3 = Buttons(3);
    // A press is seen when the button is down at age 2 but not at age 3; from then on each held
    // tick raises the hold count until it is spent.
    if (w2 & kAttackButton) {
        if (!(w3 & kAttackButton)) {
            attackHold_ = 1;
            OnAttackPressed();
        } else {
            if (attackHold_ != kSpentHold && attackHold_ != 0) ++attackHold_;
            // Fear stops the attack hold from acting while it keeps counting.
            if (!IsStatusRunning(kFear)) OnAttackHeld();
        }
    }
    if (w2 & kSkillButton) {
        if (!(w3 & kSkillButton)) {
            skillHold_ = 1;
            OnSkillPressed();
        } else {
            if (skillHold_ != kSpentHold && skillHold_ != 0) ++skillHold_;
            OnSkillHeld();
        }
    }
    const std::uint32_t both = kAttackButton | kSkillButton;
    // Neither button is down now, but both were three ticks ago. The two bits are wiped from ages
    // 0 to 2, so the single release checks below never fire for this pair, neither now nor on the
    // next ticks.
    if (!(w0 & both) && (w3 & both) == both) {
        OnBothReleased();
        for (int age = 0; age < 3; ++age) SetButtons(age, Buttons(age) & ~both);
        return;
    }
    if (!(w2 & kAttackButton) && (w3 & kAttackButton)) {
        // Under fear an attack release is refused with a sound rather than acted on.
        if (IsStatusRunning(kFear))
            PlaySe(kRefusalSe);
        else
            OnAttackReleased();
    }
    if (!(w2 & kSkillButton) && (w3 & kSkillButton)) OnSkillReleased();
}

// Without a host the slot is 0.
int TPartyMember::SelectedSlot() const { return host_ ? host_->GetSkillGauge()->GetSelected() : 0; }

bool TPartyMember::UpdateItemRing() {
    if (!host_) return false;
    host_->GetItemRing()->Update(hudView_);
    return host_->GetItemRing()->IsOpen();
}

void TPartyMember::UpdateGauges() {
    if (!host_) return;
    host_->GetStatusGauge()->Update(hudView_);
    host_->GetSkillGauge()->Update(hudView_);
}

int TPartyMember::SelectedSkill() const {
    TGameData* data = GetGameData();
    if (!data) return kNoSkill;
    return data->GetSkillSlot(memberIndex_, SelectedSlot());
}

void TPartyMember::OnSkillHeld() {
    // Fires once, on the first held tick past kHoldTicks, and then marks the hold spent; a hold of
    // 0 never fires.
    if (static_cast<unsigned>(skillHold_) <= kHoldTicks || skillHold_ == kSpentHold) return;
    skillHold_ = kSpentHold;
    const int skill = SelectedSkill();
    if (skill == kNoSkill || skill == kQuickRecoverySkill || IsButtonlessSkill(skill)) return;
    // A skill no map of this kind knows (-1) starts nothing, like a skill of state 0.
    const int action = std::max(GetSkillAction(skill, true), 0);
    SetSkillCallback(skill, true);
    // During an action the long press is queued as the pending state, and the running family
    // decides whether to start it.
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingState, action);
        return;
    }
    if (!CanControl() || action == 0) return;
    const bool air = IsAirSkill(skill, action);
    // Outside an action, ground skills start only from idle to dash, and air skills start only
    // from the other modes.
    if (controlMode_ >= kModeIdle && controlMode_ <= kModeDash) {
        if (!air) StartAction(action);
    } else if (air) {
        StartAction(action);
    }
}

void TPartyMember::OnSkillReleased() {
    // After a long press has fired, its release only resets the hold.
    if (skillHold_ == kSpentHold) {
        skillHold_ = 0;
        return;
    }
    if (!CanControl()) return;
    const int skill = SelectedSkill();
    if (skill == kNoSkill || skill == kQuickRecoverySkill || IsButtonlessSkill(skill)) return;
    const int action = std::max(GetSkillAction(skill, false), 0);
    SetSkillCallback(skill, false);
    if (controlMode_ == kModeAction) {
        SetPendingCommand(kPendingState, action);
        return;
    }
    if (action == 0) return;
    const bool air = IsAirAction(action);
    // A short-press air skill starts only from jump or fall, and a ground skill only from any
    // other mode.
    if (controlMode_ == kModeJump || controlMode_ == kModeFall) {
        if (air) StartAction(action);
    } else if (!air) {
        StartAction(action);
    }
}

void TPartyMember::DetectDoubleTap() {
    const auto n = static_cast<std::uint8_t>(Buttons(0) & kDirections);
    const auto p = static_cast<std::uint8_t>(Buttons(1) & kDirections);
    // Phase 0 waits for a direction pressed from nothing, phases 10 to 18 count while that first
    // press is held, and phases 20 to 28 wait for the same nibble again.
    if (tapPhase_ == 0 && n != 0 && p == 0) {
        tapPhase_ = 10;
        firstDirection_ = n;
    } else if (tapPhase_ >= 10 && tapPhase_ <= 18) {
        // The first press must be let go within 9 ticks; the 9th held tick reaches 19 and starts
        // over.
        if (n == 0) {
            tapPhase_ = 20;
        } else if (++tapPhase_ == 19) {
            tapPhase_ = 0;  // the first press was held too long
        }
    } else if (tapPhase_ >= 20 && tapPhase_ <= 28) {
        // The same nibble pressed again within 9 ticks of the release asks for a dash, which
        // ControlIdle takes; any other nibble only runs the count on.
        if (n == firstDirection_) {
            dashDirection_ = n;
            dashRequest_ = true;
            tapPhase_ = 0;
        } else if (++tapPhase_ == 29) {
            tapPhase_ = 0;
        }
    } else {
        tapPhase_ = 0;
    }
}

void TPartyMember::CheckFall() {
    // Only the grounded modes, idle to dash, can start a fall.
    if (controlMode_ < kModeIdle || controlMode_ > kModeDash) return;
    // With gravity -0.01 this means a vertical speed below -0.1, ten times one tick's pull.
    if (gravity_ * kFastFall > velocity_.y) {
        currentGravity_ = kJumpGravity;
        SetControlMode(kModeFall);
    }
}

void TPartyMember::CheckJump() {
    // A jump needs a fresh press this tick and a grounded mode.
    if (!(Buttons(0) & kJumpButton) || (Buttons(1) & kJumpButton)) return;
    if (controlMode_ < kModeIdle || controlMode_ > kModeDash) return;
    currentGravity_ = kJumpGravity;
    SetVerticalSpeed(kJumpSpeed);
    SetControlMode(kModeJump);
}

bool TPartyMember::TrySpendMp(int cost) {
    // MP must be strictly greater than the cost: with mp 20 and cost 20 the skill is refused.
    // Silence refuses any cost.
    if (IsStatusRunning(kSilence) || mp_ <= cost) {
        PlaySe(kRefusalSe);
        return false;
    }
    SubtractMp(cost);
    return true;
}

void TPartyMember::SetSkillCallback(int skillId, bool held) {
    // Only ids 100 to 159 have callbacks.
    if (skillId < 100 || skillId >= 160) return;
    // In action states 1 or 3 the callback is kept as a chained one, and the first handler and its
    // counters are left as they are.
    if (controlMode_ == kModeAction && (actionState_ == 1 || actionState_ == 3)) {
        chainedSkillHandler_ = GetSkillCallback(skillId, held);
        return;
    }
    skillFlag_ = false;
    skillCounters_[0] = skillCounters_[1] = 0;
    firstSkillHandler_ = GetSkillCallback(skillId, held);
}

// ---- Control modes ----

float TPartyMember::LastFrame() const {
    // Returns frameCount - 1 of the playing animation, or 0 for a model with no animations.
    if (model_->GetAnimationCount() == 0) return 0;
    return static_cast<float>(model_->GetGeometry()->GetAnimation(model_->GetAnimationIndex()).frameCount - 1);
}

void TPartyMember::FireActionEvent(int code) {
    // A record carrying only an action code, so only the action event fires.
    TPatternRecord record;
    record.actionCode = static_cast<std::uint16_t>(code);
    DispatchActionEvent(record);
}

void TPartyMember::ControlIdle() {
    // A dash request wins over walking and is spent when taken.
    if (dashRequest_) {
        dashRequest_ = false;
        SetControlMode(kModeDash);
    } else if (DirectionHeld()) {
        SetControlMode(kModeWalk);
    } else {
        model_->AdvanceAnimation(true, 1.0f);
    }
}

void TPartyMember::ControlWalk() {
    if (!DirectionHeld()) {
        SetControlMode(kModeIdle);
    } else if (!model_->AdvanceAnimation(false, 1.0f)) {
        SetControlMode(kModeRun);
    } else {
        frame_->Rotate(D3DXVECTOR3(0, 1, 0), TurnTowardInput(), true);
    }
}

void TPartyMember::ControlRun() {
    if (!DirectionHeld()) {
        SetControlMode(kModeIdle);
        return;
    }
    frame_->Rotate(D3DXVECTOR3(0, 1, 0), TurnTowardInput(), true);
    model_->AdvanceAnimation(true, 1.0f);
}

void TPartyMember::ControlJump() {
    MoveByInput(true);
    // The end of the jump animation passes to falling; only OnLanded ends a fall.
    if (!model_->AdvanceAnimation(false, 1.0f)) SetControlMode(kModeFall);
}

void TPartyMember::ControlFall() {
    MoveByInput(true);
    model_->AdvanceAnimation(false, 1.0f);
    OnLanded();
}

bool TPartyMember::TryQuickRecovery() {
    // Needs the quick recovery skill selected, hp above 0 and at least 20 MP, here 20 itself
    // included.
    if (SelectedSkill() != kQuickRecoverySkill || hp_ <= 0 || mp_ < kQuickRecoveryMp) return false;
    // The skill button must be down within the first two frames of the hit motion.
    if (model_->GetAnimationTime() >= 2.0f || !(Buttons(0) & kSkillButton)) return false;
    SubtractMp(kQuickRecoveryMp);
    ResetBattleState();
    StartAction(kQuickRecoveryState);
    return true;
}

void TPartyMember::SlideBack(float distance) {
    // A divisor of 0 or less would fling the member across the map; it slides nowhere.
    if (knockDivisor_ <= 0) return;
    // Example: distance 15 with a divisor of 3 moves 5 along the frame's z.
    frame_->Translate(0, 0, distance / knockDivisor_, true);
}

void TPartyMember::ControlFlinch(float sign) {
    if (TryQuickRecovery()) return;
    const float time = model_->GetAnimationTime(), last = LastFrame();
    // The slide shrinks as the motion runs: at last 20 and time 5 with rate 1 the distance is 15
    // times sign.
    if (time < last) SlideBack(sign * (last - time) * motionRate_);
    // The flinch plays at motionRate_, and its end returns the member to normal control.
    if (!model_->AdvanceAnimation(false, motionRate_)) ResetBattleState();
}

void TPartyMember::ControlKnockDown(float sign, int downMode) {
    if (TryQuickRecovery()) return;
    const float time = model_->GetAnimationTime(), last = LastFrame();
    if (time < last) SlideBack(sign * (last - time) * motionRate_);
    // The knock-down motion always plays at rate 1 while the slide uses motionRate_; at the end
    // the rate is reset before the down mode starts.
    if (!model_->AdvanceAnimation(false, 1.0f)) {
        motionRate_ = 1.0f;
        SetControlMode(downMode);
    }
}

void TPartyMember::ControlDown() {
    // A surviving member gets up, with a 60-tick blink.
    if (hp_ > 0) {
        if (!model_->AdvanceAnimation(false, 1.0f)) {
            ResetBattleState();
            BeginBlink(true, 60);
        }
        return;
    }
    // Dying: HP counts the ticks down to the end of the map.
    BeginBlink(false, kEndlessBlink);
    // From 0 hp this counts down by one each tick, so the death voice plays on the first tick,
    // when hp reaches -1.
    --hp_;
    if (hp_ == -1) PlayDeathVoice();
}

void TPartyMember::ControlLaunched() {
    SlideBack(0.8f);
    model_->AdvanceAnimation(false, 1.0f);
    // Mode 14 follows once the member stops rising.
    if (velocity_.y <= 0) SetControlMode(14);
}

void TPartyMember::ControlLaunchFall() {
    SlideBack(0.8f);
    model_->AdvanceAnimation(false, 1.0f);
    // Mode 15 follows once the member touches ground.
    if (groundContact_) SetControlMode(15);
}

void TPartyMember::ControlBounce() {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    motionRate_ = 1.0f;
    // When the bounce ends, the rate is reset and mode 11 follows.
    SetControlMode(11);
}

void TPartyMember::ControlRecoveryAttack() {
    const float time = model_->GetAnimationTime();
    // The attack is launched only while the time lies in the half-frame window (5, 5.5], at the
    // member's height above its feet.
    if (time > 5.0f && time <= 5.5f) {
        D3DXVECTOR3 at = GetPosition();
        at.y += size_;
        LaunchAttack(60003, scene_ ? scene_->GetSceneFrame() : nullptr, &at);
    }
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    BeginBlink(true, 90);
    SetControlMode(kModeIdle);
}

void TPartyMember::ControlUseItem() {
    // itemToUse_ is cleared before any effect, so the item is used once even though this mode runs
    // on for later ticks.
    if (itemToUse_ != 0 && model_->GetAnimationTime() > 4.5f) {
        const int item = itemToUse_;
        itemToUse_ = 0;
        TGameData* data = GetGameData();
        if (data) data->RemoveItem(item, 1);
        if (host_) host_->GetItemRing()->RefreshIcons();
        const TItemMeanRecord& mean = GetItemMean(item);
        TCountedPtr<TItemMeanState> state = MakeItemMeanState(item);
        // The gauge's use is capped at its capacity.
        if (mean.cost > 0) itemGaugeUsed_ = std::min(itemGaugeUsed_ + mean.cost, itemGaugeCapacity_);
        if (mean.hp > 0) {
            AddHp(mean.hp);
            FireActionEvent(2000);
        }
        if (mean.mp > 0) {
            AddMp(mean.mp);
            FireActionEvent(2001);
        }
        bool timed = false;
        for (int i = 0; i < 4; ++i)
            if (mean.boosts[i] > 0) {
                FireActionEvent(2002 + i);
                timed = true;
            }
        for (int i = 0; i < 6; ++i)
            if (mean.cures[i]) {
                ClearStatus(static_cast<Status>(kPoison + i));
                FireActionEvent(2006);
            }
        PlaySe(kItemUseSe);
        // The timed effect is applied only when the item has at least one positive boost.
        if (timed && data)
            if (TItemEffect* effect = data->GetItemEffect(memberIndex_)) effect->Apply(state);
    }
    if (!model_->AdvanceAnimation(false, 1.0f)) SetControlMode(kModeIdle);
}

// ---- Action-state families ----

void TPartyMember::EndMotionThenMode(int mode) {
    // Commands are cleared before the mode changes, so nothing queued carries over into the mode.
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    ResetCommands();
    SetControlMode(mode);
}

void TPartyMember::StartFromTable(int state, const ActionState* table, int size) {
    // States come from data and input, motions from the model's file: a state the table
    // lacks, one without a handler or one whose motion the model lacks starts nothing, and a
    // running action that asks for one ends into idle rather than playing on in it.
    if (state <= 0 || state >= size || !table[state].family || table[state].motion < 0 ||
        table[state].motion >= model_->GetAnimationCount()) {
        if (controlMode_ == kModeAction) {
            ResetCommands();
            SetControlMode(kModeIdle);
        }
        return;
    }
    // The mode is set first because it installs the mode's animation; the state's own motion then
    // replaces it.
    SetControlMode(kModeAction);
    TFighter::SetActionState(state);
    currentAction_ = &table[state];
    model_->SetAnimation(table[state].motion);
}

bool TPartyMember::StartPendingGround(int charge) {
    int argument = 0;
    // The pending command is used up even when nothing starts from it.
    const int id = TakePendingCommand(&argument);
    // A pending attack starts the charge state given by the table row.
    if (id == kPendingAttack) {
        StartAction(charge);
        return true;
    }
    const int s = PendingState(id, argument);
    if (s != 0 && !IsAirAction(s)) {
        StartAction(s);
        return true;
    }
    return false;
}

void TPartyMember::ActionComboStep(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    // A popped id of 1 continues the combo; any other id falls to the pending command or the
    // recovery.
    if (PopCommand() == 1) {
        StartAction(s.next);
        return;
    }
    if (StartPendingGround(s.charge)) return;
    StartAction(s.end);
}

void TPartyMember::ActionComboEnd(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    if (StartPendingGround(s.charge)) return;
    StartAction(s.end);
}

void TPartyMember::ActionChargeEnd(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    // A pending attack is not charged again here; only a pending ground state replaces the
    // recovery.
    StartAction(state != 0 && !IsAirAction(state) ? state : s.end);
}

void TPartyMember::ActionComboEndToIdle(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    if (StartPendingGround(s.charge)) return;
    ResetCommands();
    SetControlMode(kModeIdle);
}

void TPartyMember::ActionSkillStep(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    // Boosts start only once the motion has ended, and each lasts 120 ticks.
    if (s.flags & kAttackBoost1) StartStatusTimer(kBoost1, 120);
    if (s.flags & kAttackBoost2) StartStatusTimer(kBoost2, 120);
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    // A pending state that is this skill's own short or long press is ignored, so a skill cannot
    // start itself again; the recovery follows instead.
    if (id == kPendingAttack)
        StartAction(GetDefaultAction());
    else if (state != 0 && state != s.ownA && state != s.ownB && !IsAirAction(state))
        StartAction(state);
    else
        StartAction(s.end);
}

void TPartyMember::ActionSkillEndToIdle(const ActionState&) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    if (id == kPendingAttack) {
        StartAction(GetDefaultAction());
    } else if (state != 0 && !IsAirAction(state)) {
        StartAction(state);
    } else {
        ResetCommands();
        SetControlMode(kModeIdle);
    }
}

void TPartyMember::ActionAirSkillStep(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    // A popped id of 1 goes to the kind's air attack and ends the chain.
    if (PopCommand() == 1) {
        chain_ = false;
        StartAction(s.airAttack);
        return;
    }
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    if (id == kPendingAttack)
        StartAction(s.charge);
    else if (state != 0 && state != s.ownA && state != s.ownB && IsAirAction(state))
        StartAction(state);
    else
        StartAction(s.end);
}

void TPartyMember::ActionJumpOff(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    // At the end of the motion the member gets jump gravity and upward speed, then enters the air
    // step.
    currentGravity_ = kJumpGravity;
    SetVerticalSpeed(kJumpSpeed);
    StartAction(s.next);
}

void TPartyMember::ActionWaitLanding(const ActionState& s) {
    // The motion never ends this state; only ground contact does.
    model_->AdvanceAnimation(false, 1.0f);
    if (groundContact_) StartAction(s.next);
}

bool TPartyMember::AirMotionOver(std::optional<float> verticalSpeed) {
    // True only when the motion has ended with the member still in the air. On landing, OnLanded
    // has already chosen the mode and the commands are cleared.
    if (OnLanded()) {
        ResetCommands();
        return false;
    }
    if (!model_->AdvanceAnimation(false, 1.0f)) return true;
    // While the motion plays, the given speed is set each tick; hover passes 0 to hold its height.
    if (verticalSpeed) SetVerticalSpeed(*verticalSpeed);
    return false;
}

void TPartyMember::ActionHoverStep(const ActionState& s) {
    if (!AirMotionOver(0.0f)) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    if (id == kPendingAttack) {
        // Too low for the plunge: the press is spent and the end follows next tick.
        if (IsHighAboveGround()) StartAction(s.charge);
    } else if ((s.flags & kHoverTakesAir) && state != 0 && IsAirAction(state)) {
        StartAction(state);
    } else {
        StartAction(s.end);
    }
}

void TPartyMember::ActionAirFallEnd(const ActionState& s) {
    if (s.flags & kDrift) MoveByInput(false);
    if (!AirMotionOver()) return;
    // EndMotionThenMode advances the finished motion once more before clearing commands and
    // falling.
    EndMotionThenMode(kModeFall);
}

void TPartyMember::ActionAirComboStep(const ActionState& s) {
    if (s.flags & kDrift) MoveByInput(false);
    if (!AirMotionOver()) return;
    int argument = 0;
    const int id = TakePendingCommand(&argument);
    const int state = PendingState(id, argument);
    if (id == kPendingAttack) {
        if (IsHighAboveGround()) StartAction(s.charge);
        chain_ = false;
        return;
    }
    if (state != 0 && IsAirAction(state)) {
        StartAction(state);
    } else {
        // The end of an air combo (no next) always ends.
        StartAction(chain_ && s.next != 0 ? s.next : s.end);
    }
    chain_ = false;
}

// Shares the step's handler; the end rows are built without a next, so they always end.
void TPartyMember::ActionAirComboEnd(const ActionState& s) { ActionAirComboStep(s); }

void TPartyMember::ActionEndToState(const ActionState& s) {
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    // The next state starts as soon as the motion ends, with no command checked.
    StartAction(s.next);
}

void TPartyMember::SpawnHoldingRing(TFighter* victim, int attackerCode) {
    TEffectManager* effects = GetEffectManager();
    // Only attacker codes 4 and 5 spawn a ring: effect 700 lasting 300 or effect 701 lasting 500.
    if (!effects || !victim || (attackerCode != 4 && attackerCode != 5)) return;
    D3DXVECTOR3 at = victim->GetPosition();
    at.z -= 0.1f;
    const D3DXVECTOR3 front = GetFrontVector();
    const float white[4] = {1, 1, 1, 1};
    const D3DXVECTOR3 scale(2 * size_, 2 * size_, 2 * size_);
    TFrame8* parent = scene_ ? scene_->GetSceneFrame() : nullptr;
    TEffect* effect = effects->Spawn(attackerCode == 4 ? 700 : 701, &at, &front, parent, scene_, white, &scale);
    // Only a mesh effect is given the target, the owner and the duration; any other effect spawns
    // with none of these set.
    if (auto* held = dynamic_cast<TMeshEffect*>(effect)) {
        held->SetTargetId(victim->GetObjectId());
        held->SetOwnerId(GetObjectId());
        held->SetDuration(attackerCode == 4 ? 300 : 500);
    }
}
