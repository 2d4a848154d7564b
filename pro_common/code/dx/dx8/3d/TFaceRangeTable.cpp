/*
 * Walks the face-material list once to split it into maximal runs, sums each material's run
 * lengths, then copies each material's vertex indices out of the index buffer locked read-only.
 * Example: materials 0, 0, 1, 0 give material 0 the runs (0, 2) and (3, 1) with 3 faces, and
 * material 1 the run (1, 1) with 1 face.
 */
#include "pro_common/code/dx/dx8/3d/TFaceRangeTable.h"

TFaceRangeTable::TFaceRangeTable(IDirect3DIndexBuffer8* indexBuffer, const std::uint32_t* faceMaterials,
                                 std::uint32_t faceCount, std::int32_t materialCount)
    : runs_(static_cast<std::size_t>(materialCount)),
      indexLists_(static_cast<std::size_t>(materialCount)),
      faceCounts_(static_cast<std::size_t>(materialCount), 0) {
    if (faceCount == 0) return;
    std::uint32_t current = faceMaterials[0];
    std::int32_t start = 0, length = 1;
    for (std::uint32_t f = 1; f < faceCount; ++f) {
        if (faceMaterials[f] == current) {
            ++length;
            continue;
        }
        // The material value indexes runs_ directly, so it must be below materialCount.
        runs_[current].push_back({start, length});
        current = faceMaterials[f];
        start = static_cast<std::int32_t>(f);
        length = 1;
    }
    runs_[current].push_back({start, length});
    for (std::size_t m = 0; m < runs_.size(); ++m)
        for (const Run& r : runs_[m]) faceCounts_[m] += r.count;

    BYTE* data = nullptr;
    // Without a buffer or a lock, runs and counts are kept but every index list stays
    // default-made.
    if (!indexBuffer || FAILED(indexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY)) || !data) return;
    const auto* indices = reinterpret_cast<const std::uint16_t*>(data);
    for (std::size_t m = 0; m < runs_.size(); ++m) {
        TCountedArray<std::int32_t> list(static_cast<std::size_t>(faceCounts_[m]) * 3);
        std::size_t at = 0;
        // Face f's indices sit at 3f to 3f+2; each 16-bit index is widened to int32.
        for (const Run& r : runs_[m])
            for (std::int32_t i = r.start * 3; i < (r.start + r.count) * 3; ++i) list[at++] = indices[i];
        indexLists_[m] = list;
    }
    indexBuffer->Unlock();
}

std::int32_t TFaceRangeTable::FindMaterialOfFace(std::int32_t face) const {
    for (std::size_t m = 0; m < runs_.size(); ++m)
        for (const Run& r : runs_[m])
            if (r.start <= face && face < r.start + r.count) return static_cast<std::int32_t>(m);
    return -1;
}

void TFaceRangeTable::WriteFaceMaterials(std::uint32_t* out) const {
    for (std::size_t m = 0; m < runs_.size(); ++m)
        for (const Run& r : runs_[m])
            for (std::int32_t f = r.start; f < r.start + r.count; ++f) out[f] = static_cast<std::uint32_t>(m);
}
