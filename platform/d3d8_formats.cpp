/*
 * Converts between Direct3D 8 vertex and pixel formats and plain numbers. VertexLayoutOf turns an
 * FVF code into byte offsets and a stride, and VerticesForPrimitives turns a primitive count into
 * a vertex count. BytesPerPixel and HasAlpha sort surface formats. ReadPixel and WritePixel move
 * one pixel between a format and a 32-bit word with alpha in the top byte: Widen stretches narrow
 * channels on the way in, and low bits are dropped on the way out. WritePixel copies BytesPerPixel
 * bytes, so a format it handles must also be sized there.
 */
#include "platform/internal/d3d8_formats.h"

#include <cstring>

namespace platform::d3d {

// Fields are laid out in order: position, normal, point size, diffuse, specular, then texture
// sets. Parts the code leaves out keep the layout's defaults. Example: XYZ, DIFFUSE and one
// two-float set give position 0, diffuse 12, set 0 at 16 and size 24.
VertexLayout VertexLayoutOf(DWORD fvf) {
    VertexLayout l;
    UINT at = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: l.position = 0; at = 12; break;
        case D3DFVF_XYZRHW: l.position = 0; l.pretransformed = true; at = 16; break;
        // Each blend-weight form adds 4 bytes after the three position floats (12 + 4 for B1), and
        // the weights get no field of their own.
        case D3DFVF_XYZB1: l.position = 0; at = 16; break;
        case D3DFVF_XYZB2: l.position = 0; at = 20; break;
        case D3DFVF_XYZB3: l.position = 0; at = 24; break;
        case D3DFVF_XYZB4: l.position = 0; at = 28; break;
        case D3DFVF_XYZB5: l.position = 0; at = 32; break;
        // An unknown position type leaves position at its default and starts the next field at
        // offset 0.
        default: break;
    }
    if (fvf & D3DFVF_NORMAL) { l.normal = static_cast<int>(at); at += 12; }
    if (fvf & D3DFVF_PSIZE) { l.pointSize = static_cast<int>(at); at += 4; }
    if (fvf & D3DFVF_DIFFUSE) { l.diffuse = static_cast<int>(at); at += 4; }
    if (fvf & D3DFVF_SPECULAR) { l.specular = static_cast<int>(at); at += 4; }
    l.texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The count field can hold up to 15, but only 8 sets are laid out.
    if (l.texCount > 8) l.texCount = 8;
    for (int i = 0; i < l.texCount; ++i) {
        static constexpr int kComponents[4] = {2, 3, 4, 1};
        // Each set's 2-bit size code sits at bit 16 + 2i, and codes 0 to 3 mean 2, 3, 4 and 1
        // floats. Example: code 3 at bits 18-19 makes set 1 one float, 4 bytes.
        int n = kComponents[(fvf >> (16 + 2 * i)) & 3];
        l.texOffset[i] = static_cast<int>(at);
        l.texComponents[i] = n;
        at += 4 * n;
    }
    l.size = at;
    return l;
}

// Strips and fans share vertices, so 4 triangles in a strip need 6. Zero primitives give 0 rather
// than 1 or 2, and an unknown type also gives 0.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT n) {
    switch (type) {
        case D3DPT_POINTLIST: return n;
        case D3DPT_LINELIST: return n * 2;
        case D3DPT_LINESTRIP: return n ? n + 1 : 0;
        case D3DPT_TRIANGLELIST: return n * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: return n ? n + 2 : 0;
    }
    return 0;
}

// A return of 0 marks a format the converters below cannot handle.
UINT BytesPerPixel(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A2B10G10R10: case D3DFMT_D32:
        case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_D24X4S4:
            return 4;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: case D3DFMT_A8R3G3B2: case D3DFMT_A8L8: case D3DFMT_D16:
        case D3DFMT_D16_LOCKABLE: case D3DFMT_D15S1:
            return 2;
        case D3DFMT_R3G3B2: case D3DFMT_A8: case D3DFMT_L8: case D3DFMT_A4L4:
            return 1;
        default:
            return 0;
    }
}

bool HasAlpha(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_A8:
        case D3DFMT_A8R3G3B2: case D3DFMT_A2B10G10R10: case D3DFMT_A8L8: case D3DFMT_A4L4:
            return true;
        default:
            return false;
    }
}

namespace {

// An n-bit channel value widened to 8 bits by repeating its top bits.
std::uint32_t Widen(std::uint32_t v, int bits) {
    // With 8 or more bits, the top 8 are kept. With fewer, copies of the value are repeated down
    // the byte. Example: 3-bit 101 gives 10110110 (0xB6), and a full 5-bit 0x1F gives 0xFF.
    if (bits >= 8) return v >> (bits - 8);
    std::uint32_t r = v << (8 - bits);
    for (int have = bits; have < 8; have += bits) r |= r >> bits;
    return r & 0xFF;
}

std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Fewer than 4 bytes fill the low-order end of the zeroed word on a little-endian host.
std::uint32_t Load(const BYTE* p, UINT bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return v;
}

}  // namespace

