// The weapon pose table of a model (model name + ".wpm"): a list of left- and right-hand poses
// (position and rotation) and, for every frame of every motion, the pose it uses. The
// fighter's weapon frames take their matrices from it, blended between frames.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TWeponState {
public:
    struct Motion {
        TCountedArray<std::uint32_t> poses;
        std::uint32_t frameCount = 0;
    };
    // A pose record as stored: left position, left rotation, right position, right rotation.
    static constexpr std::uint32_t kPoseBytes = 56;

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

    // Reads folder + fileName; a missing or damaged file throws my_error.
    explicit TWeponState(const std::string& fileName);
    ~TWeponState();

    void Load(const std::string& fileName);

    // The pose matrix of a hand at that motion and fractional frame (rotation, then
    // translation). For a motion or frame the table does not hold the result is the identity
    // and the call returns false.
    bool GetLeftMatrix(D3DXMATRIX* out, int motion, float frame) const;
    bool GetRightMatrix(D3DXMATRIX* out, int motion, float frame) const;

    std::uint32_t GetPoseCount() const { return poseCount_; }
    std::uint32_t GetMotionCount() const { return motionCount_; }
    std::uint32_t GetFrameCount(int motion) const;
    // The pose index of a frame (the caller keeps within the counts).
    std::uint32_t GetPoseIndex(int motion, std::uint32_t frame) const { return motions_[motion].poses[frame]; }
    const D3DXVECTOR3& GetLeftPosition(std::uint32_t pose) const { return leftPositions_[pose]; }
    const D3DXQUATERNION& GetLeftRotation(std::uint32_t pose) const { return leftRotations_[pose]; }
    const D3DXVECTOR3& GetRightPosition(std::uint32_t pose) const { return rightPositions_[pose]; }
    const D3DXQUATERNION& GetRightRotation(std::uint32_t pose) const { return rightRotations_[pose]; }

private:
    bool Interpolate(D3DXMATRIX* out, const TCountedArray<D3DXVECTOR3>& positions,
                     const TCountedArray<D3DXQUATERNION>& rotations, int motion, float frame) const;

    std::uint32_t poseCount_ = 0;
    TCountedArray<D3DXVECTOR3> leftPositions_;
    TCountedArray<D3DXQUATERNION> leftRotations_;
    TCountedArray<D3DXVECTOR3> rightPositions_;
    TCountedArray<D3DXQUATERNION> rightRotations_;
    TCountedArray<Motion> motions_;
    std::uint32_t motionCount_ = 0;
};
