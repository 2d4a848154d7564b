/*
 * Builds meshes from mesh-file data or by cutting an existing mesh into cells, and edits, animates
 * and queues them for drawing. Copies of a mesh share one reference-counted TMesh8Geometry. The
 * writable vertex and index locks, and the edits built on them, first call MakeGeometryOwn, so a
 * shared geometry is copied before it changes. Colour edits go through ForMaterials and then mark
 * the geometry dirty. QueueDraw hands each material index to the preset its code names, and
 * DrawRange draws one material's faces through the drawer picked at construction.
 */
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMeshDrawer8.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"

namespace {

constexpr D3DPOOL kDefaultPool = TD3D8::kDefaultPool;

// The folder that Load puts in front of a mesh name, built on first use.
std::string& MeshPath() {
    static std::string path;
    return path;
}

// Ids start at 1, and every constructed or copied mesh takes a new one; assignment keeps the
// target's id.
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 0;
    return ++next;
}

// An exact comparison, used only to skip work, so a matrix that differs from identity by rounding
// is still applied.
bool IsExactIdentity(const D3DXMATRIX& m) {
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* f = m;
    for (int i = 0; i < 16; ++i)
        if (f[i] != kIdentity[i]) return false;
    return true;
}

// A vertex buffer holding bytes, or a my_error naming the mesh when the device refuses one.
IDirect3DVertexBuffer8* FilledVertexBuffer(const TMeshFileData& d, const std::uint8_t* bytes) {
    IDirect3DVertexBuffer8* buffer = TD3D8::GetInstance()->CreateVertexBuffer(d.vertexCount, d.fvf, kDefaultPool, 0);
    BYTE* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &data, 0)) || !data) {
        if (buffer) buffer->Release();
        THROW_MY_ERROR(d.name + ": the device refused a vertex buffer");
    }
    // Copies one key's vertexCount * kVertexSize bytes; the caller passes the start of that key
    // within the file's vertex block.
    std::memcpy(data, bytes, static_cast<std::size_t>(d.vertexCount) * TMeshFile::kVertexSize);
    buffer->Unlock();
    return buffer;
}

}  // namespace

// Builds a new geometry from the given buffers and tables first, because UpdateBounds and
// SelectDrawer in the body both read the finished mesh.
TMesh8::TMesh8(const std::string& name, const TMesh8Geometry::KeyArray& keys, std::uint16_t vertexCount,
               std::int32_t keyCount, const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer,
               const std::uint32_t* faceMaterials, std::uint16_t faceCount, const std::vector<TMaterial8>& materials,
               std::int32_t materialCount, const TCountedArray<TMeshAnimation>& animations,
               std::int32_t animationCount)
    : name_(name),
      materials_(materials),
      materialCount_(materialCount),
      geometry_(new TMesh8Geometry(keys, vertexCount, keyCount, indexBuffer, faceMaterials, faceCount, materialCount,
                                   animations, animationCount)),
      instanceId_(NextInstanceId()) {
    UpdateBounds();
    drawer_ = TShaderManager8::SelectDrawer(*this);
}

TMesh8 TMesh8::Assemble(const std::string& name, const TMesh8Geometry::KeyArray& keys, std::uint16_t vertexCount,
                        std::int32_t keyCount, const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer,
                        const std::uint32_t* faceMaterials, std::uint16_t faceCount,
                        const std::vector<TMaterial8>& materials, std::int32_t materialCount,
                        const TCountedArray<TMeshAnimation>& animations, std::int32_t animationCount) {
    return TMesh8(name, keys, vertexCount, keyCount, indexBuffer, faceMaterials, faceCount, materials, materialCount,
                  animations, animationCount);
}

// Shares the source's geometry by raising its count. The copy gets its own copies of the
// materials, the same drawer and animation state, and a new instance id.
TMesh8::TMesh8(const TMesh8& other)
    : name_(other.name_),
      materials_(other.materials_),
      materialCount_(other.materialCount_),
      animationIndex_(other.animationIndex_),
      animationTime_(other.animationTime_),
      lastIndex_(other.lastIndex_),
      lastTime_(other.lastTime_),
      drawer_(other.drawer_),
      geometry_(other.geometry_),
      instanceId_(NextInstanceId()) {
    ++geometry_->refCount;
}

