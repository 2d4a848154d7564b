// Writes texture packs (.ptx): entries made from 32-bit pixels, quantised to the 256-colour
// palette an entry holds, and packed behind the pack index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"

namespace kvtools {

// Pixels as 0xAARRGGBB, rows top down.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

RgbaImage GenerateImage(std::uint32_t width, std::uint32_t height,
                        const std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)>& pixel);

// An entry of the kind (0 opaque, 1 graded alpha, 2 one-bit alpha) from an image. Up to 256
// distinct colours are kept exactly; more are reduced by median cut. Kind 2 stores 255 where
// the alpha is at least 128 and 0 elsewhere; kind 0 drops the alpha.
TPtxEntry MakePtxEntry(const RgbaImage& image, std::uint32_t kind);

// The entry's bytes as the pack stores them.
std::vector<std::uint8_t> BuildPtxEntry(const TPtxEntry& entry);

struct PtxItem {
    std::string name;
    TPtxEntry entry;
};
std::vector<std::uint8_t> BuildPtx(const std::vector<PtxItem>& items);

}  // namespace kvtools
