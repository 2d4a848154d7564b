/*
 * Implements the shared enemy: construction from an enemy-table record or as a copy of a pool
 * prototype, placement at a home point, levelling, a per-tick decision loop, basic states, hit
 * reactions, stealing, death drops and a floating life gauge. Each tick ControlStep checks the
 * vanish distance, then runs RunAi, which picks a table row from an observed situation and a
 * random column to get a behaviour. It then runs pattern events and the handler that SetBasicState
 * installed. Hits reset countdown_ and gaugeTimer_, which RunAi and DrawLifeGauge count down on
 * later ticks.
 */
#include "MainCode/Character/TEnemy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "MainCode/Character/TEnemyPool.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TItemPickup.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/VectorOps.h"
#include "MainCode/SoundCaches.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// Tuning constants. kAfterHit is far below -100, so the first decision after a hit takes the RunAi
// branch that forces row 20. The four bar values are the UV rectangle of the bar inside its
// texture: u runs from 0.375 to 0.609375 and v from 0.75 to 0.875.
constexpr int kMaxHpCap = 99999;
constexpr int kGaugeTicks = 200;
constexpr int kAfterHit = -1000;
constexpr int kStealAttack = 100000;
constexpr int kStealAttackPlus = 100001;
constexpr int kHealCall = 50021;
constexpr int kDeathEvent = 1001;
constexpr float kBarLeftU = 0.375f;
constexpr float kBarWidthU = 0.234375f;
constexpr float kBarTopV = 0.75f;
constexpr float kBarBottomV = 0.875f;

// Behaviour values by variant, row and column.
constexpr std::uint8_t kDecisions[2][23][10] = {
    {{1, 1, 1, 1, 1, 1, 1, 5, 6, 4}, {1, 1, 1, 2, 2, 2, 4, 4, 5, 6}, {1, 1, 1, 1, 3, 3, 3, 3, 5, 6},
     {1, 1, 4, 4, 2, 2, 2, 2, 5, 6}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, {3, 3, 3, 3, 3, 3, 3, 2, 2, 2},
     {4, 4, 4, 4, 1, 2, 5, 5, 6, 6}, {2, 2, 2, 2, 2, 4, 4, 5, 5, 6}, {6, 4, 5, 5, 6, 6, 2, 2, 2, 2},
     {2, 5, 5, 6, 6, 2, 2, 2, 2, 2}, {2, 4, 4, 4, 4, 4, 2, 2, 2, 2}, {2, 5, 5, 5, 6, 6, 6, 2, 2, 2},
     {2, 1, 1, 4, 2, 2, 2, 5, 5, 6}, {6, 1, 1, 4, 2, 2, 2, 5, 5, 6}, {6, 1, 1, 1, 1, 1, 4, 5, 5, 6},
     {6, 3, 3, 3, 3, 3, 1, 1, 1, 5}, {6, 4, 4, 4, 4, 2, 2, 5, 5, 6}, {6, 4, 4, 4, 2, 2, 2, 5, 5, 6},
     {6, 1, 1, 1, 1, 1, 1, 1, 1, 3}, {3, 1, 1, 1, 1, 1, 1, 1, 3, 3}, {3, 1, 1, 1, 1, 7, 7, 7, 7, 5},
     {6, 4, 4, 4, 4, 4, 4, 4, 4, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 5}},
    {{1, 1, 1, 1, 1, 1, 7, 5, 6, 4}, {1, 1, 1, 2, 2, 2, 4, 4, 5, 6}, {1, 1, 1, 1, 1, 3, 3, 7, 6, 5},
     {1, 1, 4, 4, 2, 2, 2, 2, 5, 6}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, {3, 3, 3, 3, 3, 3, 3, 2, 2, 2},
     {4, 4, 4, 4, 7, 7, 1, 2, 5, 6}, {2, 2, 2, 2, 7, 7, 5, 5, 6, 6}, {4, 4, 5, 5, 6, 6, 2, 2, 2, 7},
     {5, 5, 6, 6, 2, 2, 2, 2, 7, 7}, {4, 4, 4, 4, 4, 2, 2, 2, 2, 2}, {5, 5, 5, 6, 6, 6, 2, 2, 2, 2},
     {1, 1, 1, 1, 1, 4, 2, 2, 5, 6}, {1, 1, 1, 2, 2, 2, 4, 7, 5, 6}, {1, 1, 1, 1, 1, 1, 1, 4, 5, 6},
     {3, 3, 3, 1, 1, 1, 1, 1, 5, 6}, {4, 4, 2, 2, 1, 1, 5, 5, 6, 6}, {4, 4, 2, 2, 1, 1, 5, 5, 6, 6},
     {1, 1, 1, 1, 1, 1, 1, 3, 3, 7}, {1, 1, 1, 1, 1, 1, 1, 3, 3, 7}, {1, 1, 1, 1, 1, 7, 7, 7, 7, 7},
     {4, 4, 4, 4, 4, 1, 1, 7, 2, 2}, {3, 3, 3, 3, 3, 3, 3, 3, 5, 6}},
};


// Masks off the sign bit, so the result is a non-negative float anywhere from 0 to 2^31-1, not a
// value in 0-1. It is only used as a raw direction component or angle.
float Draw01() { return static_cast<float>(TRandom::Next() & 0x7FFFFFFF); }

// For example, a set "x" with the suffix "_se.tbl" resolves to the table folder followed by
// "char/x_se.tbl".
std::string SoundTablePath(const std::string& set, const char* suffix) {
    return GetTableFolder() + "char/" + set + suffix;
}

}  // namespace

