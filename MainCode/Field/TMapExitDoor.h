// Changes the map when the player presses confirm close to the door while facing it.
#pragma once

#include "MainCode/Field/TMapExit.h"

class TMapExitDoor : public TMapExit {
public:
    TMapExitDoor(TFieldScene* scene, const D3DXVECTOR3* point, float radius, const D3DXVECTOR3* destPosition,
                 const D3DXVECTOR3* destDirection, const D3DXVECTOR3* destCameraEye, int fadeKind,
                 const std::string& destination)
        : TMapExit(scene, destPosition, destDirection, destCameraEye, fadeKind, destination),
          point_(*point),
          radius_(radius) {}
    int Update() override;

private:
    D3DXVECTOR3 point_;
    float radius_;
};
