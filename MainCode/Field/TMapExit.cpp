/*
 * Keeps its own copy of where a map change leads and, when asked, hands the field host a map
 * holder built from this exit so the transition can run.
 */
#include "MainCode/Field/TMapExit.h"

#include "MainCode/Field/TMapHolder.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/TFieldLoop.h"

TMapExit::TMapExit(TFieldScene* scene, const D3DXVECTOR3* destPosition, const D3DXVECTOR3* destDirection,
                   const D3DXVECTOR3* destCameraEye, int fadeKind, const std::string& destination)
    : TFieldObject(scene),
      destPosition_(*destPosition),
      destDirection_(*destDirection),
      destCameraEye_(*destCameraEye),
      fadeKind_(fadeKind),
      destination_(destination) {}

int TMapExit::StartMapChange() {
    // Without a host nothing would run the change.
    if (TFieldLoop* host = GetHost()) {
        TCountedPtr<TMapHolder> holder;
        TMapHolder::Create(holder, *this, fadeKind_);
        host->SetChild(TCountedPtr<TFieldChild>(holder));
    }
    // The map-change code is returned whether or not a host took the holder.
    return static_cast<int>(TMapEvent::kMapChange);
}