// Current and base stats both start from the record, and level_ starts at baseLevel_.
// territoryRadius_ is FLT_MAX until Place sets it, so an unplaced enemy is never outside its
// territory. Both gauge sprites load their textures here, and each sound set reads its own table
// built from the record's sound-set name.
TEnemy::TEnemy(const TEnemyRecord& r, std::uint8_t variant)
    : TFighter(r.id, r.size, static_cast<float>(r.shadow), r.characterA != 0, r.characterB != 0, r.gravity,
               r.susceptibility[0] != 0, r.susceptibility[1] != 0, r.susceptibility[2] != 0, r.maxHp, r.hp, r.maxMp,
               r.mp, r.stats[0], r.stats[1], r.stats[2], r.stats[3], r.rates[0], r.rates[1], r.rates[2], r.rates[3],
               r.rates[4], r.rates[5], r.model),
      variant_(variant),
      baseLevel_(r.baseLevel),
      level_(r.baseLevel),
      expFactor_(r.expFactor),
      baseStats_{r.stats[0], r.stats[1], r.stats[2], r.stats[3]},
      baseMaxHp_(r.maxHp),
      baseMaxMp_(r.maxMp),
      growth_{r.growth[0], r.growth[1], r.growth[2], r.growth[3], r.growth[4]},
      gold_(r.gold),
      commonItem_(r.commonItem),
      rareItem_(r.rareItem),
      commonChance_(r.commonChance),
      rareChance_(r.rareChance),
      territoryRadius_(FLT_MAX),
      gaugeFrame_(std::make_unique<TSprite8>("sprite.ptx/guage08", D3DPOOL_MANAGED, 0)),
      gaugeBar_(std::make_unique<TSprite8>("sprite.ptx/bar00", D3DPOOL_MANAGED, 0)),
      seSet_(SoundCache(0), SoundTablePath(r.soundSet, "_se.tbl")),
      voiceSet_(SoundCache(1), SoundTablePath(r.soundSet, "_vc.tbl")) {}

// Builds a pool clone from a prototype. The prototype's current level, stats and maximum HP/MP
// become the clone's base values, so SetLevel on the clone grows from whatever level the prototype
// already had. The sprites are created empty and filled by Assign below rather than by loading
// their textures again.
TEnemy::TEnemy(const TEnemy& p)
    : TFighter(p),
      variant_(p.variant_),
      baseLevel_(p.level_),
      level_(p.level_),
      expFactor_(p.expFactor_),
      baseStats_{p.str_, p.vit_, p.int_, p.men_},
      baseMaxHp_(p.maxHp_),
      baseMaxMp_(p.maxMp_),
      growth_{p.growth_[0], p.growth_[1], p.growth_[2], p.growth_[3], p.growth_[4]},
      gold_(p.gold_),
      commonItem_(p.commonItem_),
      rareItem_(p.rareItem_),
      commonChance_(p.commonChance_),
      rareChance_(p.rareChance_),
      territoryRadius_(p.territoryRadius_),
      gaugeFrame_(std::make_unique<TSprite8>()),
      gaugeBar_(std::make_unique<TSprite8>()),
      seSet_(p.seSet_),
      voiceSet_(p.voiceSet_),
      actionCount_(p.actionCount_) {
    // Each clone owns its own sprite objects, so changing one clone's bar texture rectangle in
    // DrawLifeGauge does not touch the prototype.
    gaugeFrame_->Assign(*p.gaugeFrame_);
    gaugeBar_->Assign(*p.gaugeBar_);
}

TEnemy::~TEnemy() = default;

TPartyMember* TEnemy::GetPlayer() const { return scene_ ? scene_->GetPlayer() : nullptr; }

// Attaches the enemy first so GetPlayer and the scene camera are available to the steps that
// follow.
void TEnemy::Place(TFieldScene* scene, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, float radius,
                   bool fixed) {
    Attach(scene);
    frame_->SetPosition(*position);
    TPartyMember* player = GetPlayer();
    // A zero direction means "face the player": the frame looks at the player and then turns half
    // a turn about the up axis. With no player the orientation is left as it was.
    if (direction->x == 0 && direction->y == 0 && direction->z == 0) {
        if (player) {
            frame_->LookAtFrame(GetReferenceFrame(), player->GetFramePtr(), 0);
            frame_->Rotate(D3DXVECTOR3(0, 1, 0), D3DX_PI, true);
        }
    } else {
        // Only the horizontal part of the direction is used. A purely vertical direction has zero
        // length here and leaves the orientation unchanged instead of dividing by zero.
        D3DXVECTOR3 flat(direction->x, 0, direction->z);
        const float len = std::sqrt(flat.x * flat.x + flat.z * flat.z);
        if (len > 0) {
            flat /= len;
            frame_->SetDirection(flat, D3DXVECTOR3(0, 1, 0));
        }
    }
    territoryRadius_ = radius;
    home_ = *position;
    gaugeTimer_ = 0;
    // Resets the bar to its full width until the next gauge draw.
    gaugeBar_->SetTexRect(kBarLeftU, kBarTopV, kBarLeftU + kBarWidthU, kBarBottomV);
    camera_ = scene && scene->GetCamera() ? scene->GetCamera()->GetEngineCamera() : nullptr;
    alive_ = true;
    // A fixed enemy starts in state 0 right away. Any other enemy plays the appear state first,
    // during which it makes no decisions and cannot vanish.
    SetBasicState(fixed ? 0 : kStateAppear);
}

