/*
 * Builds particle bursts as one root frame with a frame per particle. Each particle frame holds
 * either its own quad copy, whose UVs come from a per-class counter, or one shared mesh. Start
 * draws a random start and end point for each particle within its boxes and derives a per-tick
 * colour change. Update then moves every particle linearly by progress, turns it toward the camera
 * and fades the root until progress passes 1. The alpha and additive subclasses differ only in
 * their material preset, the channels they apply and the channel steps they keep.
 */
#include "MainCode/Effect/TParticleEffect.h"

#include <algorithm>
#include <cstring>

#include "MainCode/Effect/TClassCounter.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

namespace {

constexpr unsigned kQuadVertices = 4;

// Writes the texture coordinates of the quad's four vertices.
void SetQuadUv(TMesh8& quad, const float (&uv)[4][2]) {
    // A failed lock leaves the quad's UVs unchanged.
    BYTE* bytes = quad.LockVertices(0);
    if (!bytes) return;
    for (unsigned i = 0; i < kQuadVertices; ++i) {
        // This treats the bytes as effect_util::Vertex, the layout the constructor checks before
        // any copy is written.
        auto* v = reinterpret_cast<effect_util::Vertex*>(bytes) + i;
        v->u = uv[i][0];
        v->v = uv[i][1];
    }
    quad.UnlockVertices(0, false);
}

// min + (r mod w) x 0.01 with w the extent in whole hundredths; a box thinner than that on an
// axis gives its minimum.
float Draw(float min, float max) {
    const std::uint32_t r = TRandom::Next();
    // The extent is taken in whole hundredths and truncated. Min 0 and max 0.5 give w 50, so
    // results run from 0 to 0.49 in steps of 0.01. Min 0 and max 0.004 give w 0 and return min.
    const auto w = static_cast<std::uint32_t>(static_cast<std::int64_t>(max * 100.0f - min * 100.0f));
    if (w == 0) return min;
    return min + static_cast<float>(r % w) * 0.01f;
}

}  // namespace

TParticle::TParticle(const TParticle& other)
    : start(other.start), end(other.end), frame(other.frame ? other.frame->Clone(nullptr) : TCountedPtr<TFrame8>()) {}

TParticle& TParticle::operator=(const TParticle& other) {
    // Self-assignment returns early instead of re-cloning its own frame.
    if (this == &other) return *this;
    start = other.start;
    end = other.end;
    frame = other.frame ? other.frame->Clone(nullptr) : TCountedPtr<TFrame8>();
    return *this;
}

TParticleBurst::TParticleBurst(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                               const TEffectBox* startBox, const TEffectBox* endBox, float step,
                               const D3DXVECTOR3* scale, std::uint16_t preset, std::uint32_t& counter)
    : TEffect(CreateFrame("ParticleMain")), step_(step), startBox_(*startBox), endBox_(*endBox), count_(count) {
    TMesh8 quad = LoadMesh("particle_mesh.msh");
    // The loaded mesh is checked against the four-vertex quad layout, naming the file, before any
    // UVs are written.
    effect_util::CheckLayout(quad, kQuadVertices, GetFolder() + "particle_mesh.msh");
    if (scale) quad.ScaleVertices(*scale);
    quad.SetMaterialPreset(preset);
    if (TMaterial8* material = quad.EditMaterial(0)) material->SetTexture(TTexture8::Load(texture));
    // Zero cells on an axis count as one, so the cell divisions below never divide by zero.
    const unsigned rows = std::max(cellsA, 1u), columns = std::max(cellsB, 1u);
    particles_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // Each particle gets its own quad copy so its UVs can differ. The counter advances once
        // per particle and carries over to later bursts of the same class.
        TMesh8 copy = quad.CloneMirrored(0);
        const std::uint32_t n = counter % (rows + columns);
        const float a = static_cast<float>(n % rows), b = static_cast<float>(n / columns);
        const float fr = static_cast<float>(rows), fc = static_cast<float>(columns);
        const float uv[4][2] = {{(b + 1) / fc, (a + 1) / fr}, {(b + 1) / fc, a / fr}, {b / fc, a / fr}, {b / fc, (a + 1) / fr}};
        SetQuadUv(copy, uv);
        TParticle particle;
        particle.frame = CreateFrame("");
        particle.frame->AddMesh(copy);
        particles_.push_back(particle);
        ++counter;
    }
}

TParticleBurst::TParticleBurst(const std::string& meshName, unsigned count, const TEffectBox* startBox,
                               const TEffectBox* endBox, float step, const D3DXVECTOR3* scale)
    : TEffect(CreateFrame("ParticleMain")), step_(step), startBox_(*startBox), endBox_(*endBox), count_(count) {
    TMesh8 mesh = LoadMesh(meshName);
    if (scale) mesh.ScaleVertices(*scale);
    // This form always applies preset 4000, whatever the class, and never advances a counter.
    mesh.SetMaterialPreset(4000);
    particles_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        TParticle particle;
        particle.frame = CreateFrame("");
        particle.frame->AddMesh(mesh);
        particles_.push_back(particle);
    }
}

