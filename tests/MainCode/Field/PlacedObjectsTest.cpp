// Placed objects on a bare scene around the kind-0 hero: the event triggers and the scripts
// they run, exits, item pickups and save points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Character/TVillager.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Field/FacingTests.h"
#include "MainCode/Field/TDefeatCountEvent.h"
#include "MainCode/Field/TEnemyDefeatedEvent.h"
#include "MainCode/Field/TEventArea.h"
#include "MainCode/Field/TEventAreaFacing.h"
#include "MainCode/Field/TEventSpot.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/TItemPickup.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMapExitArea.h"
#include "MainCode/Field/TMapExitDoor.h"
#include "MainCode/Field/TPlayerDownEvent.h"
#include "MainCode/Field/TSavePoint.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "support/FieldFixture.h"
#include "support/PartyFixture.h"
#include "tools/MapPackWriter.h"
#include "tools/PackWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ScriptCompiler.h"

namespace {

using kvtest::BareScene;

// Each run of "t.qksc/Count" counts flag 5 up by one; "Again" counts and asks to run again
// under the scene; "Change" asks for a map change.
const char* const kScripts =
    "[Count]\n"
    "CALL @@SendMsg \"Flag\" 0 8 5\n"
    "$n = $_ + 1\n"
    "CALL @@SendMsg \"Flag\" 1 8 5 $n\n"
    "[Again]\n"
    "CALL @@SendMsg \"Flag\" 0 8 5\n"
    "$n = $_ + 1\n"
    "CALL @@SendMsg \"Flag\" 1 8 5 $n\n"
    "CALL @@SendMsg \"MapEvent\" 3\n"
    "[Villager]\n"
    "CALL @@SendMsg \"VillagerInfo\" 0 \"hero\" 0 0 0 \"0.5\" \"0.5\" 0 \"-0.01\" 1 1 \"2\" \"0\" \"3\" 0 0 1\n"
    "[Change]\n"
    "CALL @@SendMsg \"MapEvent\" 0 0 0 0 0 0 1 0 2 5 0 \"t.qkms/next\"\n";

// Builds on the hero fixture. It compiles kScripts into t.qksc, writes the message window's
// pictures, and makes a bare scene whose player is the hero. front, taken at set-up, serves the
// tests as both a point and a facing. TearDown removes the script manager and the script folder
// before the scene.
class PlacedObjects : public kvtest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        TScriptProgram::SetFolder(dir.Path() + "/");
        std::vector<kvtools::ScriptEntry> entries;
        std::vector<std::string> errors;
        // If compiling fails, the test stops here and reports the first error.
        ASSERT_TRUE(kvtools::CompileScriptSource(kScripts, "t.qksc", entries, errors)) << errors.front();
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "t.qksc", kvtools::BuildScriptPackage(entries)));
        // The message window's pictures.
        std::vector<kvtools::PtxItem> sprites;
        // Each picture is a plain 4 by 2 grey image.
        for (const char* name : {"window06", "window16", "window22", "button00_a", "button00_b", "cursor02"})
            sprites.push_back({name, kvtools::MakePtxEntry(kvtools::GenerateImage(4, 2, [](std::uint32_t, std::uint32_t) {
                                                               return 0xFF808080u;
                                                           }),
                                                           1)});
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "sprite.ptx", kvtools::BuildPtx(sprites)));
        scene = std::make_unique<BareScene>(root.Get());
        scene->SetPlayer(hero.get());
        front = hero->GetFrontVector();
    }
    void TearDown() override {
        // The test expects the script manager to exist only after a script has asked for it, so it
        // is deleted after each test. That way no program carries over into the next test.
        TScriptManager::DeleteInstance();
        TScriptProgram::SetFolder("");
        scene.reset();
        HeroTest::TearDown();
    }
    // The Count and Again scripts keep their run count in flag 5.
    int Runs() { return GetGameData()->GetFlag(5); }
    // The direction turned by the angle about the vertical.
    static D3DXVECTOR3 Turned(const D3DXVECTOR3& v, float degrees) {
        // Rotates in the x-z plane. For example, turning (0, 0, 1) by 90 degrees gives x = 0 - 1 =
        // -1 and z = 0 + 0 = 0, which is (-1, 0, 0).
        const float a = degrees * 3.14159265f / 180.0f;
        return D3DXVECTOR3(v.x * std::cos(a) - v.z * std::sin(a), v.y, v.x * std::sin(a) + v.z * std::cos(a));
    }
    // Releasing every button first makes the following hold of confirm count as a fresh press
    // rather than a continued hold.
    void Confirm() {
        Hold(0);
        Hold(TPartyMember::kConfirm);
    }

    std::unique_ptr<BareScene> scene;
    D3DXVECTOR3 front;
    // The tests expect the hero to stand inside this two-unit box around the origin.
    const D3DXVECTOR3 boxMin{-1, -1, -1}, boxMax{1, 1, 1};
};