TMesh8& TMesh8::operator=(const TMesh8& other) {
    // The new geometry's count is raised before the old one is released, so assigning a mesh to
    // itself, or to a mesh sharing its geometry, never deletes the geometry still in use.
    ++other.geometry_->refCount;
    ReleaseGeometry();
    geometry_ = other.geometry_;
    name_ = other.name_;
    materials_ = other.materials_;
    materialCount_ = other.materialCount_;
    animationIndex_ = other.animationIndex_;
    animationTime_ = other.animationTime_;
    lastIndex_ = other.lastIndex_;
    lastTime_ = other.lastTime_;
    drawer_ = other.drawer_;
    return *this;
}

TMesh8::~TMesh8() { ReleaseGeometry(); }

void TMesh8::ReleaseGeometry() {
    // The last mesh to let go deletes the geometry. The pointer is cleared so that a second
    // release does nothing.
    if (geometry_ && --geometry_->refCount == 0) delete geometry_;
    geometry_ = nullptr;
}

// Loading.

const std::string& TMesh8::GetMeshPath() { return MeshPath(); }
void TMesh8::SetMeshPath(const std::string& folder) { MeshPath() = folder; }

TMesh8 TMesh8::Load(const std::string& name) { return FromData(TMeshFile::Read(MeshPath() + name)); }
TMesh8 TMesh8::ReadStatic(TFile& file, DWORD fvf) { return FromData(TMeshFile::ReadStatic(file, fvf)); }
TMesh8 TMesh8::ReadAnimated(TFile& file, DWORD fvf) { return FromData(TMeshFile::ReadAnimated(file, fvf)); }

TMesh8 TMesh8::FromData(const TMeshFileData& d) {
    std::vector<TMaterial8> materials;
    materials.reserve(d.materials.size());
    for (const auto& record : d.materials) materials.push_back(TMaterial8::FromRecord(record));

    // One vertex buffer per key frame: key k starts at byte k * vertexCount * kVertexSize of the
    // file's vertex block, so with 100 vertices key 2 starts 200 vertices in.
    TMesh8Geometry::KeyArray keys(d.keyCount);
    const std::size_t keyBytes = static_cast<std::size_t>(d.vertexCount) * TMeshFile::kVertexSize;
    for (std::uint32_t k = 0; k < d.keyCount; ++k)
        keys[k] = TCountedPtr<IDirect3DVertexBuffer8>(FilledVertexBuffer(d, d.vertices.data() + k * keyBytes));

    TCountedPtr<IDirect3DIndexBuffer8> indices(
        TD3D8::GetInstance()->CreateIndexBuffer(d.faceCount, D3DFMT_INDEX16, kDefaultPool, 0));
    BYTE* data = nullptr;
    if (!indices || FAILED(indices->Lock(0, 0, &data, 0)) || !data)
        THROW_MY_ERROR(d.name + ": the device refused an index buffer");
    // Indices are 16-bit, so the byte count is twice the index count.
    std::memcpy(data, d.indices.data(), d.indices.size() * 2);
    indices->Unlock();

    const auto animationCount = static_cast<std::int32_t>(d.animations.size());
    TCountedArray<TMeshAnimation> animations(d.animations.size());
    // Converts each animation's key indices and per-frame steps into counted arrays; the frame
    // count is the length of the key index list.
    for (std::size_t a = 0; a < d.animations.size(); ++a) {
        const auto& source = d.animations[a];
        TMeshAnimation& anim = animations[a];
        anim.frameCount = static_cast<std::int32_t>(source.keyIndices.size());
        anim.keyIndices = TCountedArray<std::int32_t>(source.keyIndices.size());
        anim.steps = TCountedArray<float>(source.steps.size());
        for (std::size_t f = 0; f < source.keyIndices.size(); ++f) {
            anim.keyIndices[f] = static_cast<std::int32_t>(source.keyIndices[f]);
            anim.steps[f] = source.steps[f];
        }
    }
    TMesh8 mesh(d.name, keys, d.vertexCount, static_cast<std::int32_t>(d.keyCount), indices, d.faceMaterials.data(),
                d.faceCount, materials, static_cast<std::int32_t>(materials.size()), animations, animationCount);
    // A geometry without a working vertex buffer is reported as the same device refusal as a
    // failed key buffer.
    if (!mesh.geometry_->GetWorkingBuffer()) THROW_MY_ERROR(d.name + ": the device refused a vertex buffer");
    return mesh;
}

