// The small map window of the field screen: the part of the map's overview picture around
// the player, with a cursor that turns with the player's facing. A picture covers world x
// and z from -256 to 256.
#pragma once

#include <string>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TFrameObject;

class TMinimap {
public:
    // The picture's texture-coordinate window: 204 by 140 world units around the player.
    static constexpr float kHalfWidthUv = 0.19921875f;
    static constexpr float kHalfHeightUv = 0.13671875f;

    static void Create(TCountedPtr<TMinimap>* out);
    TMinimap();
    virtual ~TMinimap();
    TMinimap(const TMinimap&) = delete;
    TMinimap& operator=(const TMinimap&) = delete;

    // The picture "minimap.ptx/" + map name; an empty name leaves the picture untextured.
    void Load(const std::string& mapName);
    // The cursor follows the player's facing, the picture window its position.
    void Update(const TFrameObject* player);
    // Window, picture and cursor with their top left at (x, y), unless the player switched
    // the minimap off.
    void Draw(int x, int y);

    float GetCursorAngle() const { return cursorAngle_; }
    const TSprite8& GetPicture() const { return picture_; }

private:
    // Its texture coordinates are rewritten every tick.
    TSprite8 picture_;
    TSprite8 window_;
    TSprite8 cursor_;
    float cursorAngle_ = 0;
};