TEST_F(PlacedObjects, WalkInFiresOnTheFifteenthRunningTickAndAStepResetsIt) {
    hero->SetControlMode(TPartyMember::kModeRun);
    int counter = 0;
    // Running inside the box while facing front, ticks 1 to 14 return false and the 15th returns
    // true.
    for (int tick = 1; tick < 15; ++tick) EXPECT_FALSE(PassWalkIn(hero.get(), boxMin, boxMax, front, counter));
    EXPECT_TRUE(PassWalkIn(hero.get(), boxMin, boxMax, front, counter));
    EXPECT_TRUE(PassWalkIn(hero.get(), boxMin, boxMax, front, counter));  // and on every tick after
    // Walking resets the counter to 0, while dashing counts like running and leaves it at 1.
    hero->SetControlMode(TPartyMember::kModeWalk);
    EXPECT_FALSE(PassWalkIn(hero.get(), boxMin, boxMax, front, counter));
    EXPECT_EQ(counter, 0);
    hero->SetControlMode(TPartyMember::kModeDash);
    EXPECT_FALSE(PassWalkIn(hero.get(), boxMin, boxMax, front, counter));
    EXPECT_EQ(counter, 1);
}

TEST_F(PlacedObjects, WalkInNeedsTheBoxAndTheFacingStrictlyInsideFiftyDegrees) {
    hero->SetControlMode(TPartyMember::kModeRun);
    struct Case {
        float degrees;
        D3DXVECTOR3 min, max;
        bool counts;
    } cases[] = {
        {49, boxMin, boxMax, true},
        {50.01f, boxMin, boxMax, false},
        {0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), true},  // closed box
        {0, D3DXVECTOR3(0.1f, -1, -1), D3DXVECTOR3(1, 1, 1), false},
    };
    for (const Case& c : cases) {
        int counter = 0;
        PassWalkIn(hero.get(), c.min, c.max, Turned(front, c.degrees), counter);
        EXPECT_EQ(counter, c.counts ? 1 : 0) << c.degrees;
    }
}

TEST_F(PlacedObjects, ConfirmFacingNeedsThePressInsideTheRadiusAndTheConeInclusive) {
    const D3DXVECTOR3 point = front * 2.0f;
    Confirm();
    // Distance must be strictly under the radius: a point at 2 fails with radius 2 and passes with
    // 2.01. A point 49.9 degrees off passes and one 51 degrees off fails.
    EXPECT_FALSE(PassConfirmFacing(hero.get(), point, 2.0f));  // exactly at the radius
    EXPECT_TRUE(PassConfirmFacing(hero.get(), point, 2.01f));
    EXPECT_TRUE(PassConfirmFacing(hero.get(), Turned(front, 49.9f) * 2.0f, 3.0f));
    EXPECT_FALSE(PassConfirmFacing(hero.get(), Turned(front, 51) * 2.0f, 3.0f));
    // Confirm was pressed once and stayed a press for all the checks above. Holding it again turns
    // it into a hold, so the check fails even well inside the radius.
    Hold(TPartyMember::kConfirm);  // held, not pressed
    EXPECT_FALSE(PassConfirmFacing(hero.get(), point, 3.0f));
}