TMesh8 TMesh8::CloneMirrored(int axis) const {
    // The copy owns its geometry even when axis is 0, so later edits to the copy never reach the
    // source.
    TMesh8 copy(*this);
    copy.MakeGeometryOwn();
    if (axis != 0) copy.Mirror(axis);
    return copy;
}

// Animation.

void TMesh8::SetAnimation(std::int32_t index) {
    // An out-of-range index is only logged; a valid one restarts that animation at time 0.
    if (index < 0 || index >= GetAnimationCount()) {
        DebugLog("mesh " + name_ + ": no animation " + std::to_string(index));
        return;
    }
    animationIndex_ = index;
    animationTime_ = 0;
}

void TMesh8::SetAnimationTime(float t) {
    if (GetAnimationCount() == 0) return;
    // The time is clamped to [0, frameCount - 1]: with 5 frames, 7 gives 4 and -1 gives 0. A mesh
    // without animations ignores the call.
    const float last = static_cast<float>(static_cast<std::uint32_t>(geometry_->GetAnimation(animationIndex_).frameCount - 1));
    animationTime_ = t < 0 ? 0 : (t > last ? last : t);
}

bool TMesh8::StepAnimation(bool loop) { return AdvanceAnimation(loop, 1.0f); }

bool TMesh8::AdvanceAnimation(bool loop, float rate) {
    if (GetAnimationCount() == 0) return false;
    const TMeshAnimation& a = geometry_->GetAnimation(animationIndex_);
    const float last = static_cast<float>(static_cast<std::uint32_t>(a.frameCount - 1));
    // A time from outside (a negative rate) never reads a step outside the animation.
    auto frame = static_cast<std::int32_t>(animationTime_);
    frame = frame < 0 ? 0 : (frame > a.frameCount - 1 ? a.frameCount - 1 : frame);
    animationTime_ += a.steps[frame] * rate;
    if (animationTime_ <= last) return true;
    animationTime_ = loop ? 0.0f : last;
    return false;
}

// Moves the time back by step; going below 0 clamps it to 0 and returns false.
bool TMesh8::RewindAnimation(float step) {
    animationTime_ -= step;
    if (animationTime_ < 0) {
        animationTime_ = 0;
        return false;
    }
    return true;
}

bool TMesh8::IsAnimationChanged() {
    // Compares the index and time with those recorded by the previous call, then records the
    // current ones. Two calls in a row with no change between them therefore give false the second
    // time, and a mesh without animations always gives false.
    const bool changed =
        GetAnimationCount() != 0 && (animationIndex_ != lastIndex_ || animationTime_ != lastTime_);
    lastIndex_ = animationIndex_;
    lastTime_ = animationTime_;
    return changed;
}

// Materials.

template <class F>
void TMesh8::ForMaterials(std::int32_t index, F f) {
    // -1 means every material, a valid index means that one material, and any other index means
    // none.
    if (index == -1) {
        for (auto& m : materials_) f(m);
    } else if (index >= 0 && index < materialCount_) {
        f(materials_[static_cast<std::size_t>(index)]);
    }
}

const TMaterial8* TMesh8::GetMaterial(std::int32_t index) const {
    // -1 reads as material 0 here, whereas ForMaterials takes it to mean all materials.
    if (index == -1) index = 0;
    return index >= 0 && index < materialCount_ ? &materials_[static_cast<std::size_t>(index)] : nullptr;
}

