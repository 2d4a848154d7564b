/*
 * Draws the battle-display pictures in code. Every picture starts as a fully transparent Blank
 * image, and FillRect and Letters paint over it in order, each later fill replacing the pixels
 * under it. HudSpriteItems draws each sprite entry by asking DrawnPicture for a picture by name,
 * so the names in its list must match the names DrawnPicture tests.
 */
#include "tools/HudTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "MainCode/Effect/TGlyphAtlas.h"
#include "tools/TextPainter.h"

namespace kvtools {
namespace {

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // Packs the parts as 0xAARRGGBB; each part must be 0 to 255, or it spills into the next byte.
    return a << 24 | r << 16 | g << 8 | b;
}

// Lays text over the image at (x, y) in the game's glyphs: a dark rim one pixel around, then
// the letters.
void Letters(RgbaImage& image, int x, int y, const std::string& text, int height, std::uint32_t colour) {
    // The rim is painted first at the eight offsets around the text, so the letters drawn last
    // land on top of it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) PaintText(image, x + dx, y + dy, text, height, 0xFF201810u);
    PaintText(image, x, y, text, height, colour);
}

void FillRect(RgbaImage& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    // Clipped to the image; x1 and y1 are exclusive, and a rectangle with x1 <= x0 paints nothing.
    for (int y = std::max(0, y0); y < std::min<int>(y1, static_cast<int>(image.height)); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(x1, static_cast<int>(image.width)); ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)] = colour;
}

RgbaImage Blank(std::uint32_t width, std::uint32_t height) {
    return GenerateImage(width, height, [](std::uint32_t, std::uint32_t) { return 0u; });
}

// The status panel: a slanted plate under the face, the level and the bars, with dark
// troughs where the bars and icons go.
RgbaImage StatusPanel() {
    RgbaImage image = Blank(256, 160);
    for (int y = 0; y < 160; ++y) {
        // The top 52 rows run to x 250. Below them, the right edge moves in one pixel per row,
        // down to 150, and the left edge one pixel per two rows. At y 100 the row spans 24 to 202.
        const int right = y < 52 ? 250 : std::max(150, 250 - (y - 52));
        const int left = y < 52 ? 0 : std::max(0, (y - 52) / 2);
        // The blue part grows by one for every four rows, from 56 at the top to 95 at row 159.
        FillRect(image, left, y, right, y + 1, Argb(176, 20, 28, 56 + y / 4));
        // A light edge two pixels wide follows the slanted right side.
        FillRect(image, right - 2, y, right, y + 1, Argb(255, 190, 200, 240));
    }
    FillRect(image, 0, 0, 250, 2, Argb(255, 190, 200, 240));
    const std::uint32_t trough = Argb(255, 8, 8, 16);
    FillRect(image, 69, 19, 245, 29, trough);
    FillRect(image, 70, 35, 245, 41, trough);
    FillRect(image, 67, 43, 245, 49, trough);
    for (int i = 0; i < 3; ++i) {
        // Three pairs of troughs, each pair 29 rows lower and 16 pixels further left than the
        // last. For i 0 the bar trough covers x 80 to 146 at rows 81 to 87; for i 2 it covers 48
        // to 114 at rows 139 to 145.
        FillRect(image, 80 - 16 * i, 81 + 29 * i, 146 - 16 * i, 87 + 29 * i, trough);
        FillRect(image, 51 - 16 * i, 53 + 29 * i, 77 - 16 * i, 79 + 29 * i, trough);
    }
    Letters(image, 76, 4, "LV", 12, 0xFFC8D0FF);
    Letters(image, 124, 4, "EX", 12, 0xFFC8D0FF);
    return image;
}

// The bars: HP green, MP blue, item use yellow, ability points orange; the mastered mark at
// the right of the top half.
RgbaImage Bars() {
    RgbaImage image = Blank(256, 16);
    auto band = [&](int y0, int y1, int width, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                // The shade runs from 60 at the left towards 200 at the right, and it scales each
                // part by shade/255. For width 174 and x 87 the shade is 60 + 140 * 87 / 174 =
                // 130.
                const std::uint32_t shade = 60 + 140 * static_cast<std::uint32_t>(x) / static_cast<std::uint32_t>(width);
                FillRect(image, x, y, x + 1, y + 1, Argb(255, r * shade / 255, g * shade / 255, b * shade / 255));
            }
    };
    band(1, 5, 174, 120, 255, 140);
    band(6, 8, 173, 120, 170, 255);
    band(9, 11, 176, 255, 230, 100);
    band(12, 14, 64, 255, 160, 60);
    for (int y = 0; y < 8; ++y)
        for (int x = 240; x < 256; ++x) {
            // A small diamond centred at x 248: the row distance is doubled around 3.5, and a
            // pixel is filled when dx + dy / 2 is at most 6.
            const int dx = std::abs(x - 248), dy = std::abs(y * 2 - 7);
            if (dx + dy / 2 <= 6) FillRect(image, x, y, x + 1, y + 1, Argb(255, 255, 240, 120));
        }
    return image;
}

