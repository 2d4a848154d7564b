/*
 * Builds a breakable copy of a mesh in which each triangle is a fragment with its own velocity,
 * then runs a two-step machine. StepWait counts time up to the duration, spawns the queued end
 * effects once and hands over to StepShatter. StepShatter moves the fragments, adds a growing fall
 * and fades the colour until a checked channel drops below zero. TMeshEffect drives the same
 * machine from its own Update: it follows a target while waiting and launches its owner's attack
 * and sound once.
 */
#include "MainCode/Effect/TSmashEffect.h"

#include <cstring>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/THitVolume.h"
#include "MainCode/Field/VectorOps.h"

namespace {

// memcpy copies the three floats out of the byte buffer without reading it through a float
// pointer.
D3DXVECTOR3 VertexPosition(const BYTE* vertices, std::uint32_t index) {
    float p[3];
    std::memcpy(p, vertices + static_cast<std::size_t>(index) * sizeof(effect_util::Vertex), sizeof p);
    return D3DXVECTOR3(p[0], p[1], p[2]);
}

// A random component: the value's magnitude with a sign from its lowest bit.
float RandomComponent() {
    // After the shift the value's new lowest bit picks the sign: 6 gives -6.0 and 7 gives 7.0.
    // Only the direction matters, because case 2 normalises the vector.
    const std::uint32_t r = TRandom::Next() >> 1;
    return (r & 1u) ? static_cast<float>(r) : -static_cast<float>(r);
}

}  // namespace

TSmashEffect::TSmashEffect(const std::string& meshFile, std::uint32_t duration, int timeStep, float fragmentSpeed,
                           float gravity, float fadeStep, int fragmentKind, bool alphaMode, const D3DXVECTOR3* scale)
    : TEffect(CreateFrame("smash_root")),
      duration_(duration),
      timeStep_(timeStep),
      fragmentSpeed_(fragmentSpeed),
      gravity_(gravity),
      fadeStep_(fadeStep),
      alphaMode_(alphaMode) {
    TMesh8 mesh = LoadMesh(meshFile);
    effect_util::CheckLayout(mesh, 3, GetFolder() + meshFile);
    TMeshSphere sphere;
    mesh.GetBoundingSphere(&sphere, nullptr);
    const BYTE* vertices = mesh.LockVerticesReadOnly(0);
    const WORD* indices = mesh.LockIndicesReadOnly();
    fragments_.resize(mesh.GetFaceCount());
    for (std::size_t f = 0; f < fragments_.size(); ++f) {
        TSmashFragment& fragment = fragments_[f];
        D3DXVECTOR3 p[3];
        for (int k = 0; k < 3; ++k) {
            const WORD index = indices[3 * f + k];
            // Indices are 16-bit. Each corner stores index x 6, which StepShatter uses as a float
            // offset into the locked buffer, so vertex 10 starts at float 60.
            fragment.vertexOffset[k] = 6u * index;
            p[k] = VertexPosition(vertices, index);
        }
        D3DXVECTOR3 v;
        // Kind 0 flies from the bounding sphere's centre out through the triangle's centroid, kind
        // 1 along the face normal (its side set by corner winding) and kind 2 in a random
        // direction, each at fragmentSpeed.
        switch (fragmentKind) {
            case 0:
                v = Normalised((p[0] + p[1] + p[2]) * 0.33333334f - sphere.centre) * fragmentSpeed;
                break;
            case 1: {
                const D3DXVECTOR3 a = p[0] - p[1], b = p[0] - p[2];
                D3DXVECTOR3 n;
                D3DXVec3Cross(&n, &a, &b);
                v = Normalised(n) * fragmentSpeed;
                break;
            }
            case 2: {
                const float x = RandomComponent();
                const float y = RandomComponent();
                const float z = RandomComponent();
                v = Normalised(D3DXVECTOR3(x, y, z)) * fragmentSpeed;
                break;
            }
            default:
                break;
        }
        fragment.velocity = v;
    }
    mesh.UnlockIndices();
    mesh.UnlockVertices(0, false);
    mesh.SetName("smash_obj");
    GetRoot()->AddMesh(mesh);
    mesh_ = GetRoot()->FindMesh("smash_obj", false);
    if (scale) {
        const float length = D3DXVec3Length(scale);
        // Scaling is skipped for a zero vector and for any vector whose length is exactly 1.
        if (length != 0.0f && length != 1.0f) mesh_->ScaleVertices(*scale);
    }
}

