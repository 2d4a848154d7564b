/*
 * Keeps the enemies of a field. It builds one prototype per type id from the class table, clones
 * fixed enemies at construction and spawn-point enemies during play. Update steps every live
 * enemy, removes those whose ControlStep returned false, then spawns at most one enemy at the
 * nearest free spawn point. Spawn points time their respawns and stay bound to their enemy while
 * it lives. liveCount_ caps the number alive, and removals with negative HP are recorded for
 * IsDefeated.
 */
#include "MainCode/Character/TEnemyPool.h"

#include <cfloat>
#include <cmath>

#include "MainCode/Character/TEnemyKind.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/VectorOps.h"

namespace {

// A spawn point this close to the player or to any live enemy is skipped.
constexpr float kSpawnClearance = 1.5f;

struct ClassRow {
    int kind;
    int actionCount;
    std::uint8_t variant;
    int extra;  // the aura index of the aura wearers
    std::vector<int> ids;
};

// Built once on first use; a type id may appear in only one row, since ClassOf returns the first
// match.
const std::vector<ClassRow>& ClassRows() {
    static const std::vector<ClassRow> rows = {
        {0, 1, 0, 0, {3, 11, 13, 18, 24, 25, 35, 46, 48, 61, 62, 72, 73}},
        {0, 2, 0, 0, {0, 1, 4, 12, 14, 17, 23, 26, 30, 41, 42, 52, 71, 75}},
        {0, 3, 0, 0, {6, 8, 9, 19, 20, 21, 27, 28, 29, 31, 32, 33, 34, 36, 38, 39, 40, 43, 45, 51, 54, 57, 65, 67,
                      70, 74}},
        {0, 4, 0, 0, {37, 44, 49, 66}},
        {0, 5, 0, 0, {78}},
        {0, 2, 1, 0, {10012}},
        {0, 3, 1, 0, {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10014, 10015}},
        {0, 5, 1, 0, {10010, 10013}},
        {1, 3, 0, 0, {22, 58}},
        {1, 3, 1, 0, {76, 10000}},
        {1, 8, 1, 0, {10026}},
        {2, 2, 0, 0, {2}},
        {2, 2, 0, 1, {5, 60}},
        {2, 2, 0, 2, {55, 63}},
        {2, 2, 0, 3, {16}},
        {2, 2, 0, 4, {47, 64}},
        {2, 2, 0, 5, {77}},
        {2, 3, 0, 1, {10, 15}},
        {2, 3, 0, 2, {7}},
        {2, 3, 0, 3, {53, 68}},
        {2, 3, 0, 5, {50}},
        {2, 3, 0, 6, {56, 69}},
        {4, 4, 1, 0, {59, 79, 10016, 10017, 10018, 10019, 10020, 10021, 10022, 10023}},
    };
    return rows;
}

}  // namespace

// ---- Spawn points ----

TEnemySpawnPoint::TEnemySpawnPoint(const TSpawnPointRecord& e)
    : typeId_(static_cast<int>(e.typeId)),
      position_(e.position),
      direction_(e.direction),
      delay_(e.respawnDelay),
      radius_(e.territoryRadius) {
    const double d = delay_;
    // The start grows with the delay and shrinks with its square times kStartFactor.
    const double start = d - d * d * kStartFactor;
    // A long delay would make the start negative: it counts from 0.
    timer_ = start > 0 ? static_cast<std::uint32_t>(start) : 0u;
    // A random amount below the gap is added, so the timer starts somewhere in [start, delay_).
    if (timer_ < delay_) timer_ += TRandom::Next() % (delay_ - timer_);
}

void TEnemySpawnPoint::Tick() {
    // An unbound point counts up every tick.
    if (!bound_) {
        ++timer_;
        return;
    }
    if (bound_->IsAlive()) return;
    // An enemy that leaves with HP still above 0 sets the timer to the full delay. A killed one
    // leaves it at the 0 that Bind set, so the count starts over.
    if (bound_->GetHp() > 0) timer_ = delay_;
    bound_ = TCountedPtr<TEnemy>();
}

void TEnemySpawnPoint::Bind(const TCountedPtr<TEnemy>& enemy) {
    timer_ = 0;
    bound_ = enemy;
}

D3DXVECTOR3 TEnemySpawnPoint::GetDirection() const {
    // The stored direction is used only if all three parts are nonzero. Otherwise the masked draws
    // give a random unit vector with no negative part.
    if (direction_.x != 0 && direction_.y != 0 && direction_.z != 0) return direction_;
    const float x = static_cast<float>(TRandom::Next() & 0x7FFFFFFF);
    const float y = static_cast<float>(TRandom::Next() & 0x7FFFFFFF);
    const float z = static_cast<float>(TRandom::Next() & 0x7FFFFFFF);
    D3DXVECTOR3 d(x, y, z);
    D3DXVec3Normalize(&d, &d);
    return d;
}

