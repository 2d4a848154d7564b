/*
 * Keeps a catalogue of prototype effects keyed by id and a list of live effects. Spawn clones a
 * prototype through Create, gives the clone the next serial, starts it and appends it to the live
 * list. Update then advances each live effect in list order and detaches and drops any whose own
 * Update returns false. Clear detaches every live effect without updating it.
 */
#include "MainCode/Effect/TEffectManager.h"

TEffectManager::TEffectManager() { RegisterAll(); }

TEffectManager::~TEffectManager() {
    prototypes_.clear();
    live_.clear();
}

void TEffectManager::Register(int id, TEffect* prototype) { prototypes_[id] = TCountedPtr<TEffect>(prototype); }

TCountedPtr<TEffect> TEffectManager::Create(int id) const {
    const auto it = prototypes_.find(id);
    // An id that is missing, and an id registered with a null prototype, both give an empty
    // pointer.
    if (it == prototypes_.end() || !it->second) return TCountedPtr<TEffect>();
    return TCountedPtr<TEffect>(it->second->Clone());
}

TEffect* TEffectManager::Spawn(int id, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                               TFieldScene* scene, const float colour[4], const D3DXVECTOR3* scale) {
    TCountedPtr<TEffect> effect = Create(id);
    if (!effect) return nullptr;
    // The serial is taken only after a clone exists, so unknown ids use up no serial and serials
    // run 0, 1, 2 across successful spawns.
    const int serial = nextSerial_++;
    // A null or (1,1,1) scale leaves the clone with the scale it was copied with.
    if (scale && (scale->x != 1.0f || scale->y != 1.0f || scale->z != 1.0f)) effect->SetScale(scale);
    effect->Start(serial, position, direction, parent, scene, colour ? colour : effect_util::kWhite);
    live_.push_back(effect);
    // The live list holds the reference; the caller gets a raw pointer it does not own.
    return effect.Get();
}

void TEffectManager::Update() {
    // Effects spawned during the walk are appended and updated in this same pass.
    for (auto it = live_.begin(); it != live_.end();) {
        if ((*it)->Update()) {
            ++it;
            continue;
        }
        (*it)->Detach();
        it = live_.erase(it);
    }
}

void TEffectManager::Clear() {
    for (auto& effect : live_) effect->Detach();
    live_.clear();
}