// The root is cloned, and the particle frames are cloned through TParticle's copy. Each cloned
// particle frame is then added to the new root.
TParticleBurst::TParticleBurst(const TParticleBurst& prototype)
    : TEffect(prototype.GetRoot()->Clone(nullptr)),
      step_(prototype.step_),
      particles_(prototype.particles_),
      startBox_(prototype.startBox_),
      endBox_(prototype.endBox_),
      count_(prototype.count_) {
    for (TParticle& particle : particles_) GetRoot()->AddChild(particle.frame);
}

TParticleBurst::~TParticleBurst() = default;

void TParticleBurst::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                           TFieldScene* scene, const float colour[4]) {
    TEffect::Start(serial, position, direction, parent, scene, colour);
    // FaceCamera does nothing whenever no camera frame was found here.
    sceneFrame_ = scene ? scene->GetSceneFrame() : nullptr;
    cameraFrame_ = effect_util::CameraFrameOf(scene);
    for (TParticle& p : particles_) {
        // Boxes are sampled axis by axis, each from its minimum upward in 0.01 steps.
        p.start.x = Draw(startBox_.min.x, startBox_.max.x);
        p.start.y = Draw(startBox_.min.y, startBox_.max.y);
        p.start.z = Draw(startBox_.min.z, startBox_.max.z);
        p.end.x = Draw(endBox_.min.x, endBox_.max.x);
        p.end.y = Draw(endBox_.min.y, endBox_.max.y);
        p.end.z = Draw(endBox_.min.z, endBox_.max.z);
    }
    // Each tick removes step times the start colour, so a kept channel reaches zero about when
    // progress reaches 1. For example, a step of 0.1 and an alpha of 1 lower alpha by 0.1 a tick.
    for (int i = 0; i < 4; ++i) colourStep_[i] = step_ * colour_[i];
    KeepColourStep(colourStep_);
    ApplyColour();
}

void TParticleBurst::FaceCamera(TFrame8* frame) const {
    if (cameraFrame_) frame->LookAtFrame(sceneFrame_, cameraFrame_, 12);
}

bool TParticleBurst::Update() {
    for (int i = 0; i < 4; ++i) colour_[i] -= colourStep_[i];
    ApplyColour();
    // Progress rises before positioning, so the first frame already sits one step along. At
    // progress 0.3, a particle going from (0,0,0) to (10,0,0) sits at (3,0,0).
    progress_ += step_;
    for (TParticle& p : particles_) {
        p.frame->SetPosition(p.start + progress_ * (p.end - p.start));
        FaceCamera(p.frame.Get());
    }
    // Kill happens only once progress exceeds 1, so the final positions can lie slightly past the
    // end points.
    if (progress_ > 1.0f) Kill();
    return IsAlive();
}

// Each class has its own counter, so alpha and additive bursts pick texture cells independently.
std::uint32_t& TParticleEffect::Counter() { return TClassCounter<TParticleEffect>::Count(); }

TParticleEffect::TParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                                 const TEffectBox* startBox, const TEffectBox* endBox, float step,
                                 const D3DXVECTOR3* scale)
    : TParticleBurst(texture, cellsA, cellsB, count, startBox, endBox, step, scale, 2300, Counter()) {}

TParticleEffect::~TParticleEffect() = default;

void TParticleEffect::SetRenderPreset() { GetRoot()->SetMaterialPreset(2300, true, false); }

// The alpha burst applies alpha only, and its KeepColourStep zeroes the RGB steps to match.
void TParticleEffect::ApplyColour() { GetRoot()->SetMaterialAlpha(colour_[3], true, false); }

void TParticleEffect::KeepColourStep(float colourStep[4]) { colourStep[0] = colourStep[1] = colourStep[2] = 0; }

std::uint32_t& TAddParticleEffect::Counter() { return TClassCounter<TAddParticleEffect>::Count(); }

TAddParticleEffect::TAddParticleEffect(const std::string& texture, unsigned cellsA, unsigned cellsB, unsigned count,
                                       const TEffectBox* startBox, const TEffectBox* endBox, float step,
                                       const D3DXVECTOR3* scale)
    : TParticleBurst(texture, cellsA, cellsB, count, startBox, endBox, step, scale, 4000, Counter()) {}

TAddParticleEffect::TAddParticleEffect(const std::string& meshName, unsigned count, const TEffectBox* startBox,
                                       const TEffectBox* endBox, float step, const D3DXVECTOR3* scale)
    : TParticleBurst(meshName, count, startBox, endBox, step, scale) {}

TAddParticleEffect::~TAddParticleEffect() = default;

// The additive burst applies RGB only, darkening toward black. Its alpha step is zeroed, so alpha
// is left alone.
void TAddParticleEffect::ApplyColour() { GetRoot()->SetMaterialRGB(colour_[0], colour_[1], colour_[2], true, false); }

void TAddParticleEffect::KeepColourStep(float colourStep[4]) { colourStep[3] = 0; }
