/*
 * Turns incoming hit volumes into damage, reactions, effects and sounds, and runs a fighter's own
 * attacks and pattern-driven events. ReceiveHit computes the result, maps the hit type to a
 * strength, dispatches to a React method, tells the attacker and plays the hit sound. Animation
 * frames from the .pat table fire events only on rising edges tracked in edges_. PostUpdate moves
 * the weapon frames, updates and prunes attackObjects_ and steps the blink. reactionLevel_,
 * reactionCounter_ and the combo counters are shared by the hit, juggle and hold code.
 */
#include "MainCode/Character/TFighter.h"

#include <algorithm>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TCollisionWorld.h"

namespace {

// Attacks launched by id carry no weapon kind.
constexpr int kNoWeaponKind = -1;

// One camera shake setting, passed in field order to StartShake; level 3 picks {4, 2, 0.075}.
struct ShakeStep {
    int cycles;
    int ticksPerStep;
    float amplitude;
};
// Levels 1 to 5; the pattern files use no other.
constexpr ShakeStep kShakes[] = {{4, 2, 0.025f}, {4, 2, 0.05f}, {4, 2, 0.075f}, {4, 2, 0.1f}, {20, 2, 0.15f}};
constexpr int kShakeAllAxes = 7;

// TakeDamage clamps combo damage at 9999 and each hit counter at 99.
constexpr int kComboDamageCap = 9999;
constexpr int kHitCountCap = 99;
constexpr int kAirborneLevel = 100000;

// The two single elements of each element 7 to 18.
constexpr int kElementPairs[12][2] = {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 3}, {2, 4},
                                      {2, 5}, {2, 6}, {3, 5}, {3, 6}, {4, 5}, {4, 6}};

// RGBA colour of the flash effects 100 and 101; the other effects here use white.
constexpr float kHitBlue[4] = {0.6f, 0.6f, 0.9f, 1.0f};

// A direction of three draws taken as non-negative numbers.
D3DXVECTOR3 DrawDirection() {
    // No normalization here: SpawnHitEffectHeavy normalizes its draw, while SpawnHitEffectLight
    // passes the raw values as the spark direction.
    D3DXVECTOR3 d;
    d.x = static_cast<float>(TRandom::Next());
    d.y = static_cast<float>(TRandom::Next());
    d.z = static_cast<float>(TRandom::Next());
    return d;
}

}  // namespace

TFighter::TFighter(int kind, float size, float shadowSize, bool shadowShown, bool pushable, float gravity,
                   bool susceptibleKnockDown, bool susceptibleLaunch, bool susceptibleStagger, int maxHp, int hp,
                   int maxMp, int mp, int str, int vit, int intelligence, int men, float fireRate, float waterRate,
                   float windRate, float soilRate, float lightRate, float darkRate, const std::string& name)
    : TCharacter(kind, size, shadowSize, shadowShown, pushable, gravity, name),
      patternInfo_(name + ".pat"),
      weponState_(name + ".wpm"),
      susceptibleKnockDown_(susceptibleKnockDown),
      susceptibleLaunch_(susceptibleLaunch),
      susceptibleStagger_(susceptibleStagger),
      maxHp_(maxHp),
      hp_(hp),
      maxMp_(maxMp),
      mp_(mp),
      str_(str),
      vit_(vit),
      int_(intelligence),
      men_(men),
      rates_{fireRate, waterRate, windRate, soilRate, lightRate, darkRate} {
    // Needs frame_ from the TCharacter base, which is constructed before this body runs.
    MakeWeaponFrames(name);
}

// Stats, current HP and MP, and element rates come from the template; the .pat and .wpm tables are
// read again under the template frame's name, and new weapon frames are created.
TFighter::TFighter(const TFighter& templ)
    : TCharacter(templ),
      patternInfo_(templ.frame_->GetName() + ".pat"),
      weponState_(templ.frame_->GetName() + ".wpm"),
      susceptibleKnockDown_(templ.susceptibleKnockDown_),
      susceptibleLaunch_(templ.susceptibleLaunch_),
      susceptibleStagger_(templ.susceptibleStagger_),
      maxHp_(templ.maxHp_),
      hp_(templ.hp_),
      maxMp_(templ.maxMp_),
      mp_(templ.mp_),
      str_(templ.str_),
      vit_(templ.vit_),
      int_(templ.int_),
      men_(templ.men_),
      rates_{templ.rates_[0], templ.rates_[1], templ.rates_[2], templ.rates_[3], templ.rates_[4], templ.rates_[5]} {
    MakeWeaponFrames(templ.frame_->GetName());
}