TMaterial8* TMesh8::EditMaterial(std::int32_t index) {
    // The geometry is marked dirty before the caller gets a writable pointer, because the caller
    // may change the material through it.
    geometry_->MarkDirty(index);
    return const_cast<TMaterial8*>(GetMaterial(index));
}

void TMesh8::SetMaterialColor(float r, float g, float b, float a, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetEmissive(r, g, b, a); });
    geometry_->MarkDirty(index);
}

void TMesh8::SetMaterialRGB(float r, float g, float b, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetEmissiveRGB(r, g, b); });
    geometry_->MarkDirty(index);
}

void TMesh8::SetMaterialAlpha(float a, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetEmissiveAlpha(a); });
    geometry_->MarkDirty(index);
}

// Preset codes and sort keys are changed without marking the geometry dirty.
void TMesh8::SetMaterialPreset(std::uint16_t code, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetPresetCode(code); });
}

void TMesh8::SetMaterialSortKey(std::uint16_t key, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetSortKey(key); });
}

const TMaterial8* TMesh8::GetFaceMaterial(std::int32_t face) const {
    // Asks the range table which material's face range holds the face; a negative answer means
    // none and gives null.
    const std::int32_t m = geometry_->GetRangeTable()->FindMaterialOfFace(face);
    return m < 0 ? nullptr : GetMaterial(m);
}

void TMesh8::RebuildMaterialRanges() {
    // Writes the face-to-material list out of the current table and builds a new table from it
    // with the current material count, then marks every material dirty.
    std::vector<std::uint32_t> faceMaterials(geometry_->GetFaceCount());
    geometry_->GetRangeTable()->WriteFaceMaterials(faceMaterials.data());
    geometry_->SetRangeTable(TCountedPtr<TFaceRangeTable>(new TFaceRangeTable(
        geometry_->GetIndexBuffer(), faceMaterials.data(), geometry_->GetFaceCount(), materialCount_)));
    geometry_->MarkDirty(-1);
}

// Drawing.

void TMesh8::SetDrawer(const TCountedPtr<TMeshDrawer8>& drawer) {
    drawer_ = drawer;
    geometry_->MarkDirty(-1);
}

void TMesh8::QueueDraw(const D3DXMATRIX& world, const TCamera8* camera) {
    // Makes one queue entry per material index whose preset code names a preset; a material whose
    // code names none is not queued.
    for (std::int32_t i = 0; i < materialCount_; ++i) {
        TRenderPreset8* preset = TRenderPresetManager8::GetPreset(materials_[static_cast<std::size_t>(i)].GetPresetCode());
        if (preset) preset->Enqueue(world, camera, i, this);
    }
}

void TMesh8::DrawRange(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex) {
    const auto& table = geometry_->GetRangeTable();
    // Skips materials outside the range table or without faces, and draws nothing when the mesh
    // has no drawer.
    if (materialIndex < 0 || materialIndex >= table->GetMaterialCount() || table->GetFaceCount(materialIndex) <= 0)
        return;
    if (drawer_) drawer_->Draw(materialIndex, this, camera, world);
}

// Geometry.

DWORD TMesh8::GetFVF() const {
    // The format comes from the description of key 0's buffer; with no key buffer, the zeroed
    // description gives 0.
    D3DVERTEXBUFFER_DESC desc{};
    if (IDirect3DVertexBuffer8* key = geometry_->GetVertexBuffer(0)) key->GetDesc(&desc);
    return desc.FVF;
}

TMeshSphere* TMesh8::GetBoundingSphere(TMeshSphere* out, const D3DXMATRIX* world) const {
    *out = geometry_->GetSphere();
    // Only the centre is moved by the world matrix, and an exact identity skips even that. The
    // radius stays as stored.
    if (world && !IsExactIdentity(*world)) D3DXVec3TransformCoord(&out->centre, &out->centre, world);
    return out;
}

