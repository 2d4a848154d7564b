// Writes frame files (.frm), the inverse of the frame reader: two header words, then the root
// frame record with its name, matrix, embedded static mesh bodies, animation blocks (rotation,
// scale and translation tracks) and child records, depth first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "tools/BinaryWriter.h"

namespace kvtools {

struct TrackData {
    std::uint32_t kind = 2;  // 0 rotation (x, y, z, w per key), 1 scale, 2 translation (x, y, z)
    std::vector<std::uint32_t> times;
    std::vector<float> keys;  // every key's floats back to back
};

struct AnimationData {
    std::vector<TrackData> tracks;
};

struct FrameData {
    std::string name;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Embedded as static mesh bodies without the file header (vertex format 0x142).
    std::vector<TMeshFileData> meshes;
    std::vector<AnimationData> animations;
    std::vector<FrameData> children;
};

// One animation block; a kind other than 0-2 is written as its kind word alone.
void PutAnimation(BinaryWriter& out, const AnimationData& animation);
void PutFrameRecord(BinaryWriter& out, const FrameData& frame);
std::vector<std::uint8_t> BuildFrameFile(const FrameData& root, std::uint32_t header1 = 0, std::uint32_t header2 = 0);

}  // namespace kvtools