TFighter::~TFighter() = default;

// Weapon frames are named after the model with LWpn and RWpn, start disabled and hang under
// frame_; UpdateWeaponFrames sets their matrices on every PostUpdate.
void TFighter::MakeWeaponFrames(const std::string& name) {
    leftWeaponFrame_ = CreateFrame(name + "LWpn");
    rightWeaponFrame_ = CreateFrame(name + "RWpn");
    leftWeaponFrame_->SetEnabled(false);
    rightWeaponFrame_->SetEnabled(false);
    frame_->AddChild(leftWeaponFrame_);
    frame_->AddChild(rightWeaponFrame_);
}

void TFighter::Attach(TFieldScene* scene) {
    TCharacter::Attach(scene);
    collisionWorld_->AddFighter(this);
}

// Clearing edges_ makes an event field that is still nonzero fire again as a new rising edge after
// the next attach; live attack volumes are deactivated and dropped.
void TFighter::Detach() {
    TCharacter::Detach();
    std::fill(std::begin(edges_), std::end(edges_), false);
    ClearAttackObjects();
}

// Weapon frames follow the current animation first; resetting juggledThisTick_ allows one juggle
// lift per tick; the voice cool-down drops by one per tick and stays at zero.
void TFighter::PostUpdate() {
    UpdateWeaponFrames();
    juggledThisTick_ = false;
    UpdateAttackObjects();
    UpdateBlink();
    voiceCoolDown_ = std::max(voiceCoolDown_ - 1, 0);
}

// Order matters: the attacker turns before the result is computed, the victim is oriented and
// reacts, and only then is the attacker told of the landed hit; the sound plays last.
void TFighter::ReceiveHit(THitVolume* volume) {
    // The owner may be gone: the hit still lands, and nobody is told of it.
    TFighter* attacker = scene_ ? dynamic_cast<TFighter*>(scene_->FindCharacter(volume->GetOwnerId())) : nullptr;
    if (attacker && !(volume->GetHitFlags() & kHitTurnToVolume) && attacker->TurnsToVictim())
        attacker->FaceToward(this, attacker->GetReferenceFrame(), 4);
    THitResult r;
    ComputeHitResult(volume, &r);
    const int strength = GetHitStrength(r.hitType);
    // OrientFrame runs before any reaction, and its result tells each React whether the hit came
    // from the front.
    const bool fromFront = volume->OrientFrame(scene_, frame_.Get(), GetReferenceFrame(), r.turnToVolume);
    // Only the single-bit hit types 1, 2, 4, 8 and 16 reach a React method; any other value
    // applies no damage here.
    switch (r.hitType) {
        case 1:
            React1(r.element, r.weaponKind, r.knockBits, strength, fromFront, r.motionRate, r.knockDivisor, r.damage);
            break;
        case 2:
            React2(r.element, r.weaponKind, r.knockBits, strength, fromFront, r.motionRate, r.knockDivisor, r.damage);
            break;
        case 4:
            React4(r.element, r.weaponKind, r.knockBits, strength, fromFront, r.motionRate, r.knockDivisor,
                   r.launchSpeed, r.damage);
            break;
        case 8:
            React8(r.element, r.weaponKind, r.knockBits, strength, r.flag0x200, fromFront, r.motionRate,
                   r.knockDivisor, r.damage);
            break;
        case 16:
            React16(r.element, r.weaponKind, r.knockBits, strength, fromFront, r.motionRate, r.knockDivisor,
                    r.damage);
            break;
        default: break;
    }
    if (attacker) {
        // A victim left airborne turns toward its attacker after reacting.
        if (reactionLevel_ == kLevelAirborne) FaceToward(attacker, GetReferenceFrame(), 4);
        attacker->OnHitLanded(this, volume->GetAttackerCode(), r.damage, volume->IsAlreadyHit());
    }
    PlayHitSe(r.damage, r.hitType, r.weaponKind, r.magic);
}

