// The device data of a mesh, shared by every instance copied from one load: the vertex
// buffers of the key frames, the index buffer, the animations, the bounding sphere of key 0,
// the faces grouped by material, and the working vertex buffer that the drawers fill before
// they draw. An instance about to change vertices or indices takes a private copy first.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFaceRangeTable.h"

struct TMeshAnimation {
    TCountedArray<std::int32_t> keyIndices;  // per frame, the key it shows
    TCountedArray<float> steps;              // per frame, how far the time moves in it
    std::int32_t frameCount = 0;
};

struct TMeshSphere {
    D3DXVECTOR3 centre;
    float radius = 0;
    float halfRadius = 0;
};

class TMesh8Geometry {
public:
    using KeyArray = TCountedArray<TCountedPtr<IDirect3DVertexBuffer8>>;

    TMesh8Geometry(const KeyArray& keys, std::uint16_t vertexCount, std::int32_t keyCount,
                   const TCountedPtr<IDirect3DIndexBuffer8>& indexBuffer, const std::uint32_t* faceMaterials,
                   std::uint16_t faceCount, std::int32_t materialCount, const TCountedArray<TMeshAnimation>& animations,
                   std::int32_t animationCount);
    // The private copy of copy-on-write: buffers cloned, animations and face ranges shared.
    explicit TMesh8Geometry(const TMesh8Geometry& other);
    ~TMesh8Geometry();
    TMesh8Geometry& operator=(const TMesh8Geometry&) = delete;

    IDirect3DVertexBuffer8* GetVertexBuffer(std::int32_t key) const { return keys_[key].Get(); }
    IDirect3DIndexBuffer8* GetIndexBuffer() const { return indexBuffer_.Get(); }
    IDirect3DVertexBuffer8* GetWorkingBuffer() const { return working_.Get(); }
    const TCountedPtr<TFaceRangeTable>& GetRangeTable() const { return rangeTable_; }
    void SetRangeTable(const TCountedPtr<TFaceRangeTable>& table);
    const TMeshAnimation& GetAnimation(std::int32_t index) const { return animations_[index]; }

    std::uint16_t GetVertexCount() const { return vertexCount_; }
    std::int32_t GetKeyCount() const { return keyCount_; }
    std::int32_t GetAnimationCount() const { return animationCount_; }
    std::uint16_t GetFaceCount() const { return faceCount_; }
    const TMeshSphere& GetSphere() const { return sphere_; }

    const BYTE* LockKeyReadOnly(std::int32_t key);
    BYTE* LockKey(std::int32_t key);
    void UnlockKey(std::int32_t key, bool updateBounds);
    WORD* LockIndices();
    void UnlockIndices();
    void UpdateBounds();

    // range -1 marks every range.
    void MarkDirty(std::int32_t range);
    bool TestAndClearDirty(std::int32_t range);
    // Whether the drawer of instance must rewrite range before drawing it: the range was
    // marked, or its working vertices were last written for another instance (instances
    // sharing the geometry share the working buffer, each with its own pose and colours).
    // Clears the mark and notes the instance as the range's writer.
    bool ClaimWorkingRange(std::int32_t range, std::uint64_t instance);

    // Instances using this geometry.
    int refCount = 1;

private:
    KeyArray keys_;
    std::uint16_t vertexCount_;
    std::int32_t keyCount_;
    TCountedArray<TMeshAnimation> animations_;
    std::int32_t animationCount_;
    TCountedPtr<IDirect3DIndexBuffer8> indexBuffer_;
    std::uint16_t faceCount_;
    TMeshSphere sphere_;
    TCountedPtr<TFaceRangeTable> rangeTable_;
    std::vector<bool> dirty_;
    std::vector<std::uint64_t> writers_;
    TCountedPtr<IDirect3DVertexBuffer8> working_;
};
