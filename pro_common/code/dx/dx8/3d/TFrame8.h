// The node of the scene graph: a name, a transform relative to the parent, key-frame
// animations that replace it while one is selected, meshes, and owned child frames. Frame
// trees come from ".frm" files or are built at run time; drawing one only queues its
// visible meshes into the render presets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrackSet8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

class TCamera8;

class TFrame8 {
public:
    // The frame's vertex format inside frame files: position, colour, one texture pair.
    static constexpr DWORD kMeshFvf = 0x142;
    // Frame records nest no deeper than this; a deeper file is damaged.
    static constexpr int kMaxDepth = 256;

    // Sets the parent pointer only: the parent's child list is left alone.
    TFrame8(const std::string& name, const D3DXMATRIX& local, TFrame8* parent);
    ~TFrame8();
    TFrame8(const TFrame8&) = delete;
    TFrame8& operator=(const TFrame8&) = delete;

    // Reads frame folder + name. A missing or damaged file is noted in the debug log and gives
    // an empty root frame named "" with the identity matrix; errors of what the file names (a
    // missing texture pack) are thrown.
    static TCountedPtr<TFrame8> Load(const std::string& name);
    // Reads a frame file by its path; throws my_error when it is missing or damaged.
    static TCountedPtr<TFrame8> ReadFrameFile(const std::string& path);
    static const std::string& GetFramePath();
    static void SetFramePath(const std::string& folder);

    // A deep copy: meshes copied (geometry shared), animations shared, children cloned; the
    // copy's animation index, time and enabled flag start afresh.
    TCountedPtr<TFrame8> Clone(TFrame8* newParent) const;

    // Tree.
    void AddChild(TCountedPtr<TFrame8> child);
    bool RemoveChild(const TFrame8* child);
    bool Detach();
    void RemoveAllChildren();
    TFrame8* GetParent() const { return parent_; }
    void SetParent(TFrame8* parent) { parent_ = parent; }
    const std::string& GetName() const { return name_; }
    const std::vector<TCountedPtr<TFrame8>>& GetChildren() const { return children_; }

    // Meshes.
    void AddMesh(const TMesh8& mesh);
    bool RemoveMesh(const TMesh8* mesh);
    void ClearMeshes();
    TMesh8* FindMesh(const std::string& name, bool recursive);
    std::vector<TMesh8>& GetMeshes() { return meshes_; }
    const std::vector<TMesh8>& GetMeshes() const { return meshes_; }

    // Materials of every mesh, of this frame and, when recursive, below it (enabledOnly
    // skips disabled frames by the rules of each operation).
    void SetMaterialColor(float r, float g, float b, float a, bool recursive, bool enabledOnly);
    void SetMaterialRGB(float r, float g, float b, bool recursive, bool enabledOnly);
    void SetMaterialAlpha(float a, bool recursive, bool enabledOnly);
    void SetMaterialPreset(std::uint16_t code, bool recursive, bool enabledOnly);

    // State and animation; index and time reach every descendant.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    void AddAnimation(const TCountedPtr<TAnimTrackSet8>& animation);
    const std::vector<TCountedPtr<TAnimTrackSet8>>& GetAnimations() const { return animations_; }
    void SetAnimationIndex(int index);
    int GetAnimationIndex() const { return animationIndex_; }
    void SetAnimationTime(float time);
    float GetAnimationTime() const { return animationTime_; }

    // Matrices, positions and axes (axes 1, 2, 3: the x, y, z rows).
    D3DXMATRIX& GetMatrix() { return local_; }
    const D3DXMATRIX& GetMatrix() const { return local_; }
    void SetMatrix(const D3DXMATRIX& m) { local_ = m; }
    void GetPosition(D3DXVECTOR3* out) const;
    void SetPosition(const D3DXVECTOR3& p);
    void SetPositionXYZ(float x, float y, float z);
    void AddPosition(float x, float y, float z);
    void GetLocalAxis(D3DXVECTOR3* out, int axis) const;
    void GetWorldAxis(D3DXVECTOR3* out, int axis) const;
    // The local matrix, or the selected animation's matrix at the animation time.
    void GetFrameMatrix(D3DXMATRIX* out) const;
    void GetWorldMatrix(D3DXMATRIX* out) const;
    // m = m x this frame's matrix x ... x the root's.
    void UpdateWorldMatrix(D3DXMATRIX* m) const;
    void GetWorldPosition(D3DXVECTOR3* out) const;
    bool GetInverseWorldMatrix(D3DXMATRIX* out, bool withTranslation) const;
    bool WorldToLocal(D3DXVECTOR3* out, const D3DXVECTOR3& in, bool withTranslation) const;
    // This frame expressed in space's frame space (the world for null).
    bool GetMatrixIn(const TFrame8* space, D3DXMATRIX* out) const;
    bool GetPositionIn(const TFrame8* space, D3DXVECTOR3* out) const;
    bool GetAxisIn(const TFrame8* space, D3DXVECTOR3* out, int axis) const;
    // pre: applied in the frame's own axes (M x local); otherwise in the parent's.
    void Rotate(const D3DXVECTOR3& axis, float angle, bool pre);
    void MultiplyMatrix(const D3DXMATRIX& m, bool pre);
    void Translate(float x, float y, float z, bool pre);
    void Scale(float x, float y, float z, bool pre);

    // Placement and orientation by goals; false (local matrix unchanged) when a needed
    // matrix cannot be inverted or a vector has no length.
    bool SetWorldPosition(const D3DXVECTOR3& point);
    bool SetWorldPositionIn(const TFrame8* space, const D3DXVECTOR3& point);
    bool SetDirection(const D3DXVECTOR3& direction, const D3DXVECTOR3& up);
    bool SetDirectionIn(const TFrame8* space, const D3DXVECTOR3& direction, const D3DXVECTOR3& up);
    bool LookAtFrame(const TFrame8* space, const TFrame8* target, int mode);
    bool LookAtPoint(const TFrame8* space, const D3DXVECTOR3& point, int mode);

    // Queues the visible meshes of this subtree; children before this frame's meshes.
    void Draw(TCamera8* camera, const D3DXMATRIX* parentWorld);

private:
    bool IsAncestorOrSelf(const TFrame8* frame) const;
    // Space's frame matrix expressed in this frame's space (the world's axes for null).
    bool SpaceIn(const TFrame8* space, D3DXMATRIX* out) const;
    // A world point in frame space, normalised; false when it cannot be made.
    bool WorldPointDirection(D3DXVECTOR3* out, float x, float y, float z) const;
    // The look-at modes other than 8, with D the target in frame space (found false when it
    // could not be made).
    bool TurnToward(const TFrame8* space, bool found, D3DXVECTOR3 d, int mode);
    void Premultiply(const D3DXMATRIX& r);

    std::string name_;
    D3DXMATRIX local_;
    int animationIndex_ = -1;
    float animationTime_ = 0.0f;
    bool enabled_ = true;
    std::vector<TCountedPtr<TAnimTrackSet8>> animations_;
    std::vector<TMesh8> meshes_;
    std::vector<TCountedPtr<TFrame8>> children_;
    TFrame8* parent_;
};
