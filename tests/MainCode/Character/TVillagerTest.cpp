// Villagers: their description read by running its script, where they stand and face, and
// when the player's confirm starts a talk.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Character/TVillager.h"
#include "MainCode/Character/TVillagerData.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "support/FieldFixture.h"
#include "support/PartyFixture.h"
#include "tools/ScriptCompiler.h"

namespace {

// Two entries compiled into v.qksc in SetUp: Smith sends a VillagerInfo message whose arguments
// the first test maps to record fields, and then an assignment to $after that must never run.
// Silent ends without sending anything.
const char* const kDescriptions =
    "[Smith]\n"
    "CALL @@SendMsg \"VillagerInfo\" 0 \"hero\" 3 9 1 \"0.5\" \"0.75\" \"2\" \"-0.05\" 0 1 \"1\" \"2\" \"3\" 0 0 \"-1\"\n"
    "$after = 1\n"
    "[Silent]\n"
    "$x = 1\n";

// Each test gets a freshly compiled script package, a new script manager and a bare scene whose
// player is the fixture's hero, so range and confirm checks are measured against that hero.
class Villagers : public kvtest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // Entries such as "v.qksc/Smith" are looked up under this folder, so it must be set before
        // any description is loaded.
        TScriptProgram::SetFolder(dir.Path() + "/");
        std::vector<kvtools::ScriptEntry> entries;
        std::vector<std::string> errors;
        // An assertion failure here ends SetUp, and the test body does not run.
        ASSERT_TRUE(kvtools::CompileScriptSource(kDescriptions, "v.qksc", entries, errors)) << errors.front();
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "v.qksc", kvtools::BuildScriptPackage(entries)));
        // The manager is made after the package file is written. TearDown deletes it before
        // clearing the folder.
        TScriptManager::CreateInstance();
        scene = std::make_unique<kvtest::BareScene>(root.Get());
        scene->SetPlayer(hero.get());
    }
    // The villager is released before the scene it was attached to, and the scene before the
    // script manager, so nothing outlives what it was attached to.
    void TearDown() override {
        villager.reset();
        scene.reset();
        TScriptManager::DeleteInstance();
        TScriptProgram::SetFolder("");
        HeroTest::TearDown();
    }
    // A villager of size 0.5 at the point, facing +z unless told.
    TVillager& Place(const D3DXVECTOR3& at, std::uint32_t facesTalker = 0, D3DXVECTOR3 direction = {0, 0, 1}) {
        TVillagerData record;
        record.scriptEntry = "v.qksc/Smith";
        record.modelName = "hero";
        record.size = 0.5f;
        record.shadowSize = 0.5f;
        record.gravity = -0.05f;
        record.facesTalker = facesTalker;
        record.position = at;
        record.direction = direction;
        villager = std::make_unique<TVillager>(record);
        villager->Attach(scene.get());
        return *villager;
    }
    // Releasing before pressing makes confirm a fresh press. Holding it without a release does not
    // start a talk.
    void Confirm() {
        Hold(0);
        Hold(TPartyMember::kConfirm);
    }
    // Rotates the hero's front vector about y and scales it. The result is an offset from the
    // origin and is not added to the hero's position. For example, front (0,0,1) at 90 degrees
    // gives (-1,0,0) times the distance.
    D3DXVECTOR3 Ahead(float distance, float degrees = 0) const {
        const D3DXVECTOR3 f = hero->GetFrontVector();
        const float a = degrees * 3.14159265f / 180.0f;
        return D3DXVECTOR3(f.x * std::cos(a) - f.z * std::sin(a), 0, f.x * std::sin(a) + f.z * std::cos(a)) * distance;
    }

    std::unique_ptr<kvtest::BareScene> scene;
    std::unique_ptr<TVillager> villager;
};

// After Load, no program is left, no VillagerInfo object remains and $after still reads its
// default, so the script did not run past its message.
TEST_F(Villagers, TheDescriptionScriptFillsTheRecordAndIsDroppedAfterItsCommand) {
    const TVillagerData r = TVillagerData::Load("v.qksc/Smith");
    EXPECT_EQ(r.scriptEntry, "v.qksc/Smith");
    EXPECT_EQ(r.modelName, "hero");
    EXPECT_EQ(r.kind, 3u);
    EXPECT_EQ(r.spareWord, 9u);
    EXPECT_EQ(r.facesTalker, 1u);
    EXPECT_FLOAT_EQ(r.size, 0.5f);
    EXPECT_FLOAT_EQ(r.shadowSize, 0.75f);
    EXPECT_FLOAT_EQ(r.gravity, -0.05f);
    EXPECT_EQ(r.shadowShown, 0);
    EXPECT_EQ(r.pushable, 1);
    EXPECT_FLOAT_EQ(r.position.z, 3.0f);
    EXPECT_FLOAT_EQ(r.direction.z, -1.0f);
    TScriptManager* scripts = TScriptManager::GetInstance();
    EXPECT_EQ(scripts->GetProgramCount(), 0);
    EXPECT_EQ(scripts->FindObject("VillagerInfo"), nullptr);
    EXPECT_EQ(scripts->GetFirstStore().GetInt("$after", 0), 0);
}

// The record keeps only the entry it was loaded from, and loading still returns.
TEST_F(Villagers, ADescriptionThatJustEndsLeavesAnEmptyRecordAndDoesNotHang) {
    const TVillagerData r = TVillagerData::Load("v.qksc/Silent");
    EXPECT_EQ(r.scriptEntry, "v.qksc/Silent");
    EXPECT_EQ(r.modelName, "");
    EXPECT_FLOAT_EQ(r.size, 0.0f);
    EXPECT_EQ(TScriptManager::GetInstance()->FindObject("VillagerInfo"), nullptr);
}

