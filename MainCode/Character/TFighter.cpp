#include "MainCode/Character/TFighter.h"

#include <algorithm>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TCollisionWorld.h"

namespace {

// Attacks launched by id carry no weapon kind.
constexpr int kNoWeaponKind = -1;

struct ShakeStep {
    int cycles;
    int ticksPerStep;
    float amplitude;
};
// Levels 1 to 5; the pattern files use no other.
constexpr ShakeStep kShakes[] = {{4, 2, 0.025f}, {4, 2, 0.05f}, {4, 2, 0.075f}, {4, 2, 0.1f}, {20, 2, 0.15f}};
constexpr int kShakeAllAxes = 7;

constexpr int kComboDamageCap = 9999;
constexpr int kHitCountCap = 99;
constexpr int kAirborneLevel = 100000;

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
    MakeWeaponFrames(name);
}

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

void TFighter::Detach() {
    TCharacter::Detach();
    std::fill(std::begin(edges_), std::end(edges_), false);
    ClearAttackObjects();
}

void TFighter::PostUpdate() {
    UpdateWeaponFrames();
    juggledThisTick_ = false;
    UpdateAttackObjects();
    UpdateBlink();
    voiceCoolDown_ = std::max(voiceCoolDown_ - 1, 0);
}

void TFighter::ReceiveHit(THitVolume*) {
    // Temporary: hit resolution (damage, reactions, hit sounds) is not built yet; a hit on a
    // fighter changes nothing.
}

void TFighter::TestAttacksOn(TCharacter* other) {
    if (other->GetObjectId() == GetObjectId()) return;
    for (const TCountedPtr<THitVolume>& volume : attackObjects_) volume->TestTarget(other);
}

void TFighter::UpdatePatternEvents() {
    const TPatternRecord* record = patternInfo_.GetRecord(model_->GetAnimationIndex(), model_->GetAnimationTime());
    FirePatternEvents(record);
    if (record) {
        const D3DXVECTOR3& t = record->translation;
        frame_->Translate(t.x, t.y, t.z, true);
    }
}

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
    if (r.blink && !edges_[kBlinkEdge]) {
        edges_[kBlinkEdge] = true;
        BeginBlink(true, kEndlessBlink);
    } else if (!r.blink && edges_[kBlinkEdge]) {
        edges_[kBlinkEdge] = false;
        // A timed blink started elsewhere runs on.
        if (blinkDuration_ == kEndlessBlink) EndBlink();
    }
}

void TFighter::LaunchBodyAttack(const TPatternRecord& record) {
    const THitDef& def = *GetHitDef(record.bodyAttackId);
    TFrame8* parent = nullptr;
    D3DXVECTOR3 position;
    float radius = 0;
    int power = 0, element = 0, weaponKind = kNoWeaponKind;
    GetAttackParams(def, &parent, &position, &radius, &power, &element, &weaponKind);
    MakeAttack(def, parent, position, radius, power, element, weaponKind);
}

void TFighter::DispatchActionEvent(const TPatternRecord&) {
    // Temporary: the action-event codes are not built yet; every code does nothing, as an
    // unknown code does.
}

void TFighter::CameraShake(const TPatternRecord& record) {
    const int level = record.shakeLevel;
    if (level < 1 || level > 5 || !camera_) return;
    const ShakeStep& s = kShakes[level - 1];
    camera_->StartShake(s.cycles, s.ticksPerStep, s.amplitude, kShakeAllAxes);
}

void TFighter::UpdateWeaponFrames() {
    const int motion = model_->GetAnimationIndex();
    const float time = model_->GetAnimationTime();
    D3DXMATRIX m;
    weponState_.GetLeftMatrix(&m, motion, time);
    leftWeaponFrame_->SetMatrix(m);
    weponState_.GetRightMatrix(&m, motion, time);
    rightWeaponFrame_->SetMatrix(m);
}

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

void TFighter::BeginBlink(bool translucent, int duration) {
    blinkDuration_ = duration;
    blinkFalling_ = false;
    if (!translucent) return;
    model_->SetMaterialPreset(kModelPreset, -1);
    blinkAlpha_ = kBlinkAlphaLow;
    SetModelAlpha(blinkAlpha_);
}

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

void TFighter::EndBlink() {
    SetModelAlpha(1.0f);
    model_->SetMaterialPreset(kModelPreset, -1);
    blinkDuration_ = 0;
    blinkFalling_ = false;
}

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

void TFighter::ResetBattleState() {
    comboDamage_ = comboHits_ = airHits_ = groundHits_ = 0;
    currentGravity_ = gravity_;
    reactionLevel_ = 1;
    motionRate_ = 1.0f;
    staggerBy200_ = false;
    stunned_ = false;
}

void TFighter::ControlLand() {
    if (!model_->AdvanceAnimation(false, 1.0f)) SetControlMode(0);
}

void TFighter::ControlHold() {
    if (staggerBy200_) {
        --reactionCounter_;
    } else if (!model_->AdvanceAnimation(true, 1.0f)) {
        --reactionCounter_;  // the looping motion started over
    }
    if (reactionCounter_ <= 0) ResetBattleState();
}

void TFighter::AddHp(int amount) { hp_ = std::min(hp_ + std::max(amount, 1), maxHp_); }
void TFighter::SubtractHp(int amount) { hp_ -= std::max(amount, 1); }
void TFighter::AddMp(int amount) { mp_ = std::min(mp_ + std::max(amount, 1), maxMp_); }
void TFighter::SubtractMp(int amount) { mp_ -= std::max(amount, 1); }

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

void TFighter::ClearAttackObjects() {
    for (const TCountedPtr<THitVolume>& volume : attackObjects_) volume->Deactivate();
    attackObjects_.clear();
}

D3DXVECTOR3 TFighter::GetHeadPosition() const {
    D3DXVECTOR3 p = GetPosition();
    p.y += size_;
    return p;
}
