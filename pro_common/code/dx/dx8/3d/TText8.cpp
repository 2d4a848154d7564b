/*
 * Renders Shift-JIS text into a 16-bit GDI DIB section and copies that picture into the sprite's
 * texture. The constructor builds two headers: the top-down 16-bit section that holds the whole
 * picture, and an 8-bit glyph header whose 17-entry colour ramp maps the grey levels GDI returns
 * to the text colour. DrawText selects the section and a font into a memory DC and paints each
 * glyph's grey bitmap through that ramp. Clear zeroes the picture, and Upload copies it into level
 * 0 of the texture, setting the alpha bit when the texture has one.
 */
#include "pro_common/code/dx/dx8/3d/TText8.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

bool IsTextFormat(D3DFORMAT f) { return f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5 || f == D3DFMT_A1R5G5B5; }

// The DIB section's header with the three colour masks that BI_BITFIELDS needs.
struct DibHeader {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

}  // namespace

TText8::TText8(const std::string& textureName, UINT width, UINT height, BYTE red, BYTE green, BYTE blue, D3DPOOL pool,
               DWORD usage)
    : TText8(textureName, width, height, red, green, blue, TD3D8::GetInstance()->GetTextureFormat(3), pool, usage) {}

// Rows are 16-bit pixels padded to a multiple of 4 bytes, as DIB rows must be. Width 11 gives (176
// + 31) / 8 = 25, masked down to 24 bytes.
TText8::TText8(const std::string& textureName, UINT width, UINT height, BYTE red, BYTE green, BYTE blue,
               D3DFORMAT format, D3DPOOL pool, DWORD usage)
    : TSprite8(textureName, width, height, format, pool, usage),
      glyphInfo_(new TGlyphBitmapInfo8{}),
      format_(format),
      textWidth_(width),
      textHeight_(height),
      stride_(((width * 16 + 31) / 8) & ~3u) {
    // Only the fixed fields are set here; DrawText sets width, height and size for each glyph
    // before painting it.
    glyphInfo_->header.biSize = sizeof(BITMAPINFOHEADER);
    glyphInfo_->header.biPlanes = 1;
    glyphInfo_->header.biBitCount = 8;
    glyphInfo_->header.biCompression = BI_RGB;

    DibHeader dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = static_cast<LONG>(width);
    // A negative height makes the section top-down, so row 0 of bits_ is the top row, which is the
    // order in which Upload copies rows into the texture.
    dib.header.biHeight = -static_cast<LONG>(height);
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 16;
    dib.header.biSizeImage = height * stride_;
    // R5G6B5 needs explicit masks; 16-bit BI_RGB already means 5-5-5, which matches both X1R5G5B5
    // and A1R5G5B5.
    if (format == D3DFMT_R5G6B5) {
        dib.header.biCompression = BI_BITFIELDS;
        dib.masks[0] = 0xF800;
        dib.masks[1] = 0x07E0;
        dib.masks[2] = 0x001F;
    } else if (format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5) {
        dib.header.biCompression = BI_RGB;
    } else {
        throw my_error("Unknown TextTextureFormat", "pro_common/code/dx/dx8/3d/TText8", 102);
    }
    SetTextColor(red, green, blue);
    void* bits = nullptr;
    // On failure bits_ stays null, and Clear and Upload then leave the picture alone.
    dib_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<BYTE*>(bits);
    // The texture starts all zero: black, and transparent in A1R5G5B5.
    Clear(true);
}

TText8::~TText8() {
    // The picture is this object's alone, whoever else still holds the texture.
    if (dib_) DeleteObject(dib_);
}

void TText8::SetTextColor(BYTE red, BYTE green, BYTE blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    // GGO_GRAY4_BITMAP gives levels 0 to 16, so there are 17 entries, and level i gets i/16 of
    // each channel. For example, i = 8 with red 255 gives 8 * 255 / 16 = 127.
    for (int i = 0; i <= 16; ++i) {
        RGBQUAD& c = glyphInfo_->colors[i];
        c.rgbBlue = static_cast<BYTE>(i * blue / 16);
        c.rgbGreen = static_cast<BYTE>(i * green / 16);
        c.rgbRed = static_cast<BYTE>(i * red / 16);
        c.rgbReserved = 0;
    }
}

