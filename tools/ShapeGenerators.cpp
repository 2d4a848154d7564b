/*
 * Builds simple meshes (box, grid, ramp, sphere, trail strip, cone, quad, ribbon) as TMeshFileData
 * and merges finished meshes into one. Each generator creates a Builder, which holds the mesh with
 * one material and a separate vertex list. Vertex appends a vertex and returns its index, Face
 * adds a triangle whose winding is chosen from an outward hint, and Finish passes the vertex list
 * to AddKey. The trail strip and ribbon call AddFace directly on consecutive vertex triples
 * instead of Face. CombineShapes reads finished meshes back and shifts their vertex and material
 * indices.
 */
#include "tools/ShapeGenerators.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "MainCode/Effect/TThunderEffect.h"
#include "tools/MeshWriter.h"

namespace kvtools {

namespace {

struct Builder {
    TMeshFileData mesh;
    std::vector<MeshVertex> vertices;

    // Every face added through the Builder uses material 0, the one made here; the colour lives in
    // that material, not in the vertices.
    Builder(const std::string& name, ShapeColour c, const std::string& texture) {
        mesh.name = name;
        mesh.materials.push_back(MakeMaterial(name + "_mat", c.r, c.g, c.b, c.a, texture));
    }
    // The returned index is the vertex's position in the list, which faces refer to; every vertex
    // gets colour 0xFFFFFFFF.
    std::uint16_t Vertex(float x, float y, float z, float u, float v) {
        vertices.push_back({x, y, z, 0xFFFFFFFF, u, v});
        return static_cast<std::uint16_t>(vertices.size() - 1);
    }
    // Adds the triangle with its front towards outward (the arithmetic cross product of its
    // edges points that way).
    void Face(std::uint16_t a, std::uint16_t b, std::uint16_t c, float ox, float oy, float oz) {
        const MeshVertex& p = vertices[a];
        const MeshVertex& q = vertices[b];
        const MeshVertex& r = vertices[c];
        const float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
        const float vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        // A negative dot product with the hint swaps b and c to reverse the winding; e.g.
        // p=(0,0,0), q=(1,0,0), r=(0,1,0) gives n=(0,0,1), so hint (0,0,-1) adds a, c, b; a zero
        // product keeps the given order.
        if (nx * ox + ny * oy + nz * oz < 0)
            AddFace(mesh, a, c, b, 0);
        else
            AddFace(mesh, a, b, c, 0);
    }
    // Call once, after all vertices and faces are added, since the vertex list reaches the mesh
    // only here.
    TMeshFileData Finish() {
        AddKey(mesh, vertices);
        return mesh;
    }
};

}  // namespace

TMeshFileData MakeBox(const std::string& name, float sizeX, float sizeY, float sizeZ, ShapeColour colour,
                      const std::string& texture) {
    Builder b(name, colour, texture);
    // Half sizes, so the box is centred on the origin.
    const float h[3] = {sizeX / 2, sizeY / 2, sizeZ / 2};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // s and t are the other two axes in cyclic order; corners k=0..3 walk (-s,-t),
            // (+s,-t), (+s,+t), (-s,+t) around the face.
            const int s = (axis + 1) % 3, t = (axis + 2) % 3;
            std::uint16_t corner[4];
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[axis] = sign * h[axis];
                p[s] = (k == 1 || k == 2) ? h[s] : -h[s];
                p[t] = (k >= 2) ? h[t] : -h[t];
                // Each of the six faces gets its own four vertices (24 in all), so UVs are not
                // shared across edges.
                corner[k] = b.Vertex(p[0], p[1], p[2], (k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 0.0f : 1.0f);
            }
            // For axis 0 with sign +1, s is y and t is z; the cross product is (4·hy·hz, 0, 0),
            // along the +x hint, so the order is kept.
            float o[3] = {0, 0, 0};
            o[axis] = static_cast<float>(sign);
            b.Face(corner[0], corner[1], corner[2], o[0], o[1], o[2]);
            b.Face(corner[0], corner[2], corner[3], o[0], o[1], o[2]);
        }
    }
    return b.Finish();
}

TMeshFileData MakePlaneGrid(const std::string& name, float width, float depth, std::uint32_t cellsX,
                            std::uint32_t cellsZ, ShapeColour colour, const std::string& texture) {
    Builder b(name, colour, texture);
    // Zero cells count as one, which keeps the divisions for u and v finite.
    cellsX = cellsX ? cellsX : 1;
    cellsZ = cellsZ ? cellsZ : 1;
    // Row j holds cellsX+1 vertices; x runs from -width/2 to width/2 as u goes 0 to 1, and z from
    // +depth/2 at v=0 to -depth/2 at v=1.
    for (std::uint32_t j = 0; j <= cellsZ; ++j)
        for (std::uint32_t i = 0; i <= cellsX; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cellsX);
            const float v = static_cast<float>(j) / static_cast<float>(cellsZ);
            b.Vertex((u - 0.5f) * width, 0, (0.5f - v) * depth, u, v);
        }
    for (std::uint32_t j = 0; j < cellsZ; ++j)
        for (std::uint32_t i = 0; i < cellsX; ++i) {
            // With cellsX=2 a row holds 3 vertices, so at(1,1) is 4.
            const auto at = [&](std::uint32_t x, std::uint32_t z) { return static_cast<std::uint16_t>(z * (cellsX + 1) + x); };
            b.Face(at(i, j), at(i + 1, j), at(i + 1, j + 1), 0, 1, 0);
            b.Face(at(i, j), at(i + 1, j + 1), at(i, j + 1), 0, 1, 0);
        }
    return b.Finish();
}

