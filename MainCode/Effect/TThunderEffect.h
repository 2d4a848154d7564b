// Lightning: a few vertical ribbon bolts that face the camera and twitch sideways every tick,
// fading in, flickering while the attack they belong to is live, fading out once it is over.
// The thunder particles that go with it are switched to their fading step at the same time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TTimelineEffect.h"
#include "MainCode/Field/THitVolume.h"

class TThunderEffect : public TModelEffect {
public:
    using Joint = std::array<std::uint16_t, 6>;  // three left, three right vertices

    TThunderEffect(const std::string& modelName, unsigned boltCount, float fadeInEnd, float fadeInStep, float holdEnd,
                   float holdStep, int loops, float fadeOutEnd, float fadeOutStep);
    TThunderEffect(const TThunderEffect& prototype);
    ~TThunderEffect() override;

    TEffect* Clone() const override { return new TThunderEffect(*this); }
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    void SetRenderPreset() override;
    void OnTick() override;
    void ApplyTime() override {}

    virtual void SetVelocity(const D3DXVECTOR3* velocity);
    // An empty handle is refused. Without a volume to watch the thunder ends after its fade in.
    virtual void SetHitVolume(const TCountedPtr<THitVolume>& volume);
    virtual void SetParticles(TJitterParticleEffect* particles);

    const std::vector<TMesh8*>& GetBolts() const { return bolts_; }
    int GetJointCount() const { return jointCount_; }
    const std::vector<Joint>& GetJointMap() const { return *jointMap_; }

private:
    void JitterBolt(TMesh8* bolt);

    unsigned boltCount_;
    std::vector<TMesh8*> bolts_;
    TCountedPtr<THitVolume> hitVolume_;
    TEffectHandle<TJitterParticleEffect> particles_;
    D3DXVECTOR3 velocity_;
    int jointCount_ = 0;
    TCountedPtr<std::vector<Joint>> jointMap_;
    int band1_ = 0, band2_ = 0, bandN_ = 0;
    TFrame8* sceneFrame_ = nullptr;
    TFrame8* cameraFrame_ = nullptr;
};

namespace effect_util {

// The joints of a ribbon strip of c vertices in quads of two triangles, bottom to top: the six
// vertices (three each side) that share each joint.
std::vector<TThunderEffect::Joint> RibbonJoints(int jointCount, int vertexCount);
// Refuses a strip whose joints name vertices it does not have.
void CheckRibbon(const TMesh8& mesh, int jointCount, const std::string& what);

}  // namespace effect_util
