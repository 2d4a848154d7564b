/*
 * Builds each lightning bolt from the same ribbon mesh and animates it on the CPU. The constructor
 * loads thunder.msh once per bolt, derives the joint count from the face count and checks the
 * strip. It then rewrites every vertex into a straight ribbon 0.4 wide that fades toward the top,
 * and rewrites the indices as a plain sequence. The joint map from the first bolt is shared with
 * every clone. Start captures the scene and camera frames. Each OnTick ends the effect once its
 * hit volume is gone or inactive, shakes every bolt's joints sideways, moves the root by the
 * velocity and turns it to the camera.
 */
#include "MainCode/Effect/TThunderEffect.h"

#include <cmath>
#include <cstdio>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/THitVolume.h"
#include "pro_common/code/TCommon/my_error.h"

namespace effect_util {

// Joint 0 is the bottom edge and the last joint the top edge. Inner joint k starts at l = 2 + 6(k
// - 1), so k = 1 groups {2, 4, 6} left and {5, 7, 9} right, and k = 2 groups {8, 10, 12} and {11,
// 13, 15}. With c = 12 the top joint is {8, 8, 10, 11, 11, 11}.
std::vector<TThunderEffect::Joint> RibbonJoints(int jointCount, int c) {
    std::vector<TThunderEffect::Joint> joints(static_cast<std::size_t>(jointCount));
    const auto at = [](int i) { return static_cast<std::uint16_t>(i); };
    for (int k = 0; k < jointCount; ++k) {
        if (k == 0) {
            joints[k] = {0, 0, 0, 1, 1, 3};
        } else if (k == jointCount - 1) {
            joints[k] = {at(c - 4), at(c - 4), at(c - 2), at(c - 1), at(c - 1), at(c - 1)};
        } else {
            const int l = 2 + 6 * (k - 1);
            joints[k] = {at(l), at(l + 2), at(l + 4), at(l + 3), at(l + 5), at(l + 7)};
        }
    }
    return joints;
}

// For example, 3 joints need at least 10 vertices, because the inner joint reaches vertex 9; fewer
// than 2 joints is always refused.
void CheckRibbon(const TMesh8& mesh, int jointCount, const std::string& what) {
    CheckLayout(mesh, 4, what);
    // The inner joints reach vertex 6 (N - 2) + 3.
    if (jointCount < 2 || 6 * jointCount - 9 >= mesh.GetVertexCount())
        THROW_MY_ERROR(what + ": a ribbon of " + std::to_string(mesh.GetFaceCount()) + " faces needs " +
                       std::to_string(std::max(6 * jointCount - 8, 4)) + " vertices, it has " +
                       std::to_string(mesh.GetVertexCount()));
}

}  // namespace effect_util

namespace {

// There are two triangles per quad and one more joint than quads, so 20 faces give 11 joints. The
// mask keeps the low 15 bits of the quad count.
int JointCountOf(const TMesh8& mesh) { return ((mesh.GetFaceCount() / 2) & 0x7FFF) + 1; }

// Bolt i is named ThunderMsh followed by i, e.g. ThunderMsh0. The same names find the meshes again
// here and in the copy constructor.
std::string BoltName(unsigned i) {
    char name[32];
    std::snprintf(name, sizeof name, "ThunderMsh%lu", static_cast<unsigned long>(i));
    return name;
}

}  // namespace

TThunderEffect::TThunderEffect(const std::string& modelName, unsigned boltCount, float fadeInEnd, float fadeInStep,
                               float holdEnd, float holdStep, int loops, float fadeOutEnd, float fadeOutStep)
    : TModelEffect(modelName, fadeInEnd, fadeInStep, holdEnd, holdStep, loops, fadeOutEnd, fadeOutStep),
      boltCount_(boltCount) {
    SetRoot(CreateFrame("ThunderRoot"));
    const std::string file = GetFolder() + "thunder.msh";
    for (unsigned i = 0; i < boltCount; ++i) {
        TMesh8 bolt = TMesh8::Load(file);
        const int n = JointCountOf(bolt);
        effect_util::CheckRibbon(bolt, n, file);
        const int c = bolt.GetVertexCount();
        const int indexCount = 3 * bolt.GetFaceCount();
        // The index buffer is rewritten to 0, 1, 2 and so on, one vertex per index, so it must not
        // name more vertices than the mesh has.
        if (indexCount > c)
            THROW_MY_ERROR(file + ": " + std::to_string(indexCount) + " indices over " + std::to_string(c) +
                           " vertices");
        // The shared map comes from the first bolt; each bolt still builds its own copy for the
        // vertex pass below.
        if (!jointMap_) {
            jointCount_ = n;
            jointMap_ = TCountedPtr<std::vector<Joint>>(new std::vector<Joint>(effect_util::RibbonJoints(n, c)));
        }
        const std::vector<Joint> joints = effect_util::RibbonJoints(n, c);
        if (BYTE* bytes = bolt.LockVertices(0)) {
            auto* v = reinterpret_cast<effect_util::Vertex*>(bytes);
            // A joint's six vertices share one height and one colour. Alpha falls from 255 at the
            // bottom, and with n = 10, joint 5 gets 127. Height y runs from 0.2 up to 9.8(n-1)/n +
            // 0.2, which is 9.02 for n = 10. The left three sit at x = -0.2 with u = 0 and the
            // right three at 0.2 with u = 1; v is the joint's fraction.
            for (int k = 0; k < n; ++k) {
                const float fraction = static_cast<float>(k) / static_cast<float>(n);
                const auto alpha = static_cast<unsigned>((1.0f - fraction) * 255.0f);
                for (int side = 0; side < 6; ++side) {
                    effect_util::Vertex& vertex = v[joints[k][side]];
                    const bool left = side < 3;
                    vertex.colour = (alpha << 24) | 0x00FFFFFFu;
                    vertex.x = left ? -0.2f : 0.2f;
                    vertex.y = static_cast<float>(k) * 9.8f / static_cast<float>(n) + 0.2f;
                    vertex.u = left ? 0.0f : 1.0f;
                    vertex.v = fraction;
                }
            }
            bolt.UnlockVertices(0, true);
        }
        if (WORD* indices = bolt.LockIndices()) {
            for (int i = 0; i < indexCount; ++i) indices[i] = static_cast<WORD>(i);
            bolt.UnlockIndices();
        }
        bolt.SetName(BoltName(i));
        GetRoot()->AddMesh(bolt);
    }
    // Pointers are taken from the root by name once all bolts are added; these are the meshes
    // JitterBolt edits.
    for (unsigned i = 0; i < boltCount; ++i) bolts_.push_back(GetRoot()->FindMesh(BoltName(i), false));
    // The jitter bands are cut at 30% and 70% of the joints, so 10 joints give 3 and 7.
    band1_ = static_cast<int>(static_cast<float>(jointCount_) * 0.3f);
    band2_ = static_cast<int>(static_cast<float>(jointCount_) * 0.7f);
    bandN_ = jointCount_;
}