std::uint32_t ReadPixel(D3DFORMAT format, const BYTE* p) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return Load(p, 4);
        case D3DFMT_X8R8G8B8: return Load(p, 4) | 0xFF000000u;
        case D3DFMT_R8G8B8: return Load(p, 3) | 0xFF000000u;
        case D3DFMT_R5G6B5: {
            std::uint32_t v = Load(p, 2);
            return Pack(255, Widen(v >> 11, 5), Widen((v >> 5) & 0x3F, 6), Widen(v & 0x1F, 5));
        }
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: {
            std::uint32_t v = Load(p, 2);
            // X1 always reads opaque, while A1 gives 255 or 0 from bit 15.
            std::uint32_t a = format == D3DFMT_X1R5G5B5 || (v & 0x8000) ? 255 : 0;
            return Pack(a, Widen((v >> 10) & 0x1F, 5), Widen((v >> 5) & 0x1F, 5), Widen(v & 0x1F, 5));
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: {
            std::uint32_t v = Load(p, 2);
            std::uint32_t a = format == D3DFMT_X4R4G4B4 ? 255 : Widen(v >> 12, 4);
            return Pack(a, Widen((v >> 8) & 0xF, 4), Widen((v >> 4) & 0xF, 4), Widen(v & 0xF, 4));
        }
        case D3DFMT_R3G3B2:
        case D3DFMT_A8R3G3B2: {
            std::uint32_t v = Load(p, format == D3DFMT_R3G3B2 ? 1 : 2);
            std::uint32_t a = format == D3DFMT_R3G3B2 ? 255 : (v >> 8);
            return Pack(a, Widen((v >> 5) & 7, 3), Widen((v >> 2) & 7, 3), Widen(v & 3, 2));
        }
        case D3DFMT_A2B10G10R10: {
            std::uint32_t v = Load(p, 4);
            // Red sits in the low bits, and each 10-bit channel keeps its top 8 bits.
            return Pack(Widen(v >> 30, 2), (v >> 2) & 0xFF, (v >> 12) & 0xFF, (v >> 22) & 0xFF);
        }
        // A8 reads as white with its alpha, and L8 as opaque grey.
        case D3DFMT_A8: return Pack(p[0], 255, 255, 255);
        case D3DFMT_L8: return Pack(255, p[0], p[0], p[0]);
        case D3DFMT_A8L8: return Pack(p[1], p[0], p[0], p[0]);
        case D3DFMT_A4L4: {
            std::uint32_t l = Widen(p[0] & 0xF, 4);
            return Pack(Widen(p[0] >> 4, 4), l, l, l);
        }
        default: return 0;
    }
}

void WritePixel(D3DFORMAT format, BYTE* p, std::uint32_t argb) {
    // Channels are cut to the format's width by dropping low bits without rounding, so 0xFF
    // becomes 0x1F in 5 bits.
    std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    std::uint32_t v = 0;
    switch (format) {
        case D3DFMT_A8R8G8B8: v = argb; break;
        case D3DFMT_X8R8G8B8: v = argb & 0xFFFFFF; break;
        case D3DFMT_R8G8B8: v = argb & 0xFFFFFF; break;
        case D3DFMT_R5G6B5: v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); break;
        case D3DFMT_X1R5G5B5: v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); break;
        case D3DFMT_A1R5G5B5: v = ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); break;
        case D3DFMT_A4R4G4B4: v = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); break;
        case D3DFMT_X4R4G4B4: v = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4); break;
        case D3DFMT_R3G3B2: v = ((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6); break;
        case D3DFMT_A8R3G3B2: v = (a << 8) | ((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6); break;
        // The 8-bit values fill the top of each 10-bit field and leave its two low bits 0.
        case D3DFMT_A2B10G10R10: v = ((a >> 6) << 30) | (b << 22) | (g << 12) | (r << 2); break;
        case D3DFMT_A8: v = a; break;
        // The weights sum to 256, so white 255 stays 255.
        case D3DFMT_L8: v = (r * 77 + g * 150 + b * 29) >> 8; break;
        case D3DFMT_A8L8: v = (a << 8) | ((r * 77 + g * 150 + b * 29) >> 8); break;
        case D3DFMT_A4L4: v = ((a >> 4) << 4) | (((r * 77 + g * 150 + b * 29) >> 8) >> 4); break;
        default: return;
    }
    // Only the format's byte count is stored, taken from the low end of v.
    std::memcpy(p, &v, BytesPerPixel(format));
}

}  // namespace platform::d3d
