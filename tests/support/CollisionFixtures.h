// Triangle meshes for collision tests: any triangles, each with the diffuse red of its
// material (the surface code), wound so that (p1 - p0) x (p2 - p0) is the collision normal.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "tools/MeshWriter.h"

namespace kvtest {

struct Tri {
    D3DXVECTOR3 p0, p1, p2;
    float red = 0;
};

inline TMeshFileData TriangleSoup(const std::vector<Tri>& tris, const std::string& name = "soup") {
    TMeshFileData d;
    d.name = name;
    std::vector<kvtools::MeshVertex> v;
    for (std::size_t i = 0; i < tris.size(); ++i) {
        d.materials.push_back(kvtools::MakeMaterial("m" + std::to_string(i), tris[i].red, 0, 0, 1));
        for (const D3DXVECTOR3* p : {&tris[i].p0, &tris[i].p1, &tris[i].p2}) v.push_back({p->x, p->y, p->z});
    }
    kvtools::AddKey(d, v);
    for (std::size_t i = 0; i < tris.size(); ++i) {
        const auto b = static_cast<std::uint16_t>(3 * i);
        kvtools::AddFace(d, b, b + 1, b + 2, static_cast<std::uint32_t>(i));
    }
    return d;
}

// A square floor at height y from (x0, z0) to (x1, z1) as two triangles facing up.
inline std::vector<Tri> Floor(float x0, float z0, float x1, float z1, float y, float red = 0) {
    return {{{x0, y, z0}, {x0, y, z1}, {x1, y, z0}, red}, {{x1, y, z0}, {x0, y, z1}, {x1, y, z1}, red}};
}

// A wall in the plane x = x facing minus x (toward lower x) from z0 to z1 and y0 to y1.
inline std::vector<Tri> WallFacingMinusX(float x, float z0, float z1, float y0, float y1) {
    return {{{x, y0, z0}, {x, y0, z1}, {x, y1, z0}}, {{x, y0, z1}, {x, y1, z1}, {x, y1, z0}}};
}

}  // namespace kvtest
