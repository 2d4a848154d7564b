// A mesh that stands for a while and then bursts: every triangle flies off on its own while
// the mesh fades out. The mesh effect adds a character to follow and wait on, and an attack
// and a sound launched in its owner's name when the wait ends.
#pragma once

#include <cstdint>
#include <vector>

#include "MainCode/Effect/TEffect.h"

class TEffectManager;
class TSmashEffect;

// Effects to spawn when something ends, each with its offset, scale and colour, in the order
// they were added.
struct TEndEffects {
    std::vector<int> ids;
    std::vector<D3DXVECTOR3> offsets;
    std::vector<D3DXVECTOR3> scales;
    std::vector<RGBA> colours;

    // Null arguments give no offset, unit scale and white.
    void Add(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale, const RGBA* colour);
    // Appends every entry, in order, to the mesh's own list.
    void HandTo(TSmashEffect* mesh) const;
    std::size_t Size() const { return ids.size(); }
};

struct TSmashFragment {
    D3DXVECTOR3 velocity;
    std::uint32_t vertexOffset[3] = {0, 0, 0};  // in floats: vertex index x 6
};

class TSmashEffect : public TEffect {
public:
    static constexpr std::uint32_t kInverse = 0xFFFFFFFFu;

    TSmashEffect(const std::string& meshFile, std::uint32_t duration, int timeStep, float fragmentSpeed, float gravity,
                 float fadeStep, int fragmentKind, bool alphaMode, const D3DXVECTOR3* scale);
    TSmashEffect(const TSmashEffect& prototype);
    ~TSmashEffect() override;

    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    void SetRenderPreset() override;
    TEffect* Clone() const override { return new TSmashEffect(*this); }
    void SetScale(const D3DXVECTOR3* scale) override;
    virtual void AddEndEffect(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale, const RGBA* colour);

    bool IsShattering() const { return step_ == &TSmashEffect::StepShatter; }
    bool IsInverse() const { return inverse_; }
    std::uint32_t GetTime() const { return time_; }
    std::uint32_t GetDuration() const { return duration_; }
    // Callers that steer a spawned effect give it a duration of their own.
    void SetDuration(std::uint32_t ticks) { duration_ = ticks; }
    TMesh8* GetMesh() const { return mesh_; }
    const std::vector<TSmashFragment>& GetFragments() const { return fragments_; }

protected:
    using Step = void (TSmashEffect::*)();
    void StepWait();
    void StepShatter();
    // Ends the wait without the end effects.
    void BreakWait() {
        step_ = &TSmashEffect::StepShatter;
        time_ = duration_;
    }
    void RunStep() { (this->*step_)(); }
    void BeginShatter() { step_ = &TSmashEffect::StepShatter; }

    TEffectManager* manager_ = nullptr;
    TFieldScene* scene_ = nullptr;
    Step step_ = &TSmashEffect::StepWait;

private:
    std::uint32_t time_ = 0;
    std::uint32_t duration_;
    int timeStep_;
    TEndEffects endEffects_;
    float fragmentSpeed_;
    float gravity_;
    float fall_ = 0;
    float fadeStep_;
    TMesh8* mesh_ = nullptr;
    std::vector<TSmashFragment> fragments_;
    bool alphaMode_;
    bool inverse_ = false;
};

class TMeshEffect : public TSmashEffect {
public:
    TMeshEffect(const std::string& meshFile, int soundId, std::uint32_t duration, int timeStep, float fragmentSpeed,
                float gravity, float fadeStep, int fragmentKind, bool alphaMode, std::uint16_t attackId,
                const D3DXVECTOR3* attackOffset, const D3DXVECTOR3* scale);
    TMeshEffect(const TMeshEffect& prototype);
    ~TMeshEffect() override;

    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    TEffect* Clone() const override { return new TMeshEffect(*this); }

    void SetOwnerId(int objectId) { ownerId_ = objectId; }
    void SetTargetId(int objectId) { targetId_ = objectId; }
    int GetOwnerId() const { return ownerId_; }
    int GetTargetId() const { return targetId_; }
    bool HasLaunched() const { return launched_; }

private:
    void Launch();

    int ownerId_ = -2;
    int targetId_ = -2;
    bool launched_ = false;
    int soundId_;
    std::uint16_t attackId_;
    D3DXVECTOR3 attackOffset_;
};
