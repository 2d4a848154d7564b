/*
 * Serialises FrameData into frame-file bytes through BinaryWriter. BuildFrameFile writes the two
 * header words and then the root record. PutFrameRecord writes a frame's meshes and animation
 * blocks, then recurses into its children.
 */
#include "tools/FrameWriter.h"

#include "tools/MeshWriter.h"

namespace kvtools {

void PutAnimation(BinaryWriter& out, const AnimationData& animation) {
    // The count covers every track, including those whose body is skipped below.
    out.U32(static_cast<std::uint32_t>(animation.tracks.size()));
    for (const TrackData& track : animation.tracks) {
        out.U32(track.kind);
        if (track.kind > 2) continue;
        out.U32(static_cast<std::uint32_t>(track.times.size()));
        for (std::uint32_t t : track.times) out.U32(t);
        // No count precedes the keys; every float in keys is written as given.
        for (float k : track.keys) out.F32(k);
    }
}

void PutFrameRecord(BinaryWriter& out, const FrameData& frame) {
    out.EngineString(frame.name);
    for (float f : frame.matrix) out.F32(f);
    // Each list is preceded by its element count as a 32-bit word.
    out.U32(static_cast<std::uint32_t>(frame.meshes.size()));
    for (const auto& mesh : frame.meshes) out.Bytes(BuildMeshBody(mesh, false));
    out.U32(static_cast<std::uint32_t>(frame.animations.size()));
    for (const auto& animation : frame.animations) PutAnimation(out, animation);
    out.U32(static_cast<std::uint32_t>(frame.children.size()));
    for (const auto& child : frame.children) PutFrameRecord(out, child);
}

std::vector<std::uint8_t> BuildFrameFile(const FrameData& root, std::uint32_t header1, std::uint32_t header2) {
    BinaryWriter out;
    out.U32(header1);
    out.U32(header2);
    PutFrameRecord(out, root);
    return out.Data();
}

}  // namespace kvtools