// Worked case: power 50 against VIT 20, non-magic, gives (50 - 20) + 5 = 35, and a damage factor
// of 1.5 gives 52. Element 7 takes the mean of the fire and wind rates, so rates 1.0 and 0.5 give
// 39. Each step truncates toward zero, and a negative result ends as 0.
void TFighter::ComputeHitResult(THitVolume* volume, THitResult* r) {
    int flags = volume->GetHitFlags();
    r->element = volume->GetElement();
    r->weaponKind = volume->GetWeaponKind();
    const int power = volume->GetPower();
    r->motionRate = volume->GetMotionRate();
    r->knockDivisor = volume->GetKnockDivisor();
    r->launchSpeed = volume->GetLaunchSpeed();
    // A resistant fighter still gets a default divisor or launch speed when the volume gives none;
    // these are set before the matching flags are stripped below.
    if (!susceptibleKnockDown_ && (flags & (kHitKnockDown | kHitKnockDown2)) && r->knockDivisor <= 0)
        r->knockDivisor = 120.0f;
    if (!susceptibleLaunch_) {
        if ((flags & kHitLaunch) && r->launchSpeed <= 0) r->launchSpeed = 0.05f;
        if ((flags & kHitBlowAway) && r->knockDivisor <= 0) r->knockDivisor = 120.0f;
    }
    if (!susceptibleKnockDown_) flags &= ~kHitKnockDown;
    if (!susceptibleLaunch_) flags &= ~(kHitLaunch | kHitBlowAway);
    if (!susceptibleStagger_) flags &= ~kHitStagger;
    // A second stagger knocks the victim down.
    if (stunned_ && (flags & (kHitStagger | kHit0x200))) flags = (flags & ~kHitStagger) | kHitKnockDown2;
    r->magic = (flags & kHitMagic) != 0;
    const double defence = r->magic ? GetMen() : GetVit();
    double damage = static_cast<int>((power - defence) + power * 0.1);
    damage = static_cast<int>(volume->GetDamageFactor() * damage);
    r->knockBits = flags & (kHitKnockDown | kHitKnockDown2);
    r->turnToVolume = (flags & kHitTurnToVolume) != 0;
    r->flag0x200 = (flags & kHit0x200) != 0;
    // Clears the 0x3E0 bits; if launch, stagger or blow-away remains, only those are kept, so they
    // take precedence over the other type bits.
    int hitType = flags & ~0x3E0;
    if (hitType & (kHitLaunch | kHitStagger | kHitBlowAway)) hitType &= kHitLaunch | kHitStagger | kHitBlowAway;
    r->hitType = hitType;
    // Index 0 is no element at rate 1; elements outside 0 to 18 leave damage unscaled.
    const float rates[7] = {1.0f,          GetFireRate(),  GetWaterRate(), GetWindRate(),
                            GetSoilRate(), GetLightRate(), GetDarkRate()};
    const int e = r->element;
    if (e >= 1 && e <= 6) damage = static_cast<int>(rates[e] * damage);
    else if (e >= 7 && e <= 18) {
        const int* pair = kElementPairs[e - 7];
        damage = static_cast<int>((rates[pair[0]] + rates[pair[1]]) * damage * 0.5);
    }
    r->damage = std::max(static_cast<int>(damage), 0);
}

// The strongest applicable reaction wins: blow-away, then launch, stagger and knock-down, else
// flinch.
int TFighter::GetHitStrength(int flags) {
    if (flags & kHitBlowAway) return kLevelBlownAway;
    if (flags & kHitLaunch) return kLevelAirborne;
    if (flags & kHitStagger) return kLevelStaggered;
    if (flags & (kHitKnockDown | kHitKnockDown2)) return kLevelDown;
    return kLevelFlinch;
}

// The base reactions ignore everything but damage and pass it to TakeDamage.
void TFighter::React1(int, int, int, int, bool, float, float, int damage) { TakeDamage(damage); }
void TFighter::React2(int, int, int, int, bool, float, float, int damage) { TakeDamage(damage); }
void TFighter::React4(int, int, int, int, bool, float, float, float, int damage) { TakeDamage(damage); }
void TFighter::React8(int, int, int, int, bool, bool, float, float, int damage) { TakeDamage(damage); }
void TFighter::React16(int, int, int, int, bool, float, float, int damage) { TakeDamage(damage); }

