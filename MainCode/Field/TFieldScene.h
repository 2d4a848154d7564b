// One loaded map running inside the field host: the map's world (camera and its target,
// collision world) and the borrowed pointers of the host (scene root frame, effect manager).
// Characters, placed objects and effects reach the scene's parts through its getters; the
// host sees one tick, the 2D layer, the colour the frame is cleared with and the map's music.
#pragma once

#include <cstdint>

#include "MainCode/Field/TCollisionWorld.h"
#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TCamera;
class TEffectManager;
class TPartyMember;

class TFieldScene {
public:
    virtual ~TFieldScene();
    TFieldScene(const TFieldScene&) = delete;
    TFieldScene& operator=(const TFieldScene&) = delete;

    // False ends the field.
    virtual bool Update() = 0;
    // The 2D overlays, inside the host's scene.
    virtual void Draw() = 0;
    // Re-prepares the player after a party change.
    virtual void SetupPlayer() {}
    virtual TPartyMember* GetPlayer() { return player_; }
    virtual void SetPlayer(TPartyMember* player) { player_ = player; }

    TFrame8* GetSceneFrame() const { return sceneFrame_; }
    TCollisionWorld* GetCollisionWorld() { return &collisionWorld_; }
    TEffectManager* GetEffectManager() const { return effectManager_; }
    TCamera* GetCamera() const { return camera_.Get(); }
    TFrame8* GetCameraTarget() const { return cameraTarget_.Get(); }
    D3DCOLOR GetFogColor() const { return fogColor_; }
    D3DCOLOR GetClearColor() const { return clearColor_; }
    // In the music cache; -1 when the map has none.
    int GetMusicId() const { return musicId_; }

protected:
    // A scene with no world yet (the host's stand-in scene).
    TFieldScene();
    // Temporary: the host's borrowed pointers come in directly until the field host state
    // hands the scene itself over.
    TFieldScene(TFrame8* sceneFrame, TEffectManager* effectManager);

    int musicId_ = -1;
    D3DCOLOR fogColor_ = 0xFFFFFFFF;
    D3DCOLOR clearColor_ = 0xFFFFFFFF;
    TCountedPtr<TCamera> camera_;
    TCountedPtr<TFrame8> cameraTarget_;
    TCollisionWorld collisionWorld_;
    TFrame8* sceneFrame_ = nullptr;
    TEffectManager* effectManager_ = nullptr;
    TPartyMember* player_ = nullptr;
};
