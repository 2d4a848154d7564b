/*
 * Draws the sample game's menu windows, cursor and title images as RGBA pixels and writes them
 * into two texture packs under gameFolder/data/ptx06/. Shapes come from GenerateImage with a
 * colour function per pixel. Text is drawn by the game's TText8 and TFont8 into a 16-bit surface,
 * and Caption blends it over an image using the glyph grey level as coverage. WriteSampleTextures
 * assembles the sprite pack and the title pack from named entries and writes sprite.ptx before
 * title.ptx, stopping at the first failure.
 */
#include "tools/SampleTextures.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "tools/BinaryWriter.h"
#include "tools/PtxWriter.h"

namespace kvtools {
namespace {

// Packs 8-bit channels as 0xAARRGGBB; a channel above 255 would spill into its neighbour.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Draws Shift-JIS text in a colour over the image, its top left at (x, y): the game's glyphs,
// their grey level taken as coverage.
void Caption(RgbaImage& image, int x, int y, const std::string& sjis, int height, std::uint32_t colour) {
    // The drawing surface is 1024 pixels wide and height lines tall; glyphs outside it are lost.
    const UINT width = 1024;
    const UINT lines = static_cast<UINT>(height);
    // The surface is R5G6B5, and only its green field is read back below.
    TText8 text("", width, lines, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    const TFont8 font(0, height, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    text.Clear(false);
    text.DrawText(0, 0, sjis, font, false);
    const BYTE* bits = text.GetBits();
    for (UINT row = 0; row < lines; ++row) {
        for (UINT col = 0; col < width; ++col) {
            // Two bytes per pixel, low byte first, each row starting at its stride.
            const std::uint16_t p = static_cast<std::uint16_t>(bits[row * text.GetStride() + col * 2] |
                                                               bits[row * text.GetStride() + col * 2 + 1] << 8);
            // The 6-bit green field (bits 5–10) scaled to 0–255: 63 gives 255, 32 gives 129.
            const std::uint32_t cover = ((p >> 5) & 0x3F) * 255 / 63;
            const int px = x + static_cast<int>(col), py = y + static_cast<int>(row);
            // Skips uncovered pixels and clips the text to the image.
            if (cover == 0 || px < 0 || py < 0 || px >= static_cast<int>(image.width) ||
                py >= static_cast<int>(image.height))
                continue;
            std::uint32_t& d = image.pixels[static_cast<std::size_t>(py) * image.width + static_cast<std::size_t>(px)];
            auto mix = [cover](std::uint32_t under, std::uint32_t over) {
                // Linear blend in integers: cover 255 gives the caption colour exactly, and cover
                // 0 leaves the pixel unchanged.
                return (under * (255 - cover) + over * cover) / 255;
            };
            // Alpha becomes the larger of the old alpha and the coverage, so text on a fully
            // transparent image becomes visible; the alpha byte of colour is not used.
            d = Argb(std::max<std::uint32_t>(d >> 24, cover), mix(d >> 16 & 0xFF, colour >> 16 & 0xFF),
                     mix(d >> 8 & 0xFF, colour >> 8 & 0xFF), mix(d & 0xFF, colour & 0xFF));
        }
    }
}

// A window of the menus: a translucent deep blue panel with a light frame.
RgbaImage Panel(std::uint32_t width, std::uint32_t height) {
    return GenerateImage(width, height, [width, height](std::uint32_t x, std::uint32_t y) {
        // The frame is 2 pixels wide; writing x + 2 >= width rather than x >= width − 2 keeps the
        // unsigned subtraction from wrapping on tiny sizes.
        const bool edge = x < 2 || y < 2 || x + 2 >= width || y + 2 >= height;
        if (edge) return Argb(255, 200, 210, 255);
        // Blue grows from 80 on the top row to at most 129 on the bottom row (50·(height−1)/height
        // is at most 49); alpha 208 leaves the panel partly see-through.
        const std::uint32_t shade = 40 + 50 * y / height;
        return Argb(208, 16, 24, shade + 40);
    });
}

RgbaImage Question(std::uint32_t width, std::uint32_t height, const std::vector<std::string>& lines) {
    RgbaImage image = Panel(width, height);
    // Centres the block of lines spaced 20 apart: 192 high with two lines starts at 96 − 20 = 76,
    // then 96.
    int y = static_cast<int>(height) / 2 - static_cast<int>(lines.size()) * 10;
    for (const std::string& line : lines) {
        Caption(image, 24, y, line, 16, 0xFFFFFFFF);
        y += 20;
    }
    return image;
}

RgbaImage Cursor() {
    return GenerateImage(16, 16, [](std::uint32_t x, std::uint32_t y) {
        // dy is the distance from the middle row: 8 on row 0, 1 on rows 7 and 8, 8 on row 15. Row
        // y is filled from x = 2 to 16 − 2·dy, so dy 1 covers 2–14, dy 7 covers only x = 2, and dy
        // 8 covers nothing: a triangle pointing right.
        const std::uint32_t dy = y < 8 ? 8 - y : y - 7;
        return x + 2 * dy <= 16 && x >= 2 ? Argb(255, 255, 230, 120) : 0u;
    });
}

RgbaImage TitlePicture() {
    RgbaImage image = GenerateImage(512, 512, [](std::uint32_t x, std::uint32_t y) {
        // The sky brightens from 30 to 149 down the image.
        const std::uint32_t sky = 30 + 120 * y / 512;
        // A lighter box behind the two captions.
        const std::uint32_t glow = x > 160 && x < 352 && y > 120 && y < 220 ? 40 : 0;
        return Argb(255, 10 + glow, 20 + sky / 3 + glow, sky + glow);
    });
    Caption(image, 112, 140, "Kestrovan 6章", 32, 0xFFFFF0C0);
    Caption(image, 168, 188, "～ Cindral ～", 16, 0xFFE0E8FF);
    return image;
}

// Three strips of 64 lines, one per entry; the fourth is empty.
RgbaImage TitleMenu() {
    // Fully transparent to begin with, so only the caption pixels get alpha.
    RgbaImage image = GenerateImage(256, 256, [](std::uint32_t, std::uint32_t) { return 0u; });
    const char* const entries[] = {"ニューゲーム", "ロード", "ゲーム終了"};
    // Captions at y = 20, 84 and 148, one inside each 64-line strip.
    for (int k = 0; k < 3; ++k) Caption(image, 64, 64 * k + 20, entries[k], 24, 0xFFFFFFFF);
    return image;
}

RgbaImage Logo() {
    RgbaImage image = GenerateImage(256, 256, [](std::uint32_t x, std::uint32_t y) {
        const int dx = static_cast<int>(x) - 128, dy = static_cast<int>(y) - 100;
        // A disc of radius 60 centred at (128, 100), above the caption at y = 200.
        return dx * dx + dy * dy < 60 * 60 ? Argb(255, 60, 90, 160) : 0u;
    });
    Caption(image, 32, 200, "Quorandel", 32, 0xFFFFFFFF);
    return image;
}

}  // namespace

bool WriteSampleTextures(const std::string& gameFolder, std::string& error) {
    const std::string folder = gameFolder + "/data/ptx06/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    // The yes/no window: the two choices sit 16 lines apart on a 128 × 64 panel.
    RgbaImage choice = Panel(128, 64);
    Caption(choice, 32, 16, "はい", 16, 0xFFFFFFFF);
    Caption(choice, 32, 32, "いいえ", 16, 0xFFFFFFFF);
    const std::vector<PtxItem> sprite = {
        {"window10", MakePtxEntry(choice, 1)},
        {"window11", MakePtxEntry(Panel(512, 64), 1)},
        {"window16", MakePtxEntry(Panel(256, 32), 1)},
        {"window23", MakePtxEntry(Question(256, 64, {"タイトルに戻りますか？"}), 1)},
        {"window24", MakePtxEntry(Question(256, 64, {"ゲームを終了しますか？"}), 1)},
        {"window25", MakePtxEntry(Question(512, 128, {"このデータに上書きしますか？"}), 1)},
        {"window26", MakePtxEntry(Question(512, 192, {"別の章のセーブデータです。", "上書きしますか？"}), 1)},
        {"cursor02", MakePtxEntry(Cursor(), 2)},
    };
    const std::vector<PtxItem> title = {
        {"title", MakePtxEntry(TitlePicture(), 0)},
        {"menu", MakePtxEntry(TitleMenu(), 1)},
        {"qrdl_logo", MakePtxEntry(Logo(), 1)},
    };
    // The sprite pack is written first; if it fails, title.ptx is not attempted.
    const bool ok = WriteFileBytes(folder + "sprite.ptx", BuildPtx(sprite)) &&
                    WriteFileBytes(folder + "title.ptx", BuildPtx(title));
    if (!ok) error = "cannot write the texture packs into " + folder;
    return ok;
}

}  // namespace kvtools
