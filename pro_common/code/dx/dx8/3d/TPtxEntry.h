// One image of a texture pack (.ptx): kind, size, a 256-colour palette, one palette index per
// pixel and, for the kinds with alpha, one alpha byte per pixel. Reading it needs no device,
// so the tools and the dump read packs through it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8.h"

class TFile;

struct TPtxEntry {
    // Kinds: 0 opaque, 1 graded alpha, 2 one-bit alpha.
    static constexpr std::uint32_t kKindCount = 3;
    static constexpr std::uint32_t kPaletteBytes = 1024;
    static constexpr std::uint32_t kHeaderBytes = 12 + kPaletteBytes;

    std::uint32_t kind = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t palette[kPaletteBytes] = {};  // per entry: blue, green, red, reserved
    std::vector<std::uint8_t> indices;         // width x height, top row first
    std::vector<std::uint8_t> alpha;           // width x height for kinds 1 and 2, else empty

    static bool HasAlphaBytes(std::uint32_t kind) { return kind == 1 || kind == 2; }

    // Reads the entry whose data starts at offset. A kind outside 0-2, a zero size, or an
    // offset or size that runs past the end of the file is refused (false, with the reason
    // in error) before anything is allocated.
    static bool Read(TFile& file, std::uint32_t offset, TPtxEntry& out, std::string& error);
};

// Expands palettised pixels into a locked surface of format, rows pitch bytes apart: each
// channel v of the palette colour becomes (v >> loss) << shift, masked, per the format's
// layout. A format with alpha takes it from alpha, or writes it opaque when alpha is null.
// False (nothing written) for a format with no pixel writer.
bool WritePalettedPixels(D3DFORMAT format, const std::uint8_t* palette, std::uint32_t width, std::uint32_t height,
                         const std::uint8_t* indices, const std::uint8_t* alpha, std::uint8_t* bits, int pitch);

// Bytes per pixel of a format that has a pixel writer; 0 for any other.
std::uint32_t PalettedPixelBytes(D3DFORMAT format);
