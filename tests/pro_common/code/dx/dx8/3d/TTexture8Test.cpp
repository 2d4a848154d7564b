/*
 * Tests paletted pixel conversion and TTexture8, a handle to a device texture cached by name.
 * WritePalettedPixels turns palette indices and optional alpha into one of several formats. Load
 * reads a "pack/entry" name, converts the entry by its kind, and lets every handle of a name share
 * one texture until Purge drops it. Unusable entries give an empty texture and a log line, while a
 * missing pack throws. CreateNamed and Bind cover textures made at run time and how a stage is set
 * up.
 */
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"

namespace {

// One pixel of palette colour (red, green, blue) and alpha through a format's writer.
std::uint32_t WriteOne(D3DFORMAT format, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::uint8_t* alpha) {
    // 256 palette entries of four bytes in blue, green, red order; only entry 1 is set, and the
    // single pixel uses index 1.
    std::uint8_t palette[1024] = {};
    palette[4] = b;
    palette[5] = g;
    palette[6] = r;
    const std::uint8_t index = 1;
    // Bytes the writer leaves alone stay 0xEE, but only the format's own byte count is assembled,
    // little-endian, into the result.
    std::uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_TRUE(WritePalettedPixels(format, palette, 1, 1, &index, alpha, out, 4));
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < PalettedPixelBytes(format); ++i) v |= static_cast<std::uint32_t>(out[i]) << (8 * i);
    return v;
}