const BYTE* TMesh8::LockVerticesReadOnly(std::int32_t key) const { return geometry_->LockKeyReadOnly(key); }

// The caller unlocks through the geometry's UnlockIndices, as GetFaceBoundsXZ does.
const WORD* TMesh8::LockIndicesReadOnly() const {
    BYTE* data = nullptr;
    geometry_->GetIndexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY);
    return reinterpret_cast<const WORD*>(data);
}

BYTE* TMesh8::LockVertices(std::int32_t key) {
    // Writable locks first make the geometry this mesh's own, so other meshes that share it keep
    // their data.
    MakeGeometryOwn();
    return geometry_->LockKey(key);
}

WORD* TMesh8::LockIndices() {
    MakeGeometryOwn();
    return geometry_->LockIndices();
}

void TMesh8::UnlockVertices(std::int32_t key, bool updateBounds) { geometry_->UnlockKey(key, updateBounds); }
void TMesh8::UnlockIndices() { geometry_->UnlockIndices(); }

void TMesh8::MakeGeometryOwn() {
    // Copy on write: a count of 1 means this mesh is the only user and edits in place. Otherwise
    // it drops its reference to the shared geometry and takes a private copy.
    if (geometry_->refCount <= 1) return;
    auto* own = new TMesh8Geometry(*geometry_);
    --geometry_->refCount;
    geometry_ = own;
}

void TMesh8::AfterVertexEdit() {
    // With several keys the current animation time is set again, which clamps it once more; a
    // single-key mesh recomputes its bounds instead.
    if (GetKeyCount() > 1)
        SetAnimationTime(animationTime_);
    else
        UpdateBounds();
}

void TMesh8::Mirror(int axis) {
    MakeGeometryOwn();
    // Axes 1 to 3 negate the float at byte offset 0, 4 or 8 of each vertex, that is, x, y or z.
    // Any other axis leaves the vertices alone, although the geometry has already been made own.
    if (axis < 1 || axis > 3) return;
    // The vertex size is rounded down to a multiple of 4 bytes.
    const UINT stride = D3DXGetFVFVertexSize(GetFVF()) & ~3u;
    for (std::int32_t k = 0; k < GetKeyCount(); ++k) {
        BYTE* v = LockVertices(k);
        if (!v) continue;
        for (std::uint32_t i = 0; i < GetVertexCount(); ++i) {
            float c;
            BYTE* at = v + i * stride + 4 * (axis - 1);
            std::memcpy(&c, at, 4);
            c = -c;
            std::memcpy(at, &c, 4);
        }
        UnlockVertices(k, true);
    }
    if (WORD* idx = LockIndices()) {
        // Swapping the last two indices of each face reverses the winding that the mirror turned
        // inside out: face (0, 1, 2) becomes (0, 2, 1).
        for (std::uint32_t f = 0; f < GetFaceCount(); ++f) std::swap(idx[3 * f + 1], idx[3 * f + 2]);
        UnlockIndices();
    }
    AfterVertexEdit();
}

void TMesh8::EditPositions(const D3DXMATRIX& matrix) {
    // Only the first 12 bytes of each vertex, the position, are transformed, and this is done in
    // every key.
    const UINT stride = D3DXGetFVFVertexSize(GetFVF()) & ~3u;
    for (std::int32_t k = 0; k < GetKeyCount(); ++k) {
        BYTE* v = LockVertices(k);
        if (!v) continue;
        for (std::uint32_t i = 0; i < GetVertexCount(); ++i) {
            D3DXVECTOR3 p;
            std::memcpy(&p.x, v + i * stride, 12);
            D3DXVec3TransformCoord(&p, &p, &matrix);
            std::memcpy(v + i * stride, &p.x, 12);
        }
        UnlockVertices(k, true);
    }
    AfterVertexEdit();
}

void TMesh8::ScaleVertices(const D3DXVECTOR3& scale) {
    MakeGeometryOwn();
    static const float kOne[3] = {1, 1, 1};
    // A scale of exactly (1, 1, 1) is skipped.
    if (std::memcmp(&scale.x, kOne, sizeof kOne) == 0) return;
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, scale.x, scale.y, scale.z);
    EditPositions(m);
}

