// Facts about vertex and pixel formats that every device implementation shares.
#pragma once

#include <cstdint>

#include "platform/d3d8.h"

namespace platform::d3d {

// Where each part of a vertex of a fixed-function format lies (-1: absent).
struct VertexLayout {
    bool pretransformed = false;  // XYZRHW: screen x, y, z and 1/w
    int position = -1;
    int normal = -1;
    int pointSize = -1;
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int texOffset[8] = {};
    int texComponents[8] = {};
    UINT size = 0;
};
VertexLayout VertexLayoutOf(DWORD fvf);

// Vertices used by a number of primitives of a kind.
UINT VerticesForPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount);

// Bytes per pixel of a format the devices can hold in memory; 0 for any other.
UINT BytesPerPixel(D3DFORMAT format);
bool HasAlpha(D3DFORMAT format);
// One pixel of a format, read as or written from 8-bit A8R8G8B8. Formats without alpha read
// as opaque; formats without colour read as white.
std::uint32_t ReadPixel(D3DFORMAT format, const BYTE* pixel);
void WritePixel(D3DFORMAT format, BYTE* pixel, std::uint32_t argb);

}  // namespace platform::d3d
