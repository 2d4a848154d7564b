/*
 * Checks the GDI layer used for text: creating fonts from LOGFONTA, text metrics, glyph bitmaps
 * from GetGlyphOutlineA, 16-bit DIB sections filled by SetDIBitsToDevice, and object selection and
 * deletion. GothicDc and Section16 own their GDI objects for a test's scope. GothicDc restores the
 * previous object before deleting, because deleting an object that is still selected fails. Code
 * turns a one- or two-byte character string into the UINT code that GetGlyphOutlineA takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi.h"

namespace {

// Each MAT2 entry is {fract, value}, so this is 1.0 on the diagonal and 0 elsewhere; any other
// matrix is refused.
const MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

LOGFONTA GothicLog(LONG width, LONG height) {
    LOGFONTA log{};
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(log.lfFaceName, "ＭＳ ゴシック");  // Shift-JIS bytes, as the game passes them
    return log;
}

// A memory context with a font of the given size selected.
class GothicDc {
public:
    GothicDc(LONG width, LONG height) {
        const LOGFONTA log = GothicLog(width, height);
        font = CreateFontIndirectA(&log);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, font);
    }
    // The old object is put back first so the font is no longer selected when it is deleted.
    ~GothicDc() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
    GothicDc(const GothicDc&) = delete;
    GothicDc& operator=(const GothicDc&) = delete;

    // The first call, with a zero size and no buffer, asks for the needed byte count. When bits
    // are wanted, the buffer is pre-filled with 0xEE so bytes the second call leaves unwritten
    // stand out, and that call must report the same size.
    DWORD Glyph(UINT code, UINT format, GLYPHMETRICS& gm, std::vector<BYTE>* bits = nullptr) {
        const DWORD size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &kIdentity);
        if (bits && size != 0 && size != GDI_ERROR) {
            bits->assign(size, 0xEE);
            EXPECT_EQ(size, GetGlyphOutlineA(dc, code, format, &gm, size, bits->data(), &kIdentity));
        }
        return size;
    }

    HFONT font = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
};

// A two-byte string puts its first byte high, so bytes 0x81 0x40 give 0x8140; for one byte b[1] is
// the terminating zero, so b[0] alone is returned.
UINT Code(const char* sjis) {
    const auto* b = reinterpret_cast<const unsigned char*>(sjis);
    return b[1] ? (static_cast<UINT>(b[0]) << 8) | b[1] : b[0];
}

TEST(GdiFont, TextMetricsAtTheGameSizes) {
    struct Case {
        LONG width, height, ascent, descent, average;
    } cases[] = {{0, 16, 14, 2, 8}, {0, 18, 16, 2, 9}, {9, 18, 16, 2, 9}, {0, -16, 14, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GothicDc g(c.width, c.height);
        ASSERT_NE(g.font, nullptr);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(g.dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.ascent + c.descent);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmAveCharWidth, c.average);
        EXPECT_EQ(tm.tmMaxCharWidth, 2 * c.average);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    }
}

TEST(GdiFont, FixedPitchCellsForHalfAndFullWidthCharacters) {
    struct Case {
        LONG width, height;
        const char* text;
        short advance;
    } cases[] = {
        {0, 16, "A", 8},  {0, 16, "ア", 16}, {0, 16, "Ｎ", 16}, {0, 16, " ", 8}, {0, 16, "ｱ", 8},
        {9, 18, "A", 9},  {9, 18, "ア", 18}, {0, 18, "W", 9},  {0, 16, "\\", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GothicDc g(c.width, c.height);
        GLYPHMETRICS gm{};
        const DWORD size = g.Glyph(Code(c.text), GGO_GRAY4_BITMAP, gm);
        ASSERT_NE(size, GDI_ERROR);
        EXPECT_EQ(gm.gmCellIncX, c.advance);
        EXPECT_EQ(gm.gmCellIncY, 0);
    }
}

TEST(GdiFont, Gray4GlyphHasSeventeenLevelsInPaddedRows) {
    GothicDc g(0, 16);
    GLYPHMETRICS gm{};
    std::vector<BYTE> bits;
    const DWORD size = g.Glyph(Code("ア"), GGO_GRAY4_BITMAP, gm, &bits);
    ASSERT_GT(size, 0u);
    ASSERT_NE(size, GDI_ERROR);
    // GRAY4 rows are padded to a multiple of 4 bytes, so a black box 13 wide gives a stride of 16.
    const UINT stride = (gm.gmBlackBoxX + 3) & ~3u;
    EXPECT_EQ(size, stride * gm.gmBlackBoxY);
    EXPECT_LE(gm.gmBlackBoxX, 16u);
    EXPECT_LE(gm.gmBlackBoxY, 16u);
    // The box sits inside the cell: between the left edge and the advance, below the ascent.
    EXPECT_GE(gm.gmptGlyphOrigin.x, 0);
    EXPECT_LE(gm.gmptGlyphOrigin.x + static_cast<LONG>(gm.gmBlackBoxX), 16);
    EXPECT_LE(gm.gmptGlyphOrigin.y, 14);
    // GRAY4 levels run 0..16, and a solid glyph must reach 16; padding bytes must be 0, not the
    // 0xEE fill.
    EXPECT_EQ(*std::max_element(bits.begin(), bits.end()), 16);
    for (UINT row = 0; row < gm.gmBlackBoxY; ++row)
        for (UINT x = gm.gmBlackBoxX; x < stride; ++x) EXPECT_EQ(bits[row * stride + x], 0) << "padding";

    // A buffer one byte short is refused rather than overrun.
    std::vector<BYTE> small(size - 1);
    EXPECT_EQ(GetGlyphOutlineA(g.dc, Code("ア"), GGO_GRAY4_BITMAP, &gm, size - 1, small.data(), &kIdentity),
              GDI_ERROR);
}

TEST(GdiFont, GreyFormatsReachTheirTopLevelOnASolidSquare) {
    GothicDc g(0, 16);
    struct Case {
        UINT format;
        BYTE top;
    } cases[] = {{GGO_GRAY2_BITMAP, 4}, {GGO_GRAY4_BITMAP, 16}, {GGO_GRAY8_BITMAP, 64}};
    for (const Case& c : cases) {
        GLYPHMETRICS gm{};
        std::vector<BYTE> bits;
        ASSERT_GT(g.Glyph(Code("■"), c.format, gm, &bits), 0u);
        EXPECT_EQ(*std::max_element(bits.begin(), bits.end()), c.top) << c.format;
    }
}

TEST(GdiFont, CharactersWithoutPictureOnlyAdvance) {
    GothicDc g(0, 16);
    struct Case {
        UINT code;
        short advance;
    } cases[] = {
        {0x20, 8},      // space
        {0x8140, 16},   // full-width space
        {0x8100, 16},   // a lead byte that met the terminating zero
        {0x81, 8},      // a lead byte alone
        {0x01, 8},      // a control code
        {0x10041, 0},   // not a character code at all: refused below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GLYPHMETRICS gm{};
        const DWORD size = g.Glyph(c.code, GGO_GRAY4_BITMAP, gm);
        // A code above 16 bits yields size 0 and its metrics go unchecked; every other case here
        // must return size 0 yet still fill the advance.
        if (c.code > 0xFFFF) {
            EXPECT_EQ(size, 0u);
            continue;
        }
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(gm.gmCellIncX, c.advance);
    }
}

TEST(GdiFont, RefusesWhatItCannotDo) {
    GothicDc g(0, 16);
    GLYPHMETRICS gm{};
    const MAT2 twice{{0, 2}, {0, 0}, {0, 0}, {0, 2}};
    // A doubling matrix, an outline format, and a null context are each refused with GDI_ERROR.
    EXPECT_EQ(GetGlyphOutlineA(g.dc, 'A', GGO_GRAY4_BITMAP, &gm, 0, nullptr, &twice), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(g.dc, 'A', 2 /* outlines */, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(nullptr, 'A', GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    // GGO_METRICS fills the metrics and returns 0 with no buffer at all.
    EXPECT_EQ(GetGlyphOutlineA(g.dc, 'A', GGO_METRICS, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(gm.gmCellIncX, 8);
    EXPECT_GT(gm.gmBlackBoxX, 1u);
}

// A 16-bit DIB section described as the text textures describe theirs.
struct Section16 {
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    HBITMAP bitmap = nullptr;
    BYTE* bits = nullptr;
    Section16(LONG width, LONG height, bool rgb565) {
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 16;
        if (rgb565) {
            info.header.biCompression = BI_BITFIELDS;
            info.masks[0] = 0xF800;
            info.masks[1] = 0x07E0;
            info.masks[2] = 0x001F;
        }
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
    }
    ~Section16() { DeleteObject(bitmap); }
    // Reads a little-endian pixel at byte offset y*stride + 2x.
    WORD At(int x, int y, int stride) const { return static_cast<WORD>(bits[y * stride + 2 * x] | (bits[y * stride + 2 * x + 1] << 8)); }
};

// An 8-bit top-down source with a colour table.
struct Source8 {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    std::vector<BYTE> pixels;
    Source8(LONG width, LONG height, std::vector<BYTE> rows) : pixels(std::move(rows)) {
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        // RGBQUAD stores blue, green, red, so index 1 is red 8, green 128, blue 255.
        info.colours[1] = {0xFF, 0x80, 0x08, 0};  // blue, green, red
        info.colours[2] = {0xFF, 0xFF, 0xFF, 0};
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&info); }
};

TEST(GdiDib, SectionRowsArePaddedToFourBytes) {
    struct Case {
        LONG width;
        int stride;
    } cases[] = {{10, 20}, {11, 24}, {1, 4}, {2, 4}};
    for (const Case& c : cases) {
        Section16 s(c.width, 3, false);
        ASSERT_NE(s.bitmap, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, s.bitmap);
        // Fill the whole area with colour 2 (white) and count the bytes written.
        std::vector<BYTE> rows(static_cast<std::size_t>(((c.width + 3) & ~3) * 3), 2);
        Source8 src(c.width, 3, rows);
        EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, c.width, 3, 0, 0, 0, 3, src.pixels.data(), src.Info(), DIB_RGB_COLORS), 3);
        for (int y = 0; y < 3; ++y) {
            // White in 5-5-5 is 0x7FFF, and the destination padding must stay 0.
            for (int x = 0; x < c.width; ++x) EXPECT_EQ(s.At(x, y, c.stride), 0x7FFF);
            for (int b = 2 * c.width; b < c.stride; ++b) EXPECT_EQ(s.bits[y * c.stride + b], 0) << "padding";
        }
        SelectObject(dc, old);
        DeleteDC(dc);
    }
}

