/*
 * Implements the six enemy classes that the pool builds. Each constructor sets the action count,
 * behaviour 0 and basic state 0, and Clone copies a prototype into a new enemy tied to the pool.
 * The heavy classes share ReactOnlyToDeath, ReceiveSteadyHit and HeavyControlStep, and each one
 * picks its down state in FallDead. The aura wearer and the aggressive boss spawn lasting shot
 * effects in Attach that follow their frames, and kill them in Detach. The boss runs its own AI
 * from distance tables and stops time when its time-stop attack lands; its copies hold the
 * time-stop board until they are destroyed.
 */
#include "MainCode/Character/TEnemyKind.h"

#include <algorithm>

#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TFrameMover.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TShotBullet.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TimeStop.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// Keeps a shot's head at an offset above a frame it follows (and keeps alive), turning it a
// little every tick.
class TFollowSpinMover : public TFrameMover {
public:
    TFollowSpinMover(const TCountedPtr<TFrame8>& followed, const D3DXVECTOR3& offset, const D3DXVECTOR3& turn)
        : followed_(followed), offset_(offset), turn_(turn) {}
    void Update(TShotBullet* host, TFrame8*, TFrame8*) override {
        D3DXVECTOR3 origin(0, 0, 0);
        // With no followed frame the origin stays at the world zero, so the shot sits at the
        // offset from there.
        if (followed_) followed_->GetWorldPosition(&origin);
        TFrame8* frame = host->GetFrame();
        if (!frame) return;
        frame->SetWorldPosition(origin + offset_);
        // Only the y part of the turn is used: each tick adds turn_.y about the up axis, and x and
        // z are ignored.
        if (turn_.y != 0) frame->Rotate(D3DXVECTOR3(0, 1, 0), turn_.y, true);
    }

private:
    // The counted pointer keeps the followed frame alive for as long as the mover lives.
    TCountedPtr<TFrame8> followed_;
    D3DXVECTOR3 offset_;
    D3DXVECTOR3 turn_;
};

// A lasting effect that rides on a frame of the enemy; nothing when the catalogue lacks it.
TEffect* SpawnFollower(TEnemy* enemy, int effectId, const TCountedPtr<TFrame8>& followed, float height, float turn) {
    TEffectManager* effects = enemy->GetEffectManager();
    if (!effects) return nullptr;
    const D3DXVECTOR3 origin(0, 0, 0), up(0, 1, 0);
    TEffect* effect = effects->Spawn(effectId, &origin, &up, enemy->GetReferenceFrame(), enemy->GetScene(),
                                     effect_util::kWhite, &effect_util::kUnitScale);
    // Only a shot effect gets lifetime -1 and the follow mover; any other effect type is returned
    // just as spawned.
    if (auto* shot = dynamic_cast<TShotEffect*>(effect)) {
        shot->SetLifetime(-1);
        shot->SetMover(new TFollowSpinMover(followed, D3DXVECTOR3(0, height, 0), D3DXVECTOR3(0, turn, 0)));
    }
    return effect;
}

// The copy constructor of the concrete type T is used, so the subclass fields are copied too; the
// counted pointer then owns the copy.
template <class T>
TCountedPtr<TEnemy> CloneInto(const T& self, TEnemyPool* pool) {
    T* copy = new T(self);
    copy->SetPool(pool);
    return TCountedPtr<TEnemy>(copy);
}

}  // namespace

// ---- Ordinary ----

TEnemyKind0::TEnemyKind0(const TEnemyRecord& record, int actionCount, std::uint8_t variant)
    : TEnemy(record, variant) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

TCountedPtr<TEnemy> TEnemyKind0::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

// ---- Heavy ----

void THeavyEnemy::ReactOnlyToDeath(int hitType, int damage, int knockBits, int element, int weaponKind,
                                   bool fromFront) {
    // BeginReaction applies the hit; only when hp_ has dropped to 0 or below does the subclass's
    // FallDead choose the down state.
    BeginReaction(hitType, damage, knockBits, element, weaponKind);
    if (hp_ > 0) return;
    FallDead(fromFront);
}