// The delta is relative to baseLevel_, not to the current level, so calling this twice does not
// stack. Example: baseLevel_ 5 and delta 0 give L=5 and growthBase=5*25=125. A growth_ of 200 adds
// 125*0.2=25, and a base stat of 10 becomes 2*(25+10)=70. HP uses growth_[4] without the doubling.
// Only the four stats and HP are recomputed.
void TEnemy::SetLevel(int delta) {
    const int L = baseLevel_ + delta;
    level_ = L;
    int* stats[4] = {&str_, &vit_, &int_, &men_};
    const double growthBase = static_cast<double>(L) * (L + 20);
    for (int i = 0; i < 4; ++i)
        *stats[i] = 2 * static_cast<int>(growthBase * (growth_[i] * 0.001) + baseStats_[i]);
    const int v = static_cast<int>(growthBase * (growth_[4] * 0.001) + baseMaxHp_);
    // HP never stands above the maximum the gauge measures it against.
    maxHp_ = std::min(v, kMaxHpCap);
    // Levelling always refills HP to the new maximum.
    hp_ = maxHp_;
}

// Example: 300 HP of 1200 gives 0.25. The clamp keeps overheal or negative HP during the death
// count inside the bar. A zero maximum gives an empty bar instead of a division by zero.
float TEnemy::GetGaugeFill() const {
    if (maxHp_ <= 0) return 0.0f;
    return std::clamp(static_cast<float>(hp_) / static_cast<float>(maxHp_), 0.0f, 1.0f);
}

// gaugeTimer_ is set to 200 by ReceiveHit and drops once per call, so the gauge shows for 199
// draws after the last hit. When it runs out, or the enemy dies, it is pinned at 0 so it cannot go
// negative.
void TEnemy::DrawLifeGauge() {
    if (--gaugeTimer_ <= 0 || !alive_) {
        gaugeTimer_ = 0;
        return;
    }
    if (!camera_ || !model_) return;
    D3DXMATRIX world;
    frame_->GetWorldMatrix(&world);
    TMeshSphere sphere;
    model_->GetBoundingSphere(&sphere, &world);
    // Skips the draw when the bounding sphere is outside the camera view. This also avoids
    // projecting points that lie behind the eye.
    if (!camera_->IsSphereVisible(sphere.centre, sphere.radius)) return;
    D3DXVECTOR4 p;
    // Projects the sphere centre to clip space. A w of zero would make the perspective divide
    // below meaningless.
    D3DXVec3Transform(&p, &sphere.centre, camera_->GetViewProjectionMatrix());
    if (p.w == 0) return;
    // Defaults to a 640x480 viewport when there is no device to query.
    D3DVIEWPORT8 viewport{0, 0, 640, 480, 0, 1};
    if (IDirect3DDevice8* device = TD3D8::GetDevice()) device->GetViewport(&viewport);
    // Maps normalised device coordinates to pixels, with y flipped. Example: p.x/p.w = 0 on a
    // 640-wide viewport gives sx = 320.
    const float sx = (p.x / p.w + 1) * viewport.Width * 0.5f;
    const float sy = (1 - p.y / p.w) * viewport.Height * 0.5f;
    const float fill = GetGaugeFill();
    gaugeBar_->SetTexRect(kBarLeftU, kBarTopV, kBarLeftU + kBarWidthU * fill, kBarBottomV);  // the right edge follows the HP left
    // Scales the sprite sizes from the virtual screen to the real one. A zero virtual size falls
    // back to a scale of 1.
    int vw = 640, vh = 480, w = 640, h = 480;
    TSprite8::GetScreenSize(vw, vh, w, h);
    const float scaleX = vw ? static_cast<float>(w) / vw : 1.0f;
    const float scaleY = vh ? static_cast<float>(h) / vh : 1.0f;
    TSprite8::SetBlendMode(1);
    gaugeFrame_->Draw(sx, sy, gaugeFrame_->GetWidth() * scaleX,
                      gaugeFrame_->GetHeight() * scaleY, true);
    // The bar sits 2 units inside the frame. Its drawn width is 60*fill while its texture
    // rectangle shrinks by the same fraction, so the image is cropped rather than squashed.
    gaugeBar_->Draw(sx + 2 * scaleX, sy + 2 * scaleY, 60 * fill * scaleX, 4 * scaleY, true);
}

// The order matters. The decision runs before the state handler, so a state chosen this tick also
// gets its first step this tick. alive_ is returned after the handler because StateDown may clear
// it.
bool TEnemy::ControlStep() {
    if (ShouldVanish()) {
        alive_ = false;
        return false;
    }
    RunAi();
    UpdatePatternEvents();
    (this->*stateHandler_)();
    PostUpdate();
    return alive_;
}

// Appearing enemies and type ids at or above kStoryTypes are never culled. Without a player or a
// pool, nothing is culled either.
bool TEnemy::ShouldVanish() {
    if (basicState_ == kStateAppear || GetKind() >= kStoryTypes) return false;
    TPartyMember* player = GetPlayer();
    if (!player || !pool_) return false;
    return Distance(GetPosition(), player->GetPosition()) > pool_->GetMaxSpawnDistance();
}

bool TEnemy::IsOutsideTerritory() { return Distance(GetPosition(), home_) > territoryRadius_; }

// In player modes 3 and 4 the enemy aims at one of two target frames the player offers: the first
// when within 3 units, the second when farther away. In every other mode it aims at the player's
// own frame.
TFrame8* TEnemy::GetTargetFrame() const {
    TPartyMember* player = GetPlayer();
    if (!player) return nullptr;
    const int mode = player->GetControlMode();
    if (mode == 3 || mode == 4) {
        return Distance(player->GetPosition(), GetPosition()) <= 3.0f ? player->GetEnemyTarget0Frame()
                                                                      : player->GetEnemyTarget1Frame();
    }
    return player->GetFramePtr();
}

void TEnemy::FaceTarget() {
    if (TFrame8* target = GetTargetFrame()) TurnTowardFrame(target);
}

