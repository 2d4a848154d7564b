/*
 * Imitates the font, bitmap and device-context calls of the Windows graphics interface over
 * FreeType. Fonts become FreeType faces opened from fixed font files, bitmaps are plain pixel
 * arrays, and a device context only records which font, bitmap and background mode are selected.
 * Every handle is a raw pointer kept in one process-wide registry, looked up there before use and
 * guarded by its mutex. Text comes from GetGlyphOutlineA, which renders through RenderGlyph and
 * caches the result per font; images are copied into the selected bitmap by SetDIBitsToDevice,
 * converting each pixel with WritePixel. Objects count the contexts holding them, and DeleteObject
 * refuses to free one still selected.
 */
#include "platform/gdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

// Where Debian's IPA fonts live; the second name is the system's alternative link.
const char* const kGothicFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
const char* const kProportionalGothicFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
};

// Pixel height used when a font asks for height zero, and the size of the system font.
constexpr LONG kDefaultHeight = 16;
constexpr LONG kMaxPixels = 1024;  // no text of the game comes near; keeps FreeType sane
// Largest width or height CreateDIBSection accepts, which bounds the pixel allocation.
constexpr LONG kMaxBitmapSide = 16384;

struct GdiObject {
    enum class Kind { Font, Bitmap };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    Kind kind;
    // Stock objects are made once by the registry and never freed by DeleteObject, and a stock
    // bitmap may sit in several contexts at once.
    bool stock = false;
    int selections = 0;  // device contexts holding it
};

// One rendered character; code and format are the key GetGlyphOutlineA checks before rendering
// again.
struct GlyphImage {
    UINT code = 0;
    UINT format = 0;
    GLYPHMETRICS metrics{};
    std::vector<BYTE> levels;  // rows padded to four bytes
};

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(Kind::Font) {}
    ~GdiFont() override {
        if (face) FT_Done_Face(face);
    }
    // The request as given; RenderGlyph reads its weight and italic flag for each glyph.
    LOGFONTA log{};
    FT_Face face = nullptr;
    // Pixels per em set on the face; ppemY also sets how far bold glyphs are thickened.
    LONG ppemX = 0;
    LONG ppemY = 0;
    TEXTMETRICA metrics{};
    bool hasCached = false;
    GlyphImage cached;  // the engine asks twice per character: once for the size, once for the bits
};

struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(Kind::Bitmap) {}
    LONG width = 0;
    LONG height = 0;
    bool topDown = false;
    WORD bitCount = 0;
    DWORD masks[3] = {};  // red, green, blue
    DWORD stride = 0;
    std::vector<BYTE> pixels;

    // Maps a row counted from the top of the picture to its stored row: a bottom-up bitmap stores
    // the last display row first, so with height 4, display row 0 is stored row 3.
    BYTE* Row(LONG displayRow) { return pixels.data() + stride * (topDown ? displayRow : height - 1 - displayRow); }
};

// A context holds nothing beyond what is selected into it; font stays null when no system font
// could be opened.
struct GdiDc {
    GdiFont* font = nullptr;
    GdiBitmap* bitmap = nullptr;
    int bkMode = OPAQUE;
};

// A handle is valid only while its pointer is in objects or dcs, so a freed or foreign handle is
// rejected by lookup instead of being dereferenced. Every public call takes lock before touching
// any of this.
struct Registry {
    std::mutex lock;
    FT_Library library = nullptr;
    std::set<GdiObject*> objects;
    std::set<GdiDc*> dcs;
    GdiFont* systemFont = nullptr;
    GdiBitmap* defaultBitmap = nullptr;

    // Runs at static destruction and frees whatever is left, stock objects included, then the
    // FreeType library after the faces made from it.
    ~Registry() {
        for (GdiDc* dc : dcs) delete dc;
        for (GdiObject* o : objects) delete o;
        if (library) FT_Done_FreeType(library);
    }
};

Registry& Gdi() {
    static Registry registry;
    return registry;
}

// Only membership is checked; the object's kind is read later from its kind field.
bool IsObject(Registry& r, void* handle) { return handle && r.objects.count(static_cast<GdiObject*>(handle)); }