void THeavyEnemy::ReceiveSteadyHit(THitVolume* volume) {
    // The frame's matrix is saved and restored, so whatever TFighter::ReceiveHit does to the pose
    // or place is undone.
    const D3DXMATRIX kept = frame_->GetMatrix();
    TFighter::ReceiveHit(volume);
    frame_->SetMatrix(kept);
    if (TPartyMember* player = GetPlayer()) player->ShowComboCounter(this);
    gaugeTimer_ = 200;
}

bool THeavyEnemy::HeavyControlStep(bool heavy) {
    // A vanishing enemy skips its AI and returns false, and the pool removes it.
    if (ShouldVanish()) {
        alive_ = false;
        return false;
    }
    if (heavy) {
        TPartyMember* player = GetPlayer();
        // Subclasses pass hp_ > 0 as heavy, so only a living enemy resets its battle state while
        // the player is missing or out of action mode.
        if (!player || player->GetControlMode() != TPartyMember::kModeAction) TFighter::ResetBattleState();
    }
    RunAi();
    UpdatePatternEvents();
    // The handler is copied before the call, so a handler that sets a new state does not change
    // which one runs this tick.
    const Handler handler = stateHandler_;
    (this->*handler)();
    PostUpdate();
    return alive_;
}

TEnemyKind1::TEnemyKind1(const TEnemyRecord& record, int actionCount, std::uint8_t variant)
    : THeavyEnemy(record, variant) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

TCountedPtr<TEnemy> TEnemyKind1::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

void TEnemyKind1::ReceiveHit(THitVolume* volume) {
    ReceiveSteadyHit(volume);
    countdown_ = -500;
}

void TEnemyKind1::FallDead(bool) {
    // The facing is ignored: this kind always goes to state 7.
    reactionLevel_ = kLevelDown;
    SetBasicState(7);
}

// ---- Aura ----

TEnemyKind2::TEnemyKind2(const TEnemyRecord& record, int actionCount, int auraIndex, std::uint8_t variant)
    : TEnemy(record, variant), auraIndex_(std::clamp(auraIndex, 0, 6)) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

// aura_ is left default, so a clone never shares the prototype's aura; Attach gives each clone its
// own.
TEnemyKind2::TEnemyKind2(const TEnemyKind2& p) : TEnemy(p), auraIndex_(p.auraIndex_) { SetBehaviour(0); }

TCountedPtr<TEnemy> TEnemyKind2::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

void TEnemyKind2::Attach(TFieldScene* scene) {
    TEnemy::Attach(scene);
    // The turn per tick for each aura index, in the same order as kAuraIds.
    static constexpr float kTurns[7] = {0.08f, 0.08f, -0.05f, 0.06f, -0.05f, 0.08f, 0.05f};
    // Auras 2 and 4 ride at the full size and the rest at half of it: with size_ 2 that is 2 or 1.
    const float height = (auraIndex_ == 2 || auraIndex_ == 4) ? size_ : size_ * 0.5f;
    // The constructor clamps auraIndex_ to 0..6, so both table lookups stay in range.
    aura_ = TEffectHandle<TEffect>(SpawnFollower(this, kAuraIds[auraIndex_], frame_, height, kTurns[auraIndex_]));
}

void TEnemyKind2::Detach() {
    // The aura may have gone with the effects of an earlier map: only a living one is killed.
    if (TEffect* aura = aura_.Get()) aura->Kill();
    // The handle is cleared in either case, so GetAura returns nothing after Detach.
    aura_ = TEffectHandle<TEffect>();
    TEnemy::Detach();
}

// ---- Reviving ----

TEnemyKind3::TEnemyKind3(const TEnemyRecord& record, int actionCount, int revivalEvent, float revivalFactor,
                         int revivalLimit, std::uint8_t variant)
    : TEnemy(record, variant), revivalEvent_(revivalEvent), revivalFactor_(revivalFactor), revivalLimit_(revivalLimit) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