// Measures from the player's centre to the enemy's centre, each raised by its size. A positive dot
// product with the player's front means the enemy is ahead of the player. It counts as behind only
// while the player is in control modes 3 through 6.
bool TEnemy::IsBehindMovingPlayer() const {
    TPartyMember* player = GetPlayer();
    if (!player) return false;
    const D3DXVECTOR3 f = player->GetFrontVector();
    const D3DXVECTOR3 d = (GetPosition() + D3DXVECTOR3(0, size_, 0)) -
                          (player->GetPosition() + D3DXVECTOR3(0, player->GetSize(), 0));
    if (d.x * f.x + d.y * f.y + d.z * f.z > 0) return false;
    const int mode = player->GetControlMode();
    return mode >= 3 && mode <= 6;
}

void TEnemy::PlaySe(int id) {
    // An id the set never loaded plays nothing rather than whatever the cache holds.
    if (PlaysIn(id, seSet_)) seSet_.GetCache()->Restart(static_cast<unsigned>(id));
}

// The cool-down becomes the clip length times 0.0625; for example, a length of 320 gives 20. A
// voice is refused while the cool-down is positive. StateDown also waits for it to reach zero
// before finishing a death.
void TEnemy::PlayVoice(int id) {
    if (voiceCoolDown_ > 0 || !PlaysIn(id, voiceSet_)) return;
    voiceCoolDown_ = static_cast<int>(voiceSet_.GetCache()->GetLength(static_cast<unsigned>(id)) * 0.0625);
    voiceSet_.GetCache()->Restart(static_cast<unsigned>(id));
}

// Setting countdown_ to kAfterHit lets the next decision use the post-hit row. The counter also
// keeps counting down while the enemy is reacting, because RunAi decrements it before checking the
// reaction level.
void TEnemy::ReceiveHit(THitVolume* volume) {
    TFighter::ReceiveHit(volume);
    TrySteal(volume);
    if (TPartyMember* player = GetPlayer()) player->ShowComboCounter(this);
    gaugeTimer_ = kGaugeTicks;
    countdown_ = kAfterHit;
}

void TEnemy::TrySteal(THitVolume* volume) { TrySteal(volume->GetAttackerCode()); }

// Only the two steal attack codes try a steal, and only once per enemy. The factor is 1.2 for the
// stronger code. It is tripled at exactly 7 combo hits and doubled at 10 or more.
void TEnemy::TrySteal(int attack) {
    if (stolen_) return;
    double factor;
    if (attack == kStealAttack) factor = 1.0;
    else if (attack == kStealAttackPlus) factor = 1.2;
    else return;
    if (comboHits_ == 7) factor *= 3;
    else if (comboHits_ >= 10) factor *= 2;
    // The chance is in millionths. Example: commonChance_ 0.05 and factor 1.2 give 60000, a 6%
    // roll.
    const int chance = static_cast<int>(factor * commonChance_ * 1000000);
    int item = 0;
    int amount = 0;
    if (commonItem_ != 0 && static_cast<int>(TRandom::Next() % 1000000) < chance) {
        // When the item roll succeeds on the -1 marker, nothing is stolen and there is no gold
        // fallback.
        if (commonItem_ == -1) return;
        item = commonItem_;
    } else {
        // The gold branch needs a coin flip, then takes a random amount below 10% of gold_.
        // Example: 95 gold gives a limit of 9 and an amount from 0 to 8, where 0 steals nothing.
        // Below 10 gold the limit is 0 and nothing can be taken.
        if (gold_ <= 0) return;
        if ((TRandom::Next() & 1) == 0) return;
        const int limit = static_cast<int>(gold_ * 0.1);
        if (limit <= 0) return;
        amount = static_cast<int>(TRandom::Next() % static_cast<unsigned>(limit));
        if (amount == 0) return;
    }
    // Clearing commonItem_ after an item steal means DropOnDeath skips the common-item branch
    // later, so the same item cannot be gained twice.
    stolen_ = true;
    if (item) commonItem_ = 0;
    TPartyMember* player = GetPlayer();
    if (effectManager_) {
        const float red[4] = {1.0f, 0.2f, 0.3f, 1.0f};
        const float green[4] = {0.2f, 1.0f, 0.5f, 1.0f};
        const D3DXVECTOR3 up(0, 1, 0), scale(1.5f, 1.5f, 1.5f);
        D3DXVECTOR3 at = GetPosition() + D3DXVECTOR3(0, size_, 0);
        effectManager_->Spawn(104, &at, &up, GetReferenceFrame(), scene_, red, &scale);
        if (player) {
            D3DXVECTOR3 head = player->GetHeadPosition();
            effectManager_->Spawn(105, &head, &up, GetReferenceFrame(), scene_, green, &scale);
        }
    }
    if (player) player->PlaySe(217);
    TGetRender* notices = scene_ ? scene_->GetNoticeWindow() : nullptr;
    if (item) {
        GetGameData()->AddItem(item, 1);
        if (notices) notices->PushItemStolen(item);
    } else {
        GetGameData()->AddGold(static_cast<std::uint32_t>(amount));
        if (notices) notices->PushMoneyStolen(amount);
    }
}

