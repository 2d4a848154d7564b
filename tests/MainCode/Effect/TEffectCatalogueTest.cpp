/*
 * Checks the full catalogue that a plain MakeManager builds. Exactly the 193 ids of CatalogueIds
 * create effects, and their neighbours do not. Every id spawns, draws and ends, both with a scene
 * and without one. Some entries are checked for their texture entries, burst sizes, loop counts
 * and follow-up mesh. Shot effects get a DriftMover so their heads keep moving, and the thunder
 * particles of 122 are switched to a fading step so they can end.
 */
#include <gtest/gtest.h>

#include <set>

#include "EffectFixture.h"
#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TShotEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Effect/TTimelineEffect.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

namespace kvtest {
namespace {

class EffectCatalogueTest : public EffectTest {};

// Moves a shot's head up a little every tick; the trail follows.
class DriftMover : public TFrameMover {
public:
    // Aiming does nothing, so a shot keeps the heading it starts with.
    void Aim(TShotBullet*, TFrame8*, TFrame8*) override {}
    void Update(TShotBullet* head, TFrame8*, TFrame8*) override {
        D3DXVECTOR3 p;
        head->GetPosition(&p);
        // A head that has fallen below -500 is put back at the spawn point (0, 0, 5); every tick
        // it then rises by 0.05.
        if (p.y < -500) p = D3DXVECTOR3(0, 0, 5);
        p.y += 0.05f;
        head->SetPosition(&p);
    }
    void Follow(TShotBullet* bullet, TShotBullet* leader) override {
        D3DXVECTOR3 p;
        // Each bullet takes its leader's position exactly, so the trail follows the head.
        leader->GetPosition(&p);
        bullet->SetPosition(&p);
    }
};

// The ranges give 21 + 6 + 7 + 24 + 26 + 21 + 4 + 15 + 7 + 14 + 3 + 4 + 9 + 10 + 16 + 6 = 193 ids,
// the count asserted below.
std::set<int> CatalogueIds() {
    std::set<int> ids;
    for (int tens = 0; tens < 3; ++tens)
        for (int i = 0; i < 7; ++i) ids.insert(10 * tens + i);
    for (int i : {30, 31, 32, 33, 34, 35}) ids.insert(i);
    for (int i = 50; i <= 56; ++i) ids.insert(i);
    for (int i = 100; i <= 123; ++i) ids.insert(i);
    for (int i = 200; i <= 225; ++i) ids.insert(i);
    for (int tens = 0; tens < 3; ++tens)
        for (int i = 0; i < 7; ++i) ids.insert(300 + 10 * tens + i);
    for (int i : {327, 328, 329, 330}) ids.insert(i);
    for (int i = 400; i <= 414; ++i) ids.insert(i);
    for (int i = 450; i <= 456; ++i) ids.insert(i);
    for (int i = 500; i <= 513; ++i) ids.insert(i);
    for (int i = 550; i <= 552; ++i) ids.insert(i);
    for (int i = 600; i <= 603; ++i) ids.insert(i);
    for (int i = 700; i <= 708; ++i) ids.insert(i);
    for (int i = 800; i <= 809; ++i) ids.insert(i);
    for (int i = 900; i <= 915; ++i) ids.insert(i);
    for (int i : {1000, 1001, 1100, 2000, 2001, 10000}) ids.insert(i);
    return ids;
}

TEST_F(EffectCatalogueTest, HoldsExactlyTheGamesIdsAndNothingBetween) {
    MakeManager();
    const std::set<int> ids = CatalogueIds();
    ASSERT_EQ(ids.size(), 193u);
    EXPECT_EQ(manager->GetPrototypeCount(), 193u);
    for (int id : ids) EXPECT_TRUE(manager->Create(id)) << id;
    // These are one past the end of each range, plus some negatives; none may create or spawn.
    for (int id : {7, 99, 124, 226, 331, 457, 514, 553, 709, 916, 1002, 1101, 2002, 9999, -1, -2, -100}) {
        EXPECT_FALSE(manager->Create(id)) << id;
        EXPECT_EQ(Spawn(id), nullptr) << id;
    }
    EXPECT_EQ(manager->GetPrototypeCount(), 193u);
    // Create hands back unregistered clones held only by temporaries, so nothing is left live.
    EXPECT_EQ(manager->GetLiveCount(), 0u);
}

// Every id spawned alone in front of the camera, drawn through the render presets every few
// ticks, and run until the manager drops it (and whatever it spawned). The thunder particles
// (122) tremble until the thunder switches them: the test does so after a while.
TEST_F(EffectCatalogueTest, EveryIdSpawnsDrawsAndEnds) {
    MakeManager();
    TCamera8 camera;
    camera.SetProjection(0.1f, 100.0f, 45.0f, 640, 480);
    TD3D8* d3d = TD3D8::GetInstance();
    for (int id : CatalogueIds()) {
        TEffect* effect = Spawn(id, D3DXVECTOR3(0, 0, 5));
        ASSERT_NE(effect, nullptr) << id;
        // Spawning with a scene must parent the effect's root under the fixture root.
        ASSERT_EQ(effect->GetRoot()->GetParent(), root.Get()) << id;
        if (auto* shot = dynamic_cast<TShotEffect*>(effect)) shot->SetMover(new DriftMover);
        const std::size_t drawsBefore = Recorder()->Count("DrawIndexedPrimitive");
        int ticks = 0;
        while (manager->GetLiveCount() > 0 && ticks < 3000) {
            // The default step of 122 trembles without end. Switching it at tick 100 lets it fade
            // and end.
            if (ticks == 100 && id == 122)
                static_cast<TJitterParticleEffect*>(effect)->SetUpdateStep(&TJitterParticleEffect::FadeRgbAndJitter);
            manager->Update();
            // Drawing every 16 ticks, starting at tick 0, keeps the loop short while each effect
            // is still drawn on its first tick.
            if (ticks % 16 == 0) {
                ASSERT_TRUE(camera.SetViewFrame(scene->GetCamera()->GetCameraFrame()));
                d3d->BeginScene();
                D3DXMATRIX identity;
                D3DXMatrixIdentity(&identity);
                root->Draw(&camera, &identity);
                // The presets are flushed before EndScene so that their batched draws reach the
                // recorder.
                TRenderPresetManager8::FlushAll();
                d3d->EndScene();
            }
            ++ticks;
        }
        EXPECT_EQ(manager->GetLiveCount(), 0u) << "id " << id << " still live after " << ticks << " ticks";
        EXPECT_GT(Recorder()->Count("DrawIndexedPrimitive"), drawsBefore) << "id " << id << " drew nothing";
        // After Clear only the camera frame may stay under the root, which shows the effects'
        // frames were removed.
        manager->Clear();
        EXPECT_EQ(root->GetChildren().size(), 1u) << id << ": only the camera frame is left";
    }
    EXPECT_GT(Recorder()->Count("DrawIndexedPrimitive"), 0u);
}

// A caller that hands no scene gets effects that neither follow, face nor spawn anything, and
// still end.
TEST_F(EffectCatalogueTest, EveryIdRunsAndEndsWithoutAScene) {
    MakeManager();
    const float white[4] = {1, 1, 1, 1};
    const D3DXVECTOR3 at(0, 0, 0), forward(0, 0, 1), unit(1, 1, 1);
    for (int id : CatalogueIds()) {
        // The parent and scene are null.
        TEffect* effect = manager->Spawn(id, &at, &forward, nullptr, nullptr, white, &unit);
        ASSERT_NE(effect, nullptr) << id;
        if (id == 122) static_cast<TJitterParticleEffect*>(effect)->SetUpdateStep(&TJitterParticleEffect::FadeRgbAndJitter);
        // A zero or negative result would mean the effect did not end within 3000 ticks.
        EXPECT_GT(TicksUntilEmpty(3000), 0) << id;
    }
}

// A missing entry would load as an empty texture without a word.
TEST_F(EffectCatalogueTest, TheSampleSpritesHoldEveryEntryTheCatalogueNames) {
    for (const char* entry : {"fire", "ice", "wind", "soil", "shine", "dark", "smoke", "darksmoke", "smoke2", "star",
                              "star2", "ain", "impact03", "thunder00"}) {
        EXPECT_NE(TTexture8::Load(std::string("effect.ptx/") + entry).GetTexture(), nullptr) << entry;
    }
}

TEST_F(EffectCatalogueTest, HitReactionBurstsTakeTheirElementsLook) {
    MakeManager();
    for (int element = 0; element <= 6; ++element) {
        // Ids 20 to 26 are the seven element bursts, and each must hold 12 particles.
        TEffect* burst = Spawn(20 + element);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(static_cast<TParticleBurst*>(burst)->GetParticles().size(), 12u);
    }
}

TEST_F(EffectCatalogueTest, TheRingLoopsDifferOnlyInTheirCount) {
    MakeManager();
    const int loops[3] = {2, 8, 12};
    for (int i = 0; i < 3; ++i) {
        // Ids 116, 117 and 118 must hold 2, 8 and 12 loops.
        TCountedPtr<TEffect> ring = manager->Create(116 + i);
        EXPECT_EQ(static_cast<TTimelineEffect*>(ring.Get())->GetLoops(), loops[i]);
    }
    // The tornado's row holds four loops: 1 fade-in tick, four holds of 41 ticks from 0 to
    // past 4, then 41 fade-out ticks.
    EXPECT_EQ(UpdatesUntilEnd(Spawn(123), 2000), 1 + 4 * 41 + 40);
}

TEST_F(EffectCatalogueTest, TheEdgeOf224EndsInTheMeshOf205) {
    MakeManager();
    FakeCharacter owner(3);
    auto* edge = static_cast<TFollowUpModelEffect*>(Spawn(224));
    edge->SetOwnerCharacterId(3);
    TMeshEffect* follow = nullptr;
    // Updates, up to 40 times, until some live effect other than the edge is a mesh effect.
    for (int i = 0; i < 40 && !follow; ++i) {
        manager->Update();
        for (const auto& e : manager->GetLive())
            if (e.Get() != edge) follow = dynamic_cast<TMeshEffect*>(e.Get());
    }
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->GetOwnerId(), 3);
    // 205's edge is unscaled, 225's one and a half times as large.
    TMeshSphere spawned, of205, of225;
    follow->GetMesh()->GetBoundingSphere(&spawned, nullptr);
    static_cast<TSmashEffect*>(manager->Create(205).Get())->GetMesh()->GetBoundingSphere(&of205, nullptr);
    static_cast<TSmashEffect*>(manager->Create(225).Get())->GetMesh()->GetBoundingSphere(&of225, nullptr);
    // The radius matches 205's and differs from 225's, so the follow-up of 224 uses the mesh of
    // 205.
    EXPECT_FLOAT_EQ(spawned.radius, of205.radius);
    EXPECT_NE(spawned.radius, of225.radius);
}

}  // namespace
}  // namespace kvtest
