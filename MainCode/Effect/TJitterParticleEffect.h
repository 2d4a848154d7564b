// An additive burst whose particles tremble in place instead of flying; it fades and ends only
// once its step is switched to a fading one (the thunder does so when its attack is over).
#pragma once

#include "MainCode/Effect/TParticleEffect.h"

class TJitterParticleEffect : public TAddParticleEffect {
public:
    using UpdateStep = bool (TJitterParticleEffect::*)();

    TJitterParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                          const TEffectBox* startBox, const TEffectBox* endBox, float step, const D3DXVECTOR3* jitter,
                          bool fade, const D3DXVECTOR3* scale);
    TJitterParticleEffect(const TJitterParticleEffect& prototype) = default;
    ~TJitterParticleEffect() override;

    bool Update() override { return (this->*updateStep_)(); }
    void SetRenderPreset() override;
    TEffect* Clone() const override { return new TJitterParticleEffect(*this); }

    bool JitterOnly();
    bool FadeAndJitter();
    bool FadeRgbAndJitter();
    void SetUpdateStep(UpdateStep step) { updateStep_ = step; }
    UpdateStep GetUpdateStep() const { return updateStep_; }

private:
    void Jitter();
    bool Fade(bool withAlpha);

    D3DXVECTOR3 jitter_;
    UpdateStep updateStep_;
};
