// One loaded map running inside the field host: the map's world (camera and its target,
// collision world) and the borrowed pointers of the host (scene root frame, effect manager).
// Characters, placed objects and effects reach the scene's parts through its getters.
#pragma once

#include <cstdint>

#include "MainCode/Field/TCollisionWorld.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TCamera;
class TEffectManager;

class TFieldScene {
public:
    virtual ~TFieldScene();
    TFieldScene(const TFieldScene&) = delete;
    TFieldScene& operator=(const TFieldScene&) = delete;

    // False ends the field.
    virtual bool Update() = 0;
    // The 2D overlays.
    virtual void Draw() = 0;
    // Re-prepares the player after a party change.
    virtual void SetupPlayer() = 0;

    TFrame8* GetSceneFrame() const { return sceneFrame_; }
    TCollisionWorld* GetCollisionWorld() { return &collisionWorld_; }
    TEffectManager* GetEffectManager() const { return effectManager_; }
    TCamera* GetCamera() const { return camera_.Get(); }
    TFrame8* GetCameraTarget() const { return cameraTarget_.Get(); }
    std::uint32_t GetFogColour() const { return fogColour_; }
    std::uint32_t GetClearColour() const { return clearColour_; }
    int GetMusicId() const { return musicId_; }

protected:
    // Temporary: the host's borrowed pointers come in directly until the field host state
    // hands the scene itself over.
    TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager);

    int musicId_ = -1;
    std::uint32_t fogColour_ = 0xFFFFFFFF;
    std::uint32_t clearColour_ = 0xFFFFFFFF;
    TCountedPtr<TCamera> camera_;
    TCountedPtr<TFrame8> cameraTarget_;
    TCollisionWorld collisionWorld_;
    TFrame8* sceneFrame_;
    TEffectManager* effectManager_;
};
