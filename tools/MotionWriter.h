// Writes the per-model motion files, the inverse of their readers: event patterns (.pat: a
// header word, the motion count, then per motion its frame count and 28-byte event records)
// and weapon poses (.wpm: a header word, the pose count, the 56-byte pose records, the motion
// count, then per motion its frame count and one pose index per frame).
#pragma once

#include <cstdint>
#include <vector>

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "platform/d3dx8math.h"

namespace kvtools {

using PatternMotion = std::vector<TPatternRecord>;
std::vector<std::uint8_t> BuildPatternFile(const std::vector<PatternMotion>& motions, std::uint32_t header = 0);

struct WeponPose {
    D3DXVECTOR3 leftPosition;
    D3DXQUATERNION leftRotation{0, 0, 0, 1};
    D3DXVECTOR3 rightPosition;
    D3DXQUATERNION rightRotation{0, 0, 0, 1};
};
using PoseMotion = std::vector<std::uint32_t>;  // one pose index per frame
std::vector<std::uint8_t> BuildWeponPoseFile(const std::vector<WeponPose>& poses,
                                             const std::vector<PoseMotion>& motions, std::uint32_t header = 0);

}  // namespace kvtools
