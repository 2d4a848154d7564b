/*
 * Checks particle bursts. Each particle gets a random point in a start box and one in an end box,
 * both in the burst's own frame, and moves linearly between them as progress rises by a fixed
 * step. The additive kind fades its colour to black and keeps its alpha, while the alpha kind
 * keeps its colour and fades its alpha. The jitter kind trembles until switched to a fading step.
 * Texture cells go to particles in turn from a static counter shared by every effect, and a
 * particle mesh that is not a four-cornered quad is refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TParticleEffect.h"
#include "MainCode/Effect/TShotEffect.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/MeshWriter.h"

namespace kvtest {
namespace {

class ParticleEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
    }
    static const TMaterial8* Material(const TParticle& p) { return p.frame->GetMeshes()[0].GetMaterial(0); }
    // The (u, v) of vertex 2 of the particle's quad: its cell's offset.
    static std::pair<float, float> Cell(const TParticle& p) {
        const auto* v = reinterpret_cast<const effect_util::Vertex*>(p.frame->GetMeshes()[0].LockVerticesReadOnly(0));
        return {v[2].u, v[2].v};
    }
    // Particles start within 0.1 of the origin and end within 1 of it on each axis.
    const TEffectBox small{D3DXVECTOR3(-0.1f, -0.1f, -0.1f), D3DXVECTOR3(0.1f, 0.1f, 0.1f)};
    const TEffectBox unit{D3DXVECTOR3(-1, -1, -1), D3DXVECTOR3(1, 1, 1)};
    const D3DXVECTOR3 scale{1, 1, 1};
};

TEST_F(ParticleEffectTest, ABurstFliesFromItsStartBoxToItsEndBoxAndEndsWhenProgressPassesOne) {
    // A 2 by 2 texture grid, six particles, and a progress step of 0.04.
    manager->Register(1, new TAddParticleEffect("effect.ptx/fire", 2, 2, 6, &small, &unit, 0.04f, &scale));
    auto* burst = static_cast<TParticleBurst*>(Spawn(1, D3DXVECTOR3(3, 0, 0)));
    ASSERT_EQ(burst->GetParticles().size(), 6u);
    for (const TParticle& p : burst->GetParticles()) {
        // Each particle frame hangs off the burst's root, so the boxes are checked in local
        // coordinates even though the burst was spawned at (3, 0, 0).
        EXPECT_EQ(p.frame->GetParent(), burst->GetRoot().Get());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p.start[axis], -0.1f);
            EXPECT_LE(p.start[axis], 0.1f);
            EXPECT_GE(p.end[axis], -1.0f);
            EXPECT_LE(p.end[axis], 1.0f);
        }
    }
    // A 0.04 step needs 25 updates to carry progress to one.
    EXPECT_EQ(UpdatesUntilEnd(burst), 25);
    const TParticle& p = burst->GetParticles()[0];
    D3DXVECTOR3 at;
    p.frame->GetPosition(&at);
    // The position is start + progress * (end - start), using the final progress.
    const D3DXVECTOR3 expected = p.start + burst->GetProgress() * (p.end - p.start);
    EXPECT_NEAR(at.x, expected.x, 1e-5f);
    EXPECT_NEAR(Material(p)->GetMaterial().Emissive.r, 0.0f, 1e-5f) << "faded to black";
    EXPECT_FLOAT_EQ(Material(p)->GetMaterial().Emissive.a, 1.0f) << "the additive burst keeps its alpha";

    manager->Register(2, new TParticleEffect("effect.ptx/soil", 2, 2, 3, &small, &unit, 0.04f, &scale));
    auto* alpha = static_cast<TParticleBurst*>(Spawn(2));
    alpha->Update();
    EXPECT_FLOAT_EQ(Material(alpha->GetParticles()[0])->GetMaterial().Emissive.r, 1.0f) << "keeps its colour";
    // One update of the 0.04 step takes alpha from 1 to 0.96.
    EXPECT_FLOAT_EQ(Material(alpha->GetParticles()[0])->GetMaterial().Emissive.a, 0.96f);
    EXPECT_EQ(Material(alpha->GetParticles()[0])->GetPresetCode(), 2300);

    manager->Register(3, new TAddParticleEffect("effect.ptx/fire", 2, 2, 1, &small, &unit, 0, &scale));
    // With a zero step progress never moves, and 0 here marks no end within 500 updates.
    EXPECT_EQ(UpdatesUntilEnd(Spawn(3), 500), 0) << "no step, no end";
}

TEST_F(ParticleEffectTest, ParticlesTakeTheTextureCellsInTurn) {
    struct Restore {
        // The counter is static and shared by every particle effect, so it is put back when the
        // test ends.
        std::uint32_t saved = TParticleEffect::Counter();
        ~Restore() { TParticleEffect::Counter() = saved; }
    } restore;
    TParticleEffect::Counter() = 0;
    TParticleEffect atlas("effect.ptx/star", 2, 2, 5, &small, &unit, 0.04f, &scale);
    std::vector<std::pair<float, float>> cells;
    for (const TParticle& p : atlas.GetParticles()) cells.push_back(Cell(p));
    // On a 2 by 2 grid counters 0 to 3 walk v before u, and the fifth particle wraps back to the
    // first cell.
    EXPECT_EQ(cells, (std::vector<std::pair<float, float>>{{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}}));
    TParticleEffect whole("effect.ptx/smoke", 1, 1, 2, &small, &unit, 0.04f, &scale);
    EXPECT_EQ(Cell(whole.GetParticles()[0]), std::make_pair(1.0f, 0.0f)) << "counter 5: one texture over";
    EXPECT_EQ(Cell(whole.GetParticles()[1]), std::make_pair(0.0f, 0.0f));
    // Every particle built moves the counter on by one: 5 + 2 = 7.
    EXPECT_EQ(TParticleEffect::Counter(), 7u);
}

TEST_F(ParticleEffectTest, JitterTremblesUntilSwitchedToFading) {
    const D3DXVECTOR3 jitter(100, 100, 100);
    manager->Register(1, new TJitterParticleEffect("effect.ptx/thunder00", 1, 1, 4, &small, &unit, 0.25f, &jitter,
                                                   false, &scale));
    auto* j = static_cast<TJitterParticleEffect*>(Spawn(1));
    // The jitter step never ends the effect on its own.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(j->Update());
    D3DXVECTOR3 at;
    j->GetParticles()[0].frame->GetPosition(&at);
    EXPECT_NE(at, D3DXVECTOR3(0, 0, 0));
    EXPECT_LT(std::fabs(at.x), 50 * 0.64f + 1e-3f);
    j->SetUpdateStep(&TJitterParticleEffect::FadeRgbAndJitter);
    // With a step of 0.25 the fading step runs 5 updates, each taking 0.25 off green: 1 - 5 * 0.25
    // = -0.25.
    EXPECT_EQ(UpdatesUntilEnd(j), 5) << "counted from progress 0";
    EXPECT_NEAR(Material(j->GetParticles()[0])->GetMaterial().Emissive.g, -0.25f, 1e-5f);
}

TEST_F(ParticleEffectTest, AParticleQuadWithoutItsFourCornersIsRefused) {
    TMeshFileData data;
    data.name = "triangle";
    data.materials.push_back(kvtools::MakeMaterial("m", 1, 1, 1, 1));
    kvtools::AddKey(data, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    kvtools::AddFace(data, 0, 1, 2, 0);
    // Replaces the particle mesh file with a single triangle: three corners rather than four.
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/particle_mesh.msh", kvtools::BuildMesh(data)));
    EXPECT_THROW(TParticleEffect("effect.ptx/star", 2, 2, 1, &small, &unit, 0.04f, &scale), my_error);
    // Shot bullets refuse the same mesh.
    EXPECT_THROW(TAddShot("effect.ptx/star", 10, 1, true, &scale), my_error);
}

}  // namespace
}  // namespace kvtest
