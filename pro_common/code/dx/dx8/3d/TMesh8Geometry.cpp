/*
 * Holds the device data that every instance of one load shares, and tracks which material ranges
 * of the shared working vertex buffer need rewriting. Construction builds the face range table
 * from the per-face materials, marks every range dirty with no writer, and creates a working
 * buffer with key 0's vertex count and format. The copy clones the index, key and working buffers
 * but shares the animations and the range table. Writable locks mark every range dirty, and a
 * drawer calls ClaimWorkingRange before each draw to learn whether it must rewrite the range.
 */
#include "pro_common/code/dx/dx8/3d/TMesh8Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace {

constexpr D3DPOOL kDefaultPool = TD3D8::kDefaultPool;

// A null buffer leaves desc value-initialised, so the format comes back as 0.
DWORD FvfOf(IDirect3DVertexBuffer8* buffer) {
    D3DVERTEXBUFFER_DESC desc{};
    if (buffer) buffer->GetDesc(&desc);
    return desc.FVF;
}

}  // namespace

// keys[0] supplies the working buffer's format, so at least one key is required; every range
// starts dirty so that its first draw writes it.
TMesh8Geometry::TMesh8Geometry(const KeyArray& keys, std::uint16_t vertexCount, std::int32_t keyCount,
                               const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer,
                               const std::uint32_t* faceMaterials, std::uint16_t faceCount,
                               std::int32_t materialCount, const TCountedArray<TMeshAnimation>& animations,
                               std::int32_t animationCount)
    : keys_(keys),
      vertexCount_(vertexCount),
      keyCount_(keyCount),
      animations_(animations),
      animationCount_(animationCount),
      indexBuffer_(indexBuffer),
      faceCount_(faceCount),
      rangeTable_(new TFaceRangeTable(indexBuffer.Get(), faceMaterials, faceCount, materialCount)),
      dirty_(static_cast<std::size_t>(materialCount), true),
      writers_(static_cast<std::size_t>(materialCount), 0),
      working_(TD3D8::GetInstance()->CreateVertexBuffer(vertexCount, FvfOf(keys[0].Get()), kDefaultPool, 0)) {}

TMesh8Geometry::TMesh8Geometry(const TMesh8Geometry& other)
    : keys_(static_cast<std::size_t>(other.keyCount_)),
      vertexCount_(other.vertexCount_),
      keyCount_(other.keyCount_),
      animations_(other.animations_),
      animationCount_(other.animationCount_),
      indexBuffer_(TD3D8::GetInstance()->CloneIndexBuffer(other.indexBuffer_.Get())),
      faceCount_(other.faceCount_),
      sphere_(other.sphere_),
      rangeTable_(other.rangeTable_),
      dirty_(other.dirty_),
      writers_(other.writers_.size(), 0),
      working_(TD3D8::GetInstance()->CloneVertexBuffer(other.working_.Get())) {
    // Each key buffer is cloned so that edits through this copy leave the other instances'
    // vertices untouched.
    for (std::int32_t k = 0; k < keyCount_; ++k)
        keys_[k] = TCountedPtr<IDirect3DVertexBuffer8>(TD3D8::GetInstance()->CloneVertexBuffer(other.keys_[k].Get()));
    // The clone's working vertices were written for no instance of its own yet.
    std::fill(dirty_.begin(), dirty_.end(), true);
}

TMesh8Geometry::~TMesh8Geometry() = default;

// Dirty flags and writers are resized to the new table's range count and reset, so every range is
// rewritten on its next draw.
void TMesh8Geometry::SetRangeTable(const TCountedPtr<TFaceRangeTable>& table) {
    rangeTable_ = table;
    const auto ranges = static_cast<std::size_t>(table->GetMaterialCount());
    dirty_.assign(ranges, true);
    writers_.assign(ranges, 0);
}

const BYTE* TMesh8Geometry::LockKeyReadOnly(std::int32_t key) {
    BYTE* data = nullptr;
    keys_[key]->Lock(0, 0, &data, D3DLOCK_READONLY);
    return data;
}

// Any vertex may belong to any range, so every range is marked before writable data is handed out.
BYTE* TMesh8Geometry::LockKey(std::int32_t key) {
    MarkDirty(-1);
    BYTE* data = nullptr;
    keys_[key]->Lock(0, 0, &data, 0);
    return data;
}

void TMesh8Geometry::UnlockKey(std::int32_t key, bool updateBounds) {
    keys_[key]->Unlock();
    if (updateBounds) UpdateBounds();
}

WORD* TMesh8Geometry::LockIndices() {
    MarkDirty(-1);
    BYTE* data = nullptr;
    indexBuffer_->Lock(0, 0, &data, 0);
    return reinterpret_cast<WORD*>(data);
}

void TMesh8Geometry::UnlockIndices() { indexBuffer_->Unlock(); }

// The centre is the middle of key 0's axis-aligned box, and the radius is the distance to the
// farthest vertex: for (0,0,0), (2,0,0) and (0,4,0), the centre is (1,2,0), the radius is sqrt 5
// (about 2.24) and the half radius is 1.12. Positions are the first 12 bytes of each vertex,
// copied out with memcpy.
void TMesh8Geometry::UpdateBounds() {
    const BYTE* v = LockKeyReadOnly(0);
    // If the lock yields no data, the sphere keeps its old values.
    if (!v) return;
    auto position = [v](std::size_t i) {
        float p[3];
        std::memcpy(p, v + i * TMeshFile::kVertexSize, sizeof p);
        return D3DXVECTOR3(p[0], p[1], p[2]);
    };
    D3DXVECTOR3 lo = position(0), hi = lo;
    for (std::size_t i = 1; i < vertexCount_; ++i) {
        const D3DXVECTOR3 p = position(i);
        D3DXVec3Minimize(&lo, &lo, &p);
        D3DXVec3Maximize(&hi, &hi, &p);
    }
    sphere_.centre = D3DXVECTOR3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    float largest = 0;
    for (std::size_t i = 0; i < vertexCount_; ++i) {
        const D3DXVECTOR3 d = position(i) - sphere_.centre;
        largest = std::max(largest, D3DXVec3LengthSq(&d));
    }
    sphere_.radius = std::sqrt(largest);
    sphere_.halfRadius = sphere_.radius * 0.5f;
    keys_[0]->Unlock();
}

void TMesh8Geometry::MarkDirty(std::int32_t range) {
    if (range < 0)
        std::fill(dirty_.begin(), dirty_.end(), true);
    else if (static_cast<std::size_t>(range) < dirty_.size())
        dirty_[static_cast<std::size_t>(range)] = true;
}

// range must be below the range count, because it is indexed without a check.
bool TMesh8Geometry::TestAndClearDirty(std::int32_t range) {
    const bool was = dirty_[static_cast<std::size_t>(range)];
    dirty_[static_cast<std::size_t>(range)] = false;
    return was;
}

// Example: A and B share the geometry. A's first draw of range 2 finds it marked and rewrites it;
// A's next draw does not. B's draw then finds writer A, rewrites the range and becomes its writer.
bool TMesh8Geometry::ClaimWorkingRange(std::int32_t range, std::uint64_t instance) {
    const bool marked = TestAndClearDirty(range);
    std::uint64_t& writer = writers_[static_cast<std::size_t>(range)];
    const bool other = writer != instance;
    writer = instance;
    return marked || other;
}