// Unarmed hits play 111, or 112 for magic. Weapon kinds 0 to 11 look up a light id and add 5 for
// hit types 4, 8 and 16, so a heavy hit with kind 2 plays 109. Kinds 3 and 4 also play 101 or 106,
// and other kinds are silent.
void TFighter::PlayHitSe(int, int hitType, int weaponKind, bool magic) {
    const bool heavy = hitType == 4 || hitType == 8 || hitType == 16;
    const int light[] = {102, 100, 104, 103, 103, 101, 101, 101, 102, 104, 102, 103};
    if (weaponKind == kNoWeaponKind) {
        PlaySe(magic ? 112 : 111);
        return;
    }
    if (weaponKind < 0 || weaponKind > 11) return;
    // Heavy hits sound five ids above the light ones.
    const int offset = heavy ? 5 : 0;
    PlaySe(light[weaponKind] + offset);
    if (weaponKind == 3 || weaponKind == 4) PlaySe(101 + offset);
}

// A fighter already at or above airborne is not relaunched: one that is exactly airborne is
// juggled instead, and false is returned. Otherwise it gets weak gravity, the launch speed upward
// and the airborne level.
bool TFighter::LaunchByHit(float knockDivisor, float launchSpeed) {
    reactionCounter_ = 4;
    if (reactionLevel_ >= kLevelAirborne) {
        if (reactionLevel_ == kLevelAirborne) Juggle();
        return false;
    }
    knockDivisor_ = knockDivisor;
    motionRate_ = 1.0f;
    currentGravity_ = -0.002f;
    SetVerticalSpeed(launchSpeed);
    reactionLevel_ = kLevelAirborne;
    return true;
}

// Example: airHits_ 5 gives d = 2, a lift of 0.01 and an animation rewind of 2; from 50 air hits
// on, the lift is cut to a fifth. The lift only ever raises upward velocity, and the rewind runs
// on every call, even after this tick's lift was used.
void TFighter::Juggle() {
    // Integer steps of three air hits; the first two would give no divisor at all, so they
    // count as the first step.
    const int d = std::max((airHits_ + 1) / 3, 1);
    if (!juggledThisTick_) {
        juggledThisTick_ = true;
        motionRate_ = 1.0f;
        float lift = 0.02f / static_cast<float>(d);
        if (airHits_ >= 50) lift *= 0.2f;
        if (lift > velocity_.y) velocity_.y = lift;
    }
    model_->RewindAnimation(4.0f / static_cast<float>(d));
}

// A power of 1000 gives a knock divisor of 120.
void TFighter::Launch(float power) {
    knockDivisor_ = power * 0.12f;
    Juggle();
}

// Places the effect at 1.2 times the fighter size above its position, aimed along local axis 3 of
// frame_, in white at unit scale; nothing spawns without an effect manager.
void TFighter::SpawnEffectRaised(int effectId) {
    if (!effectManager_) return;
    D3DXVECTOR3 position = GetPosition();
    position.y += size_ * 1.2f;
    D3DXVECTOR3 direction;
    frame_->GetLocalAxis(&direction, 3);
    static const float kWhite[4] = {1, 1, 1, 1};
    const D3DXVECTOR3 scale(1, 1, 1);
    effectManager_->Spawn(effectId, &position, &direction, GetReferenceFrame(), scene_, kWhite, &scale);
}

// Element 0 maps to effect 20, element 6 to 26.
void TFighter::SpawnElementHitEffect(int element) { SpawnEffectRaised(element + 20); }

// Compound elements 7 to 18 spawn one raised effect for each of their two parts; other values
// spawn nothing.
void TFighter::SpawnHitEffects(int element) {
    if (element >= 0 && element <= 6) SpawnElementHitEffect(element);
    else if (element >= 7 && element <= 18) {
        SpawnEffectRaised(kElementPairs[element - 7][0]);
        SpawnEffectRaised(kElementPairs[element - 7][1]);
    }
}