TEST(PalettedPixels, EveryFormatPacksItsChannels) {
    const std::uint8_t half = 128, low = 127;
    struct Case {
        D3DFORMAT format;
        std::uint8_t r, g, b;
        const std::uint8_t* alpha;
        std::uint32_t expected;
    };
    // R5G6B5 keeps top bits: 31 << 11 | 32 << 5 | 0 = 0xFC00. Alpha of 128 or more sets a one-bit
    // alpha and 127 clears it; null alpha means opaque, and X formats write zero there. In R3G3B2,
    // red 255 gives 7 << 5 and blue 255 gives 3, so 0xE3.
    const Case cases[] = {
        {D3DFMT_R5G6B5, 255, 128, 1, nullptr, 0xFC00},
        {D3DFMT_R8G8B8, 0x12, 0x34, 0x56, nullptr, 0x123456},
        {D3DFMT_A8R8G8B8, 0x12, 0x34, 0x56, nullptr, 0xFF123456},
        {D3DFMT_A8R8G8B8, 0x12, 0x34, 0x56, &low, 0x7F123456},
        {D3DFMT_X8R8G8B8, 0x12, 0x34, 0x56, &half, 0x00123456},
        {D3DFMT_X1R5G5B5, 255, 255, 255, &half, 0x7FFF},
        {D3DFMT_A1R5G5B5, 255, 0, 0, &half, 0xFC00},
        {D3DFMT_A1R5G5B5, 255, 0, 0, &low, 0x7C00},
        {D3DFMT_A4R4G4B4, 0xF0, 0x80, 0x10, &half, 0x8F81},
        {D3DFMT_X4R4G4B4, 0xF0, 0x80, 0x10, nullptr, 0x0F81},
        {D3DFMT_R3G3B2, 255, 0, 255, nullptr, 0xE3},
        {D3DFMT_A8R3G3B2, 0, 255, 0, &half, 0x801C},
        // 8-bit values in the top bits of the 10-bit fields; red lowest.
        {D3DFMT_A2B10G10R10, 0xFF, 0x01, 0x80, &half, 0x80000000u | 0x80u << 22 | 0x01u << 12 | 0xFFu << 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteOne(c.format, c.r, c.g, c.b, c.alpha), c.expected) << "format " << c.format;
    std::uint8_t out[4];
    const std::uint8_t index = 0, palette[1024] = {};
    // A8 has no colour channels, so the writer refuses it.
    EXPECT_FALSE(WritePalettedPixels(D3DFMT_A8, palette, 1, 1, &index, nullptr, out, 4));
}

class TextureTest : public kvtest::EngineTest {
protected:
    // A w x h image of one colour, packed as an entry of the given kind.
    TPtxEntry Entry(std::uint32_t kind, std::uint32_t w, std::uint32_t h, std::uint32_t argb = 0x80FF8001) {
        return kvtools::MakePtxEntry(kvtools::GenerateImage(w, h, [=](std::uint32_t, std::uint32_t) { return argb; }),
                                     kind);
    }
    // Level 0 of a texture, as 32-bit pixels.
    std::vector<std::uint32_t> Pixels(const TTexture8& t) {
        D3DLOCKED_RECT r{};
        D3DSURFACE_DESC d{};
        t.GetLevelDesc(0, &d);
        EXPECT_EQ(t.GetTexture()->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint32_t> out;
        for (UINT y = 0; y < d.Height; ++y)
            for (UINT x = 0; x < d.Width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, static_cast<BYTE*>(r.pBits) + y * r.Pitch + 4 * x, 4);
                out.push_back(v);
            }
        t.GetTexture()->UnlockRect(0);
        return out;
    }
};

TEST_F(TextureTest, LoadsShareOneTextureThatThePurgeReleasesOnceUnheld) {
    WritePtx("a.ptx", {{"t", Entry(0, 2, 2)}, {"u", Entry(1, 1, 1)}});
    {
        // Both loads return the cached texture, and CreateTexture runs once.
        TTexture8 first = TTexture8::Load("a.ptx/t");
        TTexture8 second = TTexture8::Load("a.ptx/t");
        ASSERT_NE(first.GetTexture(), nullptr);
        EXPECT_EQ(first.GetTexture(), second.GetTexture());
        EXPECT_EQ(Recorder()->Count("CreateTexture"), 1u);
        EXPECT_EQ(first.GetFormat(), D3DFMT_X8R8G8B8);
        EXPECT_EQ(first.GetName(), "a.ptx/t");
        const TTexture8 held = TTexture8::Load("a.ptx/u");
        // Purge keeps both entries while handles to them are alive.
        TTexture8::Purge(2);
        EXPECT_NE(TTexture8::Find("a.ptx/t"), nullptr);
        EXPECT_EQ(TTexture8::GetCacheSize(), 2u);
    }
    // After the scope only u is held, so Purge(2) drops t; u's count reads 2 with one handle
    // alive, and Purge(1) empties the cache even so.
    const TTexture8 held = TTexture8::Load("a.ptx/u");
    TTexture8::Purge(2);
    EXPECT_EQ(TTexture8::Find("a.ptx/t"), nullptr);
    EXPECT_NE(TTexture8::Find("a.ptx/u"), nullptr);
    EXPECT_EQ(held.GetUseCount(), 2);
    TTexture8::Purge(1);
    EXPECT_EQ(TTexture8::GetCacheSize(), 0u);
}

TEST_F(TextureTest, EntryKindsFillTheirFormatsAndTheFirstOfTwoNamesWins) {
    // Two entries are named g, and the first, with alpha 0x80, is the one loaded.
    WritePtx("k.ptx", {{"o", Entry(0, 2, 1)}, {"g", Entry(1, 2, 1)}, {"g", Entry(1, 2, 1, 0xFF000000)}});
    const TTexture8 opaque = TTexture8::Load("k.ptx/o");
    // Kind 0 loads as X8R8G8B8 and writes 0 in the unused top byte, while kind 1 loads as A8R8G8B8
    // and keeps alpha 0x80.
    EXPECT_EQ(Pixels(opaque), (std::vector<std::uint32_t>{0x00FF8001, 0x00FF8001}));  // X8R8G8B8
    const TTexture8 graded = TTexture8::Load("k.ptx/g");
    EXPECT_EQ(graded.GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(Pixels(graded), (std::vector<std::uint32_t>{0x80FF8001, 0x80FF8001}));
    // Kind 0 into a format with alpha is opaque.
    IDirect3DTexture8* t = TD3D8::GetInstance()->CreateTexture(2, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
    ASSERT_TRUE(TTexture8::FillFromPalette(Entry(0, 2, 1), D3DFMT_A8R8G8B8, t));
    // The raw texture is wrapped in a handle only so Pixels can read it.
    EXPECT_EQ(Pixels(TTexture8("x", t, D3DFMT_A8R8G8B8)), (std::vector<std::uint32_t>{0xFFFF8001, 0xFFFF8001}));
}

TEST_F(TextureTest, MissingAndUnusableEntriesGiveTheEmptyTexture) {
    kvtools::BinaryWriter badKind;
    // The kind word 7 is what the log reports as unknown.
    badKind.U32(7);
    badKind.U32(1);
    badKind.U32(1);
    badKind.Bytes(std::vector<std::uint8_t>(1025));
    ASSERT_TRUE(kvtools::WriteFileBytes(
        dir / "s.ptx", kvtools::BuildPack({{"t", kvtools::BuildPtxEntry(Entry(0, 1, 1))},
                                           {"bad", badKind.Data()},
                                           {"huge", kvtools::BuildPtxEntry(Entry(0, 20000, 1))}})));
    // An empty name, an empty entry part, a missing entry, an unknown kind and a width the device
    // refuses all give a null, format-less texture that is not cached.
    for (const char* name : {"", "s.ptx/", "s.ptx/none", "s.ptx/bad", "s.ptx/huge"}) {
        const TTexture8 t = TTexture8::Load(name);
        EXPECT_EQ(t.GetTexture(), nullptr) << name;
        EXPECT_EQ(t.GetFormat(), D3DFMT_UNKNOWN) << name;
        EXPECT_EQ(TTexture8::Find(name), nullptr) << name;
    }
    // Only the unknown kind and the refused size log a line; the other misses are silent.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("s.ptx/bad: texture entry kind 7 unknown"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("s.ptx/huge: the device refused 20000x1"), std::string::npos) << log[1];
    // A name with no entry part, or a pack file that does not exist, throws instead.
    for (const char* name : {"s.ptx", "none.ptx/t"}) {
        try {
            TTexture8::Load(name);
            ADD_FAILURE() << name;
        } catch (const my_error& e) {
            EXPECT_NE(std::string(e.what()).find("file : TTexture8\r\nline : 150"), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextureTest, CreateNamedKeepsTheFirstSizeAndBindChoosesTheSource) {
    const TTexture8 a = TTexture8::CreateNamed("KV_Tex", 8, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
    // The second CreateNamed under the same name returns the first texture with its 8 x 4 size and
    // format, ignoring its own arguments.
    const TTexture8 b = TTexture8::CreateNamed("KV_Tex", 16, 16, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    EXPECT_EQ(a.GetTexture(), b.GetTexture());
    D3DSURFACE_DESC d{};
    ASSERT_TRUE(b.GetLevelDesc(0, &d));
    EXPECT_EQ(d.Width, 8u);
    EXPECT_EQ(b.GetFormat(), D3DFMT_A8R8G8B8);
    // An empty handle has no level to describe.
    EXPECT_FALSE(TTexture8().GetLevelDesc(0, &d));

    Recorder()->calls.clear();
    // Binding a texture sets it on the stage and takes colour and alpha from it; binding an empty
    // handle sets null and takes both from the diffuse colour.
    a.Bind(0);
    TTexture8().Bind(1);
    const auto calls = Recorder()->calls;
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "SetTexture");
    EXPECT_EQ(calls[0].args, (std::vector<std::uint64_t>{0, reinterpret_cast<std::uint64_t>(a.GetTexture())}));
    EXPECT_EQ(calls[1].args, (std::vector<std::uint64_t>{0, D3DTSS_COLORARG1, D3DTA_TEXTURE}));
    EXPECT_EQ(calls[2].args, (std::vector<std::uint64_t>{0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}));
    EXPECT_EQ(calls[3].args, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(calls[4].args, (std::vector<std::uint64_t>{1, D3DTSS_COLORARG1, D3DTA_DIFFUSE}));
    EXPECT_EQ(calls[5].args, (std::vector<std::uint64_t>{1, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE}));
}

}  // namespace