// Tries the rare item first, then the common item, then gold, each with its own independent roll.
// A -1 item that wins its roll ends the drop with nothing at all.
void TEnemy::DropOnDeath() {
    int item = 0;
    int amount = 0;
    if (rareItem_ != 0 && static_cast<int>(TRandom::Next() % 1000000) < static_cast<int>(rareChance_ * 1000000)) {
        if (rareItem_ == -1) return;
        item = rareItem_;
    } else if (commonItem_ != 0 &&
               static_cast<int>(TRandom::Next() % 1000000) < static_cast<int>(commonChance_ * 1000000)) {
        if (commonItem_ == -1) return;
        item = commonItem_;
    } else {
        // Gold drops on a coin flip. The amount is gold_ reduced by 0-29%, plus 0-9, plus 1.
        // Example: 100 gold with r2%30 = 29 and r1%10 = 0 gives 0 + 71 + 1 = 72, and the largest
        // possible drop is 9 + 100 + 1 = 110. r2 is drawn before r1, and swapping the draws
        // changes the result for a given random sequence.
        if (gold_ <= 0 || (TRandom::Next() & 1) == 0) return;
        const std::uint32_t r2 = TRandom::Next();
        const std::uint32_t r1 = TRandom::Next();
        amount = static_cast<int>((r1 % 10) + gold_ * (1 - (r2 % 30) * 0.01) + 1);
    }
    if (!scene_) return;
    const D3DXVECTOR3 at = GetPosition();
    // The drop becomes a pickup object added to the scene's events. An item pickup passes -1 for
    // the amount, and a gold pickup passes -1 for the item.
    scene_->AddEvent(TCountedPtr<TFieldObject>(item ? new TItemPickup(scene_, item, -1, -1, &at)
                                                    : new TItemPickup(scene_, -1, -1, amount, &at)));
}

// The base class handles every record first. Only the heal code does more here: it heals each pool
// enemy found near this enemy's raised centre.
void TEnemy::DispatchActionEvent(const TPatternRecord& record) {
    TFighter::DispatchActionEvent(record);
    if (record.actionCode != kHealCall || !pool_) return;
    const D3DXVECTOR3 raised = GetPosition() + D3DXVECTOR3(0, size_, 0);
    int found[10];
    // Up to 10 ids are returned, and the loop below stops at the first -1.
    pool_->FindEnemiesInRange(&raised, 10000.0f, found, 10);
    const float tint[4] = {0.8f, 0.8f, 0.5f, 1.0f};
    const D3DXVECTOR3 forward(0, 0, 1), up(0, 1, 0), one(1, 1, 1), tall(1, 3, 1), wide(2.5f, 2.5f, 2.5f);
    for (int id : found) {
        if (id == -1) break;
        TCountedPtr<TEnemy> e = pool_->GetEnemy(id);
        if (!e) continue;
        if (effectManager_) {
            D3DXVECTOR3 at = e->GetPosition();
            effectManager_->Spawn(906, &at, &forward, GetReferenceFrame(), scene_, tint, &one);
            D3DXVECTOR3 low = at + D3DXVECTOR3(0, 0.01f, 0);
            effectManager_->Spawn(107, &low, &up, GetReferenceFrame(), scene_, tint, &tall);
            D3DXVECTOR3 high = at + D3DXVECTOR3(0, e->GetSize(), 0);
            D3DXVECTOR3 spin(0, 0, Draw01());
            effectManager_->Spawn(103, &high, &spin, GetReferenceFrame(), scene_, tint, &wide);
            // This spark sits in front of the caster, using the caster's size and front vector,
            // not the healed enemy's, so it repeats at the same spot for every target.
            D3DXVECTOR3 front = at + D3DXVECTOR3(0, 1.2f * size_, 0) + 0.8f * GetFrontVector();
            effectManager_->Spawn(5, &front, &forward, GetReferenceFrame(), scene_, effect_util::kWhite, &one);
        }
        // Each healed enemy gets a flat 600 HP and its own sound restart.
        e->AddHp(600);
        PlaySe(503);
    }
}

void TEnemy::TakeDamage(int damage) {
    TFighter::TakeDamage(damage);
    if (TPartyMember* player = GetPlayer()) player->MergeBattleRecords(this);
}

void TEnemy::ResetBattleState() {
    TFighter::ResetBattleState();
    SetBasicState(0);
    RunAi();
}

// Parent selector 1 uses the left weapon frame, 2 the right, and anything else the body frame.
// Hits flagged as magic draw power from the INT stat, all others from the STR stat. Enemies report
// no weapon kind (-1).
void TEnemy::GetAttackParams(const THitDef& def, TFrame8** parent, D3DXVECTOR3* position, float* radius,
                             int* power, int* element, int* weaponKind) {
    *parent = def.parentSelector == 1   ? GetLeftWeaponFrame()
              : def.parentSelector == 2 ? GetRightWeaponFrame()
                                        : GetFramePtr();
    *position = def.position;
    *radius = def.radius;
    *power = (def.hitFlags & kHitMagic) ? GetInt() : GetStr();
    *element = def.element;
    *weaponKind = -1;
}

// Runs the shared hit effects before the enemy's own extra effects, which need an effect manager.
void TEnemy::SpawnHitEffectHeavy(int, int, int element, int) {
    SpawnHitEffects(element);
    if (!effectManager_) return;
    const D3DXVECTOR3 at = GetPosition() + D3DXVECTOR3(0, 1.2f * size_, 0);
    const float blue[4] = {0.6f, 0.6f, 0.9f, 1.0f};
    D3DXVECTOR3 axis;
    frame_->GetLocalAxis(&axis, 3);
    D3DXVECTOR3 p = at;
    const D3DXVECTOR3 big(2.5f, 2.5f, 2.5f), mid(1.5f, 1.5f, 1.5f), huge(6, 6, 6);
    effectManager_->Spawn(100, &p, &axis, GetReferenceFrame(), scene_, blue, &big);
    // Draw01 never returns a negative value, so these two sparks always point into the positive
    // octant.
    for (int i = 0; i < 2; ++i) {
        const float x = Draw01(), y = Draw01(), z = Draw01();
        D3DXVECTOR3 d(x, y, z);
        effectManager_->Spawn(104, &p, &d, GetReferenceFrame(), scene_, effect_util::kWhite, &mid);
    }
    // Casting to signed 32-bit values allows negative components, so after normalising, this flash
    // can point in any direction.
    const float x = static_cast<float>(static_cast<std::int32_t>(TRandom::Next()));
    const float y = static_cast<float>(static_cast<std::int32_t>(TRandom::Next()));
    const float z = static_cast<float>(static_cast<std::int32_t>(TRandom::Next()));
    D3DXVECTOR3 d(x, y, z);
    D3DXVec3Normalize(&d, &d);
    effectManager_->Spawn(101, &p, &d, GetReferenceFrame(), scene_, blue, &huge);
}

