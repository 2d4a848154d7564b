// The animated earth fang: while it plays it spawns a small effect at scheduled times at points
// around itself; when it ends it spawns the mesh effect that carries the skill's attack in the
// owner's name and hands that mesh the effects to spawn when its own wait ends.
#pragma once

#include <vector>

#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TSmashEffect.h"

class TEarthFangEffect : public TFollowUpBranch<TModelEffect> {
public:
    TEarthFangEffect(const std::string& modelName, int endId);
    TEarthFangEffect(const TEarthFangEffect& prototype);
    TEffect* Clone() const override { return new TEarthFangEffect(*this); }
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    void OnTick() override;

    void AddFollowUpPoint(float time, const D3DXVECTOR3* offset);
    void AddEndEffect(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale, const RGBA* colour);
    void SetFollowUpId(int effectId) { followUpId_ = effectId; }

private:
    int endId_;
    int followUpId_ = -1;
    std::size_t nextPoint_ = 0;
    TEndEffects endEffects_;
    std::vector<D3DXVECTOR3> pointOffsets_;
    std::vector<float> pointTimes_;
};
