// The bitmap font of the battle display and the item page: one texture cut into 8 by 8 cells,
// one screen sprite per character. Words and numbers are spelled glyph by glyph; '#' is the
// blank cell that keeps a digit place empty.
#pragma once

#include <map>
#include <string>

#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

class TGlyphAtlas {
public:
    static constexpr char kBlank = '#';

    explicit TGlyphAtlas(const std::string& textureName);
    TGlyphAtlas(const TGlyphAtlas&) = delete;
    TGlyphAtlas& operator=(const TGlyphAtlas&) = delete;

    // A character outside the grid gets a sprite without texture, which draws nothing.
    TSprite8& GetGlyph(char c);
    TSprite8& GetDigit(int d) { return GetGlyph(static_cast<char>('0' + d)); }

    const std::string& GetTextureName() const { return textureName_; }

    // The character of cell 0-63, row by row from the top left.
    static char CellCharacter(int cell);

private:
    std::string textureName_;
    TTexture8 texture_;
    std::map<char, TSprite8> glyphs_;
};
