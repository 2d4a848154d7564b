// The faces of a mesh grouped by material: for each material the maximal runs of consecutive
// faces that use it, the three vertex indices of each of those faces run after run, and its
// face count. Drawers issue one indexed draw per run and rewrite only the listed vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TFaceRangeTable {
public:
    struct Run {
        std::int32_t start;
        std::int32_t count;
    };

    // faceMaterials holds faceCount indices, each below materialCount; the index buffer holds
    // three 16-bit indices per face.
    TFaceRangeTable(IDirect3DIndexBuffer8* indexBuffer, const std::uint32_t* faceMaterials, std::uint32_t faceCount,
                    std::int32_t materialCount);

    // The material whose runs hold the face, or -1.
    std::int32_t FindMaterialOfFace(std::int32_t face) const;
    const TCountedArray<std::int32_t>& GetIndexList(std::int32_t material) const { return indexLists_[material]; }
    void WriteFaceMaterials(std::uint32_t* out) const;

    const std::vector<Run>& GetRuns(std::int32_t material) const { return runs_[material]; }
    std::int32_t GetFaceCount(std::int32_t material) const { return faceCounts_[material]; }
    std::int32_t GetMaterialCount() const { return static_cast<std::int32_t>(runs_.size()); }

private:
    std::vector<std::vector<Run>> runs_;
    std::vector<TCountedArray<std::int32_t>> indexLists_;
    std::vector<std::int32_t> faceCounts_;
};