GdiDc* FindDc(Registry& r, HDC dc) {
    auto* d = reinterpret_cast<GdiDc*>(dc);
    return d && r.dcs.count(d) ? d : nullptr;
}

// Rounds design units to pixels: 1000 units at 16 pixels with 2048 units per em gives 7.8125, so
// 8.
LONG Scale(LONG units, LONG pixels, LONG unitsPerEm) {
    return static_cast<LONG>(std::lround(static_cast<double>(units) * pixels / unitsPerEm));
}

bool SameFaceName(const std::string& utf8, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (utf8 == n) return true;
    return false;
}

// The proportional file is tried first only for the proportional face names, then the fixed-pitch
// files for every name, unknown ones included; the first file FreeType opens wins, so a missing
// file just falls through.
FT_Face OpenFace(FT_Library library, const LOGFONTA& log) {
    // Face names arrive in Shift-JIS and may fill LF_FACESIZE with no terminator, hence strnlen
    // before the conversion.
    const std::string name = platform::SjisToUtf8(std::string(log.lfFaceName, strnlen(log.lfFaceName, LF_FACESIZE)));
    std::vector<const char*> files;
    if (SameFaceName(name, {"ＭＳ Ｐゴシック", "MS PGothic"}))
        files.insert(files.end(), std::begin(kProportionalGothicFiles), std::end(kProportionalGothicFiles));
    files.insert(files.end(), std::begin(kGothicFiles), std::end(kGothicFiles));
    for (const char* file : files) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file, 0, &face) == 0) return face;
    }
    return nullptr;
}

GdiFont* MakeFont(Registry& r, const LOGFONTA& log) {
    // The FreeType library is made with the first font; a failed start leaves it null so the next
    // font tries again.
    if (!r.library && FT_Init_FreeType(&r.library) != 0) {
        r.library = nullptr;
        return nullptr;
    }
    FT_Face face = OpenFace(r.library, log);
    if (!face) return nullptr;
    auto* font = new GdiFont;
    font->log = log;
    font->face = face;
    // A face reporting zero units per em or no OS/2 average width still gets fallbacks, so Scale
    // never divides by zero.
    const LONG upem = face->units_per_EM ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const LONG avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;

    // The original face has its cell as tall as its em square, so both signs of the height
    // mean the same size here.
    LONG h = log.lfHeight == 0 ? kDefaultHeight : std::abs(log.lfHeight);
    h = std::clamp<LONG>(h, 1, kMaxPixels);
    LONG w = h;
    // A requested average width becomes pixels per em by scaling with em over average width:
    // lfWidth 8 with 2048 units per em and an average of 1024 units gives 16.
    if (log.lfWidth != 0) w = std::clamp<LONG>(Scale(std::abs(log.lfWidth), upem, avgUnits), 1, kMaxPixels);
    font->ppemX = w;
    font->ppemY = h;
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(w), static_cast<FT_UInt>(h));

    TEXTMETRICA& tm = font->metrics;
    tm.tmAscent = Scale(face->ascender, h, upem);
    tm.tmDescent = Scale(-face->descender, h, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // Internal leading is how far ascent plus descent exceeds the requested height, never below
    // zero.
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - h);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = Scale(avgUnits, w, upem);
    tm.tmMaxCharWidth = Scale(face->max_advance_width, w, upem);
    tm.tmWeight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = log.lfItalic;
    tm.tmUnderlined = log.lfUnderline;
    tm.tmStruckOut = log.lfStrikeOut;
    tm.tmPitchAndFamily = FF_MODERN | 0x06;  // vector, TrueType; fixed pitch (bit 0 clear)
    tm.tmCharSet = SHIFTJIS_CHARSET;
    return font;
}

// Made lazily as the font each new context starts with; when no font file opens it stays null,
// every context then has no font, and text calls fail.
GdiFont* SystemFont(Registry& r) {
    if (!r.systemFont) {
        LOGFONTA log{};
        log.lfHeight = kDefaultHeight;
        log.lfWeight = FW_NORMAL;
        r.systemFont = MakeFont(r, log);
        if (!r.systemFont) return nullptr;
        r.systemFont->stock = true;
        r.objects.insert(r.systemFont);
    }
    return r.systemFont;
}