// Types 1 and 2 give the light tier, 4 the medium, and 8 and 16 the heavy; each heavier tier
// includes the lighter ones.
void TFighter::SpawnReactionEffects(int hitType, int damage, int knockBits, int element, int weaponKind) {
    switch (hitType) {
        case 1:
        case 2: SpawnHitEffectLight(damage, knockBits, element, weaponKind); break;
        case 4: SpawnHitEffectMedium(damage, knockBits, element, weaponKind); break;
        case 8:
        case 16: SpawnHitEffectHeavy(damage, knockBits, element, weaponKind); break;
        default: break;
    }
}

// Element effects go out before the manager check because SpawnEffectRaised checks for the manager
// itself; spark 104 is spawned twice, and only for a knock-down hit.
void TFighter::SpawnHitEffectLight(int, int knockBits, int element, int) {
    SpawnHitEffects(element);
    if (!effectManager_) return;
    D3DXVECTOR3 head = GetPosition();
    head.y += size_ * 1.2f;
    D3DXVECTOR3 axis;
    frame_->GetLocalAxis(&axis, 3);
    const D3DXVECTOR3 flash(2.5f, 2.5f, 2.5f), spark(1.5f, 1.5f, 1.5f);
    effectManager_->Spawn(100, &head, &axis, GetReferenceFrame(), scene_, kHitBlue, &flash);
    if (!(knockBits & (kHitKnockDown | kHitKnockDown2))) return;
    for (int i = 0; i < 2; ++i) {
        const D3DXVECTOR3 direction = DrawDirection();
        effectManager_->Spawn(104, &head, &direction, GetReferenceFrame(), scene_, effect_util::kWhite, &spark);
    }
}

void TFighter::SpawnHitEffectMedium(int damage, int, int element, int weaponKind) {
    // Passing kHitKnockDown makes the sparks appear whatever the real knock bits are.
    SpawnHitEffectLight(damage, kHitKnockDown, element, weaponKind);
}

// Adds a wide flash 101 at scale 6, in a random normalized direction, on top of the medium
// effects.
void TFighter::SpawnHitEffectHeavy(int damage, int knockBits, int element, int weaponKind) {
    SpawnHitEffectMedium(damage, knockBits, element, weaponKind);
    if (!effectManager_) return;
    D3DXVECTOR3 head = GetPosition();
    head.y += size_ * 1.2f;
    D3DXVECTOR3 direction = DrawDirection();
    D3DXVec3Normalize(&direction, &direction);
    const D3DXVECTOR3 wide(6, 6, 6);
    effectManager_->Spawn(101, &head, &direction, GetReferenceFrame(), scene_, kHitBlue, &wide);
}

// Skips itself by object id; every live attack volume then tests the other character.
void TFighter::TestAttacksOn(TCharacter* other) {
    if (other->GetObjectId() == GetObjectId()) return;
    for (const TCountedPtr<THitVolume>& volume : attackObjects_) volume->TestTarget(other);
}

// Events fire before frame_ is moved by the record's translation; a frame with no record fires
// with all-zero fields and moves nothing.
void TFighter::UpdatePatternEvents() {
    const TPatternRecord* record = patternInfo_.GetRecord(model_->GetAnimationIndex(), model_->GetAnimationTime());
    FirePatternEvents(record);
    if (record) {
        const D3DXVECTOR3& t = record->translation;
        frame_->Translate(t.x, t.y, t.z, true);
    }
}

// Each event fires on the tick its field turns nonzero: seId over ticks 0, 5, 5, 0, 5 plays on the
// second and fifth ticks only. Switching directly between two nonzero ids fires nothing new.
void TFighter::FirePatternEvents(const TPatternRecord* record) {
    // A frame the pattern table does not hold starts nothing (every field reads as zero).
    static const TPatternRecord kNothing;
    const TPatternRecord& r = record ? *record : kNothing;
    const auto rising = [this](EventEdge edge, bool set) {
        const bool rose = set && !edges_[edge];
        edges_[edge] = set;
        return rose;
    };
    if (rising(kBodyAttackEdge, r.bodyAttackId != 0)) LaunchBodyAttack(r);
    if (rising(kActionEdge, r.actionCode != 0)) DispatchActionEvent(r);
    if (rising(kSeEdge, r.seId != 0)) PlayPatternSe(r);
    if (rising(kVoiceEdge, r.voiceId != 0)) PlayPatternVoice(r);
    if (rising(kShakeEdge, r.shakeLevel != 0)) CameraShake(r);
    // The blink flag holds an endless blink while set and ends it when cleared.
    if (r.blink && !edges_[kBlinkEdge]) {
        edges_[kBlinkEdge] = true;
        BeginBlink(true, kEndlessBlink);
    } else if (!r.blink && edges_[kBlinkEdge]) {
        edges_[kBlinkEdge] = false;
        // A timed blink started elsewhere runs on.
        if (blinkDuration_ == kEndlessBlink) EndBlink();
    }
}

