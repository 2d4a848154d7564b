// All enemies of one battle map: a prototype per enemy type the map uses, the enemies on the
// map keyed by object id, the spawn points that bring new ones in by the distance rules, and
// the types killed on this map.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "MainCode/Character/TEnemy.h"

class TFieldScene;
class TMapData;
struct TFixedEnemyRecord;
struct TSpawnPointRecord;

class TEnemySpawnPoint {
public:
    static constexpr double kStartFactor = 4.6296295e-6;

    // The timer starts close to the delay (the first spawns come soon after the map loads).
    explicit TEnemySpawnPoint(const TSpawnPointRecord& entry);

    void Tick();
    void Bind(const TCountedPtr<TEnemy>& enemy);
    bool IsReady() const { return timer_ >= delay_ && !bound_; }
    // The stored direction, or a random one between +x and +z when any component is 0.
    D3DXVECTOR3 GetDirection() const;

    int GetTypeId() const { return typeId_; }
    const D3DXVECTOR3& GetPosition() const { return position_; }
    std::uint32_t GetDelay() const { return delay_; }
    float GetTerritoryRadius() const { return radius_; }
    std::uint32_t GetTimer() const { return timer_; }
    const TCountedPtr<TEnemy>& GetBound() const { return bound_; }

private:
    int typeId_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_;
    std::uint32_t delay_;
    float radius_;
    std::uint32_t timer_;
    TCountedPtr<TEnemy> bound_;
};

// The class and the parameters by which the factory builds a type.
struct TEnemyClassParams {
    int kind = -1;  // 0-5; -1 for a type the factory does not serve
    int actionCount = 0;
    std::uint8_t variant = 0;
    int auraIndex = 0;
    int revivalEvent = -1;
    float revivalFactor = 1.0f;
    int revivalLimit = -1;
    bool aggressive = false;
};

class TEnemyPool {
public:
    TEnemyPool(TFieldScene* scene, const TMapData& map);
    // The same from the parts of a map description the pool reads.
    TEnemyPool(TFieldScene* scene, int maxLive, float maxSpawnDistance, const std::vector<TFixedEnemyRecord>& fixed,
               const std::vector<TSpawnPointRecord>& spawnPoints);
    virtual ~TEnemyPool();
    TEnemyPool(const TEnemyPool&) = delete;
    TEnemyPool& operator=(const TEnemyPool&) = delete;

    // The factory: a new prototype of the type, empty for a type it does not serve.
    virtual TCountedPtr<TEnemy> CreateEnemy(int typeId);
    virtual void Update();
    virtual void DrawOverlays();
    virtual void UpdateMotion();
    virtual void UpdateShadows();
    // Empty when the type has no prototype: nothing is spawned.
    virtual TCountedPtr<TEnemy> Spawn(int typeId, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                                      float radius, bool fixed);
    virtual void Remove(int objectId);
    virtual void RespawnStep();
    virtual std::vector<TEnemySpawnPoint>::iterator PickSpawnPoint();

    static TEnemyClassParams ClassOf(int typeId);
    bool IsDefeated(int typeId) const;
    int FindEnemiesInRange(const D3DXVECTOR3* centre, float radius, int* out, int max) const;
    TCountedPtr<TEnemy> GetEnemy(int objectId) const;
    void Preload(int typeId);

    int GetMaxLive() const { return maxLive_; }
    int GetLiveCount() const { return liveCount_; }
    float GetMaxSpawnDistance() const { return maxSpawnDistance_; }
    const std::map<int, TCountedPtr<TEnemy>>& GetPrototypes() const { return prototypes_; }
    const std::map<int, TCountedPtr<TEnemy>>& GetLive() const { return live_; }
    std::vector<TEnemySpawnPoint>& GetSpawnPoints() { return spawnPoints_; }
    const std::vector<int>& GetDefeated() const { return defeated_; }

private:
    int maxLive_;
    int liveCount_ = 0;
    float maxSpawnDistance_;
    std::map<int, TCountedPtr<TEnemy>> prototypes_;
    std::map<int, TCountedPtr<TEnemy>> live_;
    std::vector<TEnemySpawnPoint> spawnPoints_;
    std::vector<int> defeated_;
    TFieldScene* scene_;
};
