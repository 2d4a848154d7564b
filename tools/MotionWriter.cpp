/*
 * Serialises motions into the .pat and .wpm layouts through BinaryWriter, each count written just
 * before the list it counts. Every count is the vector's size narrowed to 32 bits. Pattern records
 * come from TPatternRecord::Pack into a buffer of the record's file size; poses and their
 * quaternions are written as their float components.
 */
#include "tools/MotionWriter.h"

#include "tools/BinaryWriter.h"

namespace kvtools {

namespace {

void PutVector(BinaryWriter& out, const D3DXVECTOR3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

void PutQuaternion(BinaryWriter& out, const D3DXQUATERNION& q) {
    out.F32(q.x);
    out.F32(q.y);
    out.F32(q.z);
    out.F32(q.w);
}

}  // namespace

std::vector<std::uint8_t> BuildPatternFile(const std::vector<PatternMotion>& motions, std::uint32_t header) {
    BinaryWriter out;
    out.U32(header);
    out.U32(static_cast<std::uint32_t>(motions.size()));
    for (const PatternMotion& motion : motions) {
        out.U32(static_cast<std::uint32_t>(motion.size()));
        for (const TPatternRecord& record : motion) {
            // The buffer is sized by the record type's own constant, so Pack and the write agree
            // on the record length.
            std::uint8_t bytes[TPatternRecord::kFileBytes];
            record.Pack(bytes);
            out.Raw(bytes, sizeof bytes);
        }
    }
    return out.Data();
}

std::vector<std::uint8_t> BuildWeponPoseFile(const std::vector<WeponPose>& poses,
                                             const std::vector<PoseMotion>& motions, std::uint32_t header) {
    BinaryWriter out;
    out.U32(header);
    out.U32(static_cast<std::uint32_t>(poses.size()));
    for (const WeponPose& pose : poses) {
        // Left position, left rotation, right position, right rotation: 3 + 4 + 3 + 4 floats per
        // pose.
        PutVector(out, pose.leftPosition);
        PutQuaternion(out, pose.leftRotation);
        PutVector(out, pose.rightPosition);
        PutQuaternion(out, pose.rightRotation);
    }
    out.U32(static_cast<std::uint32_t>(motions.size()));
    for (const PoseMotion& motion : motions) {
        out.U32(static_cast<std::uint32_t>(motion.size()));
        // Indices are written as given, with no check against the pose count.
        for (std::uint32_t pose : motion) out.U32(pose);
    }
    return out.Data();
}

}  // namespace kvtools
