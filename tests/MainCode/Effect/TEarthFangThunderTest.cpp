/*
 * Tests the earth-fang and thunder effects on a manager whose registry starts empty, so each test
 * registers the prototypes it needs. The fixture registers 211 as the fang's mesh effect and 54 as
 * its follow-up model. The fang test finds spawns by watching the manager's next serial rise
 * between updates. It stops when a handle to the fang turns null. The thunder tests pair a thunder
 * effect with a hit volume and a particle effect, then check where its bolts move, how far they
 * flicker and when everything ends.
 */
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "MainCode/Effect/TEarthFangEffect.h"
#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Effect/TThunderEffect.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/MeshWriter.h"

namespace kvtest {
namespace {

class EarthFangThunderTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
        const D3DXVECTOR3 offset(0, 0.5f, 0), scale(1, 1, 1);
        // Registered as 211 because the fangs below name 211 as their mesh. The test later finds
        // 2305 as the attack id on the owner and hears 506 as its sound.
        manager->Register(211, new TMeshEffect("earthfang.msh", 506, 40, 1, 0.02f, 0.001f, 0.01f, 2, true, 2305,
                                               &offset, &scale));
        manager->Register(54, new TAddModelEffect("bomb01.frm", 5, 0.2f, false));
    }
};

TEST_F(EarthFangThunderTest, TheFangSpawnsItsPointsOnTimeAndLeavesItsMeshWithTheEndEffects) {
    FakeCharacter owner(8);
    manager->Register(210, new TEarthFangEffect("earthfang.frm", 211));
    // Spawn returns the live clone, so the setters below change only this instance.
    auto* fang = static_cast<TEarthFangEffect*>(Spawn(210));
    fang->SetOwnerCharacterId(8);
    fang->SetFollowUpId(54);
    // At 0.3 time a tick, these times are first passed on ticks 7, 14, 20 and 27, as checked
    // below.
    const float times[4] = {2, 4, 6, 8};
    const D3DXVECTOR3 offsets[4] = {{0, 0.2f, 0.3f}, {-0.5f, 0.1f, 0}, {0.5f, 0.2f, 0}, {0, 0.3f, 0.5f}};
    for (int i = 0; i < 4; ++i) fang->AddFollowUpPoint(times[i], &offsets[i]);
    const D3DXVECTOR3 unit(1, 1, 1), endOffset(0, 1, 0.5f);
    const RGBA white{1, 1, 1, 1};
    for (int i = 0; i < 3; ++i) fang->AddEndEffect(54, &endOffset, &unit, &white);

    std::vector<int> pointsAt;
    int updates = 0;
    // Any rise in the next serial across one update means at least one effect spawned in that
    // tick; the tick is recorded once, however many spawned.
    int serial = manager->GetNextSerial();
    // The handle reads null once the manager drops the fang, which ends the loop; 100 updates caps
    // a fang that never ends.
    const TEffectHandle<TEffect> alive(fang);
    while (alive.Get() && updates < 100) {
        manager->Update();
        ++updates;
        if (manager->GetNextSerial() > serial) pointsAt.push_back(updates);
        serial = manager->GetNextSerial();
    }
    EXPECT_EQ(updates, 37);
    ASSERT_EQ(pointsAt.size(), 5u);
    pointsAt.pop_back();  // the end mesh
    // Time 0.3 a tick: first past 2 at 2.1 (7), past 4 at 4.2 (14), 6.0000005 (20), 8.1 (27).
    EXPECT_EQ(pointsAt, (std::vector<int>{7, 14, 20, 27}));
    // The owner records each sound played in its name.
    EXPECT_EQ(owner.sounds, (std::vector<int>{506, 506})) << "once in the first window, once at the end";
    // The end mesh spawned last, so it is the last live effect.
    auto* mesh = dynamic_cast<TMeshEffect*>(manager->GetLive().back().Get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetOwnerId(), 8);
    // Forty more updates outlast the mesh's wait. It then reports one attack to its owner and
    // spawns its three end effects, so the serial rises by 3.
    for (int i = 0; i < 40; ++i) manager->Update();
    EXPECT_EQ(owner.attacks.size(), 1u);
    EXPECT_EQ(manager->GetNextSerial(), serial + 3) << "the mesh's end effects at the end of its wait";
    EXPECT_EQ(owner.attacks[0].attackId, 2305);
}

TEST_F(EarthFangThunderTest, AFangWithoutOwnerOrPointsStillLeavesItsMeshInNobodysName) {
    manager->Register(210, new TEarthFangEffect("earthfang.frm", 211));
    TEffect* fang = Spawn(210);
    const D3DXVECTOR3 late(0, 0, 0);
    static_cast<TEarthFangEffect*>(fang)->AddFollowUpPoint(20, &late);
    // At 0.3 a tick the fang's 37 updates reach only about 11.1, so the point at 20 never spawns.
    EXPECT_EQ(UpdatesUntilEnd(fang), 37);
    ASSERT_EQ(manager->GetLiveCount(), 2u) << "the mesh alone";
    EXPECT_EQ(static_cast<TMeshEffect*>(manager->GetLive().back().Get())->GetOwnerId(), -2);
}