void TMesh8::TransformVertices(const D3DXMATRIX& matrix) {
    MakeGeometryOwn();
    // An exact identity is skipped.
    if (IsExactIdentity(matrix)) return;
    EditPositions(matrix);
}

// Division into cells.

namespace {

// More cells along one axis than any map has; coordinates that ask for more are broken data.
constexpr double kMaxCellsPerAxis = 65536;

// The lowest cell along an axis that holds the coordinate (a border belongs to the cell below
// it), clamped to the grid so that rounding at the far border cannot lose a face.
std::int32_t CellOf(float value, float min, float cellSize, std::int32_t cells) {
    // With min 0 and cellSize 10: value 10 gives q = 1 and cell 0, value 15 gives q = 1.5 and cell
    // 1, and any value at or below min gives cell 0.
    const double q = (static_cast<double>(value) - min) / cellSize;
    if (!(q > 0)) return 0;  // also NaN
    const double c = std::ceil(q) - 1;
    return c >= cells - 1 ? cells - 1 : static_cast<std::int32_t>(c);
}

// A buffer of the device that the caller fills, or a my_error naming what was refused.
BYTE* LockNew(IDirect3DVertexBuffer8* buffer) {
    BYTE* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &data, 0)) || !data)
        THROW_MY_ERROR("cell mesh: the device refused a vertex buffer");
    return data;
}

BYTE* LockNew(IDirect3DIndexBuffer8* buffer) {
    BYTE* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &data, 0)) || !data)
        THROW_MY_ERROR("cell mesh: the device refused an index buffer");
    return data;
}

}  // namespace

void TMesh8::GetFaceBoundsXZ(TMeshRange& xRange, TMeshRange& zRange) const {
    // The bounds start inverted, so a mesh with no readable faces leaves min above max, which
    // GetCellCount turns into zero cells.
    xRange = {FLT_MAX, -FLT_MAX};
    zRange = {FLT_MAX, -FLT_MAX};
    const BYTE* v = LockVerticesReadOnly(0);
    const WORD* idx = LockIndicesReadOnly();
    if (v && idx) {
        // Only the corners used by faces count, read from key 0.
        for (std::uint32_t i = 0; i < 3u * GetFaceCount(); ++i) {
            float p[3];
            std::memcpy(p, v + static_cast<std::size_t>(idx[i]) * TMeshFile::kVertexSize, sizeof p);
            xRange.min = std::min(xRange.min, p[0]);
            xRange.max = std::max(xRange.max, p[0]);
            zRange.min = std::min(zRange.min, p[2]);
            zRange.max = std::max(zRange.max, p[2]);
        }
    }
    if (idx) geometry_->UnlockIndices();
    if (v) geometry_->UnlockKey(0, false);
}

std::int32_t TMesh8::GetCellCount(TMeshRange& range, float& cellSize) {
    // A cell size below 1 means no division along this axis: one cell, with the size set to
    // FLT_MAX.
    if (cellSize < 1.0f) {
        cellSize = FLT_MAX;
        return 1;
    }
    // Inverted or NaN bounds give zero cells.
    if (!(range.max >= range.min)) return 0;
    // Rounds up and widens range.max to a whole number of cells: 0..25 with size 10 gives q = 2.5,
    // then 3 cells and a max of 30.
    const float q = (range.max - range.min) / cellSize;
    if (q >= kMaxCellsPerAxis) THROW_MY_ERROR("mesh division: " + std::to_string(q) + " cells along one axis");
    auto n = static_cast<std::int32_t>(q);
    if (q - static_cast<float>(n) > 0) ++n;
    // A flat axis still holds its faces in one cell.
    if (n == 0) n = 1;
    range.max = static_cast<float>(n) * cellSize + range.min;
    return n;
}

