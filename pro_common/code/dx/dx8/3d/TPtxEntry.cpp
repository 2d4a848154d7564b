/*
 * Reads one paletted texture entry from a pack at a given offset: a header of kind, width and
 * height, then a palette, one index byte per pixel and, for kinds with alpha, one alpha byte per
 * pixel. Failures return false with a message. WritePalettedPixels converts those pixels into a
 * surface of a given Direct3D format through a table of channel layouts, so a format missing from
 * the table is refused.
 */
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"

#include <cstring>

#include "pro_common/code/TCommon/TFile.h"

bool TPtxEntry::Read(TFile& file, std::uint32_t offset, TPtxEntry& out, std::string& error) {
    const std::uint32_t size = file.GetSize();
    // offset is checked first so that size - offset cannot wrap.
    if (offset > size || size - offset < kHeaderBytes) {
        error = "texture entry offset out of range";
        return false;
    }
    std::uint32_t head[3] = {};
    if (!file.SeekFromBegin(static_cast<std::int32_t>(offset)) || !file.Read(head, sizeof head)) {
        error = "texture entry unreadable";
        return false;
    }
    out.kind = head[0];
    out.width = head[1];
    out.height = head[2];
    if (out.kind >= kKindCount) {
        error = "texture entry kind " + std::to_string(out.kind) + " unknown";
        return false;
    }
    // The product is taken in 64 bits. A 256×256 entry with alpha needs 131072 bytes after the
    // palette; an empty image is rejected.
    const std::uint64_t pixels = static_cast<std::uint64_t>(out.width) * out.height;
    const std::uint64_t planes = HasAlphaBytes(out.kind) ? 2 : 1;
    if (pixels == 0 || pixels * planes > file.Remaining() - kPaletteBytes) {
        error = "texture entry size " + std::to_string(out.width) + "x" + std::to_string(out.height) +
                " does not fit the file";
        return false;
    }
    out.indices.assign(pixels, 0);
    out.alpha.assign(HasAlphaBytes(out.kind) ? pixels : 0, 0);
    if (!file.Read(out.palette, kPaletteBytes) || !file.Read(out.indices.data(), static_cast<std::uint32_t>(pixels)) ||
        (!out.alpha.empty() && !file.Read(out.alpha.data(), static_cast<std::uint32_t>(pixels)))) {
        error = "texture entry truncated";
        return false;
    }
    return true;
}

namespace {

struct Channel {
    std::uint32_t mask;
    int shift;
    int loss;
    // Drops the low loss bits of an 8-bit value, then places it in its field: for R5G6B5, red 0xFF
    // gives 31 << 11 = 0xF800 and green 0xFF gives 63 << 5 = 0x7E0.
    std::uint32_t Put(std::uint32_t v) const { return ((v >> loss) << shift) & mask; }
};

struct PixelLayout {
    D3DFORMAT format;
    std::uint32_t bytes;
    bool hasAlpha;
    Channel a, r, g, b;
};

constexpr Channel kNone{0, 0, 0};

constexpr PixelLayout kLayouts[] = {
    {D3DFMT_R8G8B8, 3, false, kNone, {0xFF0000, 16, 0}, {0xFF00, 8, 0}, {0xFF, 0, 0}},
    {D3DFMT_A8R8G8B8, 4, true, {0xFF000000u, 24, 0}, {0xFF0000, 16, 0}, {0xFF00, 8, 0}, {0xFF, 0, 0}},
    {D3DFMT_X8R8G8B8, 4, false, kNone, {0xFF0000, 16, 0}, {0xFF00, 8, 0}, {0xFF, 0, 0}},
    {D3DFMT_R5G6B5, 2, false, kNone, {0xF800, 11, 3}, {0x7E0, 5, 2}, {0x1F, 0, 3}},
    {D3DFMT_X1R5G5B5, 2, false, kNone, {0x7C00, 10, 3}, {0x3E0, 5, 3}, {0x1F, 0, 3}},
    {D3DFMT_A1R5G5B5, 2, true, {0x8000, 15, 7}, {0x7C00, 10, 3}, {0x3E0, 5, 3}, {0x1F, 0, 3}},
    {D3DFMT_A4R4G4B4, 2, true, {0xF000, 12, 4}, {0xF00, 8, 4}, {0xF0, 4, 4}, {0xF, 0, 4}},
    {D3DFMT_R3G3B2, 1, false, kNone, {0xE0, 5, 5}, {0x1C, 2, 5}, {0x3, 0, 6}},
    {D3DFMT_A8R3G3B2, 2, true, {0xFF00, 8, 0}, {0xE0, 5, 5}, {0x1C, 2, 5}, {0x3, 0, 6}},
    {D3DFMT_X4R4G4B4, 2, false, kNone, {0xF00, 8, 4}, {0xF0, 4, 4}, {0xF, 0, 4}},
    // The 8-bit values fill the top eight bits of each 10-bit field.
    {D3DFMT_A2B10G10R10, 4, true, {0xC0000000u, 30, 6}, {0x3FF, 2, 0}, {0xFFC00, 12, 0}, {0x3FF00000, 22, 0}},
};

const PixelLayout* FindLayout(D3DFORMAT format) {
    for (const auto& l : kLayouts)
        if (l.format == format) return &l;
    return nullptr;
}

}  // namespace

// Returns 0 for a format the table does not list.
std::uint32_t PalettedPixelBytes(D3DFORMAT format) {
    const PixelLayout* l = FindLayout(format);
    return l ? l->bytes : 0;
}

// Palette entries are 4 bytes in blue, green, red order. Indices and alpha run on from row to row,
// while the output moves by pitch per row. A format with alpha but no alpha plane gets a full
// alpha mask.
bool WritePalettedPixels(D3DFORMAT format, const std::uint8_t* palette, std::uint32_t width, std::uint32_t height,
                         const std::uint8_t* indices, const std::uint8_t* alpha, std::uint8_t* bits, int pitch) {
    const PixelLayout* l = FindLayout(format);
    if (!l) return false;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x, out += l->bytes) {
            const std::uint8_t* c = palette + 4 * *indices++;
            std::uint32_t pixel = l->r.Put(c[2]) | l->g.Put(c[1]) | l->b.Put(c[0]);
            if (l->hasAlpha) pixel |= alpha ? l->a.Put(*alpha) : l->a.mask;
            if (alpha) ++alpha;
            // The pixel is stored low byte first, using the layout's byte count.
            for (std::uint32_t i = 0; i < l->bytes; ++i) out[i] = static_cast<std::uint8_t>(pixel >> (8 * i));
        }
    }
    return true;
}