// ---- Decisions ----

int TEnemy::DecisionValue(int variant, int row, int column) { return kDecisions[variant ? 1 : 0][row][column]; }

// With no player it returns the default situation: distance 0 and every flag false. The distance
// is measured to the target frame's world position when there is one, and to the player's position
// otherwise.
TEnemySituation TEnemy::Observe() const {
    TEnemySituation s;
    TPartyMember* player = GetPlayer();
    if (!player) return s;
    D3DXVECTOR3 target = player->GetPosition();
    if (TFrame8* f = GetTargetFrame()) f->GetWorldPosition(&target);
    s.dist = Distance(GetPosition(), target);
    s.attackRange = 1.3f * (player->GetSize() + size_);
    // IsOutsideTerritory is not const because it is virtual and overridable, hence the cast. It
    // only reads state here.
    s.outsideTerritory = const_cast<TEnemy*>(this)->IsOutsideTerritory();
    s.crowded = player->GetNeighbourCount() > 1;
    // The enemy counts as outlevelled only when the player leads by more than 10 levels and the
    // enemy's type id is below kStoryTypes.
    s.outlevelled = player->GetLevel() - level_ > 10 && GetKind() < kStoryTypes;
    s.behind = IsBehindMovingPlayer();
    s.playerReeling = player->GetReactionLevel() != 1 && player->GetHp() > 0;
    s.playerActing = player->GetControlMode() == TPartyMember::kModeAction &&
                     (player->GetActionState() < 5 || player->GetActionState() > 24);
    s.playerTranslucent = player->GetBlinkDuration() != 0;
    s.selfTranslucent = blinkDuration_ != 0;
    return s;
}

// The checks are ordered by band: far, outside territory, beyond 3, between attack range and 3,
// and within attack range. Example: sizes 1 and 0.5 give A=1.95, and a distance of 2.5 with no
// flags set returns row 2. When A is 3 or more the middle band is empty. A distance of exactly 3
// that is also beyond A matches no band and falls through to row 0.
int TEnemy::PickRow(const TEnemySituation& s) {
    const float A = s.attackRange;
    if (s.dist >= 8) return 22;
    if (s.outsideTerritory) return s.dist > A ? 21 : (s.crowded ? 1 : 0);
    if (s.dist > 3) return s.outlevelled ? 17 : (s.crowded ? 5 : 4);
    if (A < s.dist && s.dist < 3) {
        if (s.behind) return 19;
        if (s.outlevelled) return 17;
        if (s.playerReeling) return 13;
        if (s.playerActing) return s.crowded ? 11 : 9;
        if (s.playerTranslucent) return 7;
        if (s.selfTranslucent) return 15;
        return s.crowded ? 3 : 2;
    }
    if (s.dist <= A) {
        if (s.behind) return 18;
        if (s.outlevelled) return 16;
        if (s.playerReeling) return 12;
        if (s.playerActing) return s.crowded ? 10 : 8;
        if (s.playerTranslucent) return 6;
        if (s.selfTranslucent) return 14;
        return s.crowded ? 1 : 0;
    }
    return 0;
}

// countdown_ drops on every call, even while reacting. Any reaction level other than 1 forces
// behaviour 0 and skips both deciding and running a behaviour.
void TEnemy::RunAi() {
    --countdown_;
    if (reactionLevel_ != 1) {
        SetBehaviour(0);
        return;
    }
    const TEnemySituation s = Observe();
    // A new decision is taken only outside the action and appear states, once the countdown has
    // reached zero or below. Each decision holds for 40 to 69 calls.
    if (!(basicState_ == kStateAction || basicState_ == kStateAppear || countdown_ > 0)) {
        int row;
        if (countdown_ <= -100) {
            countdown_ = 40 + static_cast<int>(TRandom::Next() % 30);
            row = 20;
        } else {
            countdown_ = 40 + static_cast<int>(TRandom::Next() % 30);
            row = PickRow(s);
        }
        // The column is a uniform random 0-9. Values 0 and 1 start an attack right away.
        SetBehaviour(DecisionValue(variant_, row, static_cast<int>(TRandom::Next() % 10)));
        if (behaviour_ <= 1) ChooseAction(s.dist);
    }
    RunBehaviour();
    // These two behaviours can end early. A retreat stops when the enemy is inside its territory,
    // not outlevelled and farther than 3. An approach stops within 1.1 times the combined sizes.
    // Zeroing the countdown makes the next call decide again.
    if (behaviour_ == 4) {
        if (!s.outsideTerritory && !s.outlevelled && s.dist > 3) countdown_ = 0;
    } else if (behaviour_ == 3) {
        TPartyMember* player = GetPlayer();
        const float contact = player ? 1.1f * (player->GetSize() + size_) : 0.0f;
        if (s.dist <= contact) countdown_ = 0;
    }
}

