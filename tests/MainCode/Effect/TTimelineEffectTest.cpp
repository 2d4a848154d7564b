/*
 * Checks effects that run on a timeline. These are model effects that fade in, hold, loop and fade
 * out; follow-up effects that play sounds for their owner and spawn the mesh effect registered as
 * id 9; and arrows that live a fixed number of updates. Run drives a single effect by hand. For
 * each update it keeps the sounds the owner heard, and it notes the first update at which the
 * manager holds a second live effect, the follow-up.
 */
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "MainCode/Effect/TArrowEffect.h"
#include "MainCode/Effect/TFollowUpModelEffect.h"
#include "MainCode/Effect/TSmashEffect.h"

namespace kvtest {
namespace {

class TimelineEffectTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
        const D3DXVECTOR3 offset(0, 0.5f, 0), scale(1, 1, 1);
        // Id 9 is the follow-up mesh, with sound 505, a one-tick wait and a raise of (0, 0.5, 0).
        manager->Register(9, new TMeshEffect("edge01_mesh.msh", 505, 1, 1, 0.05f, 0.005f, 0.02f, 0, true, 0, &offset,
                                             &scale));
    }
    // Updates the effect until it ends; per update, the sounds the owner played in it.
    std::vector<std::vector<int>> Run(TEffect* effect, FakeCharacter& owner, int* followUpAt) {
        std::vector<std::vector<int>> sounds;
        *followUpAt = 0;
        // Stops after at most 999 updates, or on the update that returns false, which is still
        // recorded.
        for (int i = 1; i < 1000; ++i) {
            owner.sounds.clear();
            const bool alive = effect->Update();
            sounds.push_back(owner.sounds);
            // Counts from 1, and stays 0 if no second effect ever goes live.
            if (!*followUpAt && manager->GetLiveCount() > 1) *followUpAt = i;
            if (!alive) break;
        }
        return sounds;
    }
    static std::vector<int> UpdatesWith(const std::vector<std::vector<int>>& sounds, int sound) {
        std::vector<int> at;
        for (std::size_t i = 0; i < sounds.size(); ++i)
            for (int s : sounds[i])
                if (s == sound) at.push_back(static_cast<int>(i) + 1);
        return at;
    }
    static float Alpha(TEffect* e) {
        // Reads the emissive of the first material of the first mesh under the root's first child,
        // which is where the model's fade shows.
        return e->GetRoot()->GetChildren()[0]->GetMeshes()[0].GetMaterial(0)->GetMaterial().Emissive.a;
    }
    static float Red(TEffect* e) {
        return e->GetRoot()->GetChildren()[0]->GetMeshes()[0].GetMaterial(0)->GetMaterial().Emissive.r;
    }
};

TEST_F(TimelineEffectTest, AnEdgeFadesInHoldsPlaysItsSoundOnceAndLeavesItsMeshWithItsMatrix) {
    FakeCharacter owner(4);
    manager->Register(1, new TFollowUpModelEffect("edge01_anim.frm", 9));
    auto* edge = static_cast<TFollowUpModelEffect*>(Spawn(1, D3DXVECTOR3(1, 0, 2)));
    edge->SetOwnerCharacterId(4);
    int followUpAt = 0;
    const auto sounds = Run(edge, owner, &followUpAt);
    // 28 updates take the time to 29.4, so each update advances it by 1.05.
    EXPECT_EQ(sounds.size(), 28u);
    EXPECT_FLOAT_EQ(edge->GetTime(), 29.4f);
    // Sound 504 plays once, at the start. Sound 505, the one registered with id 9, comes on update
    // 28 together with the follow-up.
    EXPECT_EQ(UpdatesWith(sounds, 504), std::vector<int>{1});
    EXPECT_EQ(UpdatesWith(sounds, 505), std::vector<int>{28});
    EXPECT_EQ(followUpAt, 28);
    auto* mesh = dynamic_cast<TMeshEffect*>(manager->GetLive().back().Get());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetOwnerId(), 4);
    // The follow-up takes the owner id and the edge's root matrix as they stood at the end.
    EXPECT_TRUE(mesh->GetRoot()->GetMatrix() == edge->GetRoot()->GetMatrix());
}

TEST_F(TimelineEffectTest, TheAdditiveFollowUpSoundsOncePerWholeTimeUnit) {
    FakeCharacter owner(4);
    manager->Register(1, new TAddFollowUpModelEffect("ice01_anim.frm", 9));
    auto* ice = static_cast<TAddFollowUpModelEffect*>(Spawn(1));
    ice->SetOwnerCharacterId(4);
    int followUpAt = 0;
    const auto sounds = Run(ice, owner, &followUpAt);
    // Whole time units are crossed at uneven gaps, so the sound falls on updates 6, 10, 15, 20 and
    // 26.
    EXPECT_EQ(UpdatesWith(sounds, 504), (std::vector<int>{6, 10, 15, 20, 26}));
    EXPECT_EQ(followUpAt, 26);
}