TMeshFileData MakeRamp(const std::string& name, float width, float height, float depth, ShapeColour colour,
                       const std::string& texture) {
    Builder b(name, colour, texture);
    const float x = width / 2, z = depth / 2;
    // Low front edge, high back edge, and the back's foot.
    const std::uint16_t lowL = b.Vertex(-x, 0, -z, 0, 1), lowR = b.Vertex(x, 0, -z, 1, 1);
    const std::uint16_t highL = b.Vertex(-x, height, z, 0, 0), highR = b.Vertex(x, height, z, 1, 0);
    const std::uint16_t footL = b.Vertex(-x, 0, z, 0, 0), footR = b.Vertex(x, 0, z, 1, 0);
    // The hint (0, depth, -height) is perpendicular to the rising direction (0, height, depth),
    // pointing up and towards the low front.
    b.Face(lowL, lowR, highR, 0, depth, -height);  // the slope
    b.Face(lowL, highR, highL, 0, depth, -height);
    b.Face(lowL, footR, lowR, 0, -1, 0);  // bottom
    b.Face(lowL, footL, footR, 0, -1, 0);
    b.Face(footL, highL, highR, 0, 0, 1);  // back
    b.Face(footL, highR, footR, 0, 0, 1);
    // Each end is one triangle; the front needs no face, since the low edge lies on the floor
    // where slope and bottom meet.
    b.Face(lowL, highL, footL, -1, 0, 0);  // sides
    b.Face(lowR, footR, highR, 1, 0, 0);
    return b.Finish();
}

TMeshFileData MakeSphere(const std::string& name, float radius, std::uint32_t slices, std::uint32_t stacks,
                         ShapeColour colour, const std::string& texture) {
    Builder b(name, colour, texture);
    // Fewer than 3 slices or 2 stacks would not enclose a volume, so they are raised to those
    // minimums.
    slices = slices < 3 ? 3 : slices;
    stacks = stacks < 2 ? 2 : stacks;
    const float pi = 3.14159265f;
    // Polar 0 is the top pole (y=radius) and pi the bottom; column i=slices repeats i=0 with u=1,
    // giving (slices+1)·(stacks+1) vertices.
    for (std::uint32_t j = 0; j <= stacks; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(stacks);
        const float polar = v * pi;
        for (std::uint32_t i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float around = u * 2 * pi;
            b.Vertex(radius * std::sin(polar) * std::cos(around), radius * std::cos(polar),
                     radius * std::sin(polar) * std::sin(around), u, v);
        }
    }
    for (std::uint32_t j = 0; j < stacks; ++j)
        for (std::uint32_t i = 0; i < slices; ++i) {
            const auto at = [&](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint16_t>(y * (slices + 1) + x); };
            // With the sphere centred on the origin, the sum of two opposite quad corners points
            // outward through that quad.
            const auto outward = [&](std::uint16_t a, std::uint16_t c) {
                const MeshVertex& p = b.vertices[a];
                const MeshVertex& q = b.vertices[c];
                return std::vector<float>{p.x + q.x, p.y + q.y, p.z + q.z};
            };
            // The poles' degenerate triangles are left out.
            if (j != 0) {
                const auto o = outward(at(i, j), at(i + 1, j + 1));
                b.Face(at(i, j), at(i + 1, j), at(i + 1, j + 1), o[0], o[1], o[2]);
            }
            if (j + 1 != stacks) {
                const auto o = outward(at(i, j), at(i + 1, j + 1));
                b.Face(at(i, j), at(i + 1, j + 1), at(i, j + 1), o[0], o[1], o[2]);
            }
        }
    return b.Finish();
}

TMeshFileData MakeTrailStrip(const std::string& name, std::uint32_t quads, ShapeColour colour,
                             const std::string& texture) {
    Builder b(name, colour, texture);
    // Row offset of each of a quad's six vertices while x alternates 0, 1; quad q gets triangles
    // (0,-q), (1,-q), (0,-q-1) and (1,-q), (0,-q-1), (1,-q-1), with y, u and v all 0.
    const std::uint32_t edges[6] = {0, 0, 1, 0, 1, 1};
    for (std::uint32_t q = 0; q < quads; ++q)
        for (std::uint32_t i = 0; i < 6; ++i)
            b.Vertex(i % 2 == 0 ? 0.0f : 1.0f, 0, -static_cast<float>(q + edges[i]), 0, 0);
    // Consecutive vertex triples form the triangles in listed winding, sharing no vertices; zero
    // quads gives no vertices or faces.
    for (std::uint32_t f = 0; f < quads * 2; ++f) {
        const auto first = static_cast<std::uint16_t>(f * 3);
        AddFace(b.mesh, first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2), 0);
    }
    return b.Finish();
}