void TMesh8::DivideIntoCells(float cellSizeX, float cellSizeZ, TMeshRange& xRange, TMeshRange& zRange,
                             std::int32_t& cellsX, std::int32_t& cellsZ, TMeshCellRows& rows) const {
    GetFaceBoundsXZ(xRange, zRange);
    cellsX = GetCellCount(xRange, cellSizeX);
    cellsZ = GetCellCount(zRange, cellSizeZ);
    // The product of both axes has the same limit as a single axis.
    if (static_cast<double>(cellsX) * cellsZ > kMaxCellsPerAxis)
        THROW_MY_ERROR("mesh division: " + std::to_string(cellsX) + " x " + std::to_string(cellsZ) + " cells");
    std::vector<std::vector<std::uint16_t>> lists(static_cast<std::size_t>(cellsX) * cellsZ);

    const BYTE* v = LockVerticesReadOnly(0);
    const WORD* idx = LockIndicesReadOnly();
    if (v && idx && !lists.empty()) {
        for (std::uint16_t f = 0; f < GetFaceCount(); ++f) {
            // Each face goes to exactly one list: the lowest cell number among its three corners,
            // with cells numbered row by row as z * cellsX + x.
            std::int32_t best = -1;
            for (int k = 0; k < 3; ++k) {
                float p[3];
                std::memcpy(p, v + static_cast<std::size_t>(idx[3 * f + k]) * TMeshFile::kVertexSize, sizeof p);
                const std::int32_t cell = CellOf(p[2], zRange.min, cellSizeZ, cellsZ) * cellsX +
                                          CellOf(p[0], xRange.min, cellSizeX, cellsX);
                if (best < 0 || cell < best) best = cell;
            }
            lists[static_cast<std::size_t>(best)].push_back(f);
        }
    }
    if (idx) geometry_->UnlockIndices();
    if (v) geometry_->UnlockKey(0, false);

    // Every cell gets a mesh; an empty cell gets the one-face mesh from MakeDummy.
    rows = TMeshCellRows(static_cast<std::size_t>(cellsZ));
    for (std::int32_t r = 0; r < cellsZ; ++r) {
        rows[r].reserve(static_cast<std::size_t>(cellsX));
        for (std::int32_t c = 0; c < cellsX; ++c)
            rows[r].push_back(ExtractFaces(*this, lists[static_cast<std::size_t>(r * cellsX + c)]));
    }
}

