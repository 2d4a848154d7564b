/*
 * Tests TText8, which renders strings with a TFont8 into a 16-bit picture kept with the object and
 * copies that picture into a texture. DrawText returns the pen x after the string: a double-byte
 * character takes a cell as wide as the font is high, and a single-byte one takes half that. A
 * colour ramp maps glyph coverage levels onto the text colour. Pixel reads the picture and Texel
 * the texture, and the tests that compare them draw with DrawText's final argument true.
 */
#include "pro_common/code/dx/dx8/3d/TText8.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

class TextTest : public kvtest::EngineTest {
protected:
    // Pixels are two bytes, little-endian, with rows GetStride bytes apart.
    WORD Pixel(const TText8& t, UINT x, UINT y) const {
        const BYTE* row = t.GetBits() + static_cast<std::size_t>(y) * t.GetStride();
        return static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8));
    }
    // Texel (x, y) of the text's texture level 0.
    WORD Texel(const TText8& t, UINT x, UINT y) {
        IDirect3DTexture8* texture = t.GetTexture().GetTexture();
        D3DLOCKED_RECT lr{};
        // The locked pitch may differ from the picture's stride, so rows are stepped by Pitch.
        texture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY);
        const WORD v = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(lr.pBits) + y * lr.Pitch)[x];
        texture->UnlockRect(0);
        return v;
    }
    int LitPixels(const TText8& t, UINT width, UINT height) const {
        int n = 0;
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x) n += Pixel(t, x, y) != 0;
        return n;
    }
    // A 16-pixel font, so double-byte characters advance 16 and single-byte ones 8.
    TFont8 font{0, 16, "ＭＳ ゴシック", 400, 0, 0, 0, 0};
};

TEST_F(TextTest, PenAdvancesByCellAndDrawsInsideTheCells) {
    TText8 text("text", 64, 32, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    // An empty string draws nothing and returns the starting x.
    EXPECT_EQ(text.DrawText(3, 1, "", font, false), 3);
    EXPECT_EQ(LitPixels(text, 64, 32), 0);
    EXPECT_EQ(text.DrawText(0, 0, "ア", font, false), 16);
    const int lit = LitPixels(text, 64, 32);
    EXPECT_GT(lit, 10);
    EXPECT_EQ(LitPixels(text, 16, 16), lit) << "the glyph stays in its 16 x 16 cell";
    // From x 16, Ａ, space and b advance 16, 8 and 8, ending at 48.
    EXPECT_EQ(text.DrawText(16, 0, "Ａ b", font, false), 16 + 16 + 8 + 8);
    // A lead byte at the very end pairs with the terminating zero: one character, one cell.
    EXPECT_EQ(text.DrawText(0, 16, "\x83", font, false), 16);
    text.Clear(false);
    EXPECT_EQ(LitPixels(text, 64, 32), 0);
}

TEST_F(TextTest, ColourRampAndFormats) {
    TText8 text("ramp", 10, 4, 255, 128, 0, D3DFMT_X1R5G5B5, D3DPOOL_MANAGED, 0);
    // Entry i of the ramp is the colour scaled by i / 16: 255 x 8 / 16 = 127.5 gives 127 and 128 x
    // 8 / 16 gives 64, while entry 16 is the full colour and entry 0 is black.
    const RGBQUAD& eight = text.GetGlyphInfo().colors[8];
    EXPECT_EQ(eight.rgbBlue, 0);
    EXPECT_EQ(eight.rgbGreen, 64);
    EXPECT_EQ(eight.rgbRed, 127);
    const RGBQUAD& full = text.GetGlyphInfo().colors[16];
    EXPECT_EQ(full.rgbGreen, 128);
    EXPECT_EQ(full.rgbRed, 255);
    EXPECT_EQ(text.GetGlyphInfo().colors[0].rgbRed, 0);
    EXPECT_EQ(text.GetGlyphInfo().header.biBitCount, 8);
    // Two bytes per pixel with rows padded to four bytes: width 10 gives 20, and width 11 gives
    // 22, rounded up to 24.
    EXPECT_EQ(text.GetStride(), 20u);
    TText8 odd("odd", 11, 4, 1, 2, 3, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    EXPECT_EQ(odd.GetStride(), 24u);
    try {
        // A 32-bit format is refused in the constructor with a my_error naming the format and the
        // source.
        TText8 bad("bad", 8, 8, 1, 1, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
        FAIL() << "no exception";
    } catch (const my_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("error : Unknown TextTextureFormat"), std::string::npos);
        EXPECT_NE(what.find("file : TText8\r\nline : 102"), std::string::npos);
    }
    // The device's own text format.
    TText8 native("native", 8, 8, 1, 1, 1, D3DPOOL_MANAGED, 0);
    EXPECT_EQ(native.GetFormat(), TD3D8::GetInstance()->GetTextureFormat(3));
}

TEST_F(TextTest, UploadCopiesThePictureAndLitTexelsOfOneBitAlphaAreOpaque) {
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5}) {
        SCOPED_TRACE(format);
        TText8 text(format == D3DFMT_R5G6B5 ? "up565" : "up1555", 32, 16, 255, 255, 255, format, D3DPOOL_MANAGED, 0);
        text.DrawText(0, 0, "■", font, true);
        int lit = 0;
        for (UINT y = 0; y < 16; ++y) {
            for (UINT x = 0; x < 32; ++x) {
                const WORD p = Pixel(text, x, y);
                const WORD t = Texel(text, x, y);
                if (format == D3DFMT_A1R5G5B5) {
                    // In A1R5G5B5, each lit pixel gains the 0x8000 alpha bit and unlit ones stay
                    // 0; R5G6B5 copies unchanged.
                    EXPECT_EQ(t, p ? static_cast<WORD>(p | 0x8000) : 0);
                } else {
                    EXPECT_EQ(t, p);
                }
                lit += p != 0;
            }
        }
        EXPECT_GT(lit, 50);
    }
}

TEST_F(TextTest, ASmallerCachedTextureIsNeverOverrun) {
    // The text, created under the same name, receives this cached 8 x 4 texture, so its 64-wide
    // upload must stop at the texture's edge while the covered texels still match the picture.
    TTexture8 small = TTexture8::CreateNamed("shared", 8, 4, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    TText8 text("shared", 64, 32, 255, 255, 255, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    // Four double-byte characters advance 4 x 16 = 64.
    EXPECT_EQ(text.DrawText(0, 0, "アイテム", font, true), 64);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 8; ++x) EXPECT_EQ(Texel(text, x, y), Pixel(text, x, y));
}

}  // namespace