// A 1 by 1 black picture each new context starts with, so a context always has a bitmap before one
// is selected.
GdiBitmap* DefaultBitmap(Registry& r) {
    if (!r.defaultBitmap) {
        r.defaultBitmap = new GdiBitmap;
        r.defaultBitmap->width = r.defaultBitmap->height = 1;
        r.defaultBitmap->bitCount = 32;
        r.defaultBitmap->stride = 4;
        r.defaultBitmap->pixels.assign(4, 0);
        r.defaultBitmap->stock = true;
        r.objects.insert(r.defaultBitmap);
    }
    return r.defaultBitmap;
}

// A null matrix counts as identity. FIXED holds an integer part and a 16-bit fraction, so 1.0 is
// 65536 here; GetGlyphOutlineA refuses any other transform.
bool IsIdentity(const MAT2* m) {
    if (!m) return true;
    auto value = [](FIXED f) { return static_cast<int>(f.value) * 65536 + f.fract; };
    return value(m->eM11) == 65536 && value(m->eM12) == 0 && value(m->eM21) == 0 && value(m->eM22) == 65536;
}

// Gray steps the antialiased formats scale to; zero marks a format that has no picture.
int GrayLevels(UINT format) {
    switch (format) {
        case GGO_GRAY2_BITMAP: return 4;
        case GGO_GRAY4_BITMAP: return 16;
        case GGO_GRAY8_BITMAP: return 64;
        default: return 0;
    }
}

// The code point of a one- or two-byte Shift-JIS character code; 0 when it has none.
std::uint32_t CodePointOf(UINT code) {
    // Values wider than two bytes, and a lone lead byte with no trail byte, have no character.
    if (code > 0xFFFF) return 0;
    if (code > 0xFF) {
        const auto lead = static_cast<unsigned char>(code >> 8);
        if (!platform::IsSjisLeadByte(lead)) return 0;
        return platform::SjisCharToCodePoint(lead, static_cast<unsigned char>(code & 0xFF));
    }
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(code))) return 0;
    return platform::SjisCharToCodePoint(static_cast<unsigned char>(code));
}