// A clone starts waiting at time 0 with no fall and no end effects, since endEffects_ is not in
// this list. It has no manager or scene until Start.
TSmashEffect::TSmashEffect(const TSmashEffect& prototype)
    : TEffect(prototype.GetRoot()->Clone(nullptr)),
      duration_(prototype.duration_),
      timeStep_(prototype.timeStep_),
      fragmentSpeed_(prototype.fragmentSpeed_),
      gravity_(prototype.gravity_),
      fadeStep_(prototype.fadeStep_),
      fragments_(prototype.fragments_),
      alphaMode_(prototype.alphaMode_) {
    mesh_ = GetRoot()->FindMesh("smash_obj", false);
    // kInverse takes effect only on a clone. It becomes a one-unit wait plus the inverse flag,
    // which selects preset 5000 and stops StepShatter from writing the faded colour to the
    // material.
    if (duration_ == kInverse) {
        duration_ = 1;
        inverse_ = true;
    }
}

TSmashEffect::~TSmashEffect() = default;

bool TSmashEffect::Update() {
    RunStep();
    return IsAlive();
}

void TSmashEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                         TFieldScene* scene, const float colour[4]) {
    TEffect::Start(serial, position, direction, parent, scene, colour);
    scene_ = scene;
    manager_ = scene ? scene->GetEffectManager() : nullptr;
}

void TSmashEffect::SetRenderPreset() {
    if (!mesh_) return;
    mesh_->SetMaterialPreset(alphaMode_ ? 2100 : 4000);
    if (inverse_) mesh_->SetMaterialPreset(5000);
}

void TSmashEffect::SetScale(const D3DXVECTOR3* scale) { GetRoot()->Scale(scale->x, scale->y, scale->z, true); }

void TEndEffects::Add(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale, const RGBA* colour) {
    ids.push_back(effectId);
    offsets.push_back(offset ? *offset : D3DXVECTOR3());
    scales.push_back(scale ? *scale : effect_util::kUnitScale);
    colours.push_back(colour ? *colour : RGBA{1, 1, 1, 1});
}

void TEndEffects::HandTo(TSmashEffect* mesh) const {
    for (std::size_t i = 0; i < ids.size(); ++i) mesh->AddEndEffect(ids[i], &offsets[i], &scales[i], &colours[i]);
}

void TSmashEffect::AddEndEffect(int effectId, const D3DXVECTOR3* offset, const D3DXVECTOR3* scale,
                                const RGBA* colour) {
    endEffects_.Add(effectId, offset, scale, colour);
}

void TSmashEffect::StepWait() {
    // time_ rises by timeStep_ each tick. With duration 30 and step 4 it reads 32 on the eighth
    // tick, and that tick switches to shattering.
    time_ += static_cast<std::uint32_t>(timeStep_);
    if (time_ < duration_) return;
    step_ = &TSmashEffect::StepShatter;
    if (!manager_) return;
    TFrame8* root = GetRoot().Get();
    const D3DXVECTOR3 direction = effect_util::WorldAxis(root, 3);
    const TEndEffects& e = endEffects_;
    for (std::size_t i = 0; i < e.Size(); ++i) {
        // Offsets run along the root's own axes, unlike TMeshEffect's attack offset, which is
        // added in world axes.
        const D3DXVECTOR3 position = effect_util::OffsetAlongAxes(root, e.offsets[i]);
        const float colour[4] = {e.colours[i].r, e.colours[i].g, e.colours[i].b, e.colours[i].a};
        manager_->Spawn(e.ids[i], &position, &direction, root->GetParent(), scene_, colour, &e.scales[i]);
    }
}