// Unlike LaunchAttack, this takes the radius, element and weapon kind from GetAttackParams rather
// than from the definition.
void TFighter::LaunchBodyAttack(const TPatternRecord& record) {
    const THitDef& def = *GetHitDef(record.bodyAttackId);
    TFrame8* parent = nullptr;
    D3DXVECTOR3 position;
    float radius = 0;
    int power = 0, element = 0, weaponKind = kNoWeaponKind;
    GetAttackParams(def, &parent, &position, &radius, &power, &element, &weaponKind);
    MakeAttack(def, parent, position, radius, power, element, weaponKind);
}

void TFighter::CameraShake(const TPatternRecord& record) {
    const int level = record.shakeLevel;
    // Levels outside 1 to 5, or a missing camera, shake nothing.
    if (level < 1 || level > 5 || !camera_) return;
    const ShakeStep& s = kShakes[level - 1];
    camera_->StartShake(s.cycles, s.ticksPerStep, s.amplitude, kShakeAllAxes);
}

// Both weapon matrices are sampled from the .wpm table at the model's current motion and time.
void TFighter::UpdateWeaponFrames() {
    const int motion = model_->GetAnimationIndex();
    const float time = model_->GetAnimationTime();
    D3DXMATRIX m;
    weponState_.GetLeftMatrix(&m, motion, time);
    leftWeaponFrame_->SetMatrix(m);
    weponState_.GetRightMatrix(&m, motion, time);
    rightWeaponFrame_->SetMatrix(m);
}

// Volumes whose Update returns false are deactivated and erased; erase yields the next iterator,
// so none is skipped.
void TFighter::UpdateAttackObjects() {
    for (auto it = attackObjects_.begin(); it != attackObjects_.end();) {
        if ((*it)->Update()) {
            ++it;
            continue;
        }
        (*it)->Deactivate();
        it = attackObjects_.erase(it);
    }
}

void TFighter::SetModelAlpha(float alpha) { model_->SetMaterialAlpha(alpha, -1); }

// A non-translucent blink only sets the duration; a translucent one applies the model preset and
// starts at the low alpha, rising first.
void TFighter::BeginBlink(bool translucent, int duration) {
    blinkDuration_ = duration;
    blinkFalling_ = false;
    if (!translucent) return;
    model_->SetMaterialPreset(kModelPreset, -1);
    blinkAlpha_ = kBlinkAlphaLow;
    SetModelAlpha(blinkAlpha_);
}

// A timed blink of 3 steps alpha on two calls and ends on the third; an endless blink never counts
// down. Alpha reverses direction when it reaches either bound.
void TFighter::UpdateBlink() {
    if (blinkDuration_ != 0 && blinkDuration_ != kEndlessBlink) {
        if (--blinkDuration_ <= 0) {
            EndBlink();
            return;
        }
    }
    if (blinkDuration_ == 0) return;
    blinkAlpha_ += blinkFalling_ ? -kBlinkAlphaStep : kBlinkAlphaStep;
    if (blinkAlpha_ >= kBlinkAlphaHigh || blinkAlpha_ <= kBlinkAlphaLow) blinkFalling_ = !blinkFalling_;
    SetModelAlpha(blinkAlpha_);
}

// Restores full alpha and the model preset, and zeroes the duration so UpdateBlink does nothing
// more.
void TFighter::EndBlink() {
    SetModelAlpha(1.0f);
    model_->SetMaterialPreset(kModelPreset, -1);
    blinkDuration_ = 0;
    blinkFalling_ = false;
}

