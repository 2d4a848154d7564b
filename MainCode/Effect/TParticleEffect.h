// Bursts of camera-facing quads that fly in straight lines from random points of a start box
// to random points of an end box while the whole burst fades, then end. The alpha burst fades
// its alpha, the additive one its colour toward black.
#pragma once

#include <cstdint>
#include <vector>

#include "MainCode/Effect/TEffect.h"

struct TEffectBox {
    D3DXVECTOR3 min, max, centre;
    TEffectBox() = default;
    TEffectBox(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) : min(lo), max(hi), centre((lo + hi) * 0.5f) {}
};

struct TParticle {
    D3DXVECTOR3 start, end;
    TCountedPtr<TFrame8> frame;

    TParticle() = default;
    // Copies own a deep clone of the frame.
    TParticle(const TParticle& other);
    TParticle& operator=(const TParticle& other);
};

// What the alpha and additive bursts share.
class TParticleBurst : public TEffect {
public:
    ~TParticleBurst() override;
    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;

    const std::vector<TParticle>& GetParticles() const { return particles_; }
    float GetProgress() const { return progress_; }

protected:
    // Textured: one private quad per particle, each showing the next cell of the texture.
    TParticleBurst(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                   const TEffectBox* startBox, const TEffectBox* endBox, float step, const D3DXVECTOR3* scale,
                   std::uint16_t preset, std::uint32_t& counter);
    // A mesh with its own materials, shared by every particle.
    TParticleBurst(const std::string& meshName, unsigned count, const TEffectBox* startBox, const TEffectBox* endBox,
                   float step, const D3DXVECTOR3* scale);
    TParticleBurst(const TParticleBurst& prototype);

    // Applies the effect colour the way the class fades.
    virtual void ApplyColour() = 0;
    // The per-tick colour change: which channels of step x colour the class keeps.
    virtual void KeepColourStep(float colourStep[4]) = 0;
    void FaceCamera(TFrame8* frame) const;

    float progress_ = 0;
    float step_;
    float colourStep_[4] = {0, 0, 0, 0};
    std::vector<TParticle> particles_;

private:
    TEffectBox startBox_, endBox_;
    unsigned count_;
    TFrame8* sceneFrame_ = nullptr;
    TFrame8* cameraFrame_ = nullptr;
};

class TParticleEffect : public TParticleBurst {
public:
    TParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                    const TEffectBox* startBox, const TEffectBox* endBox, float step, const D3DXVECTOR3* scale);
    TParticleEffect(const TParticleEffect& prototype) = default;
    ~TParticleEffect() override;
    void SetRenderPreset() override;
    TEffect* Clone() const override { return new TParticleEffect(*this); }

    // Particles built by the class so far (their texture cells follow it).
    static std::uint32_t& Counter();

protected:
    void ApplyColour() override;
    void KeepColourStep(float colourStep[4]) override;
};

class TAddParticleEffect : public TParticleBurst {
public:
    TAddParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                       const TEffectBox* startBox, const TEffectBox* endBox, float step, const D3DXVECTOR3* scale);
    TAddParticleEffect(const std::string& meshName, unsigned count, const TEffectBox* startBox,
                       const TEffectBox* endBox, float step, const D3DXVECTOR3* scale);
    TAddParticleEffect(const TAddParticleEffect& prototype) = default;
    ~TAddParticleEffect() override;
    TEffect* Clone() const override { return new TAddParticleEffect(*this); }

    static std::uint32_t& Counter();

protected:
    void ApplyColour() override;
    void KeepColourStep(float colourStep[4]) override;
};