void TText8::Clear(bool upload) {
    if (bits_) std::memset(bits_, 0, static_cast<std::size_t>(stride_) * textHeight_);
    if (upload) Upload();
}

int TText8::DrawText(int x, int y, const std::string& text, const TFont8& font, bool upload) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, dib_);
    HGDIOBJ oldFont = SelectObject(dc, font.GetHandle());
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // Glyph origins are measured from the baseline, so y (the top of the line) is moved down by
    // the font's ascent.
    const int baseline = y + tm.tmAscent;
    int pen = x;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    std::vector<BYTE> glyph;
    // c_str: a lead byte at the very end pairs with the terminating zero.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
    for (std::size_t i = 0; i < text.size();) {
        UINT code = bytes[i++];
        // A Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC) joins the next byte into one double-byte
        // code, which GetGlyphOutlineA takes as a single character.
        if ((code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC)) code = (code << 8) | bytes[i++];
        GLYPHMETRICS gm{};
        // The first call, with no buffer, only asks for the size. A glyph without a bitmap, such
        // as a space, gives 0 and is not painted, but it still advances the pen.
        const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &identity);
        if (size != 0 && size != GDI_ERROR) {
            glyph.resize(size);
            GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, size, glyph.data(), &identity);
            glyphInfo_->header.biWidth = static_cast<LONG>(gm.gmBlackBoxX);
            glyphInfo_->header.biHeight = -static_cast<LONG>(gm.gmBlackBoxY);
            glyphInfo_->header.biSizeImage = size;
            // The grey rows GDI returns are DWORD-aligned, as 8-bit DIB rows are, so the buffer is
            // used as is. The whole black box is copied, level-0 pixels included, so each glyph
            // overwrites whatever lies under its box.
            SetDIBitsToDevice(dc, pen + gm.gmptGlyphOrigin.x, baseline - gm.gmptGlyphOrigin.y, gm.gmBlackBoxX,
                              gm.gmBlackBoxY, 0, 0, 0, gm.gmBlackBoxY, glyph.data(),
                              reinterpret_cast<const BITMAPINFO*>(glyphInfo_.Get()), DIB_RGB_COLORS);
        }
        pen += gm.gmCellIncX;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    if (upload) Upload();
    // The result is x plus every character's cell advance, which is where a following DrawText on
    // the same line can start.
    return pen;
}

void TText8::Upload() {
    D3DSURFACE_DESC desc{};
    if (!bits_ || !texture_.GetLevelDesc(0, &desc)) return;
    // A texture of the same name made earlier may be smaller, or not 16-bit at all: copy
    // only what fits.
    if (!IsTextFormat(desc.Format)) return;
    IDirect3DTexture8* texture = texture_.GetTexture();
    D3DLOCKED_RECT locked{};
    if (!texture || texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return;
    // Only the overlap of picture and texture is copied; any texels outside it keep their
    // contents.
    const UINT rows = std::min(textHeight_, desc.Height);
    const UINT columns = std::min(textWidth_, desc.Width);
    // With one bit of alpha, a lit texel must be opaque or the text would vanish.
    const bool alpha = desc.Format == D3DFMT_A1R5G5B5;
    for (UINT row = 0; row < rows; ++row) {
        const auto* src = reinterpret_cast<const WORD*>(bits_ + static_cast<std::size_t>(row) * stride_);
        auto* dst = reinterpret_cast<WORD*>(static_cast<BYTE*>(locked.pBits) + static_cast<std::size_t>(row) * locked.Pitch);
        if (!alpha) {
            // Each texel is two bytes, so columns * 2 bytes are copied per row.
            std::memcpy(dst, src, columns * 2);
            continue;
        }
        // A zero pixel stays 0, which is fully transparent.
        for (UINT c = 0; c < columns; ++c) dst[c] = src[c] ? static_cast<WORD>(src[c] | 0x8000) : 0;
    }
    texture->UnlockRect(0);
}