// ---- Pool ----

TEnemyPool::TEnemyPool(TFieldScene* scene, const TMapData& map)
    : TEnemyPool(scene, static_cast<int>(map.Contents().maxEnemies), map.Contents().maxSpawnDistance, map.Contents().fixedEnemies, map.Contents().spawnPoints) {}

TEnemyPool::TEnemyPool(TFieldScene* scene, int maxLive, float maxSpawnDistance,
                       const std::vector<TFixedEnemyRecord>& fixed, const std::vector<TSpawnPointRecord>& spawnPoints)
    : maxLive_(maxLive), maxSpawnDistance_(maxSpawnDistance), scene_(scene) {
    for (const TSpawnPointRecord& entry : spawnPoints) {
        // Every spawn-point type gets its prototype up front.
        Preload(static_cast<int>(entry.typeId));
        spawnPoints_.emplace_back(entry);
    }
    for (const TFixedEnemyRecord& entry : fixed) {
        Preload(static_cast<int>(entry.typeId));
        // Fixed enemies get an unlimited territory and are bound to no spawn point.
        Spawn(static_cast<int>(entry.typeId), &entry.position, &entry.direction, FLT_MAX, true);
    }
}

TEnemyPool::~TEnemyPool() {
    // Each live enemy is detached before the maps are cleared.
    for (auto& [id, enemy] : live_) enemy->Detach();
    live_.clear();
    spawnPoints_.clear();
    defeated_.clear();
    prototypes_.clear();
}

TEnemyClassParams TEnemyPool::ClassOf(int typeId) {
    TEnemyClassParams p;
    // These four ids take fixed parameters: three reviving kinds and two bosses, 10027 the
    // aggressive one. Any id not found falls through to the default parameters.
    if (typeId == 10011) return {3, 7, 1, 0, 11042, 1.5f, -1, false};
    if (typeId == 10024) return {3, 7, 1, 0, 200, 1.1f, 1, false};
    if (typeId == 10025) return {5, 10, 1, 0, -1, 1.0f, -1, false};
    if (typeId == 10027) return {5, 10, 1, 0, -1, 1.0f, -1, true};
    for (const ClassRow& row : ClassRows()) {
        for (int id : row.ids) {
            if (id != typeId) continue;
            p.kind = row.kind;
            p.actionCount = row.actionCount;
            p.variant = row.variant;
            p.auraIndex = row.extra;
            return p;
        }
    }
    return p;
}

TCountedPtr<TEnemy> TEnemyPool::CreateEnemy(int typeId) {
    const TEnemyClassParams p = ClassOf(typeId);
    // A negative kind yields an empty pointer, which Preload stores as the prototype.
    if (p.kind < 0) return TCountedPtr<TEnemy>();
    const TEnemyRecord& record = FindEnemy(typeId);
    switch (p.kind) {
        case 0: return TCountedPtr<TEnemy>(new TEnemyKind0(record, p.actionCount, p.variant));
        case 1: return TCountedPtr<TEnemy>(new TEnemyKind1(record, p.actionCount, p.variant));
        case 2: return TCountedPtr<TEnemy>(new TEnemyKind2(record, p.actionCount, p.auraIndex, p.variant));
        case 3:
            return TCountedPtr<TEnemy>(
                new TEnemyKind3(record, p.actionCount, p.revivalEvent, p.revivalFactor, p.revivalLimit, p.variant));
        case 4: return TCountedPtr<TEnemy>(new TEnemyKind4(record, p.actionCount, p.variant));
        // Kind 5 and any other kind not listed above become the boss.
        default: return TCountedPtr<TEnemy>(new TEnemyKind5(record, p.actionCount, p.variant, p.aggressive));
    }
}

void TEnemyPool::Preload(int typeId) {
    // Empty prototypes are stored too, so an unserved type is not built again.
    if (prototypes_.count(typeId)) return;
    prototypes_[typeId] = CreateEnemy(typeId);
}

TCountedPtr<TEnemy> TEnemyPool::Spawn(int typeId, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                                      float radius, bool fixed) {
    // A type the factory does not serve has an empty prototype: nothing comes of it.
    const auto it = prototypes_.find(typeId);
    if (it == prototypes_.end() || !it->second) return TCountedPtr<TEnemy>();
    TCountedPtr<TEnemy> enemy = it->second->Clone(this);
    enemy->Place(scene_, position, direction, radius, fixed);
    // Live enemies are keyed by object id, and liveCount_ counts each spawn.
    live_[enemy->GetObjectId()] = enemy;
    ++liveCount_;
    enemy->SetLevel(0);
    return enemy;
}

