/*
 * Draws Shift-JIS text into an RGBA picture. The text is rendered white, with the game's font,
 * into a text texture 1024 pixels wide and height pixels tall. Each texel's grey level is then
 * used as coverage to blend the given colour over the picture.
 */
#include "tools/TextPainter.h"

#include <algorithm>

#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

namespace kvtools {

void PaintText(RgbaImage& image, int x, int y, const std::string& sjis, int height, std::uint32_t colour) {
    if (height <= 0) return;
    // Text reaching past 1024 pixels is not drawn.
    const UINT width = 1024;
    const UINT lines = static_cast<UINT>(height);
    // A text texture without a name draws into its picture only: no device is needed.
    TText8 text("", width, lines, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    const TFont8 font(0, height, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    text.Clear(false);
    text.DrawText(0, 0, sjis, font, false);
    const BYTE* bits = text.GetBits();
    // Coverage is the 0-63 green level scaled to the colour's alpha: green 63 at alpha 255 gives
    // 255, and green 32 at alpha 128 gives 65.
    const std::uint32_t alpha = colour >> 24;
    for (UINT row = 0; row < lines; ++row) {
        for (UINT col = 0; col < width; ++col) {
            const BYTE* p = bits + row * text.GetStride() + col * 2;
            // White text: the six green bits carry the glyph's grey level.
            const std::uint32_t cover = ((static_cast<std::uint32_t>(p[0] | p[1] << 8) >> 5) & 0x3F) * alpha / 63;
            const int px = x + static_cast<int>(col), py = y + static_cast<int>(row);
            if (cover == 0 || px < 0 || py < 0 || px >= static_cast<int>(image.width) ||
                py >= static_cast<int>(image.height))
                continue;
            std::uint32_t& d = image.pixels[static_cast<std::size_t>(py) * image.width + static_cast<std::size_t>(px)];
            auto mix = [cover](std::uint32_t under, std::uint32_t over) {
                return (under * (255 - cover) + over * cover) / 255;
            };
            // The picture's alpha becomes the larger of its own and the coverage, and each channel
            // mixes by coverage out of 255.
            d = std::max<std::uint32_t>(d >> 24, cover) << 24 | mix(d >> 16 & 0xFF, colour >> 16 & 0xFF) << 16 |
                mix(d >> 8 & 0xFF, colour >> 8 & 0xFF) << 8 | mix(d & 0xFF, colour & 0xFF);
        }
    }
}

}  // namespace kvtools
