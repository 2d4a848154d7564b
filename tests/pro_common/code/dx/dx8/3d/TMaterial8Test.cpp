/*
 * Tests how TMaterial8 derives a preset code from the emissive alpha and the specular red, and the
 * specular value it writes back. Also covers how an ORDER tag in the name becomes the sort key,
 * and how SetPresetCode and alpha textures change the code. Make sets only specular red and
 * emissive alpha and leaves every other field zero.
 */
#include "pro_common/code/dx/dx8/3d/TMaterial8.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

// Emissive colour is white with the given alpha, and the texture defaults to an empty TTexture8.
TMaterial8 Make(float specularR, float alpha, const TTexture8& texture = TTexture8(), const std::string& name = "m") {
    D3DMATERIAL8 m{};
    m.Specular.r = specularR;
    m.Emissive = {1, 1, 1, alpha};
    return TMaterial8(name, m, texture);
}

TEST(TMaterial8, PresetFollowsTheEmissiveAlphaAndTheSpecularTenth) {
    struct Case {
        float specular, alpha;
        std::uint16_t code;
        float written;
    };
    // Each row gives specular red, emissive alpha, the expected code and the specular written
    // back. Alpha 0 gives code 0 with the specular kept, and alpha 0.5 gives 2000 whatever the
    // specular.
    const Case cases[] = {
        {0.62f, 0, 0, 0.62f},     {0.62f, 1, 2200, 0.75f},  {0.7f, 1, 1100, 0.65f},  {0.1f, 1, 3000, 0.15f},
        {0.25f, 1, 4000, 0.25f},  {0.3f, 1, 4100, 0.35f},   {0.45f, 1, 1300, 0.45f}, {0.5f, 1, 2100, 0.55f},
        {0.8f, 1, 2300, 0.85f},   {0.99f, 1, 5000, 0.95f},  {1.0f, 1, 1200, 1.0f},   {0.05f, 1, 1200, 0.05f},
        {0.0f, 0.5f, 2000, 0.0f}, {0.05f, 0.5f, 2000, 0.05f},
    };
    for (const auto& c : cases) {
        const TMaterial8 m = Make(c.specular, c.alpha);
        EXPECT_EQ(m.GetPresetCode(), c.code) << c.specular << " " << c.alpha;
        EXPECT_EQ(m.GetMaterial().Specular.r, c.written) << c.specular << " " << c.alpha;
    }
}

TEST(TMaterial8, OrderTagsGiveTheSortKey) {
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"wallORDER12", 12}, {"ORDER0x1f", 31}, {"ORDER12abc", 12}, {"endORDER", 0}, {"ORDERx", 0},
        {"order5", 0},       {"aORDER3ORDER9", 3}, {"ORDER-2", 0xFFFE}, {"", 0},     {"ORDER 7", 7},
    };
    for (const auto& [name, key] : cases) {
        EXPECT_EQ(TMaterial8::ParseOrderTag(name), key) << name;
        EXPECT_EQ(Make(0, 1, TTexture8(), name).GetSortKey(), key) << name;
    }
}

TEST(TMaterial8, SettingAPresetWritesItsIndicatorAndStoresUnknownCodes) {
    TMaterial8 m = Make(0.35f, 1);
    // A known code writes its own specular value. Codes 0 and 1234 are stored, but the specular
    // written earlier is kept.
    m.SetPresetCode(1200);
    EXPECT_EQ(m.GetPresetCode(), 1200);
    EXPECT_EQ(m.GetMaterial().Specular.r, 0.0f);
    m.SetPresetCode(2200);
    EXPECT_EQ(m.GetMaterial().Specular.r, 0.75f);
    m.SetPresetCode(0);
    EXPECT_EQ(m.GetPresetCode(), 0);
    EXPECT_EQ(m.GetMaterial().Specular.r, 0.75f);
    m.SetPresetCode(1234);
    EXPECT_EQ(m.GetPresetCode(), 1234);
    EXPECT_EQ(m.GetMaterial().Specular.r, 0.75f);
    // Colours never move a material to another preset.
    TMaterial8 opaque = Make(0, 1);
    opaque.SetEmissiveAlpha(0.5f);
    opaque.SetEmissive(1, 0, 0, 0);
    EXPECT_EQ(opaque.GetPresetCode(), 1200);
}

class MaterialTextureTest : public kvtest::EngineTest {};

// A texture entry made with alpha gives code 2000, the same as emissive alpha 0.5. An opaque
// entry, or an R5G6B5 texture, leaves the opaque 1200.
TEST_F(MaterialTextureTest, AnAlphaTextureMakesTheMaterialBlended) {
    const auto image = kvtools::GenerateImage(1, 1, [](std::uint32_t, std::uint32_t) { return 0xFF102030u; });
    WritePtx("m.ptx", {{"opaque", kvtools::MakePtxEntry(image, 0)}, {"alpha", kvtools::MakePtxEntry(image, 1)}});
    EXPECT_EQ(Make(0, 1, TTexture8::Load("m.ptx/alpha")).GetPresetCode(), 2000);
    EXPECT_EQ(Make(0, 1, TTexture8::Load("m.ptx/opaque")).GetPresetCode(), 1200);
    const TTexture8 r5g6b5 = TTexture8::CreateNamed("r5", 1, 1, D3DFMT_R5G6B5, D3DPOOL_MANAGED, 0);
    EXPECT_EQ(Make(0, 1, r5g6b5).GetPresetCode(), 1200);
}

}  // namespace