// HP stops at 0. Damage of 100000 or more counts as a hit but adds nothing to combo damage. A hit
// counts as air or ground by comparing reactionLevel_ with kAirborneLevel, and the best values
// keep the maximum reached.
void TFighter::TakeDamage(int damage) {
    hp_ = std::max(hp_ - damage, 0);
    if (damage < 100000) comboDamage_ = std::min(comboDamage_ + damage, kComboDamageCap);
    comboHits_ = std::min(comboHits_ + 1, kHitCountCap);
    int& hits = reactionLevel_ >= kAirborneLevel ? airHits_ : groundHits_;
    hits = std::min(hits + 1, kHitCountCap);
    bestComboDamage_ = std::max(bestComboDamage_, comboDamage_);
    bestComboHits_ = std::max(bestComboHits_, comboHits_);
    bestAirHits_ = std::max(bestAirHits_, airHits_);
    bestGroundHits_ = std::max(bestGroundHits_, groundHits_);
}

// Ends a combo: the counters go to zero, gravity and motion rate return to normal, and the
// reaction level goes to 1; the best values survive.
void TFighter::ResetBattleState() {
    comboDamage_ = comboHits_ = airHits_ = groundHits_ = 0;
    currentGravity_ = gravity_;
    reactionLevel_ = 1;
    motionRate_ = 1.0f;
    staggerBy200_ = false;
    stunned_ = false;
}

void TFighter::ControlLand() {
    // Control returns to mode 0 once the non-looping animation reports it has finished.
    if (!model_->AdvanceAnimation(false, 1.0f)) SetControlMode(0);
}

// Hits set reactionCounter_ to 4. With staggerBy200_ set, the counter drops every tick, otherwise
// once per loop of the motion, and at zero the battle state is reset.
void TFighter::ControlHold() {
    if (staggerBy200_) {
        --reactionCounter_;
    } else if (!model_->AdvanceAnimation(true, 1.0f)) {
        --reactionCounter_;  // the looping motion started over
    }
    if (reactionCounter_ <= 0) ResetBattleState();
}

// Amounts below 1 count as 1, so each call moves the value by at least one; the Add forms stop at
// the maximum.
void TFighter::AddHp(int amount) { hp_ = std::min(hp_ + std::max(amount, 1), maxHp_); }
void TFighter::SubtractHp(int amount) { hp_ -= std::max(amount, 1); }
void TFighter::AddMp(int amount) { mp_ = std::min(mp_ + std::max(amount, 1), maxMp_); }
void TFighter::SubtractMp(int amount) { mp_ -= std::max(amount, 1); }

// Only the low 16 bits select the definition, so 0x10023 uses definition 0x23. A given parent or
// position overrides the defined ones; radius and element come from the definition, power from
// GetAttackParams, and no weapon kind is set.
TCountedPtr<THitVolume> TFighter::LaunchAttack(int attackId, TFrame8* parent, const D3DXVECTOR3* position) {
    const THitDef& def = *GetHitDef(attackId & 0xFFFF);
    TFrame8* givenParent = nullptr;
    D3DXVECTOR3 givenPosition;
    float radius = 0;
    int power = 0, element = 0, weaponKind = kNoWeaponKind;
    GetAttackParams(def, &givenParent, &givenPosition, &radius, &power, &element, &weaponKind);
    if (parent) givenParent = parent;
    if (position) givenPosition = *position;
    return MakeAttack(def, givenParent, givenPosition, def.radius, power, def.element, kNoWeaponKind);
}

// Volume kind 0 lives for def.lifetime, kind 1 for a count of hits with a re-hit delay, and kind 2
// for both. The handle stays in attackObjects_ until its Update returns false or the list is
// cleared.
TCountedPtr<THitVolume> TFighter::MakeAttack(const THitDef& def, TFrame8* parent, const D3DXVECTOR3& position,
                                             float radius, int power, int element, int weaponKind) {
    THitVolume* volume = nullptr;
    switch (def.volumeKind) {
        case 0:
            volume = new THitVolumeTimed(GetObjectId(), parent, &position, def.lifetime, def.hitFlags, element,
                                         def.statusBits, weaponKind, def.cancelMask, power, def.damageFactor, radius,
                                         def.motionRate, def.knockDivisor, def.launchSpeed, def.attackerCode);
            break;
        case 1:
            volume = new THitVolumeCounted(GetObjectId(), parent, &position, def.maxHits, def.reHitDelay, def.hitFlags,
                                           element, def.statusBits, weaponKind, def.cancelMask, power,
                                           def.damageFactor, radius, def.motionRate, def.knockDivisor,
                                           def.launchSpeed, def.attackerCode);
            break;
        case 2:
            volume = new THitVolumeCountedTimed(GetObjectId(), parent, &position, def.maxHits, def.lifetime,
                                                def.reHitDelay, def.hitFlags, element, def.statusBits, weaponKind,
                                                def.cancelMask, power, def.damageFactor, radius, def.motionRate,
                                                def.knockDivisor, def.launchSpeed, def.attackerCode);
            break;
        default:
            // A damaged definition launches nothing: no empty entry is kept in the list.
            return TCountedPtr<THitVolume>();
    }
    TCountedPtr<THitVolume> handle(volume);
    attackObjects_.push_back(handle);
    return handle;
}

