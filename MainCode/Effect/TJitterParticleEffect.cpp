/*
 * Runs an additive particle burst whose update is a member-function pointer. JitterOnly nudges
 * each particle by a random step each tick and never ends the effect, while the fading steps also
 * lower the colour and end the effect once progress passes 1.
 */
#include "MainCode/Effect/TJitterParticleEffect.h"

#include "MainCode/Character/TRandom.h"

TJitterParticleEffect::TJitterParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB,
                                             unsigned count, const TEffectBox* startBox, const TEffectBox* endBox,
                                             float step, const D3DXVECTOR3* jitter, bool fade,
                                             const D3DXVECTOR3* scale)
    : TAddParticleEffect(texture, cellsA, cellsB, count, startBox, endBox, step, scale),
      jitter_(jitter ? *jitter : D3DXVECTOR3(1, 1, 1)),
      updateStep_(fade ? &TJitterParticleEffect::FadeAndJitter : &TJitterParticleEffect::JitterOnly) {}

TJitterParticleEffect::~TJitterParticleEffect() = default;

void TJitterParticleEffect::SetRenderPreset() { GetRoot()->SetMaterialPreset(2300, true, false); }

void TJitterParticleEffect::Jitter() {
    for (TParticle& p : particles_) {
        D3DXVECTOR3 position;
        p.frame->GetPosition(&position);
        position.x += TRandom::JitterStep(jitter_.x);
        position.y += TRandom::JitterStep(jitter_.y);
        position.z += TRandom::JitterStep(jitter_.z);
        p.frame->SetPosition(position);
        FaceCamera(p.frame.Get());
    }
}

bool TJitterParticleEffect::JitterOnly() {
    Jitter();
    return IsAlive();
}

bool TJitterParticleEffect::Fade(bool withAlpha) {
    // The additive base zeroes the alpha step in Start, so even the alpha variant keeps alpha at
    // its start value and only RGB falls.
    for (int i = 0; i < 4; ++i) colour_[i] -= colourStep_[i];
    if (withAlpha) {
        GetRoot()->SetMaterialColor(colour_[0], colour_[1], colour_[2], colour_[3], true, false);
    } else {
        GetRoot()->SetMaterialRGB(colour_[0], colour_[1], colour_[2], true, false);
    }
    progress_ += step_;
    Jitter();
    // With a step of 0.05, progress passes 1 after about twenty ticks and the effect is killed.
    if (progress_ > 1.0f) Kill();
    return IsAlive();
}

bool TJitterParticleEffect::FadeAndJitter() { return Fade(true); }

bool TJitterParticleEffect::FadeRgbAndJitter() { return Fade(false); }
