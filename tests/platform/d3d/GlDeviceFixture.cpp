/*
 * Implements the fixture's two out-of-line helpers. MakeTexture creates a one-level managed
 * texture and copies the caller's texels into it row by row at the locked pitch. NearRgb compares
 * the red, green and blue bytes of two colours within a tolerance.
 */
#include "GlDeviceFixture.h"

#include <cstdlib>
#include <cstring>

namespace kvtest {

IDirect3DTexture8* GlDeviceTest::MakeTexture(UINT w, UINT h, D3DFORMAT format, const std::vector<std::uint32_t>& argb) {
    IDirect3DTexture8* tex = nullptr;
    // A failure is recorded but not fatal; a null texture comes back null so callers can ASSERT_NE
    // on it.
    EXPECT_EQ(dev->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &tex), D3D_OK);
    if (!tex) return nullptr;
    D3DLOCKED_RECT lr;
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) {
            // argb must hold at least w * h values, and texel (x, y) is argb[y * w + x].
            std::uint32_t c = argb[y * w + x];
            // Rows start at multiples of Pitch, which can be more than w times the texel size.
            auto* row = static_cast<BYTE*>(lr.pBits) + y * lr.Pitch;
            switch (format) {
                case D3DFMT_A8R8G8B8:
                case D3DFMT_X8R8G8B8: std::memcpy(row + x * 4, &c, 4); break;
                default: {
                    // Only the low 16 bits are stored, unconverted, e.g. 0xFC00 for R5G6B5.
                    std::uint16_t v = static_cast<std::uint16_t>(c);  // 16-bit formats: given raw
                    std::memcpy(row + x * 2, &v, 2);
                }
            }
        }
    EXPECT_EQ(tex->UnlockRect(0), D3D_OK);
    return tex;
}

::testing::AssertionResult NearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    // Shifts 16, 8 and 0 pick red, green and blue, so alpha is never compared: 0xFF102030 against
    // 0x00112131 passes at tolerance 2.
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "got %06X, expected %06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kvtest
