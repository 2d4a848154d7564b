// A save point on the map: its glow, and the player's talk with it (the save menu) that
// starts when the player steps onto it and ends when the player steps off it.
#pragma once

#include "MainCode/Field/TFieldObject.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TSavePoint : public TFieldObject {
public:
    static constexpr float kRadius = 1.0f;
    static constexpr int kGlowEffect = 902;

    TSavePoint(TFieldScene* scene, int id, const D3DXVECTOR3* position);
    ~TSavePoint() override;
    int Update() override;

    int GetId() const { return id_; }
    TFrame8* GetFrame() const { return frame_.Get(); }

private:
    int id_;
    D3DXVECTOR3 position_;
    TCountedPtr<TFrame8> frame_;
    // This point began the player's talk: only then does stepping off it end the talk, so
    // another save point on the map leaves the talk of this one alone.
    bool began_ = false;
};
