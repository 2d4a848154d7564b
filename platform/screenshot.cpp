/*
 * Moves pictures between the device and PNG files. ReadSurface locks a surface read-only and turns
 * each pixel into 0xAARRGGBB through the shared format reader, and ReadBackBuffer does the same
 * for the device's back buffer. SavePng and LoadPng go through libpng's simplified write and read
 * calls. SaveScreenshot joins the back-buffer read to the PNG write and fails if either step
 * fails.
 */
#include "platform/screenshot.h"

#include <png.h>

#include <cstring>

#include "platform/internal/d3d8_formats.h"

namespace platform {

bool ReadSurface(IDirect3DSurface8* surface, Image& out) {
    if (!surface) return false;
    D3DSURFACE_DESC desc;
    // Formats with no size in memory are refused before the lock, since ReadPixel could not read
    // them.
    if (FAILED(surface->GetDesc(&desc)) || d3d::BytesPerPixel(desc.Format) == 0) return false;
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
    out.width = desc.Width;
    out.height = desc.Height;
    out.pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
    UINT bpp = d3d::BytesPerPixel(desc.Format);
    const auto* bits = static_cast<const BYTE*>(locked.pBits);
    // Each row starts Pitch bytes after the one before it, and Pitch can be more than Width times
    // bpp; within its row, a pixel lies x * bpp bytes in.
    for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
            out.pixels[static_cast<std::size_t>(y) * desc.Width + x] =
                d3d::ReadPixel(desc.Format, bits + static_cast<std::size_t>(y) * locked.Pitch + x * bpp);
    surface->UnlockRect();
    return true;
}

bool ReadBackBuffer(IDirect3DDevice8* device, Image& out) {
    IDirect3DSurface8* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return false;
    bool ok = ReadSurface(back, out);
    // GetBackBuffer added a reference to the surface, and it is released whether or not the read
    // worked.
    back->Release();
    return ok;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.width == 0 || image.height == 0 || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
        return false;
    std::vector<png_byte> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // Alpha is dropped: 0x80FF2010 gives the bytes FF, 20 and 10 for red, green and blue.
        rgb[i * 3 + 0] = static_cast<png_byte>(image.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(image.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(image.pixels[i]);
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows lie packed, width times three bytes each.
    bool ok = png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

bool LoadPng(const std::string& path, Image& out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // A picture file is untrusted: refuse sizes no test or screenshot ever has.
    if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
        png_image_free(&png);
        return false;
    }
    // Asking for BGRA lays each pixel's bytes out as B, G, R, A, which a little-endian uint32
    // reads as 0xAARRGGBB.
    png.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(png.width) * png.height);
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    out.width = png.width;
    out.height = png.height;
    out.pixels = std::move(pixels);
    for (auto& p : out.pixels) p |= 0xFF000000u;
    return true;
}

bool SaveScreenshot(IDirect3DDevice8* device, const std::string& path) {
    Image image;
    return ReadBackBuffer(device, image) && SavePng(image, path);
}

}  // namespace platform