TEST(GdiDib, RefusesUnsupportedDescriptions) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    // bits starts non-null so the test proves a refused call writes null back.
    void* bits = reinterpret_cast<void*>(1);
    for (WORD bpp : {1, 4, 8}) {
        info.bmiHeader.biBitCount = bpp;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    info.bmiHeader.biBitCount = 16;
    // A zero width and a width of 1<<20 are both refused.
    info.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info.bmiHeader.biWidth = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(GdiDib, CopiesPaletteColoursInto555And565AndClips) {
    for (bool rgb565 : {false, true}) {
        SCOPED_TRACE(rgb565 ? "565" : "555");
        Section16 s(4, 3, rgb565);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, s.bitmap);
        // Two rows of three: index 1 is (r 8, g 128, b 255), index 0 black.
        Source8 src(3, 2, {1, 0, 1, 0, 0, 1, 1, 1});
        // Put it one pixel off the left edge and one row below the top: column 0 is lost.
        EXPECT_EQ(SetDIBitsToDevice(dc, -1, 1, 3, 2, 0, 0, 0, 2, src.pixels.data(), src.Info(), DIB_RGB_COLORS), 2);
        // For 5-6-5, (8>>3)<<11 | (128>>2)<<5 | 31 = 0xC1F; for 5-5-5, (8>>3)<<10 | (128>>3)<<5 |
        // 31 = 0x61F.
        const WORD lit = rgb565 ? static_cast<WORD>((8 >> 3) << 11 | (128 >> 2) << 5 | 31)
                                : static_cast<WORD>((8 >> 3) << 10 | (128 >> 3) << 5 | 31);
        // Source columns 1..2 land on x 0..1 at rows 1..2: row 0 gives 0,lit and row 1 gives
        // lit,lit. The return value counts the 2 rows, and the destination stride for 4 pixels is
        // 8.
        const WORD expect[3][4] = {{0, 0, 0, 0}, {0, lit, 0, 0}, {lit, lit, 0, 0}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, y, 8), expect[y][x]) << x << "," << y;
        // Wholly outside: nothing is written, nothing is counted.
        EXPECT_EQ(SetDIBitsToDevice(dc, 4, 0, 3, 2, 0, 0, 0, 2, src.pixels.data(), src.Info(), DIB_RGB_COLORS), 0);
        EXPECT_EQ(SetDIBitsToDevice(dc, 0, -5, 3, 2, 0, 0, 0, 2, src.pixels.data(), src.Info(), DIB_RGB_COLORS), 0);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
}