void TEnemy::ChooseAction(float) {
    FaceTarget();
    // The max with 1 keeps the modulo from dividing by zero when actionCount_ is 0 or negative.
    StartAction(static_cast<int>(TRandom::Next() % static_cast<unsigned>(std::max(actionCount_, 1))));
}

void TEnemy::SetBehaviour(int value) { behaviour_ = std::clamp(value, 0, kBehaviourCount - 1); }

void TEnemy::RunBehaviour() {
    if (behaviour_ <= 1) return;
    FaceTarget();
    if (behaviour_ == 7) {
        if (blinkDuration_ == 0) BeginBlink(true, 80 + static_cast<int>(TRandom::Next() % 60));
        return;
    }
    // Stand, approach, retreat and the two motions are basic states 0-4.
    const int state = behaviour_ - 2;
    // Only changes state when it differs, so a held behaviour does not restart its animation every
    // tick.
    if (basicState_ != state) SetBasicState(state);
}

// ---- States ----

void TEnemy::SetBasicState(int state) {
    // Index 0-16 maps each basic state to its per-tick handler. States 0-4 share the looping
    // handler, and pairs 5/6, 7/8 and 9/10 share a handler that reads basicState_ to pick a
    // direction.
    static const Handler kStates[17] = {
        &TEnemy::StateLoop,     &TEnemy::StateLoop,    &TEnemy::StateLoop,    &TEnemy::StateLoop,
        &TEnemy::StateLoop,     &TEnemy::StateFlinch,  &TEnemy::StateFlinch,  &TEnemy::StateKnocked,
        &TEnemy::StateKnocked,  &TEnemy::StateDown,    &TEnemy::StateDown,    &TEnemy::StateLaunched,
        &TEnemy::StateFalling,  &TEnemy::StateLanding, &TEnemy::StateHeld,    &TEnemy::StateAppear,
        &TEnemy::StateAction,
    };
    // An out-of-range state is ignored, leaving the current state and handler in place.
    if (state < 0 || state > 16) return;
    basicState_ = state;
    controlMode_ = state;
    stateHandler_ = kStates[state];
    // The state number doubles as the animation index, and it is skipped when the model has fewer
    // animations.
    if (model_ && state < model_->GetAnimationCount()) model_->SetAnimation(state);
}

void TEnemy::StartAction(int action) {
    // Action n uses table entry n+1, clamped to 1..ActionTableSize(). Its motion index is
    // 15+entry. Example: action 0 gives entry 1 and motion 16; action 9 with a table size of 7
    // gives entry 7 and motion 22.
    const int entry = std::clamp(action + 1, 1, ActionTableSize());
    // Setting the state first installs the action handler and the default animation. The motion
    // set below then overrides that animation.
    SetBasicState(kStateAction);
    actionState_ = entry;
    actionHandler_ = ActionHandler(entry);
    const int motion = 15 + entry;
    if (model_ && motion < model_->GetAnimationCount()) model_->SetAnimation(motion);
}

void TEnemy::RunAction() {
    if (actionHandler_) (this->*actionHandler_)();
}

void TEnemy::FinishMotion(int next) {
    // A false return from AdvanceAnimation is treated as the end of the motion. Zeroing the
    // countdown before RunAi forces a fresh decision on this same tick.
    if (model_->AdvanceAnimation(false, 1.0f)) return;
    SetBasicState(next);
    countdown_ = 0;
    RunAi();
}

void TEnemy::StateLoop() { model_->AdvanceAnimation(true, 1.0f); }

// The push shrinks as the motion runs. Example: 21 frames at time 5 with a divisor of 120 and a
// rate of 1 moves 15/120 = 0.125 along local z. A zero divisor or an invalid animation index means
// no movement.
void TEnemy::Slide(float sign, float rate) {
    if (knockDivisor_ == 0) return;
    const int index = model_->GetAnimationIndex();
    if (index < 0 || index >= model_->GetAnimationCount()) return;
    const int n = model_->GetGeometry()->GetAnimation(index).frameCount;
    const float t = model_->GetAnimationTime();
    if (t < n - 1) frame_->Translate(0, 0, sign * ((n - 1) - t) / knockDivisor_ * rate, true);
}

void TEnemy::StateFlinch() {
    Slide(basicState_ == 5 ? 1.0f : -1.0f, motionRate_);
    if (!model_->AdvanceAnimation(false, motionRate_)) ResetBattleState();
}

// A forward knock (7) lands in down state 9, and a backward knock (8) in state 10. The motion rate
// resets to 1 for the down state.
void TEnemy::StateKnocked() {
    const bool forward = basicState_ == 7;
    Slide(forward ? 1.0f : -1.0f, motionRate_);
    if (!model_->AdvanceAnimation(false, 1.0f)) {
        motionRate_ = 1.0f;
        SetBasicState(forward ? 9 : 10);
    }
}

// While HP is left, getting up ends in a reset and a blink of 30-89 ticks. At zero HP or less, HP
// keeps dropping by 1 per tick as a death count: from 0 it takes 15 ticks to reach -15. The death
// then also waits for any voice cool-down.
void TEnemy::StateDown() {
    if (hp_ > 0) {
        if (!model_->AdvanceAnimation(false, 1.0f)) {
            ResetBattleState();
            BeginBlink(true, 30 + static_cast<int>(TRandom::Next() % 60));
        }
        return;
    }
    hp_ -= 1;
    if (hp_ <= -15 && voiceCoolDown_ <= 0 && alive_) {
        TPatternRecord death;
        death.actionCode = kDeathEvent;
        DispatchActionEvent(death);
        // Clearing alive_ before the drop and reward stops them from repeating on later ticks, and
        // it makes ControlStep report removal.
        alive_ = false;
        DropOnDeath();
        if (TPartyMember* player = GetPlayer()) player->GainFromEnemy(this);
    }
}

