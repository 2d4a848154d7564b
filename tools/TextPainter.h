// Writes text into pictures with the game's own glyphs (the font of the text textures), for
// captions drawn in the sample game's texture packs.
#pragma once

#include <cstdint>
#include <string>

#include "tools/PtxWriter.h"

namespace kvtools {

// Shift-JIS text of the given pixel height in an 0xAARRGGBB colour, its top left at (x, y);
// what falls outside the picture is cut off.
void PaintText(RgbaImage& image, int x, int y, const std::string& sjis, int height, std::uint32_t colour);

}  // namespace kvtools
