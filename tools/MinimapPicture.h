// The overview picture of a map for the minimap, drawn from the map's collision mesh seen
// from above. A picture covers world x and z from -256 to 256, x growing to the right and z
// growing upward, as the minimap reads it (a point (x, z) at u = (x + 256) / 512,
// v = (256 - z) / 512). Ground that can be walked is light, shaded by its height; walls, and
// tops too high to climb onto, are dark; the rest stays black, which adds nothing where the
// minimap lays the picture over its window.
#pragma once

#include <cstdint>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "tools/PtxWriter.h"

namespace kvtools {

// Two world units a pixel: the minimap shows one screen pixel per world unit.
constexpr std::uint32_t kMinimapSide = 256;

constexpr std::uint32_t kMinimapBlank = 0xFF000000u;
constexpr std::uint32_t kMinimapWall = 0xFF4C4034u;
// The ground at the start's height; higher ground is brighter, lower darker.
constexpr std::uint32_t kMinimapGround = 0xFF5C7C50u;

// ground: the height the party starts at on the map.
RgbaImage DrawMinimap(const TMeshFileData& collision, float ground, std::uint32_t side = kMinimapSide);

}  // namespace kvtools
