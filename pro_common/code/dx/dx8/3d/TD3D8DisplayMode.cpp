/*
 * Holds one display mode and computes, once in the constructor, the key that SortModes orders by:
 * both format ranks plus the refresh rate, ten times the width and five times the height.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8DisplayMode.h"

TD3D8DisplayMode::TD3D8DisplayMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT displayFormat,
                                   D3DFORMAT backBufferFormat)
    : width_(width),
      height_(height),
      refreshRate_(refreshRate),
      displayFormat_(displayFormat),
      backBufferFormat_(backBufferFormat) {
    // Unsigned arithmetic wraps as the signed key of the same bits would.
    const std::uint32_t key = static_cast<std::uint32_t>(GetFormatRank(displayFormat)) +
                              static_cast<std::uint32_t>(GetFormatRank(backBufferFormat)) + refreshRate + 10u * width +
                              5u * height;
    // Example: 640x480 at 60 Hz with X8R8G8B8 on both gives 1000000 + 1000000 + 60 + 6400 + 2400 =
    // 2008860. The same mode in R5G6B5 starts at 20000000, so it sorts after the 32-bit one.
    sortKey_ = static_cast<std::int32_t>(key);
}

TD3D8DisplayMode::~TD3D8DisplayMode() = default;

std::int32_t TD3D8DisplayMode::GetFormatRank(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return 2000000;
        case D3DFMT_X8R8G8B8: return 1000000;
        case D3DFMT_R5G6B5: return 10000000;
        case D3DFMT_X1R5G5B5: return 20000000;
        default: return -1;
    }
}