// Renders one character into image; false when FreeType fails.
bool RenderGlyph(GdiFont& font, UINT code, UINT format, GlyphImage& image) {
    // Reset first so a glyph with nothing to draw still reports a 1 by 1 black box, zero origin
    // and no levels.
    image = GlyphImage{};
    image.code = code;
    image.format = format;
    GLYPHMETRICS& gm = image.metrics;
    gm.gmBlackBoxX = gm.gmBlackBoxY = 1;

    const std::uint32_t cp = CodePointOf(code);
    const FT_UInt index = cp ? FT_Get_Char_Index(font.face, cp) : 0;
    // Missing glyphs and control codes below space render nothing.
    if (index == 0 || cp < 0x20) {
        // Nothing to draw; the pen still moves by the cell the code takes in a fixed-pitch font.
        const LONG half = font.metrics.tmAveCharWidth;
        // With an average width of 8, a one-byte code advances 8 pixels and a two-byte code 16.
        gm.gmCellIncX = static_cast<short>(code > 0xFF ? 2 * half : half);
        return true;
    }
    // Embedded bitmap strikes are skipped so every glyph arrives as an outline that can be
    // thickened, slanted and rendered at any size.
    if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = font.face->glyph;
    // The advance is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel, so
    // 520 becomes 8.
    gm.gmCellIncX = static_cast<short>((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Weights of 600 and above are thickened by a twenty-fourth of the em in 26.6 units, so a
        // 24-pixel font gains 64, one pixel.
        if (font.log.lfWeight >= 600) FT_Outline_Embolden(&slot->outline, font.ppemY * 64 / 24);
        if (font.log.lfItalic) {
            FT_Matrix shear{0x10000, 0x5800, 0, 0x10000};  // about 19 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // The black box comes from the rendered picture for every format, metrics alone included.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // An empty picture, as for a space, keeps the 1 by 1 box and zero origin.
    if (bm.width == 0 || bm.rows == 0) return true;
    gm.gmBlackBoxX = bm.width;
    gm.gmBlackBoxY = bm.rows;
    gm.gmptGlyphOrigin.x = slot->bitmap_left;
    gm.gmptGlyphOrigin.y = slot->bitmap_top;
    const int levels = GrayLevels(format);
    if (levels == 0) return true;
    // Rows are padded to a multiple of four bytes: a glyph 13 pixels wide uses 16 bytes per row.
    const UINT stride = (bm.width + 3) & ~3u;
    image.levels.assign(static_cast<std::size_t>(stride) * bm.rows, 0);
    for (unsigned row = 0; row < bm.rows; ++row) {
        // A FreeType bitmap's pitch may be negative, hence the signed offset.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        BYTE* dst = image.levels.data() + static_cast<std::size_t>(row) * stride;
        // Coverage 0 to 255 is scaled with rounding to 0 through levels inclusive: with 64 levels,
        // 255 becomes 64 and 128 becomes 32.
        for (unsigned x = 0; x < bm.width; ++x) dst[x] = static_cast<BYTE>((src[x] * levels + 127) / 255);
    }
    return true;
}

struct Rgb {
    BYTE r, g, b;
};

// Bits and shift of a channel mask.
void MaskShape(DWORD mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    if (!mask) return;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++bits;
    }
}

DWORD PackChannel(BYTE value, DWORD mask) {
    int shift, bits;
    MaskShape(mask, shift, bits);
    if (bits == 0) return 0;
    // Narrow channels keep the top bits of the 8-bit value, broad ones widen it: 255 into 0x03E0
    // is 31 shifted by 5, filling the mask.
    const DWORD v = bits <= 8 ? static_cast<DWORD>(value) >> (8 - bits) : static_cast<DWORD>(value) << (bits - 8);
    return (v << shift) & mask;
}

// Stores one pixel in the bitmap's layout: 16-bit pixels as a little-endian word packed through
// the masks, 24- and 32-bit as blue, green, red with a zero fourth byte; other depths are left
// untouched.
void WritePixel(GdiBitmap& b, BYTE* row, LONG x, Rgb c) {
    switch (b.bitCount) {
        case 16: {
            const DWORD v = PackChannel(c.r, b.masks[0]) | PackChannel(c.g, b.masks[1]) | PackChannel(c.b, b.masks[2]);
            row[2 * x] = static_cast<BYTE>(v);
            row[2 * x + 1] = static_cast<BYTE>(v >> 8);
            break;
        }
        case 24:
            row[3 * x] = c.b;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.r;
            break;
        case 32:
            row[4 * x] = c.b;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.r;
            row[4 * x + 3] = 0;
            break;
        default: break;
    }
}

}  // namespace

// Each font gets a face of its own, so pixel size and glyph cache are never shared; null when no
// font file opens.
HFONT CreateFontIndirectA(const LOGFONTA* log) {
    if (!log) return nullptr;
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiFont* font = MakeFont(r, *log);
    if (!font) return nullptr;
    r.objects.insert(font);
    return reinterpret_cast<HFONT>(font);
}

BOOL DeleteObject(HGDIOBJ handle) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    if (!IsObject(r, handle)) return FALSE;
    auto* object = static_cast<GdiObject*>(handle);
    // Stock objects report success but stay alive for any context that may still hold them.
    if (object->stock) return TRUE;
    // Refused while a context holds the object; select something else into it or delete the
    // context first.
    if (object->selections > 0) return FALSE;
    r.objects.erase(object);
    delete object;
    return TRUE;
}

