// Writes mesh files (.msh, and the character models .tob in the same format): static meshes
// with one vertex array, animated ones with several key arrays and the animations that step
// through them. The source is the reader's own form, so what is written reads back equal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace kvtools {

struct MeshVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t colour = 0xFFFFFFFF;  // A, R, G, B from the top byte down
    float u = 0, v = 0;
};

// Appends one key (a whole vertex array); the first sets the vertex count.
void AddKey(TMeshFileData& mesh, const std::vector<MeshVertex>& vertices);
MeshVertex GetVertex(const TMeshFileData& mesh, std::uint32_t key, std::uint32_t index);
void AddFace(TMeshFileData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint32_t material);

// A material whose emissive colour is (r, g, b, a), with the preset indicator specularR
// (0: chosen by the alpha) and an optional texture "pack.ptx/entry".
TMaterialRecord MakeMaterial(const std::string& name, float r, float g, float b, float a,
                             const std::string& texture = std::string(), float specularR = 0.0f);

// The magic of an animated mesh (any value but the static one).
constexpr std::uint32_t kAnimatedMeshMagic = 0x68736D61;  // "amsh"

// The body alone (frame files embed static bodies), or the whole file with its header. A mesh
// with more than one key or with animations is written animated.
std::vector<std::uint8_t> BuildMeshBody(const TMeshFileData& mesh, bool animated);
std::vector<std::uint8_t> BuildMesh(const TMeshFileData& mesh);
bool IsAnimated(const TMeshFileData& mesh);

}  // namespace kvtools
