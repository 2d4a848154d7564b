// Runs its script on every tick the player's feet are in the closed box.
#pragma once

#include "MainCode/Field/TEventObject.h"
#include "platform/d3dx8math.h"

class TEventArea : public TEventObject {
public:
    TEventArea(TFieldScene* scene, const D3DXVECTOR3* boxMin, const D3DXVECTOR3* boxMax, const std::string& scriptEntry)
        : TEventObject(scene, scriptEntry), boxMin_(*boxMin), boxMax_(*boxMax) {}
    int Update() override;

private:
    D3DXVECTOR3 boxMin_, boxMax_;
};