// The item ring: a translucent band with eight sockets; 224 wide so that it turns about the
// middle of the places it carries.
RgbaImage Ring() {
    RgbaImage image = Blank(224, 224);
    for (std::uint32_t y = 0; y < 224; ++y)
        for (std::uint32_t x = 0; x < 224; ++x) {
            // The centre is 111.5, so the ring is symmetric over pixels 0 to 223.
            const float dx = static_cast<float>(x) - 111.5f, dy = static_cast<float>(y) - 111.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The band fills radii 78 to 114; the next test then overwrites pixels within 1.5 of
            // either radius with the light rim.
            if (r > 78 && r < 114) image.pixels[y * 224 + x] = Argb(150, 30, 40, 90);
            if (std::fabs(r - 78) < 1.5f || std::fabs(r - 114) < 1.5f) image.pixels[y * 224 + x] = Argb(255, 200, 210, 250);
        }
    for (int k = 0; k < 8; ++k) {
        // 0.7853982 is pi/4, so the eight sockets lie 45 degrees apart on radius 96 around (112,
        // 112), each 34 pixels square.
        const float a = static_cast<float>(k) * 0.7853982f;
        const int cx = 112 + static_cast<int>(std::lround(96 * std::cos(a)));
        const int cy = 112 + static_cast<int>(std::lround(96 * std::sin(a)));
        FillRect(image, cx - 17, cy - 17, cx + 17, cy + 17, Argb(220, 10, 12, 28));
    }
    return image;
}

// A frame around the front place of the ring, with a pointer on its left.
RgbaImage RingCursor() {
    RgbaImage image = Blank(96, 32);
    const std::uint32_t gold = Argb(255, 255, 220, 110);
    FillRect(image, 54, 0, 90, 2, gold);
    FillRect(image, 54, 30, 90, 32, gold);
    FillRect(image, 54, 0, 56, 32, gold);
    FillRect(image, 88, 0, 90, 32, gold);
    for (int y = 0; y < 32; ++y) {
        // For rows within 8 of the middle, a gold span runs from 36 + d to 50, which forms a
        // triangle pointing left. Farther rows are filled with transparency.
        const int d = std::abs(y - 16);
        FillRect(image, 36 + d, y, 50, y + 1, d < 8 ? gold : 0u);
    }
    return image;
}

// The skill strip: left end (72), middle piece (48) and right end (72), each with a socket.
RgbaImage SkillStrip() {
    RgbaImage image = Blank(256, 64);
    const std::uint32_t plate = Argb(176, 20, 28, 64), edge = Argb(255, 190, 200, 240), socket = Argb(230, 8, 8, 16);
    FillRect(image, 8, 16, 192, 56, plate);
    FillRect(image, 8, 16, 192, 18, edge);
    FillRect(image, 8, 54, 192, 56, edge);
    FillRect(image, 8, 16, 10, 56, edge);
    FillRect(image, 190, 16, 192, 56, edge);
    // Three sockets 28 pixels square, 48 pixels apart, inside the plate.
    FillRect(image, 30, 22, 58, 50, socket);
    FillRect(image, 78, 22, 106, 50, socket);
    FillRect(image, 126, 22, 154, 50, socket);
    Letters(image, 12, 2, "SKILL", 12, 0xFFC8D0FF);
    return image;
}

RgbaImage SkillCursor() {
    return GenerateImage(24, 24, [](std::uint32_t x, std::uint32_t y) {
        // Gold on the outer two pixels of each side, transparent inside.
        return x < 2 || y < 2 || x >= 22 || y >= 22 ? Argb(255, 255, 220, 110) : 0u;
    });
}

}  // namespace

RgbaImage GlyphAtlasImage() {
    RgbaImage image = Blank(128, 128);
    // 64 cells of 16 by 16, eight to a row. Cell 9 is drawn at x 9 % 8 * 16 + 4 = 20 and y 9 / 8 *
    // 16 = 16. Blank cells stay transparent.
    for (int cell = 0; cell < 64; ++cell) {
        const char c = TGlyphAtlas::CellCharacter(cell);
        if (c == TGlyphAtlas::kBlank) continue;
        Letters(image, cell % 8 * 16 + 4, cell / 8 * 16, std::string(1, c), 16, 0xFFFFFFFF);
    }
    return image;
}

std::vector<PtxItem> HudSpriteItems() {
    const std::pair<const char*, const char*> entries[] = {
        {"word", "glyph atlas"},          {"guage09", "status panel"}, {"bar00", "bars"},
        {"ring01_c", "item ring"},        {"ring_cursor00", "ring cursor"}, {"guage06", "skill strip"},
        {"ring_cursor01", "skill cursor"},
    };
    std::vector<PtxItem> items;
    for (const auto& [entry, picture] : entries) {
        RgbaImage image;
        DrawnPicture(picture, 0xFFFFFFFFu, image);
        items.push_back({entry, MakePtxEntry(image, 1)});
    }
    return items;
}

// An unknown name returns false and leaves out as it was.
bool DrawnPicture(const std::string& name, std::uint32_t colour, RgbaImage& out) {
    if (name == "glyph atlas") {
        out = GlyphAtlasImage();
    } else if (name == "status panel") {
        out = StatusPanel();
    } else if (name == "bars") {
        out = Bars();
    } else if (name == "item ring") {
        out = Ring();
    } else if (name == "ring cursor") {
        out = RingCursor();
    } else if (name == "skill strip") {
        out = SkillStrip();
    } else if (name == "skill cursor") {
        out = SkillCursor();
    } else if (name == "face") {
        out = FaceImage(colour);
    } else {
        return false;
    }
    return true;
}

RgbaImage FaceImage(std::uint32_t colour) {
    return GenerateImage(64, 64, [colour](std::uint32_t x, std::uint32_t y) {
        const int dx = static_cast<int>(x) - 32, dy = static_cast<int>(y) - 30;
        // A disc of radius 28 centred on (32, 30), transparent outside. The eyes sit at dx plus or
        // minus 10 and dy -4, and the mouth is a bar at dy 12.
        if (dx * dx + dy * dy > 28 * 28) return 0u;
        const bool eye = (std::abs(dx + 10) < 3 || std::abs(dx - 10) < 3) && std::abs(dy + 4) < 4;
        const bool mouth = std::abs(dy - 12) < 2 && std::abs(dx) < 10;
        return eye || mouth ? Argb(255, 30, 20, 20) : colour;
    });
}

}  // namespace kvtools