// Each volume is deactivated before the list drops its handles.
void TFighter::ClearAttackObjects() {
    for (const TCountedPtr<THitVolume>& volume : attackObjects_) volume->Deactivate();
    attackObjects_.clear();
}

// Uses 1.0 times the size, whereas the hit effects sit at 1.2 times the size.
D3DXVECTOR3 TFighter::GetHeadPosition() const {
    D3DXVECTOR3 p = GetPosition();
    p.y += size_;
    return p;
}

// Every link call forwards to fighter_, which must outlive the link.
int TFighterEffectLink::GetObjectId() const { return fighter_->GetObjectId(); }

D3DXVECTOR3* TFighterEffectLink::GetPosition(D3DXVECTOR3* out) const {
    *out = fighter_->GetPosition();
    return out;
}

TFrame8* TFighterEffectLink::GetFrame() const { return fighter_->GetFramePtr(); }
TFrame8* TFighterEffectLink::GetReferenceFrame() const { return fighter_->GetReferenceFrame(); }
float TFighterEffectLink::GetSize() const { return fighter_->GetSize(); }
void TFighterEffectLink::PlaySe(int soundId) { fighter_->PlaySe(soundId); }
bool TFighterEffectLink::IsHeld() const { return fighter_->IsHeld(); }

TCountedPtr<THitVolume>& TFighterEffectLink::LaunchAttack(TCountedPtr<THitVolume>& out, std::uint16_t attackId,
                                                          TFrame8* frame, const D3DXVECTOR3* position) {
    out = fighter_->LaunchAttack(attackId, frame, position);
    return out;
}

void TFighter::ReactLight(int knockBits, int strength, bool fromFront, float motionRate, float knockDivisor,
                          int deathBits, float deathDivisor) {
    // A hit with no knock bits on a fighter already at 0 HP uses the death bits and divisor at
    // full motion rate, so the killing blow can knock the fighter down.
    if (knockBits == 0 && hp_ <= 0) {
        knockBits = deathBits;
        motionRate = 1.0f;
        knockDivisor = deathDivisor;
    }
    FlinchOrKnockDown(knockBits, strength, fromFront, motionRate, knockDivisor);
}

void TFighter::FlinchOrKnockDown(int knockBits, int strength, bool fromFront, float motionRate, float knockDivisor) {
    reactionCounter_ = 4;
    const int level = reactionLevel_;
    // The fighter resists when its current level is above flinch, is not staggered, and is at
    // least the new hit's strength; flinch and staggered always take the new reaction.
    if (level > kLevelFlinch && level != kLevelStaggered && level >= strength) {
        ResistHit();
        return;
    }
    knockDivisor_ = knockDivisor;
    motionRate_ = motionRate;
    // Only exactly one knock-down bit knocks down; both bits or none cause a flinch.
    if (knockBits == kHitKnockDown || knockBits == kHitKnockDown2) {
        KnockDown(fromFront);
    } else {
        Flinch(fromFront);
    }
}

// A down fighter gets OnHitWhileDown, an airborne one a juggle; other levels do nothing.
void TFighter::ResistHit() {
    if (reactionLevel_ == kLevelDown) {
        OnHitWhileDown();
    } else if (reactionLevel_ == kLevelAirborne) {
        Juggle();
    }
}

// The base forms only set the reaction level.
void TFighter::KnockDown(bool) { reactionLevel_ = kLevelDown; }

void TFighter::Flinch(bool) { reactionLevel_ = kLevelFlinch; }
