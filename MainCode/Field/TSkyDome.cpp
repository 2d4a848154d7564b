/*
 * Draws the sky mesh with a fog range of its own and texture coordinates that scroll. Each Draw
 * saves the device's fog, sets the dome's range, advances the scroll offsets, and copies the drawn
 * mesh into its own mesh when the names differ. It then rewrites its own mesh's coordinates from
 * the drawn mesh's positions, draws one material's runs and puts the saved fog back. The offsets
 * move once per Draw call, so the scroll speed follows how often the dome is drawn.
 */
#include "MainCode/Field/TSkyDome.h"

#include <algorithm>
#include <cstring>

#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8Geometry.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace {

constexpr const char* kOwnMesh = "sky/sky00.msh";
constexpr std::uint32_t kStride = TMeshFile::kVertexSize;
constexpr std::uint32_t kUvOffset = 16;
constexpr float kNoFogStart = 100000.0f;
constexpr float kNoFogEnd = 110000.0f;

}  // namespace

// Scales of 1, speeds of 0 and fog colour 0 come from the member defaults; the fog range is not
// passed through SetFadeRange here.
TSkyDome::TSkyDome() : mesh_(TMesh8::Load(kOwnMesh)) {}

TSkyDome::TSkyDome(float uScale, float vScale, float uSpeed, float vSpeed, float fadeNear, float fadeFar,
                   std::uint32_t fogColour)
    : uScale_(uScale),
      vScale_(vScale),
      uSpeed_(uSpeed),
      vSpeed_(vSpeed),
      fogColour_(fogColour),
      mesh_(TMesh8::Load(kOwnMesh)) {
    // Going through SetFadeRange turns an empty or reversed range into the no-fog range: near 500
    // and far 500 give 100000 to 110000.
    SetFadeRange(fadeNear, fadeFar);
}

TSkyDome::~TSkyDome() = default;

void TSkyDome::SetFadeRange(float nearDistance, float farDistance) {
    // Equal distances count as reversed, since a zero-length fog range has nothing to fade over.
    if (nearDistance >= farDistance) {
        fogStart_ = kNoFogStart;
        fogEnd_ = kNoFogEnd;
        return;
    }
    fogStart_ = nearDistance;
    fogEnd_ = farDistance;
}

// Every device of the engine draws the fixed-function way (the device never reports vertex
// shaders), so there is no shader to make or free.
void TSkyDome::CreateShader() { ReleaseShader(); }

void TSkyDome::ReleaseShader() {}

// The wrap resets to the far end and does not subtract: u 0.95 plus speed 0.1 gives 1.05, which
// becomes 0, not 0.05. Exactly 1 is kept, because the test is strict.
void TSkyDome::Scroll() {
    uOffset_ += uSpeed_;
    if (uOffset_ > 1) {
        uOffset_ = 0;
    } else if (uOffset_ < 0) {
        uOffset_ = 1;
    }
    vOffset_ += vSpeed_;
    if (vOffset_ > 1) {
        vOffset_ = 0;
    } else if (vOffset_ < 0) {
        vOffset_ = 1;
    }
}

void TSkyDome::Draw(std::int32_t materialIndex, TMesh8* mesh, const TCamera8* camera, const D3DXMATRIX& world) {
    TD3D8* d3d = TD3D8::GetInstance();
    bool fogOn = false;
    float fogStart = 0, fogEnd = 0;
    D3DCOLOR fogColour = 0;
    // The map's fog is saved here and put back at the end, so meshes drawn after the dome keep the
    // map's range.
    d3d->GetFog(&fogOn, &fogStart, &fogEnd, &fogColour);
    d3d->SetFog(true, fogStart_, fogEnd_, fogColour_);
    d3d->ApplyFog(true);
    Scroll();

    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (device && mesh) {
        // Only the own copy is written to; the drawn mesh is locked read-only. Mesh identity is
        // judged by name alone.
        if (mesh->GetName() != mesh_.GetName()) {
            mesh_ = mesh->CloneMirrored(0);
            // The copy would hold this dome as its drawer, and the dome the copy: neither
            // would ever be freed.
            mesh_.SetDrawer(TCountedPtr<TMeshDrawer8>());
        }
        device->SetTransform(D3DTS_WORLD, &world);
        if (camera) {
            device->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
            device->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
        }
        // Texture coordinates from the drawn mesh's positions, turned by the world's first
        // and third rows: the texture lies in world x and z whatever the dome's placement.
        const BYTE* source = mesh->LockVerticesReadOnly(0);
        BYTE* target = mesh_.LockVertices(0);
        // Taking the smaller count keeps both buffers in range if the two meshes differ in size.
        const std::uint16_t count = std::min(mesh->GetVertexCount(), mesh_.GetVertexCount());
        if (source && target) {
            for (std::uint16_t i = 0; i < count; ++i) {
                float p[3];
                std::memcpy(p, source + i * kStride, sizeof p);
                // With an identity world, uScale 0.5 and uOffset 0.1, the point (2, 0, 3) gets u =
                // 2 × 0.5 + 0.1 = 1.1, and v = 3 × vScale + vOffset.
                const float uv[2] = {
                    (p[0] * world._11 + p[1] * world._12 + p[2] * world._13) * uScale_ + uOffset_,
                    (p[0] * world._31 + p[1] * world._32 + p[2] * world._33) * vScale_ + vOffset_};
                std::memcpy(target + i * kStride + kUvOffset, uv, sizeof uv);
            }
        }
        // Only the buffers that were actually locked are unlocked.
        if (source) mesh->GetGeometry()->UnlockKey(0, false);
        if (target) mesh_.UnlockVertices(0, false);

        TMesh8Geometry* g = mesh_.GetGeometry();
        if (const TMaterial8* m = mesh_.GetMaterial(0)) m->GetTexture().Bind(0);
        device->SetVertexShader(TMeshFile::kFVF);
        device->SetIndices(g->GetIndexBuffer(), 0);
        device->SetStreamSource(0, g->GetVertexBuffer(0), kStride);
        // A material index outside the range table draws nothing. Each run's start counts faces,
        // so ×3 gives the first index.
        if (materialIndex >= 0 && materialIndex < g->GetRangeTable()->GetMaterialCount()) {
            for (const auto& run : g->GetRangeTable()->GetRuns(materialIndex))
                device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, g->GetVertexCount(),
                                             static_cast<UINT>(run.start) * 3, static_cast<UINT>(run.count));
        }
    }
    d3d->SetFog(fogOn, fogStart, fogEnd, fogColour);
}
