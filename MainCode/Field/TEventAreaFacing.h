// Runs its script while the player runs into the box along the direction (the fifteenth
// consecutive tick and every one after).
#pragma once

#include "MainCode/Field/TEventObject.h"
#include "platform/d3dx8math.h"

class TEventAreaFacing : public TEventObject {
public:
    TEventAreaFacing(TFieldScene* scene, const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax,
                     const D3DXVECTOR3* direction, const std::string& scriptEntry)
        : TEventObject(scene, scriptEntry), boxMin_(*boxMin), boxMax_(*boxMax), direction_(*direction) {}
    int Update() override;
    int GetCounter() const { return counter_; }

private:
    D3DXVECTOR3 boxMin_, boxMax_, direction_;
    int counter_ = 0;
};