TEST(GdiObjects, SelectionAndDeletion) {
    Section16 s(2, 2, false);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // A fresh context hands back a default bitmap when another is selected, and the selected
    // bitmap cannot be deleted until that default is selected again.
    HGDIOBJ defaultBitmap = SelectObject(dc, s.bitmap);
    ASSERT_NE(defaultBitmap, nullptr);
    EXPECT_FALSE(DeleteObject(s.bitmap)) << "still selected";
    EXPECT_EQ(SelectObject(dc, defaultBitmap), s.bitmap);

    const LOGFONTA log = GothicLog(0, 16);
    HFONT font = CreateFontIndirectA(&log);
    HGDIOBJ systemFont = SelectObject(dc, font);
    ASSERT_NE(systemFont, nullptr);
    EXPECT_EQ(SelectObject(dc, systemFont), font);
    // Once deselected the font deletes once; a second delete fails, and selecting the dead handle
    // returns null.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font)) << "already gone";
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    // SetBkMode returns the previous mode, OPAQUE by default; after DeleteDC the handle is dead,
    // so a second delete fails and SetBkMode returns 0.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
}

TEST(GdiFont, AnyFaceNameFallsBackToTheGothicFont) {
    LOGFONTA log = GothicLog(0, 16);
    // The face name fills the whole array with no terminator, yet the font is still created and
    // draws full-width glyphs 16 wide.
    std::memset(log.lfFaceName, 'x', sizeof log.lfFaceName);  // no terminating zero
    HFONT font = CreateFontIndirectA(&log);
    ASSERT_NE(font, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GLYPHMETRICS gm{};
    EXPECT_GT(GetGlyphOutlineA(dc, Code("ア"), GGO_GRAY4_BITMAP, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(gm.gmCellIncX, 16);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

}  // namespace