TEST_F(TimelineEffectTest, WithoutAnOwnerTheFollowUpIsSpawnedSilentlyInNobodysName) {
    FakeCharacter bystander(4);
    manager->Register(1, new TAddFollowUpModelEffect("ice01_anim.frm", 9));
    TEffect* ice = Spawn(1);  // no owner id given
    int followUpAt = 0;
    const auto sounds = Run(ice, bystander, &followUpAt);
    EXPECT_TRUE(UpdatesWith(sounds, 504).empty());
    ASSERT_GT(followUpAt, 0);
    // With no owner id set, the follow-up is given owner id -2.
    EXPECT_EQ(static_cast<TMeshEffect*>(manager->GetLive().back().Get())->GetOwnerId(), -2);
}

TEST_F(TimelineEffectTest, LoopsFadesAndSingleSections) {
    // Fade in over 2 ticks, hold 0.5 .. 1 once, fade out from 0.5 to 2.
    manager->Register(1, new TAddModelEffect("flash00.frm", 0.5f, 0.25f, 1, 0.25f, 1, 2, 0.25f));
    TEffect* once = Spawn(1);
    // 3 fade-in ticks (time 0.75), 2 hold ticks (1.25, back to 0.5), 7 fade-out ticks past 2.
    EXPECT_EQ(UpdatesUntilEnd(once), 3 + 2 + 7);

    // A fade-out whose end is the hold end fades over the whole fade-out end: 1 / 0.25 = 4 steps.
    manager->Register(2, new TModelEffect("flash00.frm", 0, 0.5f, 1, 0.5f, 1, 0.25f));
    TEffect* same = Spawn(2);
    for (int i = 0; i < 4; ++i) same->Update();
    EXPECT_FLOAT_EQ(Alpha(same), 0.75f);

    manager->Register(3, new TAddModelEffect("flash00.frm", 1, 0.25f, false));
    TEffect* out = Spawn(3);
    out->Update();
    // This is one step of 0.25 down from 1.
    EXPECT_FLOAT_EQ(Red(out), 0.75f) << "starts at full colour";
    EXPECT_EQ(UpdatesUntilEnd(out), 4);

    manager->Register(4, new TAddModelEffect("flash00.frm", 1, 0.25f, true));
    TEffect* in = Spawn(4);
    in->Update();
    // This is one step of 0.25 up from 0.
    EXPECT_FLOAT_EQ(Red(in), 0.25f) << "starts dark";
    EXPECT_EQ(UpdatesUntilEnd(in), 4);

    manager->Register(5, new TAddModelEffect("flash00.frm", 0, 0.25f, 2, 0.25f, -1, 4, 0.25f));
    TEffect* forever = Spawn(5);
    // A hold end of -1 loops, so the effect is still alive after 1000 updates, which reads as 0.
    EXPECT_EQ(UpdatesUntilEnd(forever, 1000), 0);
    forever->RequestEnd();
    // From 0, 16 steps of 0.25 reach 4 and the 17th passes it.
    EXPECT_EQ(UpdatesUntilEnd(forever), 1 + 17) << "the request is taken up, then a clamped fade from 0 past 4";
    // Red is clamped at 0 and does not go negative.
    EXPECT_FLOAT_EQ(Red(forever), 0.0f);

    manager->Register(6, new TAddModelEffect("flash00.frm", 1, 0, 2, 0.1f, 4, 0.1f));
    // The fade-in step is 0, so the fade never advances.
    EXPECT_EQ(UpdatesUntilEnd(Spawn(6), 1000), 0) << "a fade in without a step never ends";
}

TEST_F(TimelineEffectTest, ArrowsLiveTheirLifetimeWhateverIsRequested) {
    manager->Register(1, new TArrowEffect(1));
    manager->Register(2, new TArrowEffect(10));
    // A lifetime of 1 ends on the first update.
    EXPECT_EQ(UpdatesUntilEnd(Spawn(1)), 1);
    TEffect* arrow = Spawn(2);
    // RequestEnd has no effect here: the arrow still runs all 10 updates.
    arrow->RequestEnd();
    EXPECT_EQ(UpdatesUntilEnd(arrow), 10);
    TEffect* killed = Spawn(2);
    // Kill, unlike RequestEnd, ends the arrow on the next update.
    killed->Kill();
    EXPECT_EQ(UpdatesUntilEnd(killed), 1);
    auto* clone = static_cast<TArrowEffect*>(Spawn(2));
    // A spawned arrow keeps no mesh pointer of its own. Its mesh is found under the root by name.
    EXPECT_EQ(clone->GetMesh(), nullptr);
    EXPECT_EQ(clone->GetRoot()->GetName(), "arrow");
    ASSERT_NE(clone->GetRoot()->FindMesh("arrow", false), nullptr);
    // A freshly created arrow serves as the reference for the material's preset code.
    EXPECT_EQ(clone->GetRoot()->FindMesh("arrow", false)->GetMaterial(0)->GetPresetCode(),
              static_cast<TArrowEffect*>(manager->Create(2).Get())->GetRoot()->FindMesh("arrow", false)
                  ->GetMaterial(0)->GetPresetCode())
        << "the mesh file's presets stay";
}

}  // namespace
}  // namespace kvtest