TEST_F(PlacedObjects, AnEventAreaRunsItsScriptSilentlyOnEveryTickInside) {
    TEventArea area(scene.get(), &boxMin, &boxMax, "t.qksc/Count");
    // Update returns 1 whether or not the script ran. Only flag 5 shows the two runs from inside
    // the box and none from the far one.
    EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(Runs(), 2);
    const D3DXVECTOR3 far(5, 5, 5);
    TEventArea away(scene.get(), &far, &far, "t.qksc/Count");
    EXPECT_EQ(away.Update(), 1);
    EXPECT_EQ(Runs(), 2);
}

TEST_F(PlacedObjects, AScriptAskingForTheMessageWindowRunsAgainFromItsStartUnderTheScene) {
    TEventSpot spot(scene.get(), &front, 2.0f, "t.qksc/Again");
    // Without a confirm press the spot does nothing. After one, Update returns 10003 and the first
    // run of Again has counted once.
    EXPECT_EQ(spot.Update(), 1);  // no confirm
    Confirm();
    EXPECT_EQ(spot.Update(), 10003);
    EXPECT_EQ(Runs(), 1);
    TScriptManager* scripts = TScriptManager::GetInstance();
    ASSERT_NE(scripts, nullptr);
    // That run leaves a script manager with these objects registered and one program waiting. One
    // Step runs Again from its start, counting to 2 and returning kPaused.
    for (const char* name : {"Text", "Flag", "MapEvent", "Shop"}) EXPECT_NE(scripts->FindObject(name), nullptr) << name;
    EXPECT_EQ(scripts->GetProgramCount(), 1);
    EXPECT_EQ(scripts->Step(), TScriptManager::kPaused);  // the scene's steps: the second run
    EXPECT_EQ(Runs(), 2);
}

TEST_F(PlacedObjects, ExitsStartTheMapChange) {
    const D3DXVECTOR3 zero(0, 0, 0);
    TMapExitDoor door(scene.get(), &front, 2.0f, &zero, &zero, &zero, 0, "t.qkms/next");
    // The door returns 1 before confirm and 10001 once confirm is pressed. The exit area, like a
    // walk-in, needs 15 running ticks before it returns 10001.
    EXPECT_EQ(door.Update(), 1);
    Confirm();
    EXPECT_EQ(door.Update(), 10001);
    TMapExitArea area(scene.get(), &boxMin, &boxMax, &front, &zero, &zero, &zero, 1, "t.qkms/next");
    hero->SetControlMode(TPartyMember::kModeRun);
    for (int tick = 1; tick < 15; ++tick) EXPECT_EQ(area.Update(), 1);
    EXPECT_EQ(area.Update(), 10001);
    // A script's map change through an event trigger.
    TEventArea change(scene.get(), &boxMin, &boxMax, "t.qksc/Change");
    // An event area running Change returns the same 10001 as the exits do.
    EXPECT_EQ(change.Update(), 10001);
}

