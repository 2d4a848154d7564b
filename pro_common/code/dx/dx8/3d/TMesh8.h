// A mesh instance: a name, its own materials, animation state and drawer, over geometry that
// it shares with every instance copied from the same load. Copies are cheap; an instance
// that changes vertices or indices takes a private copy of the geometry first. Drawing
// starts here: QueueDraw puts one entry per material into the render presets' queues, and
// DrawRange later hands one material's faces to the drawer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TMaterial8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8Geometry.h"

class TCamera8;
class TFile;
class TMesh8;

// An extent along one axis, both ends included.
struct TMeshRange {
    float min;
    float max;
};

// Cell meshes by row (z), each row in column (x) order.
using TMeshCellRows = TCountedArray<std::vector<TMesh8>>;
class TMeshDrawer8;
struct TMeshFileData;

class TMesh8 {
public:
    // The constructor of every loader: takes the buffers and builds the shared geometry.
    TMesh8(const std::string& name, const TMesh8Geometry::KeyArray& keys, std::uint16_t vertexCount,
           std::int32_t keyCount, const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer,
           const std::uint32_t* faceMaterials, std::uint16_t faceCount, const std::vector<TMaterial8>& materials,
           std::int32_t materialCount, const TCountedArray<TMeshAnimation>& animations, std::int32_t animationCount);
    static TMesh8 Assemble(const std::string& name, const TMesh8Geometry::KeyArray& keys, std::uint16_t vertexCount,
                           std::int32_t keyCount, const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer,
                           const std::uint32_t* faceMaterials, std::uint16_t faceCount,
                           const std::vector<TMaterial8>& materials, std::int32_t materialCount,
                           const TCountedArray<TMeshAnimation>& animations, std::int32_t animationCount);
    TMesh8(const TMesh8& other);
    TMesh8& operator=(const TMesh8& other);
    ~TMesh8();

    // Loading. Meshes are named relative to the mesh folder; .msh and .tob files alike.
    static const std::string& GetMeshPath();
    static void SetMeshPath(const std::string& folder);
    static TMesh8 Load(const std::string& name);
    static TMesh8 ReadStatic(TFile& file, DWORD fvf);
    static TMesh8 ReadAnimated(TFile& file, DWORD fvf);
    // Device buffers, materials and textures for a mesh read into memory.
    static TMesh8 FromData(const TMeshFileData& data);

    TMesh8 CloneMirrored(int axis) const;

    // Animation.
    void SetAnimation(std::int32_t index);
    std::int32_t GetAnimationIndex() const { return animationIndex_; }
    float GetAnimationTime() const { return animationTime_; }
    std::int32_t GetAnimationCount() const { return geometry_->GetAnimationCount(); }
    void SetAnimationTime(float t);
    bool StepAnimation(bool loop);
    bool AdvanceAnimation(bool loop, float rate);
    bool RewindAnimation(float step);
    bool IsAnimationChanged();

    // Materials: index -1 means every material.
    const TMaterial8* GetMaterial(std::int32_t index) const;
    TMaterial8* EditMaterial(std::int32_t index);
    void SetMaterialColor(float r, float g, float b, float a, std::int32_t index = -1);
    void SetMaterialRGB(float r, float g, float b, std::int32_t index = -1);
    void SetMaterialAlpha(float a, std::int32_t index = -1);
    void SetMaterialPreset(std::uint16_t code, std::int32_t index = -1);
    void SetMaterialSortKey(std::uint16_t key, std::int32_t index = -1);
    const TMaterial8* GetFaceMaterial(std::int32_t face) const;
    const TMaterial8* GetRangeMaterial(std::int32_t face) const { return GetFaceMaterial(face); }
    void RebuildMaterialRanges();
    std::int32_t GetMaterialCount() const { return materialCount_; }

    // Drawing.
    void SetDrawer(const TCountedPtr<TMeshDrawer8>& drawer);
    const TCountedPtr<TMeshDrawer8>& GetDrawer() const { return drawer_; }
    void QueueDraw(const D3DXMATRIX& world, const TCamera8* camera);
    void DrawRange(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex);

    // Geometry and bounds.
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    TMesh8Geometry* GetGeometry() const { return geometry_; }
    std::uint16_t GetVertexCount() const { return geometry_->GetVertexCount(); }
    std::uint16_t GetFaceCount() const { return geometry_->GetFaceCount(); }
    std::int32_t GetKeyCount() const { return geometry_->GetKeyCount(); }
    std::int32_t GetRangeCount() const { return geometry_->GetRangeTable()->GetMaterialCount(); }
    DWORD GetFVF() const;
    void UpdateBounds() { geometry_->UpdateBounds(); }
    TMeshSphere* GetBoundingSphere(TMeshSphere* out, const D3DXMATRIX* world) const;

    // Vertex and index access. The writable locks give the instance its own geometry first.
    const BYTE* LockVerticesReadOnly(std::int32_t key) const;
    const WORD* LockIndicesReadOnly() const;
    BYTE* LockVertices(std::int32_t key);
    WORD* LockIndices();
    void UnlockVertices(std::int32_t key, bool updateBounds);
    void UnlockIndices();
    void MakeGeometryOwn();

    void Mirror(int axis);
    void ScaleVertices(const D3DXVECTOR3& scale);
    void TransformVertices(const D3DXMATRIX& matrix);

    // Division into cells over x and z, once per map. Each face goes whole to the first cell,
    // rows before columns, that holds any of its vertices; a vertex on a shared border belongs
    // to the lower cell and one at the far border to the last. A cell size below 1 makes its
    // axis one cell; an axis of zero extent has one cell. Throws my_error for a grid too large
    // to build (coordinates far beyond any map's).
    void DivideIntoCells(float cellSizeX, float cellSizeZ, TMeshRange& xRange, TMeshRange& zRange,
                         std::int32_t& cellsX, std::int32_t& cellsZ, TMeshCellRows& rows) const;
    // The extent of the faces' vertices (key 0); {FLT_MAX, -FLT_MAX} without faces.
    void GetFaceBoundsXZ(TMeshRange& xRange, TMeshRange& zRange) const;
    // Cells of cellSize over the range; moves max to the end of the last cell. A size below 1
    // becomes FLT_MAX and gives one cell over the unchanged range; an empty range (min above
    // max) gives none.
    static std::int32_t GetCellCount(TMeshRange& range, float& cellSize);
    // A static mesh "divmsh" of the listed faces with only the vertices and materials they use
    // (key 0 only); "dmymsh" for an empty list.
    static TMesh8 ExtractFaces(const TMesh8& source, const std::vector<std::uint16_t>& faces);
    // A mesh that draws nothing: one zero face, one material "dmymat" of preset 0.
    static TMesh8 MakeDummy(DWORD fvf);

    // Tells instances apart for the working buffer they share (a copy is a new instance).
    std::uint64_t GetInstanceId() const { return instanceId_; }

private:
    void ReleaseGeometry();
    // The material indices an index names (-1: all), clipped to the materials there are.
    template <class F>
    void ForMaterials(std::int32_t index, F f);
    void EditPositions(const D3DXMATRIX& matrix);
    void AfterVertexEdit();

    std::string name_;
    std::vector<TMaterial8> materials_;
    std::int32_t materialCount_ = 0;
    std::int32_t animationIndex_ = 0;
    float animationTime_ = 0;
    std::int32_t lastIndex_ = -1;
    float lastTime_ = -3.402823466e38f;
    TCountedPtr<TMeshDrawer8> drawer_;
    TMesh8Geometry* geometry_ = nullptr;
    std::uint64_t instanceId_;
};
