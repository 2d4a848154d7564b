// Where a map change leads: the new map ("pack/entry"), the player's position and facing and
// the camera eye there, and the fade (0 through black, 1 through white). Exits on the map and
// the scripts' map-change command both hand one to the map transition.
#pragma once

#include <string>

#include "MainCode/Field/TFieldObject.h"
#include "platform/d3dx8math.h"

class TMapExit : public TFieldObject {
public:
    TMapExit(TFieldScene* scene, const D3DXVECTOR3* destPosition, const D3DXVECTOR3* destDirection,
             const D3DXVECTOR3* destCameraEye, int fadeKind, const std::string& destination);

    const D3DXVECTOR3& GetDestPosition() const { return destPosition_; }
    const D3DXVECTOR3& GetDestDirection() const { return destDirection_; }
    const D3DXVECTOR3& GetDestCameraEye() const { return destCameraEye_; }
    int GetFadeKind() const { return fadeKind_; }
    const std::string& GetDestination() const { return destination_; }
    using TFieldObject::GetHost;

    // Sets the field host's child to the transition to this exit's map; 10001.
    int StartMapChange();

private:
    D3DXVECTOR3 destPosition_;
    D3DXVECTOR3 destDirection_;
    D3DXVECTOR3 destCameraEye_;
    int fadeKind_;
    std::string destination_;
};