// With a zero direction, the villager is still given a unit direction with y 0 and x, z not
// negative. Its front is that direction reversed.
TEST_F(Villagers, AVillagerWithoutADirectionGetsOneBetweenPlusXAndPlusZ) {
    TVillager& v = Place(D3DXVECTOR3(3, 0, 4), 0, D3DXVECTOR3(0, 0, 0));
    const D3DXVECTOR3 d = v.GetDirection();
    EXPECT_GE(d.x, 0.0f);
    EXPECT_GE(d.z, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    EXPECT_NEAR(D3DXVec3Length(&d), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(v.GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(v.GetPosition().z, 4.0f);
    const D3DXVECTOR3 front = v.GetFrontVector();
    EXPECT_NEAR(front.x, -d.x, 1e-5f);
    EXPECT_NEAR(front.z, -d.z, 1e-5f);
}

// The description's direction is the frame's z axis, as for party members and enemies: the
// model, looking along minus z, faces the other way.
TEST_F(Villagers, AVillagersFrameRunsAlongTheDescriptionsDirection) {
    // The third case is a unit vector off both axes, so the check covers more than axis-aligned
    // frames.
    for (const D3DXVECTOR3& direction : {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(-1, 0, 0), D3DXVECTOR3(0.6f, 0, -0.8f)}) {
        TVillager& v = Place(D3DXVECTOR3(3, 0, 4), 0, direction);
        const D3DXMATRIX& m = v.GetFramePtr()->GetMatrix();
        EXPECT_NEAR(m._31, direction.x, 1e-5f) << direction.x << ", " << direction.z;
        EXPECT_NEAR(m._33, direction.z, 1e-5f) << direction.x << ", " << direction.z;
        const D3DXVECTOR3 front = v.GetFrontVector();
        EXPECT_NEAR(front.x, -direction.x, 1e-5f) << direction.x << ", " << direction.z;
        EXPECT_NEAR(front.z, -direction.z, 1e-5f) << direction.x << ", " << direction.z;
    }
}

// The reach is the hero's size, plus the villager's 0.5, plus 0.5 more. A villager 0.1 inside the
// reach talks but one exactly at the reach does not, so the bound is strict. The angle is tested
// at 29 and 31 degrees around the thirty-degree limit.
TEST_F(Villagers, ConfirmTalksWithinBothSizesAndHalfAUnitWhileFacingWithinThirtyDegrees) {
    const float reach = hero->GetSize() + 0.5f + 0.5f;
    struct Case {
        float distance, degrees;
        bool talks;
    } cases[] = {{reach - 0.1f, 0, true}, {reach, 0, false}, {reach - 0.1f, 29, true}, {reach - 0.1f, 31, false}};
    for (const Case& c : cases) {
        TVillager& v = Place(Ahead(c.distance, c.degrees));
        Confirm();
        EXPECT_EQ(v.TryTalk(), c.talks) << c.distance << " " << c.degrees;
    }
    TVillager& v = Place(Ahead(reach - 0.1f));
    Hold(TPartyMember::kConfirm);
    EXPECT_FALSE(v.TryTalk());  // confirm held, not pressed
}

// The villager faces its talker, which this test sees as control mode 2 while talking.
TEST_F(Villagers, ATalkingVillagerIsNotAskedAgainUntilTheTalkEnds) {
    TVillager& v = Place(Ahead(1.0f), 1);
    Confirm();
    ASSERT_TRUE(v.TryTalk());
    EXPECT_TRUE(v.IsTalking());
    EXPECT_EQ(v.GetControlMode(), 2);  // it turns toward the talker
    // A second press during the talk is refused.
    Confirm();
    EXPECT_FALSE(v.TryTalk());
    v.EndTalk();
    EXPECT_FALSE(v.IsTalking());
    EXPECT_EQ(v.GetControlMode(), 0);
    // No new press is made after EndTalk, yet the press from before it still lets the villager
    // talk.
    EXPECT_TRUE(v.TryTalk());
}

// Both villagers stand at the same spot, in range of the hero.
TEST_F(Villagers, OfTwoVillagersReadyToTalkOnlyTheFirstTalksAndTheTownIsBusy) {
    TVillagerData record;
    record.scriptEntry = "v.qksc/Smith";
    record.modelName = "hero";
    record.size = 0.5f;
    record.shadowSize = 0.5f;
    record.direction = D3DXVECTOR3(0, 0, 1);
    record.position = Ahead(1.0f);
    TCountedPtr<TVillager> first(new TVillager(record));
    TCountedPtr<TVillager> second(new TVillager(record));
    scene->AddVillager(first);
    scene->AddVillager(second);
    // Before any confirm, neither villager talks and no event is pending.
    EXPECT_FALSE(scene->UpdateVillagers());
    EXPECT_FALSE(scene->IsEventPending());
    Confirm();
    // Only the first villager added talks.
    EXPECT_TRUE(scene->UpdateVillagers());
    EXPECT_EQ(scene->GetTalkingVillager(), first.Get());
    EXPECT_FALSE(second->IsTalking());
    EXPECT_TRUE(scene->IsEventPending());
    // Ending the talk through the scene also ends it on the villager and clears the scene's
    // talking villager.
    scene->EndTalk();
    EXPECT_FALSE(first->IsTalking());
    EXPECT_EQ(scene->GetTalkingVillager(), nullptr);
}

}  // namespace