TMesh8 TMesh8::ExtractFaces(const TMesh8& source, const std::vector<std::uint16_t>& faces) {
    const DWORD fvf = source.GetFVF();
    // An empty face list gives a one-face mesh from MakeDummy.
    if (faces.empty()) return MakeDummy(fvf);
    const UINT vertexSize = D3DXGetFVFVertexSize(fvf);

    // New numbers of the used materials and vertices, in order of first use.
    std::vector<std::int32_t> materialOf(static_cast<std::size_t>(source.materialCount_), -1);
    // Maps from old to new numbers, -1 meaning not yet used. New numbers follow first use, so the
    // faces keep their order and the materials and vertices are renumbered as they first appear.
    std::vector<std::int32_t> vertexOf(source.GetVertexCount(), -1);
    std::vector<TMaterial8> materials;
    std::vector<std::uint16_t> usedVertices;
    std::vector<std::uint32_t> faceMaterials;
    std::vector<WORD> indices;
    faceMaterials.reserve(faces.size());
    indices.reserve(faces.size() * 3);
    const auto& table = source.geometry_->GetRangeTable();
    const WORD* idx = source.LockIndicesReadOnly();
    if (!idx) THROW_MY_ERROR(source.name_ + ": the index buffer cannot be read");
    for (std::uint16_t f : faces) {
        const std::int32_t m = table->FindMaterialOfFace(f);
        // Faces that the range table places in no valid material are dropped.
        if (m < 0 || m >= source.materialCount_) continue;  // a face outside the mesh
        if (materialOf[static_cast<std::size_t>(m)] < 0) {
            materialOf[static_cast<std::size_t>(m)] = static_cast<std::int32_t>(materials.size());
            materials.push_back(source.materials_[static_cast<std::size_t>(m)]);
        }
        faceMaterials.push_back(static_cast<std::uint32_t>(materialOf[static_cast<std::size_t>(m)]));
        for (int k = 0; k < 3; ++k) {
            const WORD i = idx[3 * f + k];
            if (vertexOf[i] < 0) {
                vertexOf[i] = static_cast<std::int32_t>(usedVertices.size());
                usedVertices.push_back(i);
            }
            indices.push_back(static_cast<WORD>(vertexOf[i]));
        }
    }
    source.geometry_->UnlockIndices();
    // When every face was dropped, the cell still gets a one-face mesh from MakeDummy.
    if (faceMaterials.empty()) return MakeDummy(fvf);

    TD3D8* d3d = TD3D8::GetInstance();
    const auto vertexCount = static_cast<std::uint16_t>(usedVertices.size());
    TMesh8Geometry::KeyArray keys(1);
    // The new mesh has a single key, copied from the source's key 0; the other keys and the
    // animations are not carried over.
    keys[0] = TCountedPtr<IDirect3DVertexBuffer8>(d3d->CreateVertexBuffer(vertexCount, fvf, kDefaultPool, 0));
    BYTE* out = LockNew(keys[0].Get());
    const BYTE* in = source.LockVerticesReadOnly(0);
    if (!in) {
        // The new buffer is unlocked before throwing, so it is not left locked.
        keys[0]->Unlock();
        THROW_MY_ERROR(source.name_ + ": the vertices cannot be read");
    }
    for (std::size_t n = 0; n < usedVertices.size(); ++n)
        std::memcpy(out + n * vertexSize, in + static_cast<std::size_t>(usedVertices[n]) * vertexSize, vertexSize);
    source.geometry_->UnlockKey(0, false);
    keys[0]->Unlock();

    const auto faceCount = static_cast<std::uint16_t>(faceMaterials.size());
    TCountedPtr<IDirect3DIndexBuffer8> indexBuffer(
        d3d->CreateIndexBuffer(faceCount, D3DFMT_INDEX16, kDefaultPool, 0));
    std::memcpy(LockNew(indexBuffer.Get()), indices.data(), indices.size() * sizeof(WORD));
    indexBuffer->Unlock();

    // The cell mesh is named "divmsh", and each of its materials is a copy of the source material.
    return Assemble("divmsh", keys, vertexCount, 1, indexBuffer, faceMaterials.data(), faceCount, materials,
                    static_cast<std::int32_t>(materials.size()), TCountedArray<TMeshAnimation>(), 0);
}

// Builds one face over three zeroed vertices, with one zeroed material; its emissive alpha of 0
// makes PresetFromMaterial give preset code 0.
TMesh8 TMesh8::MakeDummy(DWORD fvf) {
    D3DMATERIAL8 record;
    std::memset(&record, 0, sizeof record);
    const std::vector<TMaterial8> materials{TMaterial8("dmymat", record, TTexture8::Load("", D3DPOOL_MANAGED, 0))};

    TD3D8* d3d = TD3D8::GetInstance();
    TMesh8Geometry::KeyArray keys(1);
    keys[0] = TCountedPtr<IDirect3DVertexBuffer8>(d3d->CreateVertexBuffer(3, fvf, kDefaultPool, 0));
    std::memset(LockNew(keys[0].Get()), 0, 3 * static_cast<std::size_t>(D3DXGetFVFVertexSize(fvf)));
    keys[0]->Unlock();

    TCountedPtr<IDirect3DIndexBuffer8> indexBuffer(d3d->CreateIndexBuffer(1, D3DFMT_INDEX16, kDefaultPool, 0));
    const WORD face[3] = {0, 1, 2};
    std::memcpy(LockNew(indexBuffer.Get()), face, sizeof face);
    indexBuffer->Unlock();

    const std::uint32_t faceMaterials[1] = {0};
    return Assemble("dmymsh", keys, 3, 1, indexBuffer, faceMaterials, 1, materials, 1,
                    TCountedArray<TMeshAnimation>(), 0);
}
