// A static arrow mesh that stays a fixed number of ticks under the frame it was spawned on, so
// it moves with that frame. Its materials keep the presets of the mesh file.
#pragma once

#include "MainCode/Effect/TEffect.h"

class TArrowEffect : public TEffect {
public:
    explicit TArrowEffect(int lifetime);
    TArrowEffect(const TArrowEffect& prototype);
    ~TArrowEffect() override;

    bool Update() override;
    void SetRenderPreset() override {}
    TEffect* Clone() const override { return new TArrowEffect(*this); }

    int GetLifetime() const { return lifetime_; }
    TMesh8* GetMesh() const { return mesh_; }

private:
    int lifetime_;
    TMesh8* mesh_ = nullptr;  // set in prototypes only
};
