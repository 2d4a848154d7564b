#include "pro_common/code/dx/dx8/3d/TMesh8.h"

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

std::string& MeshPath() {
    static std::string path;
    return path;
}

std::uint64_t NextInstanceId() {
    static std::uint64_t next = 0;
    return ++next;
}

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
    std::memcpy(data, bytes, static_cast<std::size_t>(d.vertexCount) * TMeshFile::kVertexSize);
    buffer->Unlock();
    return buffer;
}

}  // namespace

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

    TMesh8Geometry::KeyArray keys(d.keyCount);
    const std::size_t keyBytes = static_cast<std::size_t>(d.vertexCount) * TMeshFile::kVertexSize;
    for (std::uint32_t k = 0; k < d.keyCount; ++k)
        keys[k] = TCountedPtr<IDirect3DVertexBuffer8>(FilledVertexBuffer(d, d.vertices.data() + k * keyBytes));

    TCountedPtr<IDirect3DIndexBuffer8> indices(
        TD3D8::GetInstance()->CreateIndexBuffer(d.faceCount, D3DFMT_INDEX16, kDefaultPool, 0));
    BYTE* data = nullptr;
    if (!indices || FAILED(indices->Lock(0, 0, &data, 0)) || !data)
        THROW_MY_ERROR(d.name + ": the device refused an index buffer");
    std::memcpy(data, d.indices.data(), d.indices.size() * 2);
    indices->Unlock();

    const auto animationCount = static_cast<std::int32_t>(d.animations.size());
    TCountedArray<TMeshAnimation> animations(d.animations.size());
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
    if (!mesh.geometry_->GetWorkingBuffer()) THROW_MY_ERROR(d.name + ": the device refused a vertex buffer");
    return mesh;
}

TMesh8 TMesh8::CloneMirrored(int axis) const {
    TMesh8 copy(*this);
    copy.MakeGeometryOwn();
    if (axis != 0) copy.Mirror(axis);
    return copy;
}

// Animation.

void TMesh8::SetAnimation(std::int32_t index) {
    if (index < 0 || index >= GetAnimationCount()) {
        DebugLog("mesh " + name_ + ": no animation " + std::to_string(index));
        return;
    }
    animationIndex_ = index;
    animationTime_ = 0;
}

void TMesh8::SetAnimationTime(float t) {
    if (GetAnimationCount() == 0) return;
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

bool TMesh8::RewindAnimation(float step) {
    animationTime_ -= step;
    if (animationTime_ < 0) {
        animationTime_ = 0;
        return false;
    }
    return true;
}

bool TMesh8::IsAnimationChanged() {
    const bool changed =
        GetAnimationCount() != 0 && (animationIndex_ != lastIndex_ || animationTime_ != lastTime_);
    lastIndex_ = animationIndex_;
    lastTime_ = animationTime_;
    return changed;
}

// Materials.

template <class F>
void TMesh8::ForMaterials(std::int32_t index, F f) {
    if (index == -1) {
        for (auto& m : materials_) f(m);
    } else if (index >= 0 && index < materialCount_) {
        f(materials_[static_cast<std::size_t>(index)]);
    }
}

const TMaterial8* TMesh8::GetMaterial(std::int32_t index) const {
    if (index == -1) index = 0;
    return index >= 0 && index < materialCount_ ? &materials_[static_cast<std::size_t>(index)] : nullptr;
}

TMaterial8* TMesh8::EditMaterial(std::int32_t index) {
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

void TMesh8::SetMaterialPreset(std::uint16_t code, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetPresetCode(code); });
}

void TMesh8::SetMaterialSortKey(std::uint16_t key, std::int32_t index) {
    ForMaterials(index, [&](TMaterial8& m) { m.SetSortKey(key); });
}

const TMaterial8* TMesh8::GetFaceMaterial(std::int32_t face) const {
    const std::int32_t m = geometry_->GetRangeTable()->FindMaterialOfFace(face);
    return m < 0 ? nullptr : GetMaterial(m);
}

void TMesh8::RebuildMaterialRanges() {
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
    for (std::int32_t i = 0; i < materialCount_; ++i) {
        TRenderPreset8* preset = TRenderPresetManager8::GetPreset(materials_[static_cast<std::size_t>(i)].GetPresetCode());
        if (preset) preset->Enqueue(world, camera, i, this);
    }
}

void TMesh8::DrawRange(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex) {
    const auto& table = geometry_->GetRangeTable();
    if (materialIndex < 0 || materialIndex >= table->GetMaterialCount() || table->GetFaceCount(materialIndex) <= 0)
        return;
    if (drawer_) drawer_->Draw(materialIndex, this, camera, world);
}

// Geometry.

DWORD TMesh8::GetFVF() const {
    D3DVERTEXBUFFER_DESC desc{};
    if (IDirect3DVertexBuffer8* key = geometry_->GetVertexBuffer(0)) key->GetDesc(&desc);
    return desc.FVF;
}

TMeshSphere* TMesh8::GetBoundingSphere(TMeshSphere* out, const D3DXMATRIX* world) const {
    *out = geometry_->GetSphere();
    if (world && !IsExactIdentity(*world)) D3DXVec3TransformCoord(&out->centre, &out->centre, world);
    return out;
}

const BYTE* TMesh8::LockVerticesReadOnly(std::int32_t key) const { return geometry_->LockKeyReadOnly(key); }

const WORD* TMesh8::LockIndicesReadOnly() const {
    BYTE* data = nullptr;
    geometry_->GetIndexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY);
    return reinterpret_cast<const WORD*>(data);
}

BYTE* TMesh8::LockVertices(std::int32_t key) {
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
    if (geometry_->refCount <= 1) return;
    auto* own = new TMesh8Geometry(*geometry_);
    --geometry_->refCount;
    geometry_ = own;
}

void TMesh8::AfterVertexEdit() {
    if (GetKeyCount() > 1)
        SetAnimationTime(animationTime_);
    else
        UpdateBounds();
}

void TMesh8::Mirror(int axis) {
    MakeGeometryOwn();
    if (axis < 1 || axis > 3) return;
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
        for (std::uint32_t f = 0; f < GetFaceCount(); ++f) std::swap(idx[3 * f + 1], idx[3 * f + 2]);
        UnlockIndices();
    }
    AfterVertexEdit();
}

void TMesh8::EditPositions(const D3DXMATRIX& matrix) {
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
    if (std::memcmp(&scale.x, kOne, sizeof kOne) == 0) return;
    D3DXMATRIX m;
    D3DXMatrixScaling(&m, scale.x, scale.y, scale.z);
    EditPositions(m);
}

void TMesh8::TransformVertices(const D3DXMATRIX& matrix) {
    MakeGeometryOwn();
    if (IsExactIdentity(matrix)) return;
    EditPositions(matrix);
}
