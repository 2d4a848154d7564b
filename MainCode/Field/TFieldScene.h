// The running map, a town or a battle scene, as the field host sees it: one tick, its 2D
// layer, the colour the frame is cleared with and the music of its map.
#pragma once

#include "platform/d3d8.h"

class TPartyMember;

class TFieldScene {
public:
    virtual ~TFieldScene() = default;
    // One tick of the map; false ends the host state.
    virtual bool Update() = 0;
    // The 2D layer (HUD, minimap, message window), inside the host's scene.
    virtual void Draw() = 0;
    virtual TPartyMember* GetPlayer() { return nullptr; }
    virtual void SetPlayer(TPartyMember*) {}
    virtual void SetupPlayer() {}

    D3DCOLOR GetClearColor() const { return clearColor_; }
    // In the music cache; -1 when the map has none.
    int GetMusicId() const { return musicId_; }

protected:
    D3DCOLOR clearColor_ = 0;
    int musicId_ = -1;
};
