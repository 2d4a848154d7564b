/*
 * Cuts the atlas texture into 64 cells, each an eighth of its width and height, and keeps one
 * textured sprite per character. Cells 0-25 are A-Z, 26-31 the six signs, 32-41 the digits 0-9,
 * 42-43 the two marks, and cells 44-63 all map to the blank.
 */
#include "MainCode/Effect/TGlyphAtlas.h"

char TGlyphAtlas::CellCharacter(int cell) {
    static const char kSigns[] = "!/+()%";
    static const char kMarks[] = ".:";
    if (cell < 26) return static_cast<char>('A' + cell);
    if (cell < 32) return kSigns[cell - 26];
    if (cell < 42) return static_cast<char>('0' + cell - 32);
    if (cell < 44) return kMarks[cell - 42];
    return kBlank;
}

TGlyphAtlas::TGlyphAtlas(const std::string& textureName)
    : textureName_(textureName), texture_(TTexture8::Load(textureName, D3DPOOL_MANAGED, 0)) {
    constexpr float kCell = 0.125f;
    // Later cells of one character replace earlier ones: the blank is the last cell.
    for (int cell = 0; cell < 64; ++cell) {
        // try_emplace makes the sprite only for a character's first cell, but SetTexRect runs for
        // every cell. The blank therefore ends with cell 63's rectangle, u = v = 0.875.
        TSprite8& glyph = glyphs_.try_emplace(CellCharacter(cell), texture_).first->second;
        const float u = static_cast<float>(cell % 8) * kCell, v = static_cast<float>(cell / 8) * kCell;
        glyph.SetTexRect(u, v, u + kCell, v + kCell);
    }
}

// An unknown character inserts a default sprite, so the map grows by one entry for each new
// character asked for.
TSprite8& TGlyphAtlas::GetGlyph(char c) { return glyphs_.try_emplace(c).first->second; }
