// The minimap's picture of a map, drawn from its collision mesh seen from above, in the
// minimap's own mapping of the world (x to the right, z upward, 512 units across).
#include "tools/MinimapPicture.h"

#include <gtest/gtest.h>

#include "tools/ContentSource.h"
#include "tools/ModelSource.h"

namespace {

// Ground over x 0 to 20 and z -20 to 0 only (right of and below the middle), a thin wall
// across it, a step up onto a low block, and a block too tall to climb.
TMeshFileData Layout() {
    const auto file = kvtools::SourceFile::Parse(
        "{\"parts\": [\n"
        " {\"shape\": \"grid\", \"size\": [20, 20], \"cells\": [10, 10], \"at\": [10, 0, -10]},\n"
        " {\"shape\": \"box\", \"size\": [0.5, 3, 10], \"at\": [5, 1.5, -10]},\n"
        " {\"shape\": \"box\", \"size\": [4, 2, 4], \"at\": [15, 1, -15]},\n"
        " {\"shape\": \"box\", \"size\": [2, 6, 2], \"at\": [15, 3, -5]}]}\n",
        "layout");
    return kvtools::ModelFromSource(file.At(0), "layout");
}

std::uint32_t At(const kvtools::RgbaImage& image, float x, float z) {
    const auto column = static_cast<std::uint32_t>((x + 256) / 512 * static_cast<float>(image.width));
    const auto row = static_cast<std::uint32_t>((256 - z) / 512 * static_cast<float>(image.height));
    return image.pixels.at(static_cast<std::size_t>(row) * image.width + column);
}

bool Brighter(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0})
        if (((a >> shift) & 0xFF) <= ((b >> shift) & 0xFF)) return false;
    return true;
}

TEST(MinimapPicture, ShowsTheLayoutFromAboveInTheMinimapsMapping) {
    const kvtools::RgbaImage image = kvtools::DrawMinimap(Layout(), 0);
    ASSERT_EQ(image.width, kvtools::kMinimapSide);
    ASSERT_EQ(image.height, kvtools::kMinimapSide);
    enum Look { kBlank, kGround, kWall, kHigher };
    struct Case {
        float x, z;
        Look look;
        const char* what;
    };
    const Case cases[] = {
        {10, -10, kGround, "the ground, right of and below the middle"},
        {1, -19, kGround, "the ground near its corner"},
        {-10, -10, kBlank, "left of the ground: x grows to the right"},
        {10, 10, kBlank, "above the ground: z grows upward"},
        {-200, 200, kBlank, "far from the map"},
        {5, -10, kWall, "a wall thinner than a pixel"},
        {15, -5, kWall, "a block too tall to climb, its top included"},
        {15, -15, kHigher, "the top of the low block"},
    };
    const std::uint32_t ground = At(image, 10, -10);
    EXPECT_EQ(ground, kvtools::kMinimapGround);
    for (const Case& c : cases) {
        const std::uint32_t pixel = At(image, c.x, c.z);
        switch (c.look) {
            case kBlank: EXPECT_EQ(pixel, kvtools::kMinimapBlank) << c.what; break;
            case kGround: EXPECT_EQ(pixel, kvtools::kMinimapGround) << c.what; break;
            case kWall: EXPECT_EQ(pixel, kvtools::kMinimapWall) << c.what; break;
            case kHigher: EXPECT_TRUE(Brighter(pixel, ground)) << c.what << std::hex << " " << pixel; break;
        }
    }
    // Ground is shaded from where the party starts: seen from the block's top, the ground lies low.
    EXPECT_TRUE(Brighter(ground, At(kvtools::DrawMinimap(Layout(), 2), 10, -10)));
}

}  // namespace