void TSmashEffect::StepShatter() {
    // fall_ grows by gravity every tick, so the drop speeds up: with gravity 0.1 a vertex sinks
    // 0.1 on the first tick and 0.2 on the second, 0.3 in all.
    fall_ += gravity_;
    if (BYTE* bytes = mesh_->LockVertices(0)) {
        float* data = reinterpret_cast<float*>(bytes);
        for (const TSmashFragment& fragment : fragments_) {
            // A vertex shared by several triangles is moved once for each of them.
            for (std::uint32_t offset : fragment.vertexOffset) {
                data[offset] += fragment.velocity.x;
                data[offset + 1] += fragment.velocity.y;
                data[offset + 2] += fragment.velocity.z;
                data[offset + 1] -= fall_;
            }
        }
        mesh_->UnlockVertices(0, false);
    }
    // Liveness is recomputed every tick. Alpha mode checks all four channels and the other mode
    // checks only red, green and blue. With fadeStep 0.25, a channel starting at 1 hits 0 on the
    // fourth tick and drops below 0 on the fifth, which clamps it and ends the effect.
    SetAlive(true);
    for (float& channel : colour_) channel -= fadeStep_;
    for (int i = 0; i < (alphaMode_ ? 4 : 3); ++i) {
        if (colour_[i] < 0) {
            colour_[i] = 0;
            SetAlive(false);
        }
    }
    if (inverse_) return;
    if (alphaMode_) {
        mesh_->SetMaterialAlpha(colour_[3]);
    } else {
        mesh_->SetMaterialRGB(colour_[0], colour_[1], colour_[2]);
    }
}

TMeshEffect::TMeshEffect(const std::string& meshFile, int soundId, std::uint32_t duration, int timeStep,
                         float fragmentSpeed, float gravity, float fadeStep, int fragmentKind, bool alphaMode,
                         std::uint16_t attackId, const D3DXVECTOR3* attackOffset, const D3DXVECTOR3* scale)
    : TSmashEffect(meshFile, duration, timeStep, fragmentSpeed, gravity, fadeStep, fragmentKind, alphaMode, scale),
      soundId_(soundId),
      attackId_(attackId),
      attackOffset_(attackOffset ? *attackOffset : D3DXVECTOR3()) {}

TMeshEffect::TMeshEffect(const TMeshEffect& prototype)
    : TSmashEffect(prototype),
      soundId_(prototype.soundId_),
      attackId_(prototype.attackId_),
      attackOffset_(prototype.attackOffset_) {}

TMeshEffect::~TMeshEffect() = default;

void TMeshEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                        TFieldScene* scene, const float colour[4]) {
    TSmashEffect::Start(serial, position, direction, parent, scene, colour);
    GetRoot()->SetMaterialColor(colour[0], colour[1], colour[2], colour[3], true, false);
}

bool TMeshEffect::Update() {
    RunStep();
    TEffectCharacter* target = nullptr;
    if (!IsShattering()) {
        // While waiting, the mesh stands on the target. A target id of -2 means there is nothing
        // to follow.
        target = FindEffectCharacter(scene_, targetId_);
        if (target) {
            D3DXVECTOR3 p;
            GetRoot()->SetPosition(*target->GetPosition(&p));
        } else if (targetId_ != -2) {
            BreakWait();
        }
    }
    if (launched_) return IsAlive();
    if (GetTime() < GetDuration()) {
        // Before the duration runs out, the effect keeps waiting if it has no target or a held
        // one. A target that is found but not held starts the shatter early and skips the end
        // effects.
        if (targetId_ == -2 || (target && target->IsHeld())) return IsAlive();
        BeginShatter();
    }
    // Reached once per effect: when the duration is met, or when the target is lost or let go.
    Launch();
    return IsAlive();
}

void TMeshEffect::Launch() {
    if (TEffectCharacter* owner = FindEffectCharacter(scene_, ownerId_)) {
        if (attackId_ != 0) {
            // The offset is added in world axes to the root's world position, and the owner's
            // reference frame is passed along with it.
            const D3DXVECTOR3 position = effect_util::WorldPosition(GetRoot().Get()) + attackOffset_;
            TCountedPtr<THitVolume> volume;
            owner->LaunchAttack(volume, attackId_, owner->GetReferenceFrame(), &position);
        }
        owner->PlaySe(soundId_);
    }
    // This is set even when the owner is gone, so neither the attack nor the sound is tried again.
    launched_ = true;
}