void TEnemyPool::Update() {
    std::vector<int> gone;
    // Removals wait until the loop ends, so the map is not changed while it is walked.
    for (auto& [id, enemy] : live_)
        if (!enemy->ControlStep()) gone.push_back(id);
    for (int id : gone) Remove(id);
    RespawnStep();
}

void TEnemyPool::Remove(int objectId) {
    const auto it = live_.find(objectId);
    // The count drops even for an unknown id, but never below 0.
    if (liveCount_ > 0) --liveCount_;
    if (it == live_.end()) return;
    // Only HP below 0 records a defeat; an enemy at exactly 0 is not recorded.
    if (it->second->GetHp() < 0) defeated_.push_back(it->second->GetKind());
    it->second->Detach();
    live_.erase(it);
}

void TEnemyPool::RespawnStep() {
    for (TEnemySpawnPoint& point : spawnPoints_) point.Tick();
    // At most one enemy spawns per step, and none once maxLive_ is reached.
    if (liveCount_ >= maxLive_) return;
    const auto point = PickSpawnPoint();
    if (point == spawnPoints_.end()) return;
    const D3DXVECTOR3 direction = point->GetDirection();
    TCountedPtr<TEnemy> enemy =
        Spawn(point->GetTypeId(), &point->GetPosition(), &direction, point->GetTerritoryRadius(), false);
    // The point is bound only when a spawn produced an enemy.
    if (enemy) point->Bind(enemy);
}

std::vector<TEnemySpawnPoint>::iterator TEnemyPool::PickSpawnPoint() {
    TPartyMember* player = scene_ ? scene_->GetPlayer() : nullptr;
    auto best = spawnPoints_.end();
    if (!player) return best;
    const D3DXVECTOR3 at = player->GetPosition();
    float bestDistance = FLT_MAX;
    for (auto it = spawnPoints_.begin(); it != spawnPoints_.end(); ++it) {
        if (!it->IsReady()) continue;
        // A type the factory does not serve spawns nothing: its point must not stand in for
        // the farther ones.
        const auto prototype = prototypes_.find(it->GetTypeId());
        if (prototype == prototypes_.end() || !prototype->second) continue;
        const float d = Distance(it->GetPosition(), at);
        // Only points strictly between the clearance and maxSpawnDistance_ from the player
        // qualify.
        if (d >= maxSpawnDistance_ || d <= kSpawnClearance) continue;
        bool occupied = false;
        for (const auto& [id, enemy] : live_)
            if (Distance(enemy->GetPosition(), it->GetPosition()) < kSpawnClearance) occupied = true;
        if (occupied) continue;
        // The nearest qualifying point wins, and on a tie the earlier one is kept.
        if (best == spawnPoints_.end() || d < bestDistance) {
            best = it;
            bestDistance = d;
        }
    }
    return best;
}

void TEnemyPool::DrawOverlays() {
    for (auto& [id, enemy] : live_)
        if (enemy->IsAlive()) enemy->DrawLifeGauge();
}

void TEnemyPool::UpdateMotion() {
    for (auto& [id, enemy] : live_) enemy->ApplyGravity();
}

void TEnemyPool::UpdateShadows() {
    for (auto& [id, enemy] : live_) enemy->UpdateShadow();
}

bool TEnemyPool::IsDefeated(int typeId) const {
    for (int id : defeated_)
        if (id == typeId) return true;
    return false;
}

int TEnemyPool::FindEnemiesInRange(const D3DXVECTOR3* centre, float radius, int* out, int max) const {
    // The first max slots of out are filled with -1 first, so unused ones read -1.
    for (int i = 0; i < max; ++i) out[i] = -1;
    int n = 0;
    for (const auto& [id, enemy] : live_) {
        if (n >= max) break;
        // Distance is measured from a point raised by the enemy's size above its position, and the
        // search stops after max hits.
        const D3DXVECTOR3 raised = enemy->GetPosition() + D3DXVECTOR3(0, enemy->GetSize(), 0);
        if (Distance(raised, *centre) < radius) out[n++] = id;
    }
    return n;
}

TCountedPtr<TEnemy> TEnemyPool::GetEnemy(int objectId) const {
    const auto it = live_.find(objectId);
    // An unknown id gives an empty pointer.
    return it == live_.end() ? TCountedPtr<TEnemy>() : it->second;
}
