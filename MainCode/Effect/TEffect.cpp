/*
 * Implements the base effect. Each effect makes one shared life record, which its destructor
 * clears. Start stores the serial and colour and places the root under its parent. The static
 * loaders resolve names against one folder shared by all effects, and LoadModel picks frame or
 * mesh loading from the name's case-insensitive ending. The effect_util helpers read a frame's
 * world position and axes and check a mesh's vertex layout.
 */
#include "MainCode/Effect/TEffect.h"

#include <cctype>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

std::string& Folder() {
    // A function-local static built on first use, so SetFolder works before any effect exists and
    // every effect sees the same folder.
    static std::string folder;
    return folder;
}

bool EndsWith(const std::string& name, const char* ending) {
    // Compares the last four characters, lowercased, with ending, which must be four lowercase
    // characters: "BOMB00.FRM" matches ".frm", and names shorter than four characters never match.
    if (name.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[name.size() - 4 + i])) != ending[i]) return false;
    }
    return true;
}

}  // namespace

TEffect::TEffect(const TCountedPtr<TFrame8>& root) : root_(root), life_(new TEffectLife(this)) {}

// Handles share life_ through counted pointers, so the record can outlive the effect; clearing its
// pointer makes their Get return null.
TEffect::~TEffect() { life_->effect_ = nullptr; }

void TEffect::Kill() { alive_ = false; }

void TEffect::RequestEnd() { endRequested_ = true; }

void TEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                    TFieldScene*, const float colour[4]) {
    serial_ = serial;
    // colour must point at four floats; it is copied before the root check, so an effect without a
    // root still keeps its colour.
    for (int i = 0; i < 4; ++i) colour_[i] = colour[i];
    if (!root_) return;
    if (parent) parent->AddChild(root_);
    if (position) root_->SetWorldPosition(*position);
    if (direction) root_->SetDirection(*direction, D3DXVECTOR3(0, 1, 0));
    root_->SetAnimationIndex(0);
    root_->SetAnimationTime(0.0f);
    SetRenderPreset();
    // Keeps the effect out of the colour and preset changes a parent passes down.
    root_->SetEnabled(false);
}

void TEffect::SetRenderPreset() {
    if (root_) root_->SetMaterialPreset(4000, true, false);
}

void TEffect::Detach() {
    if (root_) root_->Detach();
}

void TEffect::SetScale(const D3DXVECTOR3*) {}

void TEffect::SetFolder(const std::string& folder) { Folder() = folder; }

std::string& TEffect::GetFolder() { return Folder(); }

TCountedPtr<TFrame8> TEffect::LoadFrame(const std::string& name) {
    if (name.empty()) return TCountedPtr<TFrame8>();
    return TFrame8::Load(Folder() + name);
}

TMesh8 TEffect::LoadMesh(const std::string& name) {
    return TMesh8::Load(Folder() + (name.empty() ? std::string("particle_mesh.msh") : name));
}

void TEffect::LoadModel(const std::string& name) {
    if (EndsWith(name, ".frm")) {
        root_ = LoadFrame(name);
    } else if (EndsWith(name, ".msh") || EndsWith(name, ".tob")) {
        TCountedPtr<TFrame8> root = CreateFrame("EffectRoot");
        TMesh8 mesh = LoadMesh(name);
        mesh.SetName("EffectTob");
        root->AddMesh(mesh);
        root_ = root;
    }
}

TEffectCharacter* FindEffectCharacter(TFieldScene* scene, int objectId) {
    // Both -1 and -2 give null without asking the scene.
    if (!scene || objectId == -2 || objectId == -1) return nullptr;
    return scene->FindEffectCharacter(objectId);
}

namespace effect_util {

TFrame8* CameraFrameOf(const TFieldScene* scene) {
    return scene && scene->GetCamera() ? scene->GetCamera()->GetCameraFrame() : nullptr;
}

void CheckLayout(const TMesh8& mesh, unsigned minVertices, const std::string& what) {
    // The FVF code and the vertex size it implies are both checked against Vertex.
    if (mesh.GetFVF() != 0x142 || D3DXGetFVFVertexSize(mesh.GetFVF()) != sizeof(Vertex))
        THROW_MY_ERROR(what + ": the mesh's vertices are not position, colour and texture coordinates");
    // For example, 3 vertices where 4 are needed throws "<what>: the mesh has 3 vertices, 4
    // needed".
    if (mesh.GetVertexCount() < minVertices)
        THROW_MY_ERROR(what + ": the mesh has " + std::to_string(mesh.GetVertexCount()) + " vertices, " +
                       std::to_string(minVertices) + " needed");
}

D3DXVECTOR3 WorldPosition(const TFrame8* frame) {
    D3DXVECTOR3 p;
    frame->GetWorldPosition(&p);
    return p;
}

D3DXVECTOR3 WorldAxis(const TFrame8* frame, int axis) {
    D3DXVECTOR3 a;
    frame->GetWorldAxis(&a, axis);
    return a;
}

D3DXVECTOR3 OffsetAlongAxes(const TFrame8* frame, const D3DXVECTOR3& offset) {
    // Offset x goes along axis 1, y along axis 2 and z along axis 3; an offset of (0, 0.5, 0)
    // gives the position plus half of axis 2.
    return WorldPosition(frame) + offset.x * WorldAxis(frame, 1) + offset.y * WorldAxis(frame, 2) +
           offset.z * WorldAxis(frame, 3);
}

}  // namespace effect_util