// revivalCount_ takes its default of 0, so each clone starts with none of its revivals used.
TEnemyKind3::TEnemyKind3(const TEnemyKind3& p)
    : TEnemy(p), revivalEvent_(p.revivalEvent_), revivalFactor_(p.revivalFactor_), revivalLimit_(p.revivalLimit_) {
    SetBehaviour(0);
}

TCountedPtr<TEnemy> TEnemyKind3::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

void TEnemyKind3::ReceiveHit(THitVolume* volume) {
    TEnemy::ReceiveHit(volume);
    if (hp_ <= 0) Revive();
}

void TEnemyKind3::Revive() {
    // A limit of -1 means no limit, and then the count never moves. With limit 1 the first death
    // checks 0 >= 1, revives and counts 1; the second checks 1 >= 1 and returns, leaving the enemy
    // dead.
    if (revivalLimit_ != -1 && revivalCount_++ >= revivalLimit_) return;
    if (revivalEvent_ != -1) {
        TPatternRecord event;
        event.actionCode = static_cast<std::uint16_t>(revivalEvent_);
        DispatchActionEvent(event);
    }
    // maxHp_ is added to whatever hp_ the killing blow left.
    AddHp(maxHp_);
    // Only stats under 10000 grow, capped at 99999: with factor 1.5, 8000 becomes 12000, which
    // later revivals leave as it is.
    for (int* stat : {&str_, &vit_, &int_, &men_})
        if (*stat < 10000) *stat = std::min(static_cast<int>(*stat * revivalFactor_), 99999);
}

// ---- Heavy by facing ----

TEnemyKind4::TEnemyKind4(const TEnemyRecord& record, int actionCount, std::uint8_t variant)
    : THeavyEnemy(record, variant) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

TCountedPtr<TEnemy> TEnemyKind4::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

void TEnemyKind4::FallDead(bool fromFront) {
    reactionCounter_ = 4;
    knockDivisor_ = 120.0f;
    motionRate_ = 1.0f;
    reactionLevel_ = kLevelDown;
    // A hit from the front gives state 7, any other gives state 8.
    SetBasicState(fromFront ? 7 : 8);
}

// ---- Time-stopping boss ----

TEnemyKind5::TEnemyKind5(const TEnemyRecord& record, int actionCount, std::uint8_t variant, bool aggressive)
    : THeavyEnemy(record, variant), aggressive_(aggressive) {
    actionCount_ = actionCount;
    SetBehaviour(0);
    SetBasicState(0);
}

// Time stop starts cleared and the board is held; holdsBoard_ is set only here, so the destructor
// releases the board only for copies.
TEnemyKind5::TEnemyKind5(const TEnemyKind5& p) : THeavyEnemy(p), aggressive_(p.aggressive_) {
    SetBehaviour(0);
    SetTimeStop(false, nullptr, nullptr);
    HoldTimeStopBoard();
    holdsBoard_ = true;
}

TEnemyKind5::~TEnemyKind5() {
    SetTimeStop(false, nullptr, nullptr);
    if (holdsBoard_) ReleaseTimeStopBoard();
}

TCountedPtr<TEnemy> TEnemyKind5::Clone(TEnemyPool* pool) const { return CloneInto(*this, pool); }

bool TEnemyKind5::ControlStep() {
    // While time is stopped, the strike attack is launched at the boss's own position on each tick
    // where CountTimeStopDown returns true.
    if (IsTimeStopped() && CountTimeStopDown()) {
        const D3DXVECTOR3 at = GetPosition();
        LaunchAttack(kStrikeAttack, nullptr, &at);
    }
    return HeavyControlStep(hp_ > 0);
}

void TEnemyKind5::ReceiveHit(THitVolume* volume) { ReceiveSteadyHit(volume); }

void TEnemyKind5::OnHitLanded(TFighter* victim, int attackerCode, int, bool alreadyHit) {
    // Only the first landing of the time-stop attack acts; every other hit is ignored.
    if (attackerCode != kTimeStopAttack || alreadyHit) return;
    // The camera frame is looked up only when the boss is in a scene.
    TFrame8* cameraFrame = scene_ ? effect_util::CameraFrameOf(scene_) : nullptr;
    SetTimeStop(true, cameraFrame, victim);
    PlaySe(651);
    const auto& ids = seSet_.GetIds();
    // The loop plays only if there is a cache and the set lists id 652.
    if (seSet_.GetCache() && std::find(ids.begin(), ids.end(), 652u) != ids.end()) seSet_.GetCache()->PlayLoop(652);
}

