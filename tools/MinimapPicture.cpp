#include "tools/MinimapPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tools/MeshWriter.h"

namespace kvtools {
namespace {

constexpr float kHalf = 256.0f;
// A face whose normal leans further from the vertical than this is a wall.
constexpr float kSteep = 0.5f;
// Tops this far above the start are out of reach: drawn as walls (roofs, wall tops, pillars).
constexpr float kClimb = 3.5f;

struct Point {
    float x, z;
};

// Whether the triangle, or the segment or point it collapses to, touches the square: no
// separating axis among the square's two and the normals of the triangle's edges.
bool Touches(const Point (&t)[3], float x0, float z0, float x1, float z1) {
    const auto apart = [&](float ax, float az) {
        float tmin = std::numeric_limits<float>::max(), tmax = -tmin, smin = tmin, smax = -tmin;
        for (const Point& p : t) {
            const float d = p.x * ax + p.z * az;
            tmin = std::min(tmin, d), tmax = std::max(tmax, d);
        }
        for (const Point& p : {Point{x0, z0}, Point{x1, z0}, Point{x0, z1}, Point{x1, z1}}) {
            const float d = p.x * ax + p.z * az;
            smin = std::min(smin, d), smax = std::max(smax, d);
        }
        return tmax < smin || smax < tmin;
    };
    if (apart(1, 0) || apart(0, 1)) return false;
    for (int k = 0; k < 3; ++k) {
        const Point& a = t[k];
        const Point& b = t[(k + 1) % 3];
        if ((a.x != b.x || a.z != b.z) && apart(a.z - b.z, b.x - a.x)) return false;
    }
    return true;
}

}  // namespace

RgbaImage DrawMinimap(const TMeshFileData& collision, float ground, std::uint32_t side) {
    const float unit = 2 * kHalf / static_cast<float>(side);  // world units a pixel
    const float none = -std::numeric_limits<float>::infinity();
    std::vector<float> top(static_cast<std::size_t>(side) * side, none);
    std::vector<bool> wall(top.size(), false);
    const auto column = [&](float x) { return static_cast<int>(std::floor((x + kHalf) / unit)); };
    const auto row = [&](float z) { return static_cast<int>(std::floor((kHalf - z) / unit)); };
    const int last = static_cast<int>(side) - 1;
    for (std::uint32_t f = 0; f < collision.faceCount; ++f) {
        MeshVertex v[3];
        for (int k = 0; k < 3; ++k) v[k] = GetVertex(collision, 0, collision.indices[3 * f + k]);
        const float ux = v[1].x - v[0].x, uy = v[1].y - v[0].y, uz = v[1].z - v[0].z;
        const float wx = v[2].x - v[0].x, wy = v[2].y - v[0].y, wz = v[2].z - v[0].z;
        const float nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(length > 0)) continue;
        const float up = ny / length;
        if (up < -kSteep) continue;  // an underside: hidden from above
        const Point t[3] = {{v[0].x, v[0].z}, {v[1].x, v[1].z}, {v[2].x, v[2].z}};
        const float minX = std::min({t[0].x, t[1].x, t[2].x}), maxX = std::max({t[0].x, t[1].x, t[2].x});
        const float minZ = std::min({t[0].z, t[1].z, t[2].z}), maxZ = std::max({t[0].z, t[1].z, t[2].z});
        const int i0 = std::max(0, column(minX)), i1 = std::min(last, column(maxX));
        const int j0 = std::max(0, row(maxZ)), j1 = std::min(last, row(minZ));
        // Twice the signed area in x-z, for the floor's barycentric coordinates.
        const float area = (t[1].x - t[0].x) * (t[2].z - t[0].z) - (t[2].x - t[0].x) * (t[1].z - t[0].z);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                const std::size_t at = static_cast<std::size_t>(j) * side + static_cast<std::size_t>(i);
                const float x0 = -kHalf + static_cast<float>(i) * unit, z1 = kHalf - static_cast<float>(j) * unit;
                if (up < kSteep) {
                    // A wall marks every pixel it passes, however thin it is.
                    if (Touches(t, x0, z1 - unit, x0 + unit, z1)) wall[at] = true;
                    continue;
                }
                // Ground covers the pixels whose middle it holds; the highest ground shows.
                const float cx = x0 + unit / 2, cz = z1 - unit / 2;
                const float b1 = ((cx - t[0].x) * (t[2].z - t[0].z) - (t[2].x - t[0].x) * (cz - t[0].z)) / area;
                const float b2 = ((t[1].x - t[0].x) * (cz - t[0].z) - (cx - t[0].x) * (t[1].z - t[0].z)) / area;
                constexpr float kEdge = -1e-4f;  // neighbouring faces leave no crack between them
                if (b1 < kEdge || b2 < kEdge || 1 - b1 - b2 < kEdge) continue;
                top[at] = std::max(top[at], v[0].y + b1 * uy + b2 * wy);
            }
    }
    return GenerateImage(side, side, [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t at = static_cast<std::size_t>(y) * side + x;
        if (wall[at] || top[at] > ground + kClimb) return kMinimapWall;
        if (top[at] == none) return kMinimapBlank;
        // Shaded in eighths of the climbable height: brighter up, darker down.
        const float rise = std::clamp(std::round((top[at] - ground) / kClimb * 8) / 8, -1.0f, 1.0f);
        const float light = 1 + 0.35f * rise;
        const auto channel = [&](int shift) {
            const float c = static_cast<float>((kMinimapGround >> shift) & 0xFF) * light;
            return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f)) << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    });
}

}  // namespace kvtools