TEST_F(PlacedObjects, EnemyEventsOnAMapWithoutAPoolNeverFire) {
    TDefeatCountEvent count(scene.get(), 0, "t.qksc/Count");
    TEnemyDefeatedEvent defeated(scene.get(), 3, "t.qksc/Count");
    // The bare scene has no enemy pool, so both events return 1 and flag 5 stays at 0.
    EXPECT_EQ(count.Update(), 1);
    EXPECT_EQ(defeated.Update(), 1);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(PlacedObjects, TheDownEventWaitsForTheDeathThenRunsItsScriptOrEndsTheGame) {
    TPlayerDownEvent script(scene.get(), "t.qksc/Count");
    TPlayerDownEvent none(scene.get(), "non");
    // Both events return 1 until the hero's death has finished.
    EXPECT_EQ(script.Update(), 1);
    EXPECT_EQ(none.Update(), 1);
    // Taking 30 more than the current HP drives the hero below zero.
    hero->SubtractHp(hero->GetHp() + 30);
    ASSERT_TRUE(hero->IsDeathFinished());
    // After the death, the event with a script runs it once and still returns 1. The one named
    // "non" returns 10004.
    EXPECT_EQ(script.Update(), 1);
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(none.Update(), 10004);
}

// Adds the meshes that pickups and save points load, an item table, and a notice window the tests
// read. It also moves the hero away to (10, 0, 10) and raises the gold cap, which TearDown
// restores.
class ItemPickups : public PlacedObjects {
protected:
    void SetUp() override {
        PlacedObjects::SetUp();
        std::filesystem::create_directories(dir / "item");
        for (const char* mesh : {"item/coin00.msh", "item/hukuro00.msh", "effect/savepoint.msh"})
            ASSERT_TRUE(kvtools::WriteFileBytes(dir / mesh, kvtools::BuildMesh(kvtools::MakeBox("m", 1, 1, 1))));
        // Item 1 is a usable item. The ids kWeaponOfKind + 1 and kWeaponOfKind are both kind 1
        // with the blade model, and the weapon test expects the first to lie at height 0 and the
        // second to float at 1.
        std::vector<TItemRecord> items(3);
        items[0].id = 1;  // a usable item
        items[1].id = kvtest::kWeaponOfKind + 1;
        items[1].kind = 1;
        items[1].model = "blade";
        items[2].id = kvtest::kWeaponOfKind;
        items[2].kind = 1;
        items[2].model = "blade";
        kvtest::WriteTable(dir / "tbl/item.tbl", items);
        LoadItemTable(dir / "tbl/item.tbl");
        // The hero starts well away from spot at the origin, so nothing is taken until a test
        // moves it there.
        hero->PlaceAt(D3DXVECTOR3(10, 0, 10), D3DXVECTOR3(0, 0, 1));
        notices = TGetRender::Create();
        scene->SetNoticeWindow(notices.Get());
        // The old cap is kept so TearDown can restore it.
        oldGoldCap_ = GetGoldCap();
        SetGoldCap(99999999);
    }
    void TearDown() override {
        SetGoldCap(oldGoldCap_);
        notices = TCountedPtr<TGetRender>();
        PlacedObjects::TearDown();
    }
    void MoveHeroTo(const D3DXVECTOR3& p) { hero->SetPosition(p); }
    // The notice the host's window shows last.
    std::pair<int, int> LastNotice() const {
        // Returns (-1, 0) when nothing has been shown yet, otherwise the kind and value of the
        // last queued notice.
        if (notices->GetQueue().empty()) return {-1, 0};
        return {notices->GetQueue().back().kind, notices->GetQueue().back().value};
    }
    const D3DXVECTOR3 spot{0, 0, 0};
    TCountedPtr<TGetRender> notices;
    std::uint32_t oldGoldCap_ = 0;
};

TEST_F(ItemPickups, GoldIsTakenWithinReachAndRisesAwayBeforeItIsRemoved) {
    const std::uint32_t gold = GetGameData()->GetGold();
    // Item -1 with amount 100 is gold, and its frame hangs under the scene root.
    TItemPickup pickup(scene.get(), -1, -1, 100, &spot);
    ASSERT_NE(pickup.GetOuterFrame(), nullptr);
    EXPECT_EQ(pickup.GetOuterFrame()->GetParent(), root.Get());
    pickup.Update();
    EXPECT_EQ(pickup.GetState(), TItemPickup::kBobUp);
    // At 1.19 from the spot the hero is in reach. One Update adds the 100 gold, queues notice (1,
    // 100), plays the gold sound and starts the fade.
    MoveHeroTo(D3DXVECTOR3(1.19f, 0, 0));
    EXPECT_EQ(pickup.Update(), 1);
    EXPECT_EQ(GetGameData()->GetGold(), gold + 100);
    EXPECT_EQ(LastNotice(), std::make_pair(1, 100));
    EXPECT_EQ(hero->sounds.back(), TItemPickup::kGoldSe);
    EXPECT_EQ(pickup.GetState(), TItemPickup::kFadeAfterPickup);
    // For 100 fade updates the pickup stays alive with its frame 1.002 high. The 101st update ends
    // it and detaches the frame, and no gold is given a second time.
    for (int i = 0; i < 100; ++i) pickup.Update();
    EXPECT_TRUE(pickup.IsAlive());
    EXPECT_NEAR(pickup.GetOuterFrame()->GetMatrix()(3, 1), 1.0f + 0.002f, 1e-3f);  // one bob up, then the rise
    pickup.Update();
    EXPECT_FALSE(pickup.IsAlive());
    EXPECT_EQ(pickup.GetOuterFrame()->GetParent(), nullptr);
    EXPECT_EQ(GetGameData()->GetGold(), gold + 100);
}

TEST_F(ItemPickups, ANegativeGoldAmountGivesNothing) {
    const std::uint32_t gold = GetGameData()->GetGold();
    // Every negative amount, down to INT_MIN, adds no gold but still queues a kind-1 notice with
    // value 0.
    for (int amount : {-1, -100, std::numeric_limits<int>::min()}) {
        TItemPickup pickup(scene.get(), -1, -1, amount, &spot);
        MoveHeroTo(spot);
        pickup.Update();
        EXPECT_EQ(GetGameData()->GetGold(), gold) << amount;
        EXPECT_EQ(LastNotice(), std::make_pair(1, 0)) << amount;
    }
}

TEST_F(ItemPickups, AFlaggedItemIsRecordedAndNotBuiltAgain) {
    // A flagged item has lifetime -1. Taking it sets variable 7 to 1, and a pickup built again
    // with that variable is dead from construction and makes no frame.
    TItemPickup pickup(scene.get(), 1, 7, 0, &spot);
    EXPECT_EQ(pickup.GetLifetime(), -1);
    MoveHeroTo(spot);
    pickup.Update();
    EXPECT_EQ(GetGameData()->GetVariable(7), 1);
    EXPECT_EQ(hero->sounds.back(), TItemPickup::kItemSe);
    TItemPickup again(scene.get(), 1, 7, 0, &spot);
    EXPECT_FALSE(again.IsAlive());
    EXPECT_EQ(again.GetOuterFrame(), nullptr);
}

TEST_F(ItemPickups, AFullStackLeavesTheItemLyingUntilThereIsRoom) {
    const TItemStack* held = GetGameData()->FindItemStack(1);
    // Tops item 1 up to a stack of 99, allowing for any count the hero already holds.
    ASSERT_TRUE(GetGameData()->TryAddItem(1, static_cast<std::uint8_t>(99 - (held ? held->count : 0))));
    TItemPickup pickup(scene.get(), 1, 7, 0, &spot);
    MoveHeroTo(spot);
    // With no room, the item keeps bobbing, the flag stays at 0 and no notice is queued. After one
    // item is used up, the next Update takes the pickup and shows notice (0, 1).
    pickup.Update();
    EXPECT_EQ(pickup.GetState(), TItemPickup::kBobUp);
    EXPECT_EQ(GetGameData()->GetVariable(7), 0);
    EXPECT_EQ(LastNotice().first, -1) << "nothing taken, nothing told";
    ASSERT_TRUE(GetGameData()->ConsumeItem(1, 1));
    pickup.Update();
    EXPECT_EQ(pickup.GetState(), TItemPickup::kFadeAfterPickup);
    EXPECT_EQ(LastNotice(), std::make_pair(0, 1));
}

TEST_F(ItemPickups, ADropFadesAwayAfterItsLifetime) {
    TItemPickup pickup(scene.get(), 1, -1, 0, &spot);
    // An unflagged dropped item lasts 999 updates, and the 1000th starts the expiry fade. Over the
    // next 100 updates the emissive alpha falls to 0, and the update after that ends the pickup.
    for (int i = 0; i < 999; ++i) pickup.Update();
    EXPECT_NE(pickup.GetState(), TItemPickup::kFadeOnExpiry);
    pickup.Update();
    EXPECT_EQ(pickup.GetState(), TItemPickup::kFadeOnExpiry);
    for (int i = 0; i < 100; ++i) pickup.Update();
    EXPECT_TRUE(pickup.IsAlive());
    EXPECT_FLOAT_EQ(pickup.GetItemMesh()->GetMaterial(0)->GetMaterial().Emissive.a, 0.0f);
    pickup.Update();
    EXPECT_FALSE(pickup.IsAlive());
}

TEST_F(ItemPickups, WeaponsLieOrFloatByTheirKind) {
    TItemPickup lying(scene.get(), kvtest::kWeaponOfKind + 1, 1, 0, &spot);
    TItemPickup floating(scene.get(), kvtest::kWeaponOfKind, 2, 0, &spot);
    EXPECT_FLOAT_EQ(lying.GetOuterFrame()->GetMatrix()(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(floating.GetOuterFrame()->GetMatrix()(3, 1), 1.0f);
    D3DXMATRIX rotation;
    D3DXVECTOR3 offset;
    // For a weapon kind the rotation's Y row is (0, 0, -1) and its Z row is (0, 1, 0). Their cross
    // product gives X = (0·0 - (-1)·1, (-1)·0 - 0·0, 0·1 - 0·0) = (1, 0, 0).
    TItemPickup::MakeItemPose(kvtest::kWeaponOfKind, &rotation, &offset);
    EXPECT_FLOAT_EQ(rotation(1, 2), -1.0f);  // Y = (0, 0, -1)
    EXPECT_FLOAT_EQ(rotation(2, 1), 1.0f);   // Z = (0, 1, 0)
    EXPECT_FLOAT_EQ(rotation(0, 0), 1.0f);   // X = Y x Z
}

TEST_F(ItemPickups, TheSavePointTalksWhileThePlayerStandsOnIt) {
    TSavePoint point(scene.get(), 3, &spot);
    // The save point's frame is placed under the root but starts disabled.
    EXPECT_EQ(point.GetFrame()->GetParent(), root.Get());
    EXPECT_FALSE(point.GetFrame()->IsEnabled());
    EXPECT_EQ(point.Update(), 1);
    EXPECT_FALSE(hero->IsTalking());
    // Standing at 0.9 from the point starts a talk with target 3, and standing at exactly 1.0 ends
    // it.
    MoveHeroTo(D3DXVECTOR3(0.9f, 0, 0));
    point.Update();
    EXPECT_TRUE(hero->IsTalking());
    EXPECT_EQ(hero->GetTalkTarget(), 3);
    MoveHeroTo(D3DXVECTOR3(1.0f, 0, 0));
    point.Update();
    EXPECT_FALSE(hero->IsTalking());
}

TEST_F(ItemPickups, ASavePointEndsOnlyTheTalkItBegan) {
    const D3DXVECTOR3 other(20, 0, 20);
    TSavePoint here(scene.get(), 3, &spot);
    TSavePoint there(scene.get(), 4, &other);
    MoveHeroTo(D3DXVECTOR3(0.5f, 0, 0));
    // Either order of the two in the scene's list: the far one leaves the talk alone, and
    // the talk goes on without beginning again.
    for (TSavePoint* first : {&here, &there}) {
        TSavePoint* second = first == &here ? &there : &here;
        for (int tick = 0; tick < 3; ++tick) {
            first->Update();
            second->Update();
            EXPECT_TRUE(hero->IsTalking()) << tick;
            EXPECT_EQ(hero->GetTalkTarget(), 3) << tick;
        }
    }
    // Once the hero leaves both points, the far one still leaves the talk alone. Only the point
    // that began the talk ends it.
    MoveHeroTo(D3DXVECTOR3(10, 0, 10));
    there.Update();
    EXPECT_TRUE(hero->IsTalking());
    here.Update();
    EXPECT_FALSE(hero->IsTalking());
}

TEST_F(ItemPickups, TheMapMakesItsObjectsInUpdateOrderAndItsVillagersFromTheirScripts) {
    const std::string oldFolder = TMapData::GetFolder();
    // The pack is written and read under the test folder, and the old folder is restored as soon
    // as the map has loaded.
    TMapData::SetFolder(dir.Path() + "/");
    const D3DXVECTOR3 o(0, 0, 0), far(50, 0, 50);
    const kvtools::MapExit exit{o, o, o, 0, "t.qkms/m"};
    kvtools::MapWriter w;
    w.Header(0, "t01", "", "", 10, 10, 10, 10).Projection(1, 100, 45).FollowCamera(6, 3);
    w.ExitDoor(far, 1, exit).ExitArea(far, far, o, exit).EventArea(far, far, "t.qksc/Count");
    w.EnemyDefeatedEvent(1, "t.qksc/Count").DefeatCountEvent(1, "t.qksc/Count").EventSpot(far, 1, "t.qksc/Count");
    // Every object is placed far from the hero, so none of them fires while they are being made.
    w.FacingEventArea(far, far, o, "t.qksc/Count").SavePoint(31, far).Item(-1, -1, 5, far).Item(1, -1, 0, far);
    w.Villager("t.qksc/Villager").Villager("t.qksc/Villager");
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "t.qkms", kvtools::BuildPack({{"m", w.Build()}})));
    TMapData map("t.qkms/m", nullptr, nullptr, nullptr);
    TMapData::SetFolder(oldFolder);

    // Objects come back in a different order from the one written, with a player-down event first.
    // Each kind is cut from its type name at the first 'T', which drops any prefix the compiler's
    // name carries.
    const auto objects = map.MakeObjects(scene.get());
    std::vector<std::string> kinds;
    for (const auto& object : objects) {
        const std::string name = typeid(*object.Get()).name();
        kinds.push_back(name.substr(name.find('T')));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"TPlayerDownEvent", "TItemPickup", "TItemPickup", "TSavePoint",
                                               "TEventAreaFacing", "TEventSpot", "TEventArea", "TDefeatCountEvent",
                                               "TEnemyDefeatedEvent", "TMapExitArea", "TMapExitDoor"}));
    // The villagers' data comes from the VillagerInfo their script sends, so the second takes size
    // 0.5 from it. Reading them leaves no script manager behind.
    const auto villagers = map.MakeVillagers();
    ASSERT_EQ(villagers.size(), 2u);
    EXPECT_EQ(villagers[0]->GetTalkScript(), "t.qksc/Villager");
    EXPECT_FLOAT_EQ(villagers[1]->GetSize(), 0.5f);
    EXPECT_EQ(TScriptManager::GetInstance(), nullptr);
}

