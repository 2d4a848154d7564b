// The running field scene as the effects use it: its root frame (the space of camera-facing
// turns and the parent of spawned effects), its camera's frame, the host's effect manager, and
// the characters found by object id.
// Temporary: an abstract stand-in until the field scene is built; the scene keeps these
// operations.
#pragma once

class TEffectCharacter;
class TEffectManager;
class TFrame8;

class TFieldScene {
public:
    virtual ~TFieldScene() = default;
    virtual TFrame8* GetSceneFrame() = 0;
    virtual TFrame8* GetCameraFrame() = 0;
    virtual TEffectManager* GetEffectManager() = 0;
    // The player or a live enemy with that id; null for any other id (and for -2 and -1).
    virtual TEffectCharacter* FindCharacter(int objectId) = 0;
};