// The launch chain is launched (11) to falling (12) once vertical velocity stops rising, then
// landing (13) on ground contact, then down (9).
void TEnemy::StateLaunched() {
    if (knockDivisor_ != 0) frame_->Translate(0, 0, 0.8f / knockDivisor_, true);
    model_->AdvanceAnimation(false, 1.0f);
    if (velocity_.y <= 0) SetBasicState(12);
}

void TEnemy::StateFalling() {
    if (knockDivisor_ != 0) frame_->Translate(0, 0, 0.8f / knockDivisor_, true);
    model_->AdvanceAnimation(false, 1.0f);
    if (groundContact_) SetBasicState(13);
}

void TEnemy::StateLanding() {
    if (!model_->AdvanceAnimation(false, 1.0f)) {
        motionRate_ = 1.0f;
        SetBasicState(9);
    }
}

// A timed hold counts down every tick from 400. An untimed hold counts down only on ticks where
// the looping advance returns false, starting from 4.
void TEnemy::StateHeld() {
    if (staggerBy200_) {
        --reactionCounter_;
    } else if (!model_->AdvanceAnimation(true, 1.0f)) {
        --reactionCounter_;
    }
    if (reactionCounter_ <= 0) ResetBattleState();
}

void TEnemy::StateAppear() {
    if (!model_->AdvanceAnimation(false, 1.0f)) SetBasicState(0);
}

// ---- Reactions ----

void TEnemy::BeginReaction(int hitType, int damage, int knockBits, int element, int weaponKind) {
    // The lock target is fetched from the pool by this enemy's own object id, so the player locks
    // onto the pooled copy. Damage comes last, after the effects.
    TPartyMember* player = GetPlayer();
    if (player && pool_) player->SetLockTarget(pool_->GetEnemy(GetObjectId()));
    SpawnReactionEffects(hitType, damage, knockBits, element, weaponKind);
    TakeDamage(damage);
}

void TEnemy::KnockDown(bool fromFront) {
    TFighter::KnockDown(fromFront);
    SetBasicState(fromFront ? 7 : 8);
}

void TEnemy::Flinch(bool fromFront) {
    TFighter::Flinch(fromFront);
    SetBasicState(fromFront ? 5 : 6);
}

// Both light reactions go through ReactLight. Type 1 uses the kHitKnockDown2 kind with a divisor
// of 120, and type 2 uses kHitKnockDown with 0.
void TEnemy::React1(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                    float knockDivisor, int damage) {
    BeginReaction(1, damage, knockBits, element, weaponKind);
    ReactLight(knockBits, strength, fromFront, motionRate, knockDivisor, kHitKnockDown2, 120.0f);
}

void TEnemy::React2(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                    float knockDivisor, int damage) {
    BeginReaction(2, damage, knockBits, element, weaponKind);
    ReactLight(knockBits, strength, fromFront, motionRate, knockDivisor, kHitKnockDown, 0.0f);
}

// Switches to the launched state only when LaunchByHit returns true.
void TEnemy::React4(int element, int weaponKind, int knockBits, int, bool, float, float knockDivisor,
                    float launchSpeed, int damage) {
    BeginReaction(4, damage, knockBits, element, weaponKind);
    if (LaunchByHit(knockDivisor, launchSpeed)) SetBasicState(kStateLaunched);
}

void TEnemy::React8(int element, int weaponKind, int knockBits, int strength, bool timedHold, bool fromFront,
                    float motionRate, float knockDivisor, int damage) {
    stunned_ = true;
    BeginReaction(8, damage, knockBits, element, weaponKind);
    if (knockBits == 0 && hp_ <= 0) {
        // The killing blow falls as an ordinary hit; its damage was counted once already.
        FlinchOrKnockDown(kHitKnockDown, strength, fromFront, 1.0f, 120.0f);
        return;
    }
    // Hold length: 400 ticks for a timed hold, 4 counts otherwise.
    reactionCounter_ = timedHold ? 400 : 4;
    const int L = reactionLevel_;
    // Holding an already staggered enemy knocks it down instead. A level other than 1 that is at
    // least the hit's strength resists the hold entirely.
    if (L == kLevelStaggered) {
        knockDivisor_ = 120.0f;
        KnockDown(fromFront);
        return;
    }
    if (L != 1 && L >= strength) {
        ResistHit();
        return;
    }
    staggerBy200_ = timedHold;
    motionRate_ = 1.0f;
    (void)motionRate;
    (void)knockDivisor;
    reactionLevel_ = kLevelStaggered;
    SetBasicState(kStateHeld);
}

// The hit is shrugged off when the level is above 10, not staggered and at least the strength, and
// also whenever the enemy is airborne. A downed enemy then takes its on-the-ground hit, and an
// airborne one is launched again. Otherwise it is blown away into knock state 7 or 8.
void TEnemy::React16(int element, int weaponKind, int knockBits, int strength, bool fromFront, float motionRate,
                     float knockDivisor, int damage) {
    BeginReaction(16, damage, knockBits, element, weaponKind);
    reactionCounter_ = 4;
    const int L = reactionLevel_;
    if ((L > 10 && L != kLevelStaggered && L >= strength) || L == kLevelAirborne) {
        if (L == kLevelDown) OnHitWhileDown();
        else if (L == kLevelAirborne) Launch(knockDivisor);
        return;
    }
    knockDivisor_ = knockDivisor;
    motionRate_ = motionRate;
    reactionLevel_ = kLevelBlownAway;
    SetBasicState(fromFront ? 7 : 8);
}
