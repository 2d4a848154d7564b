// One display mode a device can run in full screen or in a window, with the back-buffer
// format that goes with it, and the key that orders the modes of a capability record.
#pragma once

#include <cstdint>

#include "platform/d3d8.h"

class TD3D8DisplayMode {
public:
    TD3D8DisplayMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat);
    virtual ~TD3D8DisplayMode();

    D3DDISPLAYMODE GetDisplayMode() const { return {width_, height_, refreshRate_, displayFormat_}; }
    UINT GetWidth() const { return width_; }
    UINT GetHeight() const { return height_; }
    UINT GetRefreshRate() const { return refreshRate_; }
    D3DFORMAT GetDisplayFormat() const { return displayFormat_; }
    D3DFORMAT GetBackBufferFormat() const { return backBufferFormat_; }
    std::int32_t GetSortKey() const { return sortKey_; }

    // 32-bit formats first, then 16-bit ones; -1 for a format no display uses.
    static std::int32_t GetFormatRank(D3DFORMAT format);

private:
    UINT width_;
    UINT height_;
    UINT refreshRate_;
    D3DFORMAT displayFormat_;
    D3DFORMAT backBufferFormat_;
    std::int32_t sortKey_;
};
