// A homing streak: a head that runs along a cubic curve from a start point to a target
// character, leaving a ribbon trail of fixed length; once the head has arrived the tail catches
// up and the ray ends. Its life follows that count alone.
#pragma once

#include <vector>

#include "MainCode/Effect/TThunderEffect.h"
#include "pro_common/code/TUtility/TLerpFloat.h"

class TRayEffect : public TEffect {
public:
    explicit TRayEffect(const std::string& meshName);
    TRayEffect(const TRayEffect& prototype);
    ~TRayEffect() override;

    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    TEffect* Clone() const override { return new TRayEffect(*this); }

    // What the caster hands the ray after spawning it: the target, the first three points of
    // the curve, and the curve parameter's range and length in ticks.
    void SetPath(int targetId, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, float start,
                 float end, int steps);

    int GetPointCount() const { return pointCount_; }
    int GetTrailLength() const { return trailLength_; }
    const std::vector<D3DXVECTOR3>& GetTrail() const { return trail_; }
    bool HasArrived() const { return arrived_; }
    TMesh8* GetMesh() const { return mesh_; }
    const D3DXVECTOR3& GetEnd() const { return p3_; }

private:
    void Build(const TMesh8& mesh);
    void RebuildRibbon();

    std::string meshName_;
    TMesh8* mesh_ = nullptr;
    TFieldScene* scene_ = nullptr;
    int targetId_ = -2;
    D3DXVECTOR3 p0_, p1_, p2_, p3_;
    TLerpFloat head_;
    int pointCount_ = 0;
    std::vector<D3DXVECTOR3> trail_;
    int trailLength_ = 0;
    std::vector<TThunderEffect::Joint> jointMap_;
    bool arrived_ = false;
    int tailTicks_ = 0;
};