TEST_F(EarthFangThunderTest, ThunderFlickersWhileItsVolumeLivesThenFadesWithItsParticles) {
    // The model name is empty. The last test shows that construction still reads
    // effect/thunder.msh for its bolts.
    manager->Register(121, new TThunderEffect("", 3, 4, 0.2f, 8, 0.2f, -1, 12, 0.2f));
    const TEffectBox start(D3DXVECTOR3(-2.5f, -2.5f, -2.5f), D3DXVECTOR3(2.5f, 2.5f, 2.5f));
    const TEffectBox end(D3DXVECTOR3(-0.01f, -0.01f, -0.01f), D3DXVECTOR3(0.01f, 0.01f, 0.01f));
    const D3DXVECTOR3 jitter(10000, 10000, 10000), scale(1, 1, 1);
    manager->Register(122, new TJitterParticleEffect("effect.ptx/thunder00", 1, 1, 4, &start, &end, 0.02f, &jitter,
                                                     false, &scale));
    auto* thunder = static_cast<TThunderEffect*>(Spawn(121));
    auto* particles = static_cast<TJitterParticleEffect*>(Spawn(122));
    // The thunder keeps flickering for as long as this volume stays active.
    TCountedPtr<THitVolume> volume = MakeVolume(1, root.Get());
    thunder->SetHitVolume(volume);
    thunder->SetParticles(particles);
    const D3DXVECTOR3 velocity(0.1f, 0, 0);
    thunder->SetVelocity(&velocity);
    ASSERT_EQ(thunder->GetBolts().size(), 3u);
    const auto* before = reinterpret_cast<const effect_util::Vertex*>(thunder->GetBolts()[0]->LockVerticesReadOnly(0));
    const float x0 = before[thunder->GetJointMap()[0][0]].x;
    // Before any update, the first joint's first vertex sits at x -0.2.
    EXPECT_FLOAT_EQ(x0, -0.2f);

    for (int i = 0; i < 200; ++i) manager->Update();
    EXPECT_EQ(manager->GetLiveCount(), 2u) << "flickers while the volume is live";
    D3DXVECTOR3 at;
    thunder->GetRoot()->GetPosition(&at);
    // 200 updates at a velocity of 0.1 move the root to x 20.
    EXPECT_NEAR(at.x, 20.0f, 1e-3f);
    const auto* v = reinterpret_cast<const effect_util::Vertex*>(thunder->GetBolts()[0]->LockVerticesReadOnly(0));
    // The last two joints are left out. Every other joint's first vertex stays at or below 0.2 and
    // its fourth at or above -0.2.
    for (int k = 0; k + 2 < thunder->GetJointCount(); ++k) {
        EXPECT_LE(v[thunder->GetJointMap()[k][0]].x, 0.2f) << k;
        EXPECT_GE(v[thunder->GetJointMap()[k][3]].x, -0.2f) << k;
    }
    // A fresh clone still holds -0.2 at every joint, so flickering edits only the live instance's
    // bolts.
    TCountedPtr<TEffect> fresh = manager->Create(121);
    const auto* still = reinterpret_cast<const effect_util::Vertex*>(
        static_cast<TThunderEffect*>(fresh.Get())->GetBolts()[0]->LockVerticesReadOnly(0));
    for (int k = 0; k < thunder->GetJointCount(); ++k)
        EXPECT_FLOAT_EQ(still[thunder->GetJointMap()[k][0]].x, -0.2f) << "the prototype's bolts never move";
    volume->Deactivate();
    // Once the volume is deactivated, the thunder and its particles must end within the helper's
    // limit.
    EXPECT_GT(TicksUntilEmpty(), 0);
}

TEST_F(EarthFangThunderTest, AVolumeAlreadyOverStillLetsTheThunderFadeInAndParticlesFreedFirstAreLeftAlone) {
    manager->Register(121, new TThunderEffect("", 1, 4, 0.2f, 8, 0.2f, -1, 12, 0.2f));
    const TEffectBox box(D3DXVECTOR3(-1, -1, -1), D3DXVECTOR3(1, 1, 1));
    const D3DXVECTOR3 jitter(100, 100, 100), scale(1, 1, 1);
    manager->Register(122, new TJitterParticleEffect("effect.ptx/thunder00", 1, 1, 2, &box, &box, 0.5f, &jitter, true,
                                                     &scale));
    auto* thunder = static_cast<TThunderEffect*>(Spawn(121));
    auto* particles = static_cast<TJitterParticleEffect*>(Spawn(122));
    TCountedPtr<THitVolume> over = MakeVolume(1, root.Get());
    // Deactivated before it is handed over, so the thunder gets a volume that is already over.
    over->Deactivate();
    thunder->SetHitVolume(over);
    thunder->SetParticles(particles);
    thunder->SetHitVolume(TCountedPtr<THitVolume>());  // refused: the volume stays
    int updates = 0;
    while (manager->GetLiveCount() > 0 && updates < 1000) {
        manager->Update();  // the particles end after 3 ticks; the thunder must not touch them then
        ++updates;
    }
    // 20 fade-in ticks (time past 4), the request taken up, 41 clamped fade-out ticks past 12.
    EXPECT_EQ(updates, 20 + 1 + 41);
}

TEST_F(EarthFangThunderTest, ABoltMeshTooSmallForItsJointsIsRefused) {
    TMeshFileData data;
    data.name = "short";
    data.materials.push_back(kvtools::MakeMaterial("m", 1, 1, 1, 1));
    // Only four vertices back six faces, which is too few for the joints the thunder expects, so
    // construction must throw my_error.
    kvtools::AddKey(data, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    for (int f = 0; f < 6; ++f) kvtools::AddFace(data, 0, 1, 2, 0);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/thunder.msh", kvtools::BuildMesh(data)));
    EXPECT_THROW(TThunderEffect("", 1, 4, 0.2f, 8, 0.2f, -1, 12, 0.2f), my_error);
}

}  // namespace
}  // namespace kvtest
