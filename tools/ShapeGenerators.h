// Simple meshes for the sample game and the tests: a box, a grid in the x-z plane and a
// sphere, each with one material of the given colour. Faces are wound so that their front
// (clockwise on screen, the side the default culling keeps) looks outward, or up for the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace kvtools {

struct ShapeColour {
    float r = 1, g = 1, b = 1, a = 1;
};

// Centred on the origin; uv 0-1 on every side.
TMeshFileData MakeBox(const std::string& name, float sizeX, float sizeY, float sizeZ, ShapeColour colour = {},
                      const std::string& texture = std::string());
// Centred on the origin at y 0, cellsX by cellsZ cells; uv 0-1 over the whole grid.
TMeshFileData MakePlaneGrid(const std::string& name, float width, float depth, std::uint32_t cellsX,
                            std::uint32_t cellsZ, ShapeColour colour = {}, const std::string& texture = std::string());
// A wedge for slopes: width along x (centred), rising from y 0 at z -depth/2 to y height at
// z +depth/2, with its bottom, back and two side faces.
TMeshFileData MakeRamp(const std::string& name, float width, float height, float depth, ShapeColour colour = {},
                       const std::string& texture = std::string());
// A cone standing on the origin: a fan of triangles from the tip at height down to a ring of
// the radius on the ground (three vertices a face).
TMeshFileData MakeCone(const std::string& name, float radius, float height, std::uint32_t slices,
                       ShapeColour colour = {}, const std::string& texture = std::string());
// A quad in the x-y plane centred on the origin, facing minus z: vertices 0 to 3 at uv (1, 1),
// (1, 0), (0, 0), (0, 1), the corner order camera-facing sprites rewrite their cells in.
TMeshFileData MakeQuad(const std::string& name, float width, float height, ShapeColour colour = {},
                       const std::string& texture = std::string());
// A vertical ribbon of joints - 1 quads from y 0 to 1, two triangles each with vertices of their
// own, laid out joint by joint as ribbon effects rewrite them (the left and right vertices of
// a joint at its height).
TMeshFileData MakeRibbon(const std::string& name, std::uint32_t joints, ShapeColour colour = {},
                         const std::string& texture = std::string());
// Centred on the origin; slices around y, stacks from pole to pole.
TMeshFileData MakeSphere(const std::string& name, float radius, std::uint32_t slices, std::uint32_t stacks,
                         ShapeColour colour = {}, const std::string& texture = std::string());

// A ribbon of quads as a plain triangle list, six vertices a quad and indices in order (the
// weapon trail rewrites its positions every tick); it starts as a strip along minus z.
TMeshFileData MakeTrailStrip(const std::string& name, std::uint32_t quads, ShapeColour colour = {},
                             const std::string& texture = std::string());

// Several shapes as one static mesh: each part moved by its offset, keeping its materials.
struct ShapePart {
    TMeshFileData mesh;
    float x = 0, y = 0, z = 0;
};
TMeshFileData CombineShapes(const std::string& name, const std::vector<ShapePart>& parts);

}  // namespace kvtools