// An object whose results the test chooses, counting its updates and removal.
class ScriptedObject : public TFieldObject {
public:
    ScriptedObject(TFieldScene* scene, int result) : TFieldObject(scene), result(result) {}
    int Update() override {
        ++updates;
        return result;
    }
    void OnRemove() override { ++removed; }
    // result is what each Update returns and can be changed during a test. updates and removed
    // count the calls.
    int result, updates = 0, removed = 0;
};

TEST_F(PlacedObjects, TheSceneWalksItsObjectsInOrderUntilOneStartsSomething) {
    auto* first = new ScriptedObject(scene.get(), 1);
    auto* gone = new ScriptedObject(scene.get(), 1);
    auto* stops = new ScriptedObject(scene.get(), 10001);
    auto* last = new ScriptedObject(scene.get(), 1);
    for (TFieldObject* o : std::initializer_list<TFieldObject*>{first, gone, stops, last})
        scene->AddEvent(TCountedPtr<TFieldObject>(o));
    // The walk skips the disabled object, calls its OnRemove and takes it out of the list.
    gone->Disable();
    // The walk stops at stops's 10001 with code 1, so last is never reached.
    EXPECT_EQ(scene->UpdateEvents(), 1);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(stops->updates, 1);
    EXPECT_EQ(last->updates, 0);
    EXPECT_EQ(scene->GetEvents().size(), 3u);  // the disabled one went, after its remove call
    struct Case {
        int result, code;
    } cases[] = {{10000, 0}, {10002, 2}, {10003, 3}, {10004, 2}, {10005, 2}, {9999, 0}};
    for (const Case& c : cases) {
        stops->result = c.result;
        EXPECT_EQ(scene->UpdateEvents(), c.code) << c.result;
    }
    EXPECT_EQ(last->updates, 1);  // only after the 9999
}

TEST_F(ItemPickups, AnEnemysDropLandsInTheScenesList) {
    scene->AddEvent(TCountedPtr<TFieldObject>(new TItemPickup(scene.get(), -1, -1, 30, &spot)));
    ASSERT_EQ(scene->GetEvents().size(), 1u);
    auto* drop = dynamic_cast<TItemPickup*>(scene->GetEvents().front().Get());
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetLifetime(), TItemPickup::kLifetime);
    // Taken and faded, it leaves the scene's frame and then the list.
    MoveHeroTo(spot);
    // These 102 passes take the drop and run out its fade, which detaches its frame. One more pass
    // removes it from the list.
    for (int i = 0; i < 102; ++i) scene->UpdateEvents();
    EXPECT_EQ(drop->GetOuterFrame()->GetParent(), nullptr);
    scene->UpdateEvents();
    EXPECT_TRUE(scene->GetEvents().empty());
}

}  // namespace
