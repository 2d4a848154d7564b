/*
 * Exercises smash effects, which are meshes that break into one fragment per face, and the mesh
 * effects built on them, through the effect fixture's manager. A mesh effect waits out its
 * duration, or until a held target is released or gone. It then launches its owner's attack and
 * sound, spawns its end effects and shatters. The fragments move from the next update, and the
 * effect ends once its fading colour drops below zero. Other tests check the inverse kind, the
 * fragment velocities for each kind, and that faces with no usable direction give no NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "tools/MeshWriter.h"

namespace kvtest {
namespace {

class SmashEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
    }
    // Id 1: a mesh effect of 40 ticks that launches attack 77 with sound 506 for its owner.
    TMeshEffect* Mesh(std::uint32_t duration, bool alpha = true, int kind = 2) {
        const D3DXVECTOR3 offset(0, 0.5f, 0), scale(1, 1, 1);
        manager->Register(1, new TMeshEffect("earthfang.msh", 506, duration, 1, 0.02f, 0.001f, 0.25f, kind, alpha, 77,
                                             &offset, &scale));
        return static_cast<TMeshEffect*>(Spawn(1, D3DXVECTOR3(2, 0, 3)));
    }
    static D3DXVECTOR3 Vertex0(TMesh8* mesh) {
        // Reads the first vertex through a read-only lock, so the fragment motion can be compared
        // before and after an update.
        const auto* v = reinterpret_cast<const effect_util::Vertex*>(mesh->LockVerticesReadOnly(0));
        return D3DXVECTOR3(v->x, v->y, v->z);
    }
};

TEST_F(SmashEffectTest, AWaitOfOneTickSpawnsTheEndEffectsAndLaunchesAtOnceThenShatters) {
    FakeCharacter owner(5);
    TFrame8 reference("ref", D3DXMATRIX(), nullptr);
    owner.reference = &reference;
    // Id 2: what the mesh leaves behind.
    const D3DXVECTOR3 none(0, 0, 0);
    // Id 2 is a plain smash effect that is spawned only as the end effect.
    manager->Register(2, new TSmashEffect("ring02_mesh.msh", 100, 1, 0, 0, 0.1f, 0, false, &none));
    TMeshEffect* mesh = Mesh(1);
    mesh->SetOwnerId(5);
    const D3DXVECTOR3 endOffset(0, 0, 1), endScale(1, 1, 1), nearer(0, 0, 0.5f);
    const RGBA white{1, 1, 1, 1};
    // There are two end effects of the same id at different offsets, so their positions show that
    // each one is placed by its own offset.
    mesh->AddEndEffect(2, &endOffset, &endScale, &white);
    mesh->AddEndEffect(2, &nearer, &endScale, &white);
    const D3DXVECTOR3 before = Vertex0(mesh->GetMesh());

    // With a duration of 1, this first update already ends the wait.
    manager->Update();
    EXPECT_TRUE(mesh->IsShattering());
    // The live list holds the mesh itself plus the two end effects. Skipping the first live entry
    // leaves the end effects in the order they were added.
    ASSERT_EQ(manager->GetLiveCount(), 3u) << "the end effects";
    D3DXVECTOR3 first, second;
    (++manager->GetLive().begin())->Get()->GetRoot()->GetWorldPosition(&first);
    manager->GetLive().back()->GetRoot()->GetWorldPosition(&second);
    EXPECT_EQ(first, D3DXVECTOR3(2, 0, 4)) << "one unit along the mesh's third axis, in the order added";
    EXPECT_EQ(second, D3DXVECTOR3(2, 0, 3.5f));
    ASSERT_EQ(owner.attacks.size(), 1u);
    EXPECT_EQ(owner.attacks[0].attackId, 77);
    EXPECT_EQ(owner.attacks[0].frame, &reference);
    // This is the spawn point (2, 0, 3) plus the mesh's offset (0, 0.5, 0).
    EXPECT_EQ(owner.attacks[0].position, D3DXVECTOR3(2, 0.5f, 3));
    EXPECT_EQ(owner.sounds, std::vector<int>{506});
    EXPECT_EQ(Vertex0(mesh->GetMesh()), before) << "the fragments move from the next update";

    manager->Update();
    EXPECT_NE(Vertex0(mesh->GetMesh()), before);
    // 1 fades by 0.25 a tick: the fifth shattering tick takes it below 0.
    EXPECT_EQ(UpdatesUntilEnd(mesh), 4);
    EXPECT_EQ(owner.attacks.size(), 1u) << "launched once";
}

TEST_F(SmashEffectTest, FollowsItsTargetAndShattersWithoutEndEffectsWhenTheTargetGoes) {
    FakeCharacter owner(5);
    // The target is kept on the heap so it can be destroyed partway through with reset.
    auto target = std::make_unique<FakeCharacter>(6);
    // A held target keeps the mesh waiting, even though its 40 ticks are far from over.
    target->held = true;
    target->GetFrame()->SetPositionXYZ(7, 1, 1);
    TMeshEffect* mesh = Mesh(40);
    mesh->SetOwnerId(5);
    mesh->SetTargetId(6);
    const D3DXVECTOR3 offset(0, 0, 0), scale(1, 1, 1);
    const RGBA white{1, 1, 1, 1};
    mesh->AddEndEffect(1, &offset, &scale, &white);
    manager->Update();
    D3DXVECTOR3 at;
    mesh->GetRoot()->GetPosition(&at);
    // The mesh takes the target's frame position instead of keeping its own spawn point.
    EXPECT_EQ(at, D3DXVECTOR3(7, 1, 1));
    EXPECT_TRUE(owner.attacks.empty()) << "waits while the target is held";
    target.reset();
    // With the target gone, the mesh shatters on this update but spawns no end effect.
    manager->Update();
    EXPECT_TRUE(mesh->IsShattering());
    EXPECT_EQ(owner.attacks.size(), 1u) << "the attack still goes";
    EXPECT_EQ(manager->GetLiveCount(), 1u) << "no end effect";
}

TEST_F(SmashEffectTest, AReleasedTargetEndsTheWaitAndAnAbsentOwnerOnlySkipsTheAttack) {
    FakeCharacter target(6);
    TMeshEffect* mesh = Mesh(40);
    mesh->SetOwnerId(9);  // nobody
    mesh->SetTargetId(6);
    target.held = false;
    // Releasing the target ends the 40-tick wait at once. With no owner found, the launch is still
    // marked done, but no attack is recorded on anyone.
    manager->Update();
    EXPECT_TRUE(mesh->IsShattering());
    EXPECT_TRUE(mesh->HasLaunched());
    EXPECT_TRUE(target.attacks.empty());
}

TEST_F(SmashEffectTest, AnAdditiveMeshEndsOnItsColourAndNeverOnAlpha) {
    // Passing alpha = false makes the mesh additive, so its end is judged on its colour.
    TMeshEffect* mesh = Mesh(1, false);
    const float colour[4] = {1, 0.5f, 1, 0};
    const D3DXVECTOR3 forward(0, 0, 1), at(0, 0, 0), unit(1, 1, 1);
    // Spawns a second copy of id 1 with its own colour (1, 0.5, 1, 0).
    TEffect* reddish = manager->Spawn(1, &at, &forward, root.Get(), scene.get(), colour, &unit);
    // Green reaches below 0 on the third shattering tick; the zero alpha never counts.
    EXPECT_EQ(UpdatesUntilEnd(reddish), 1 + 3);
    // The mesh spawned without a colour starts at 1, which needs five steps of 0.25 to go below 0.
    EXPECT_EQ(UpdatesUntilEnd(mesh), 1 + 5);
}

TEST_F(SmashEffectTest, TheInverseKindWaitsOneTickDrawsInvertedAndKeepsItsColour) {
    const D3DXVECTOR3 none(0, 0, 0), scale(1, 1, 1);
    // Passing kInverse as the duration selects the inverse kind, and the effect then reports a
    // duration of 1.
    manager->Register(1, new TMeshEffect("board01.msh", 505, TSmashEffect::kInverse, 1, 0.1f, 0, 0.25f, 2, false, 0,
                                         &none, &scale));
    auto* board = static_cast<TMeshEffect*>(Spawn(1));
    EXPECT_TRUE(board->IsInverse());
    EXPECT_EQ(board->GetDuration(), 1u);
    // The inverse kind puts preset code 5000 on the mesh's material.
    EXPECT_EQ(board->GetMesh()->GetMaterial(0)->GetPresetCode(), 5000);
    manager->Update();
    EXPECT_TRUE(board->IsShattering());
    manager->Update();
    // After one shattering update the emissive red has not faded at all.
    EXPECT_FLOAT_EQ(board->GetMesh()->GetMaterial(0)->GetMaterial().Emissive.r, 1.0f);
}

TEST_F(SmashEffectTest, FragmentsFlyOutFromTheCentreAlongTheFaceOrAtRandomAtTheGivenSpeed) {
    const D3DXVECTOR3 scale(1, 1, 1);
    for (int kind : {0, 1, 2}) {
        TSmashEffect smash("ice01_mesh.msh", 1, 1, 0.5f, 0, 0.1f, kind, false, &scale);
        // Every face gets one fragment, and for kinds 0 to 2 each fragment moves at the given
        // speed of 0.5.
        ASSERT_EQ(smash.GetFragments().size(), smash.GetMesh()->GetFaceCount());
        for (const TSmashFragment& f : smash.GetFragments())
            EXPECT_NEAR(D3DXVec3Length(&f.velocity), 0.5f, 1e-5f) << "kind " << kind;
    }
    // Kind 3 gives the fragments no velocity at all.
    TSmashEffect still("ice01_mesh.msh", 1, 1, 0.5f, 0, 0.1f, 3, false, &scale);
    EXPECT_EQ(still.GetFragments()[0].velocity, D3DXVECTOR3(0, 0, 0));
}

TEST_F(SmashEffectTest, AFaceThroughTheCentreGetsNoDirectionRatherThanNaN) {
    // One face whose centroid is the centre of the mesh's bounds, one degenerate face.
    TMeshFileData data;
    data.name = "flat";
    data.materials.push_back(kvtools::MakeMaterial("m", 1, 1, 1, 1));
    // The four vertices lie on the axes, so the mesh's bounds are centred on the origin.
    kvtools::AddKey(data, {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
    kvtools::AddFace(data, 0, 1, 1, 0);
    kvtools::AddFace(data, 2, 3, 3, 0);
    // The mesh is written under the fixture's effect folder, so the constructor below finds it by
    // its bare name.
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/flat.msh", kvtools::BuildMesh(data)));
    const D3DXVECTOR3 scale(1, 1, 1);
    // Only kinds 0 and 1 are run here. Every component of each fragment's velocity must be a
    // number.
    for (int kind : {0, 1}) {
        TSmashEffect smash("flat.msh", 1, 1, 0.5f, 0, 0.1f, kind, false, &scale);
        for (const TSmashFragment& f : smash.GetFragments()) {
            EXPECT_FALSE(std::isnan(f.velocity.x) || std::isnan(f.velocity.y) || std::isnan(f.velocity.z));
        }
    }
}

}  // namespace
}  // namespace kvtest
