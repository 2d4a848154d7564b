// Runs its script when the player presses confirm close to the point while facing it.
#pragma once

#include "MainCode/Field/TEventObject.h"
#include "platform/d3dx8math.h"

class TEventSpot : public TEventObject {
public:
    TEventSpot(TFieldScene* scene, const D3DXVECTOR3* point, float radius, const std::string& scriptEntry)
        : TEventObject(scene, scriptEntry), point_(*point), radius_(radius) {}
    int Update() override;

private:
    D3DXVECTOR3 point_;
    float radius_;
};