// The given context is ignored; each context starts with the system font and default bitmap and
// counts as a holder of both.
HDC CreateCompatibleDC(HDC) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    auto* dc = new GdiDc;
    dc->font = SystemFont(r);
    dc->bitmap = DefaultBitmap(r);
    if (dc->font) ++dc->font->selections;
    ++dc->bitmap->selections;
    r.dcs.insert(dc);
    return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(HDC handle) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    if (!dc) return FALSE;
    // Dropping the holds lets DeleteObject free what this context had selected.
    if (dc->font) --dc->font->selections;
    if (dc->bitmap) --dc->bitmap->selections;
    r.dcs.erase(dc);
    delete dc;
    return TRUE;
}

// Returns what was selected before so the caller can select it back; null on failure.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    if (!dc || !IsObject(r, object)) return nullptr;
    auto* o = static_cast<GdiObject*>(object);
    if (o->kind == GdiObject::Kind::Font) {
        GdiFont* old = dc->font;
        dc->font = static_cast<GdiFont*>(o);
        // Counting the new object before releasing the old keeps reselecting the same object
        // balanced.
        ++dc->font->selections;
        if (old) --old->selections;
        return old;
    }
    auto* bitmap = static_cast<GdiBitmap*>(o);
    // A bitmap can be selected into one context at a time.
    if (bitmap->selections > 0 && bitmap != dc->bitmap && !bitmap->stock) return nullptr;
    GdiBitmap* old = dc->bitmap;
    dc->bitmap = bitmap;
    ++bitmap->selections;
    if (old) --old->selections;
    return old;
}

int SetBkMode(HDC handle, int mode) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    // Only the two modes are accepted; zero reports failure, otherwise the previous mode is
    // returned.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* metrics) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    if (!dc || !dc->font || !metrics) return FALSE;
    *metrics = dc->font->metrics;
    return TRUE;
}

DWORD GetGlyphOutlineA(HDC handle, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       void* buffer, const MAT2* matrix) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    // Only untransformed glyphs in the metrics or antialiased formats are served.
    if (!dc || !dc->font || !metrics || !IsIdentity(matrix)) return GDI_ERROR;
    if (format != GGO_METRICS && GrayLevels(format) == 0) return GDI_ERROR;
    GdiFont& font = *dc->font;
    // One cached glyph per font, keyed by code and format; the flag is cleared before rendering so
    // a failed render leaves nothing a later call could take for valid.
    if (!font.hasCached || font.cached.code != character || font.cached.format != format) {
        font.hasCached = false;
        if (!RenderGlyph(font, character, format, font.cached)) return GDI_ERROR;
        font.hasCached = true;
    }
    const GlyphImage& image = font.cached;
    *metrics = image.metrics;
    if (format == GGO_METRICS) return 0;
    const auto size = static_cast<DWORD>(image.levels.size());
    // A null buffer or zero size asks only for the byte count, padded row stride times rows.
    if (!buffer || bufferSize == 0) return size;
    // A buffer too small gets nothing rather than part of the picture.
    if (bufferSize < size) return GDI_ERROR;
    if (size) std::memcpy(buffer, image.levels.data(), size);
    return size;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // Cleared first so every failure leaves the caller's pointer null.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0) return nullptr;
    if (h.biWidth > kMaxBitmapSide || std::abs(static_cast<long>(h.biHeight)) > kMaxBitmapSide) return nullptr;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->width = h.biWidth;
    bitmap->height = std::abs(h.biHeight);
    bitmap->topDown = h.biHeight < 0;
    bitmap->bitCount = h.biBitCount;
    switch (h.biBitCount) {
        case 16:
            if (h.biCompression == BI_BITFIELDS) {
                // With bit fields the three masks follow the header directly, biSize bytes from
                // the start.
                const auto* masks = reinterpret_cast<const BYTE*>(info) + h.biSize;
                for (int i = 0; i < 3; ++i) std::memcpy(&bitmap->masks[i], masks + 4 * i, 4);
            } else if (h.biCompression == BI_RGB) {
                // Without bit fields a 16-bit DIB uses five bits each for red, green and blue.
                bitmap->masks[0] = 0x7C00;
                bitmap->masks[1] = 0x03E0;
                bitmap->masks[2] = 0x001F;
            } else {
                return nullptr;
            }
            break;
        case 24:
        case 32:
            if (h.biCompression != BI_RGB) return nullptr;
            break;
        default: return nullptr;
    }
    // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, rounded up to 32 bytes.
    bitmap->stride = ((static_cast<DWORD>(bitmap->width) * h.biBitCount + 31) / 32) * 4;
    bitmap->pixels.assign(static_cast<std::size_t>(bitmap->stride) * bitmap->height, 0);
    if (bits) *bits = bitmap->pixels.data();
    // The bitmap is built outside the lock, which is taken only to register it.
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiBitmap* raw = bitmap.release();
    r.objects.insert(raw);
    return reinterpret_cast<HBITMAP>(raw);
}

