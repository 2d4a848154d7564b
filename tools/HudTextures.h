// The pictures of the battle display for the sample game and the picture tests: the glyph
// atlas, the status panel and its bars, the item ring and its cursor, the skill strip and
// its cursor, and faces. Drawn by code, with the game's own text renderer for the letters.
#pragma once

#include <string>
#include <vector>

#include "tools/PtxWriter.h"

namespace kvtools {

// 128 by 128: the 8 by 8 cells of A-Z ! / + ( ) % 0-9 . : and blanks, white letters with a
// dark rim on transparency.
RgbaImage GlyphAtlasImage();

// The display's entries of "sprite.ptx": word, guage09, bar00, ring01_c, ring_cursor00,
// guage06, ring_cursor01.
std::vector<PtxItem> HudSpriteItems();

// A face of 64 by 64 in the given colour (the entries of "face.ptx").
RgbaImage FaceImage(std::uint32_t colour);

// The pictures above by name, for the sample game's sources: "glyph atlas", "status panel",
// "bars", "item ring", "ring cursor", "skill strip", "skill cursor" and "face" (in the
// colour); false for another name.
bool DrawnPicture(const std::string& name, std::uint32_t colour, RgbaImage& out);

}  // namespace kvtools
