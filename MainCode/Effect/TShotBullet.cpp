/*
 * Builds the bullets a shot is made of, each in its own frame holding one mesh named BullMsh:
 * either a textured quad from particle_mesh.msh or a loaded mesh. It also sets the quad's texture
 * coordinates. The textured kinds take their first cell from a counter passed by reference and
 * post-incremented, so consecutive bullets of a kind get successive cells. The animated kinds step
 * the cell on each Tick. The kinds differ in their material preset, in textured quad or mesh, and
 * in whether they use a 2 x 2 atlas.
 */
#include "MainCode/Effect/TShotBullet.h"

#include "MainCode/Effect/TClassCounter.h"
#include "MainCode/Field/CreateFrame.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

TShotBullet::~TShotBullet() = default;

TShotBullet::TShotBullet(const TShotBullet& other)
    : frame_(other.frame_ ? other.frame_->Clone(nullptr) : TCountedPtr<TFrame8>()) {
    // A prototype without a frame gives a copy with neither frame nor mesh.
    if (frame_) mesh_ = frame_->FindMesh("BullMsh", false);
    for (int i = 0; i < 4; ++i) colour_[i] = other.colour_[i];
}

void TShotBullet::BuildTextured(const std::string& texture, const D3DXVECTOR3* scale, std::uint16_t preset) {
    frame_ = CreateFrame("BullFrm");
    TMesh8 quad = TEffect::LoadMesh("particle_mesh.msh");
    effect_util::CheckLayout(quad, 4, TEffect::GetFolder() + "particle_mesh.msh");
    quad.SetMaterialPreset(preset);
    quad.SetName("BullMsh");
    // The texture goes on the first material, if the quad has one.
    if (TMaterial8* material = quad.EditMaterial(0)) material->SetTexture(TTexture8::Load(texture));
    frame_->AddMesh(quad);
    mesh_ = frame_->FindMesh("BullMsh", false);
    // Scaling is applied to the mesh the frame holds, after it was added.
    if (scale) mesh_->ScaleVertices(*scale);
}

void TShotBullet::BuildMesh(const std::string& meshFile, const D3DXVECTOR3* scale, std::uint16_t preset) {
    frame_ = CreateFrame("BullFrm");
    TMesh8 mesh = TEffect::LoadMesh(meshFile);
    mesh.SetMaterialPreset(preset);
    mesh.SetName("BullMsh");
    frame_->AddMesh(mesh);
    mesh_ = frame_->FindMesh("BullMsh", false);
    if (scale) mesh_->ScaleVertices(*scale);
}

void TShotBullet::SetCell(float u, float v, float size) {
    BYTE* bytes = mesh_->LockVertices(0);
    if (!bytes) return;
    auto* vertex = reinterpret_cast<effect_util::Vertex*>(bytes);
    // Vertex 0 takes the far corner (u + size, v + size), vertex 2 the near corner (u, v), and
    // vertices 1 and 3 the other two.
    const float uv[4][2] = {{u + size, v + size}, {u + size, v}, {u, v}, {u, v + size}};
    for (int i = 0; i < 4; ++i) {
        vertex[i].u = uv[i][0];
        vertex[i].v = uv[i][1];
    }
    mesh_->UnlockVertices(0, false);
}

void TShotBullet::Attach(TFrame8* parent, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                         const float colour[4]) {
    if (parent) parent->AddChild(frame_);
    if (position) frame_->SetWorldPosition(*position);
    // Aimed along the direction, with +Y as the up vector.
    if (direction) frame_->SetDirection(*direction, D3DXVECTOR3(0, 1, 0));
    mesh_->SetMaterialColor(colour[0], colour[1], colour[2], colour[3]);
    for (int i = 0; i < 4; ++i) colour_[i] = colour[i];
}

D3DXVECTOR3* TShotBullet::GetPosition(D3DXVECTOR3* out) const {
    frame_->GetWorldPosition(out);
    return out;
}

void TShotBullet::SetPosition(const D3DXVECTOR3* position) { frame_->SetWorldPosition(*position); }

// Moved far from the scene rather than detached, so it stays in its frame.
void TShotBullet::Hide() { frame_->SetPositionXYZ(-1000, -1000, -1000); }

TTexturedBullet::TTexturedBullet(const std::string& texture, const D3DXVECTOR3* scale, std::uint16_t preset,
                                 bool atlas, std::uint32_t& counter) {
    BuildTextured(texture, scale, preset);
    const std::uint32_t c = counter++;
    cellTick_ = c;
    if (atlas) {
        const std::uint32_t n = c & 3u;
        // The low two bits pick the cell: counter 6 gives n = 2, so u = 0.5 and v = 0.
        SetCell(static_cast<float>(n >> 1) * 0.5f, static_cast<float>(n & 1u) * 0.5f, 0.5f);
    } else {
        // Every other bullet one whole texture over: the same picture under wrapped addressing.
        SetCell(static_cast<float>(c & 1u), 0, 1);
    }
}

void TTexturedBullet::NextCell() {
    const std::uint32_t t = cellTick_++;
    const float a = (t % 2 == 0) ? 0.5f : 0.0f;
    // Successive ticks cycle through the cells (0, 0.5), (0.5, 0), (0.5, 0.5) and (0, 0); at tick
    // 0, t - 1 wraps to all bits set, so b is 0.
    const float b = ((t - 1) & 2u) == 0 ? 0.5f : 0.0f;
    SetCell(b, a, 0.5f);
}

std::uint32_t& TAddBullet::Counter() { return TClassCounter<TAddBullet>::Count(); }
// Additive kinds use preset 4000 and alpha kinds 2300; only the anim kinds pass true for the
// atlas.
TAddBullet::TAddBullet(const std::string& texture, const D3DXVECTOR3* scale)
    : TTexturedBullet(texture, scale, 4000, false, Counter()) {}
TAddBullet::~TAddBullet() = default;

std::uint32_t& TAlphaBullet::Counter() { return TClassCounter<TAlphaBullet>::Count(); }
TAlphaBullet::TAlphaBullet(const std::string& texture, const D3DXVECTOR3* scale)
    : TTexturedBullet(texture, scale, 2300, false, Counter()) {}
TAlphaBullet::~TAlphaBullet() = default;

std::uint32_t& TAddAnimBullet::Counter() { return TClassCounter<TAddAnimBullet>::Count(); }
TAddAnimBullet::TAddAnimBullet(const std::string& texture, const D3DXVECTOR3* scale)
    : TTexturedBullet(texture, scale, 4000, true, Counter()) {}
TAddAnimBullet::~TAddAnimBullet() = default;

std::uint32_t& TAlphaAnimBullet::Counter() { return TClassCounter<TAlphaAnimBullet>::Count(); }
TAlphaAnimBullet::TAlphaAnimBullet(const std::string& texture, const D3DXVECTOR3* scale)
    : TTexturedBullet(texture, scale, 2300, true, Counter()) {}
TAlphaAnimBullet::~TAlphaAnimBullet() = default;

TMeshBullet::TMeshBullet(const std::string& meshFile, const D3DXVECTOR3* scale) { BuildMesh(meshFile, scale, 4000); }
TMeshBullet::~TMeshBullet() = default;

// The drop kind differs from the mesh kind only in its preset, 1200 instead of 4000.
TDropBullet::TDropBullet(const std::string& meshFile, const D3DXVECTOR3* scale) { BuildMesh(meshFile, scale, 1200); }
TDropBullet::~TDropBullet() = default;
