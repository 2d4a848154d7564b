/*
 * Loads a weapon pose file and turns a motion and fractional frame into a hand matrix. Load reads
 * a header word it discards and a pose count with 56-byte records, split into left and right
 * positions and quaternions. Then, per motion, it reads a frame count and the pose indices, each
 * checked against the pose count. GetLeftMatrix and GetRightMatrix share Interpolate, which blends
 * the poses of frame i and frame i + 1.
 */
#include "MainCode/Character/Subset/TWeponState.h"

#include "MainCode/Character/Subset/TMotionFile.h"
#include "MainCode/Character/Subset/TPatternInfo.h"

namespace {

const char* const kSource = "MainCode/Character/Subset/TWeponState";

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

void TWeponState::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& TWeponState::GetFolder() { return Folder(); }

TWeponState::TWeponState(const std::string& fileName) { Load(fileName); }

TWeponState::~TWeponState() = default;

void TWeponState::Load(const std::string& fileName) {
    TMotionFile file(Folder(), fileName, kSource, 25);
    file.ReadU32("header");
    // The pose records come before the motion count, which must follow them.
    const std::uint32_t poseCount = file.ReadCount(kPoseBytes, "pose count");
    TCountedArray<D3DXVECTOR3> leftPositions(poseCount), rightPositions(poseCount);
    TCountedArray<D3DXQUATERNION> leftRotations(poseCount), rightRotations(poseCount);
    for (std::uint32_t p = 0; p < poseCount; ++p) {
        // 56 bytes are 14 floats: per hand, three for the position and four for the quaternion,
        // left hand first.
        float f[kPoseBytes / 4];
        file.ReadBytes(f, sizeof f, "pose records");
        leftPositions[p] = D3DXVECTOR3(f);
        leftRotations[p] = D3DXQUATERNION(f + 3);
        rightPositions[p] = D3DXVECTOR3(f + 7);
        rightRotations[p] = D3DXQUATERNION(f + 10);
    }
    const std::uint32_t motionCount = file.ReadCount(4, "motion count");
    TCountedArray<Motion> motions(motionCount);
    for (std::uint32_t m = 0; m < motionCount; ++m) {
        Motion& motion = motions[m];
        motion.frameCount = file.ReadCount(4, "frame count");
        motion.poses = TCountedArray<std::uint32_t>(motion.frameCount);
        // All indices of a motion come in one read; 4ull keeps the byte count in 64 bits.
        file.ReadBytes(motion.poses.Get(), motion.frameCount * 4ull, "pose indices");
        // Checking every index here lets Interpolate index the pose arrays with any stored index.
        for (std::uint32_t f = 0; f < motion.frameCount; ++f)
            if (motion.poses[f] >= poseCount)
                file.Fail("motion " + std::to_string(m) + " frame " + std::to_string(f) + " names pose " +
                          std::to_string(motion.poses[f]) + " of " + std::to_string(poseCount));
    }
    // Members change only after the whole file has been read, so a throw keeps the previous
    // tables.
    poseCount_ = poseCount;
    leftPositions_ = leftPositions;
    leftRotations_ = leftRotations;
    rightPositions_ = rightPositions;
    rightRotations_ = rightRotations;
    motions_ = motions;
    motionCount_ = motionCount;
}

std::uint32_t TWeponState::GetFrameCount(int motion) const {
    return motion >= 0 && static_cast<std::uint32_t>(motion) < motionCount_ ? motions_[motion].frameCount : 0;
}

bool TWeponState::GetLeftMatrix(D3DXMATRIX* out, int motion, float frame) const {
    return Interpolate(out, leftPositions_, leftRotations_, motion, frame);
}

bool TWeponState::GetRightMatrix(D3DXMATRIX* out, int motion, float frame) const {
    return Interpolate(out, rightPositions_, rightRotations_, motion, frame);
}

bool TWeponState::Interpolate(D3DXMATRIX* out, const TCountedArray<D3DXVECTOR3>& positions,
                              const TCountedArray<D3DXQUATERNION>& rotations, int motion, float frame) const {
    const std::uint32_t frameCount = GetFrameCount(motion);
    const std::int64_t i = MotionFrameIndex(frame, frameCount);
    // An out-of-range motion gives a frame count of 0, so it ends here too.
    if (i < 0) {
        D3DXMatrixIdentity(out);
        return false;
    }
    // Frame 0 exactly and the last frame keep their own pose; every other frame blends toward
    // the next one.
    const std::int64_t next = (frame == 0.0f || i == frameCount - 1) ? i : i + 1;
    const std::uint32_t a = motions_[motion].poses[i];
    const std::uint32_t b = motions_[motion].poses[next];
    D3DXVECTOR3 position = positions[a];
    D3DXQUATERNION rotation = rotations[a];
    if (a != b) {
        // Example: frame 2.25 of 4 frames gives i 2, next 3 and t 0.25, a quarter of the way from
        // pose a to pose b; at frame 3.5 next stays 3 and no blend is made.
        const float t = frame - static_cast<float>(i);
        position = (positions[b] - positions[a]) * t + positions[a];
        D3DXQuaternionSlerp(&rotation, &rotations[a], &rotations[b], t);
    }
    D3DXMATRIX turn, move;
    D3DXMatrixRotationQuaternion(&turn, &rotation);
    D3DXMatrixTranslation(&move, position.x, position.y, position.z);
    // D3DX uses row vectors, so turn times move rotates first and then translates.
    D3DXMatrixMultiply(out, &turn, &move);
    return true;
}
