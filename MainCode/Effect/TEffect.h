// The base of every visual effect of the field. Effects are made by cloning a prototype that
// the catalogue built once; a clone is started under a parent frame, updated once per tick by
// the effect manager, and dropped on the first tick its update reports false.
#pragma once

#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

class TEffect;
class TFieldScene;

// Tells whether an effect still exists: an effect that keeps a pointer to another one across
// ticks holds this and asks it before every use.
class TEffectLife {
public:
    TEffect* Get() const { return effect_; }

private:
    friend class TEffect;
    explicit TEffectLife(TEffect* effect) : effect_(effect) {}
    TEffect* effect_;
};

template <class T>
class TEffectHandle {
public:
    TEffectHandle() = default;
    explicit TEffectHandle(T* effect);
    // Null once the effect has been destroyed.
    T* Get() const { return life_ ? static_cast<T*>(life_->Get()) : nullptr; }

private:
    TCountedPtr<TEffectLife> life_;
};

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

class TEffect {
public:
    explicit TEffect(const TCountedPtr<TFrame8>& root);
    TEffect(const TEffect&) = delete;
    TEffect& operator=(const TEffect&) = delete;

    virtual void Kill();
    virtual void RequestEnd();
    virtual ~TEffect();
    // One tick; the alive flag after it.
    virtual bool Update() = 0;
    virtual void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                       TFieldScene* scene, const float colour[4]);
    virtual void SetRenderPreset();
    virtual void Detach();
    virtual TEffect* Clone() const = 0;
    virtual void SetScale(const D3DXVECTOR3* scale);

    // The effect folder, relative to the mesh and frame folders ("effect/").
    static void SetFolder(const std::string& folder);
    static std::string& GetFolder();
    // An empty name gives an empty pointer.
    static TCountedPtr<TFrame8> LoadFrame(const std::string& name);
    // An empty name loads the particle quad.
    static TMesh8 LoadMesh(const std::string& name);

    int GetSerial() const { return serial_; }
    const TCountedPtr<TFrame8>& GetRoot() const { return root_; }
    bool IsAlive() const { return alive_; }
    bool IsEndRequested() const { return endRequested_; }
    const float* GetColour() const { return colour_; }
    const TCountedPtr<TEffectLife>& GetLife() const { return life_; }

protected:
    // Sets the root from a ".frm" frame file, or a ".msh"/".tob" mesh in a new frame; any other
    // name leaves it as it is.
    void LoadModel(const std::string& name);
    void SetRoot(const TCountedPtr<TFrame8>& root) { root_ = root; }
    void SetAlive(bool alive) { alive_ = alive; }

    float colour_[4] = {0, 0, 0, 0};

private:
    int serial_ = -1;
    TCountedPtr<TFrame8> root_;
    bool alive_ = true;
    bool endRequested_ = false;
    TCountedPtr<TEffectLife> life_;
};

template <class T>
TEffectHandle<T>::TEffectHandle(T* effect) {
    if (effect) life_ = effect->GetLife();
}

namespace effect_util {

// The layout every effect mesh edit relies on: 24-byte vertices, position first, colour, uv.
struct Vertex {
    float x, y, z;
    unsigned colour;
    float u, v;
};

// Refuses (my_error) a mesh whose vertices are not that layout or that has fewer vertices
// than the effect writes to.
void CheckLayout(const TMesh8& mesh, unsigned minVertices, const std::string& what);

// The world position of the frame plus the offset along its world axes.
D3DXVECTOR3 OffsetAlongAxes(const TFrame8* frame, const D3DXVECTOR3& offset);
D3DXVECTOR3 WorldPosition(const TFrame8* frame);
D3DXVECTOR3 WorldAxis(const TFrame8* frame, int axis);
// The frame of the scene's camera; null without a scene or a camera.
TFrame8* CameraFrameOf(const TFieldScene* scene);

inline const float kWhite[4] = {1, 1, 1, 1};
inline const D3DXVECTOR3 kUnitScale{1, 1, 1};

}  // namespace effect_util
