// Pictures of what the device drew, as PNG files: for tests (golden pictures) and for users.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8.h"

namespace platform {

// Pixels as 0xAARRGGBB, rows top down.
struct Image {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(UINT x, UINT y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The pixels of a surface (read back from the device when it drew into it); false when the
// surface cannot be read.
bool ReadSurface(IDirect3DSurface8* surface, Image& out);
// The device's back buffer.
bool ReadBackBuffer(IDirect3DDevice8* device, Image& out);

// PNG files: written as RGB (alpha dropped), read into opaque pixels.
bool SavePng(const Image& image, const std::string& path);
bool LoadPng(const std::string& path, Image& out);

// The back buffer as a PNG file.
bool SaveScreenshot(IDirect3DDevice8* device, const std::string& path);

}  // namespace platform