int SetDIBitsToDevice(HDC handle, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse) {
    Registry& r = Gdi();
    std::lock_guard<std::mutex> guard(r.lock);
    GdiDc* dc = FindDc(r, handle);
    if (!dc || !dc->bitmap || !bits || !info || colorUse != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biCompression != BI_RGB)
        return 0;
    const WORD bpp = h.biBitCount;
    if (bpp != 8 && bpp != 24 && bpp != 32) return 0;
    const LONG srcWidth = h.biWidth;
    const LONG srcHeight = std::abs(h.biHeight);
    const bool srcTopDown = h.biHeight < 0;
    const std::size_t srcStride = ((static_cast<std::size_t>(srcWidth) * bpp + 31) / 32) * 4;
    // bits holds only the scan lines from startScan on, available of them, so a startScan past the
    // picture copies nothing.
    if (startScan >= static_cast<UINT>(srcHeight)) return 0;
    const UINT available = std::min<UINT>(lines, static_cast<UINT>(srcHeight) - startScan);
    const auto* colours = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
    // An 8-bit source has biClrUsed palette entries, or the full 256 when that field is zero or
    // too large.
    const DWORD colourCount = bpp == 8 ? (h.biClrUsed && h.biClrUsed < 256 ? h.biClrUsed : 256) : 0;

    GdiBitmap& dst = *dc->bitmap;
    const auto* src = static_cast<const BYTE*>(bits);
    int copied = 0;
    // Each destination row is clipped to the selected bitmap and mapped back to a source scan;
    // rows whose scan is not among the supplied lines are skipped.
    for (DWORD dy = 0; dy < height; ++dy) {
        const long long destY = static_cast<long long>(y) + dy;
        if (destY < 0 || destY >= dst.height) continue;
        // The scan line, counted in the DIB's own row order, that lands on this row.
        const long long scan = srcTopDown ? static_cast<long long>(sourceY) + dy
                                          : static_cast<long long>(sourceY) + (height - 1 - dy);
        // For a bottom-up source with height 4 and sourceY 0, destination row dy 0 takes scan 3
        // and dy 3 takes scan 0.
        if (scan < startScan || scan >= static_cast<long long>(startScan) + available) continue;
        const BYTE* srcRow = src + static_cast<std::size_t>(scan - startScan) * srcStride;
        BYTE* dstRow = dst.Row(static_cast<LONG>(destY));
        bool any = false;
        for (DWORD dx = 0; dx < width; ++dx) {
            const long long destX = static_cast<long long>(x) + dx;
            const long long sx = static_cast<long long>(sourceX) + dx;
            if (destX < 0 || destX >= dst.width || sx < 0 || sx >= srcWidth) continue;
            Rgb c{0, 0, 0};
            if (bpp == 8) {
                const BYTE index = srcRow[sx];
                // Indices past the palette come out black.
                if (index < colourCount) c = {colours[index].rgbRed, colours[index].rgbGreen, colours[index].rgbBlue};
            } else {
                const BYTE* p = srcRow + sx * (bpp / 8);
                // 24- and 32-bit sources store blue, green, red in that order.
                c = {p[2], p[1], p[0]};
            }
            WritePixel(dst, dstRow, static_cast<LONG>(destX), c);
            any = true;
        }
        // The result counts destination rows that received at least one pixel, not source lines.
        if (any) ++copied;
    }
    return copied;
}
