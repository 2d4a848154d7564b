// Builds one prototype of every effect id when it is made, spawns effects by id as clones of
// them, advances the live effects once per tick in spawn order and drops those that are done.
#pragma once

#include <list>
#include <map>

#include "MainCode/Effect/TEffect.h"

class TEffectManager {
public:
    TEffectManager();
    ~TEffectManager();
    TEffectManager(const TEffectManager&) = delete;
    TEffectManager& operator=(const TEffectManager&) = delete;

    // Owns the prototype; replaces what the id held.
    void Register(int id, TEffect* prototype);
    // A clone of the id's prototype; empty for an id the catalogue does not have.
    TCountedPtr<TEffect> Create(int id) const;
    // Null (nothing spawned) for an id the catalogue does not have.
    TEffect* Spawn(int id, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                   TFieldScene* scene, const float colour[4], const D3DXVECTOR3* scale);
    void Update();
    void Clear();

    std::size_t GetLiveCount() const { return live_.size(); }
    std::size_t GetPrototypeCount() const { return prototypes_.size(); }
    int GetNextSerial() const { return nextSerial_; }
    const std::list<TCountedPtr<TEffect>>& GetLive() const { return live_; }

    // The catalogue.
    void RegisterAll();

    // A manager without prototypes, to which the caller registers its own.
    struct Empty {};
    explicit TEffectManager(Empty) {}

private:
    std::list<TCountedPtr<TEffect>> live_;
    std::map<int, TCountedPtr<TEffect>> prototypes_;
    int nextSerial_ = 0;
};