TMeshFileData CombineShapes(const std::string& name, const std::vector<ShapePart>& parts) {
    TMeshFileData out;
    out.name = name;
    std::vector<MeshVertex> vertices;
    for (const ShapePart& part : parts) {
        // If earlier parts hold 8 vertices and 1 material, this part's index 2 becomes 10 and its
        // material 0 becomes 1.
        const auto base = static_cast<std::uint16_t>(vertices.size());
        const auto firstMaterial = static_cast<std::uint32_t>(out.materials.size());
        out.materials.insert(out.materials.end(), part.mesh.materials.begin(), part.mesh.materials.end());
        for (std::uint32_t i = 0; i < part.mesh.vertexCount; ++i) {
            // Each vertex is moved by the part's offset.
            MeshVertex v = GetVertex(part.mesh, 0, i);
            v.x += part.x;
            v.y += part.y;
            v.z += part.z;
            vertices.push_back(v);
        }
        for (std::uint32_t f = 0; f < part.mesh.faceCount; ++f)
            AddFace(out, static_cast<std::uint16_t>(base + part.mesh.indices[3 * f]),
                    static_cast<std::uint16_t>(base + part.mesh.indices[3 * f + 1]),
                    static_cast<std::uint16_t>(base + part.mesh.indices[3 * f + 2]),
                    firstMaterial + part.mesh.faceMaterials[f]);
    }
    AddKey(out, vertices);
    return out;
}

TMeshFileData MakeCone(const std::string& name, float radius, float height, std::uint32_t slices, ShapeColour colour,
                       const std::string& texture) {
    Builder b(name, colour, texture);
    constexpr float kTurn = 6.2831853f;
    // Each slice adds three fresh vertices, so no UV is shared; there is no base cap, and zero
    // slices gives no faces.
    for (std::uint32_t i = 0; i < slices; ++i) {
        const float a0 = kTurn * static_cast<float>(i) / static_cast<float>(slices);
        const float a1 = kTurn * static_cast<float>(i + 1) / static_cast<float>(slices);
        const std::uint16_t tip = b.Vertex(0, height, 0, 0.5f, 0);
        const std::uint16_t p1 = b.Vertex(radius * std::cos(a1), 0, radius * std::sin(a1), 1, 1);
        const std::uint16_t p0 = b.Vertex(radius * std::cos(a0), 0, radius * std::sin(a0), 0, 1);
        const float mid = 0.5f * (a0 + a1);
        // The hint is the radial direction at the slice's middle angle.
        b.Face(tip, p1, p0, std::cos(mid), 0, std::sin(mid));
    }
    return b.Finish();
}

TMeshFileData MakeQuad(const std::string& name, float width, float height, ShapeColour colour,
                       const std::string& texture) {
    Builder b(name, colour, texture);
    const float x = width / 2, y = height / 2;
    const std::uint16_t v0 = b.Vertex(x, -y, 0, 1, 1), v1 = b.Vertex(x, y, 0, 1, 0);
    const std::uint16_t v2 = b.Vertex(-x, y, 0, 0, 0), v3 = b.Vertex(-x, -y, 0, 0, 1);
    // Both triangles are turned towards -z.
    b.Face(v0, v1, v2, 0, 0, -1);
    b.Face(v0, v2, v3, 0, 0, -1);
    return b.Finish();
}

TMeshFileData MakeRibbon(const std::string& name, std::uint32_t joints, ShapeColour colour,
                         const std::string& texture) {
    Builder b(name, colour, texture);
    // Fewer than two joints count as two; each of the n-1 segments takes six vertices.
    const int n = static_cast<int>(std::max(joints, 2u));
    const int c = 6 * (n - 1);
    // Vertices are pre-sized and written through RibbonJoints' slot map rather than appended with
    // Vertex.
    b.vertices.assign(static_cast<std::size_t>(c), MeshVertex{});
    const auto map = effect_util::RibbonJoints(n, c);
    for (int k = 0; k < n; ++k) {
        for (int side = 0; side < 6; ++side) {
            MeshVertex& v = b.vertices[map[static_cast<std::size_t>(k)][static_cast<std::size_t>(side)]];
            // Slots 0-2 of a joint go to x=-0.2 and slots 3-5 to x=0.2; y and v rise from 0 to 1
            // along the joints, e.g. 0, 0.5, 1 for n=3.
            const bool left = side < 3;
            v.x = left ? -0.2f : 0.2f;
            v.y = static_cast<float>(k) / static_cast<float>(n - 1);
            v.u = left ? 0.0f : 1.0f;
            v.v = v.y;
        }
    }
    // The 2·(n-1) triangles read consecutive triples and use exactly the c vertices.
    for (int f = 0; f < 2 * (n - 1); ++f)
        AddFace(b.mesh, static_cast<std::uint16_t>(3 * f), static_cast<std::uint16_t>(3 * f + 1),
                static_cast<std::uint16_t>(3 * f + 2), 0);
    return b.Finish();
}

}  // namespace kvtools