TThunderEffect::TThunderEffect(const TThunderEffect& prototype)
    : TModelEffect(prototype),
      boltCount_(prototype.boltCount_),
      jointCount_(prototype.jointCount_),
      jointMap_(prototype.jointMap_),
      band1_(prototype.band1_),
      band2_(prototype.band2_),
      bandN_(prototype.bandN_) {
    // The root cloned by the base copy is replaced by a fresh one holding mirrored clones of the
    // prototype's bolts. The joint map is shared, not rebuilt.
    SetRoot(CreateFrame("ThunderRoot"));
    for (unsigned i = 0; i < boltCount_; ++i) GetRoot()->AddMesh(prototype.bolts_[i]->CloneMirrored(0));
    for (unsigned i = 0; i < boltCount_; ++i) bolts_.push_back(GetRoot()->FindMesh(BoltName(i), false));
}

TThunderEffect::~TThunderEffect() = default;

void TThunderEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                           TFieldScene* scene, const float colour[4]) {
    TModelEffect::Start(serial, position, direction, parent, scene, colour);
    // Without a camera frame, OnTick skips facing the camera.
    sceneFrame_ = scene ? scene->GetSceneFrame() : nullptr;
    cameraFrame_ = effect_util::CameraFrameOf(scene);
}

void TThunderEffect::SetRenderPreset() { GetRoot()->SetMaterialPreset(2300, true, false); }

void TThunderEffect::SetVelocity(const D3DXVECTOR3* velocity) {
    // A null velocity keeps the previous one.
    if (velocity) velocity_ = *velocity;
}

void TThunderEffect::SetHitVolume(const TCountedPtr<THitVolume>& volume) {
    if (volume) hitVolume_ = volume;
}

void TThunderEffect::SetParticles(TJitterParticleEffect* particles) {
    particles_ = TEffectHandle<TJitterParticleEffect>(particles);
}

void TThunderEffect::OnTick() {
    // This is tested every tick, so the end request and the particles' switch repeat each tick
    // once the volume is gone. The request is acted on by StepLoopUntilEnd, the step used when
    // loops is -1.
    if (!hitVolume_ || !hitVolume_->IsActive()) {
        RequestEnd();
        if (TJitterParticleEffect* particles = particles_.Get())
            particles->SetUpdateStep(&TJitterParticleEffect::FadeRgbAndJitter);
    }
    for (TMesh8* bolt : bolts_) JitterBolt(bolt);
    // The root drifts by velocity each tick before it is turned toward the camera.
    GetRoot()->AddPosition(velocity_.x, velocity_.y, velocity_.z);
    if (cameraFrame_) GetRoot()->LookAtFrame(sceneFrame_, cameraFrame_, 12);
}

void TThunderEffect::JitterBolt(TMesh8* bolt) {
    BYTE* bytes = bolt->LockVertices(0);
    if (!bytes) return;
    auto* v = reinterpret_cast<effect_util::Vertex*>(bytes);
    const std::vector<Joint>& joints = *jointMap_;
    // Each side of a joint moves as one: the three left vertices get one new x and the three right
    // another, so the triangles around the joint stay joined.
    for (int k = 1; k <= jointCount_ - 2; ++k) {
        const Joint& joint = joints[static_cast<std::size_t>(k - 1)];
        // The divisor depends on the band. With 10 joints, k from 1 to 3 uses 500, 4 to 7 uses
        // 200, and k = 8 uses 400.
        const float divisor = k <= band1_ ? 500.0f : (k <= band2_ ? 200.0f : 400.0f);
        float s = TRandom::JitterStep(divisor);
        float x = v[joint[0]].x;
        // The left edge starts at -0.2. Its step is forced rightward once it is past -0.4 and
        // leftward once it is past 0, so it is pushed back whenever it strays.
        if (x < -0.4f) {
            s = std::fabs(s);
        } else if (x > 0) {
            s = -std::fabs(s);
        }
        x += s;
        for (int i = 0; i < 3; ++i) v[joint[i]].x = x;
        s = TRandom::JitterStep(divisor);
        // The right edge mirrors this: it is pushed back left beyond 0.4 and right below 0.
        x = v[joint[3]].x;
        if (x > 0.4f) {
            s = -std::fabs(s);
        } else if (x < 0) {
            s = std::fabs(s);
        }
        x += s;
        for (int i = 3; i < 6; ++i) v[joint[i]].x = x;
    }
    bolt->UnlockVertices(0, true);
}