void TEnemyKind5::RunAi() {
    // The countdown drops on every call, even outside reaction level 1.
    --countdown_;
    if (reactionLevel_ != 1) {
        SetBehaviour(0);
        return;
    }
    // A new choice is made only outside the action and appear states, once the countdown is 0 or
    // below.
    if (!(basicState_ == kStateAction || basicState_ == kStateAppear || countdown_ > 0)) {
        // Aggressive bosses wait 0..29 ticks, the others 20..69.
        countdown_ = aggressive_ ? static_cast<int>(TRandom::Next() % 30) : 20 + static_cast<int>(TRandom::Next() % 50);
        static constexpr int kValues[10] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2};
        // Seven of ten draws choose an action by distance; the other three switch to behaviour 2.
        const int value = kValues[TRandom::Next() % 10];
        if (value == 1) {
            SetBehaviour(0);
            ChooseAction(Observe().dist);
        } else {
            SetBehaviour(2);
        }
    }
    RunBehaviour();
}

int TEnemyKind5::ActionByDistance(float distance, std::uint32_t r) {
    static constexpr int kFar[10] = {5, 5, 5, 5, 5, 5, 5, 2, 2, 3};
    static constexpr int kMiddle[10] = {1, 1, 4, 4, 0, 7, 3, 3, 6, 6};
    static constexpr int kNear[10] = {0, 0, 1, 1, 4, 4, 7, 7, 8, 8};
    // Over 4 is far, over 2 is middle, else near: distance 3 with r 25 gives kMiddle[5], which is
    // 7.
    const int* list = distance > 4 ? kFar : distance > 2 ? kMiddle : kNear;
    return list[r % 10];
}

void TEnemyKind5::ChooseAction(float distance) {
    FaceTarget();
    int n = aggressive_ ? 15 : 20;
    // Below a tenth of maxHp_ the odds of action 9 rise: with maxHp_ 1000 and hp_ 99 a calm boss
    // has 1 in 12 instead of 1 in 20. The check is skipped while time is stopped.
    if (hp_ < 0.1 * maxHp_) n = aggressive_ ? 8 : 12;
    if (!IsTimeStopped() && TRandom::Next() % static_cast<unsigned>(n) == 0) {
        StartAction(9);
        return;
    }
    StartAction(ActionByDistance(distance, TRandom::Next()));
}

void TEnemyKind5::FinishBossAction() {
    // While the animation is still running this returns. At its end the boss goes back to state 0
    // with a new countdown (20..49 aggressive, else 40..99) and picks its next move at once.
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    SetBasicState(0);
    countdown_ = aggressive_ ? 20 + static_cast<int>(TRandom::Next() % 30) : 40 + static_cast<int>(TRandom::Next() % 60);
    RunAi();
}

void TEnemyKind5::FallDead(bool) {
    reactionLevel_ = kLevelDown;
    SetBasicState(7);
    knockDivisor_ = 120.0f;
}

void TEnemyKind5::Attach(TFieldScene* scene) {
    TEnemy::Attach(scene);
    if (!aggressive_) return;
    const TCountedPtr<TFrame8> followed[3] = {frame_, leftWeaponFrame_, rightWeaponFrame_};
    // Only the aggressive boss gets effect 809 on its body and on both weapon frames.
    for (int i = 0; i < 3; ++i) orbits_[i] = TEffectHandle<TEffect>(SpawnFollower(this, 809, followed[i], 0.1f, 0.1f));
}

void TEnemyKind5::Detach() {
    for (auto& orbit : orbits_) {
        if (TEffect* effect = orbit.Get()) effect->Kill();
        orbit = TEffectHandle<TEffect>();
    }
    TEnemy::Detach();
}
