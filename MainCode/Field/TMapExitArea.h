// Changes the map when the player runs into the box along the direction for fifteen ticks.
#pragma once

#include "MainCode/Field/TMapExit.h"

class TMapExitArea : public TMapExit {
public:
    TMapExitArea(TFieldScene* scene, const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax, const D3DXVECTOR3* direction,
                 const D3DXVECTOR3* destPosition, const D3DXVECTOR3* destDirection, const D3DXVECTOR3* destCameraEye,
                 int fadeKind, const std::string& destination)
        : TMapExit(scene, destPosition, destDirection, destCameraEye, fadeKind, destination),
          boxMin_(*boxMin),
          boxMax_(*boxMax),
          direction_(*direction) {}
    int Update() override;

private:
    D3DXVECTOR3 boxMin_, boxMax_, direction_;
    int counter_ = 0;
};
