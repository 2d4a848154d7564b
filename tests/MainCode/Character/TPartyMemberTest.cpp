/*
 * Tests the party member as a whole: the factory that builds each member and weapon kind, the
 * weapons placed in its hands, construction from the game data's record, and the storing back into
 * that record when a member is replaced or destroyed. Further tests cover control modes, the town
 * and battle bodies, lock target, talk, ground queries, input gating, camera-relative turning, the
 * display, ring items, landing, pose transfer and the level-up popup. The fixtures supply
 * Make(member, kind), the host, Press for input and GetGameData, whose records are state shared
 * between the member and the tests. Record fields must be set before Make, because construction
 * reads them.
 */
#include "MainCode/Character/TPartyMember.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MainCode/Character/TPartyMemberKind.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Data/TableFixtures.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TimeStop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "support/FighterFixture.h"
#include "support/PartyFixture.h"
#include "tools/ShapeGenerators.h"
#include "tools/TableWriter.h"

namespace {

using kvtest::BareScene;
using kvtest::PartyTest;
using kvtest::PartyInputTest;
using kvtest::kWeaponOfKind;

TEST_F(PartyTest, TheFactoryBuildsTheKindsOfEachMembersList) {
    // A model name per kind for each member, or nullptr where that member cannot use the kind; for
    // example, hero kind 3 builds nothing, while heroine kind 3 builds "heroine03".
    const char* hero[12] = {"hero01", "hero01", "hero02", nullptr, nullptr, "hero04",
                            "hero04", "hero04", "hero05", nullptr, "hero07", nullptr};
    const char* heroine[12] = {"heroine01", "heroine01", "heroine02", "heroine03", "heroine03", nullptr,
                               nullptr,     nullptr,     nullptr,     "heroine06", nullptr,   "heroine08"};
    for (int member = 0; member < 2; ++member)
        for (int kind = 0; kind < 12; ++kind) {
            const char* model = (member == 0 ? hero : heroine)[kind];
            // Make returns an empty pointer when the member cannot use the kind.
            const auto m = Make(member, kind);
            // A kind the member cannot use gives nothing, and nothing is built.
            ASSERT_EQ(static_cast<bool>(m), model != nullptr) << member << " " << kind;
            if (!m) continue;
            EXPECT_EQ(m->GetFramePtr()->GetName(), model);
            EXPECT_EQ(m->GetMemberIndex(), member);
            // The command capacity is 3 for kind 11 and 10 for every other kind, as the kind facts
            // give.
            EXPECT_EQ(m->GetCommandCapacity(), kind == 11 ? 3 : 10);
        }
    // Only the hero and the heroine play.
    for (int member : {-1, 2, 7, 8}) EXPECT_FALSE(TPartyMember::Create(nullptr, member)) << member;
}

TEST_F(PartyTest, TheWeaponKindDecidesTheHands) {
    const struct {
        int member, kind;
        int left, right;  // weapon ids, 0 for an empty hand
    } cases[] = {{0, 0, 0, 1100}, {0, 2, 1102, 1102}, {1, 3, 1103, 0}, {0, 8, 11108, 1108}, {0, 10, 1110, 0}};
    for (const auto& c : cases) {
        const auto m = Make(c.member, c.kind);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetLeftWeapon() ? m->GetLeftWeapon()->id : 0, c.left) << c.kind;
        EXPECT_EQ(m->GetRightWeapon() ? m->GetRightWeapon()->id : 0, c.right) << c.kind;
        // The weapon id is the right hand's, or the left's when the right is empty.
        EXPECT_EQ(m->GetWeaponId(), c.right ? c.right : c.left);
        ASSERT_NE(m->GetLeftAfterImage(), nullptr);
        EXPECT_EQ(m->GetLeftAfterImage()->GetTipFrame()->GetParent(), m->GetLeftWeaponFrame());
    }
    // A weapon of the table whose kind is none of the twelve (the equip menu's choice) is an
    // error that names the kind; the hands keep what they held, not kind 0's one-handed hold.
    const auto m = Make(0, 2);
    ASSERT_TRUE(m);
    const int stray = 1199;
    // The table record of weapon 1199 is edited so that SetWeaponModels meets kind 12.
    FindWepon(stray).kind = 12;
    try {
        m->SetWeaponModels(stray);
        ADD_FAILURE() << "a weapon of kind 12 was held";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("weapon kind 12"), std::string::npos) << e.what();
    }
    // After the throw, kind 2's pair of 1102 weapons must still be in both hands.
    ASSERT_TRUE(m->GetLeftWeapon() && m->GetRightWeapon());
    EXPECT_EQ(m->GetLeftWeapon()->id, 1102);
    EXPECT_EQ(m->GetRightWeapon()->id, 1102);
}

TEST_F(PartyTest, ConstructionTakesTheRecordAndTheRememberedSkillSlot) {
    // These record values and slot 3 must reach the member through construction.
    TPartyRecord& record = *GetGameData()->GetMember(0);
    record.hp = 70;
    record.useGaugeMax = 500;
    record.useGauge = 120;
    record.level = 4;
    GetGameData()->SetSelectedSkillSlot(3);
    auto m = Make(0, 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetHp(), 70);
    EXPECT_FLOAT_EQ(m->GetSize(), 0.7f);
    EXPECT_FLOAT_EQ(m->GetGravity(), -0.01f);
    EXPECT_EQ(m->GetItemGaugeCapacity(), 500);
    EXPECT_EQ(m->GetItemGaugeUsed(), 120);
    EXPECT_EQ(m->GetLevel(), 4);
    EXPECT_EQ(m->GetControlMode(), 0);
    EXPECT_TRUE(m->IsBattleBodyOn());
    EXPECT_EQ(m->GetExpTable(), (std::vector<std::uint32_t>{10, 20, 30}));
    EXPECT_EQ(Slot(), 3);
    D3DXVECTOR3 p;
    m->GetEnemyTarget1Frame()->GetPosition(&p);
    EXPECT_EQ(p, D3DXVECTOR3(0, 0, -1.8f));
    EXPECT_EQ(m->GetEnemyTarget0Frame()->GetParent(), m->GetFramePtr());
    // The table path joins the data directory, tbl/char, the member's name and the suffix.
    EXPECT_EQ(TPartyMember::MakeCharTablePath(0, "_se"), dir.Path() + "/tbl/char/orlo_se.tbl");
    // The slot goes back into the game data when the member goes.
    SetSlot(2);
    // Assigning an empty pointer destroys the member, and its destruction writes the selected
    // slot, here 2, back into the game data.
    m = TCountedPtr<TPartyMember>();
    EXPECT_EQ(GetGameData()->GetSelectedSkillSlot(), 2);
}

TEST_F(PartyTest, ANewMemberStoresThePlayedOneFirst) {
    auto played = Make(0, 0);
    ASSERT_TRUE(played);
    played->SubtractHp(40);
    host->SetPlayer(played);
    SetSlot(4);
    Equip(1, 3);
    // Creating member 1 while the host plays member 0 stores the played member's hp (reduced by
    // 40) and its slot 4 before the new one is built.
    const auto next = TPartyMember::Create(host, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(GetGameData()->GetMember(0)->hp, played->GetHp());
    EXPECT_EQ(GetGameData()->GetSelectedSkillSlot(), 4);
}

TEST_F(PartyTest, TheBattleRecordsAreStoredInTheRecordsLastFourValuesAndOutliveARebuild) {
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    // The foe takes hits of 30 and 45, so its combo damage is 75 and its combo hits are 2.
    kvtest::TestFighter foe("foe", 1000, 1000);
    foe.TakeDamage(30);
    foe.TakeDamage(45);
    auto m = Make(0, 0);
    ASSERT_TRUE(m);
    m->MergeBattleRecords(&foe);
    GetGameData()->StoreMember(*m);
    const auto& saved = GetGameData()->GetMember(0)->savedValues;
    // savedValues[6] to [9] hold combo damage, combo hits, air hits and ground hits, in that
    // order.
    const std::vector<int> best(saved.begin() + 6, saved.end());
    EXPECT_EQ(best, (std::vector<int>{foe.GetComboDamage(), foe.GetComboHits(), foe.GetAirHits(), foe.GetGroundHits()}));
    EXPECT_EQ(saved[6], 75);
    EXPECT_EQ(saved[9], 2);
    // A map change rebuilds the member from the record: it goes on from the saved records, so
    // a smaller combo on the next map leaves them as they were.
    m = TCountedPtr<TPartyMember>();
    // The rebuilt member loads those four values back as its battle records.
    m = Make(0, 0);
    ASSERT_TRUE(m);
    EXPECT_EQ((std::vector<int>(m->GetBattleRecords().begin(), m->GetBattleRecords().end())), best);
    // A combo of 10 damage and one hit is merged; the stored values must stay as the best ones.
    kvtest::TestFighter small("foe", 1000, 1000);
    small.TakeDamage(10);
    m->MergeBattleRecords(&small);
    GetGameData()->StoreMember(*m);
    EXPECT_EQ((std::vector<int>(saved.begin() + 6, saved.end())), best);
}

TEST_F(PartyTest, ControlModesAndSkillActions) {
    auto m = Make(0, 0);
    ASSERT_TRUE(m);
    m->SetControlMode(2);
    // Entering mode 19 from mode 2 keeps 2 as the move state and plays animation 19.
    m->SetControlMode(19);
    EXPECT_EQ(m->GetMoveState(), 2);
    EXPECT_EQ(m->GetModel()->GetAnimationIndex(), 19);
    m->SetActionState(7);
    EXPECT_EQ(m->GetControlMode(), 19);
    EXPECT_EQ(m->GetActionState(), 7);
    EXPECT_FALSE(m->IsAttacking());  // the common states 5-24
    m->SetActionState(30);
    EXPECT_TRUE(m->IsAttacking());
    // GetSkillAction maps a skill id and held flag to an action; for example, skill 100 gives 1
    // tapped and 3 held. The result depends on kind: 2105 is -1 for kind 0 but 67 for kind 1.
    EXPECT_EQ(m->GetSkillAction(0, false), 0);
    EXPECT_EQ(m->GetSkillAction(100, false), 1);
    EXPECT_EQ(m->GetSkillAction(100, true), 3);
    EXPECT_EQ(m->GetSkillAction(2005, true), 71);
    EXPECT_EQ(m->GetSkillAction(2105, false), -1);
    auto kind1 = Make(1, 1);
    EXPECT_EQ(kind1->GetSkillAction(2105, false), 67);
    EXPECT_EQ(kind1->GetSkillAction(2005, false), -1);
    EXPECT_EQ(kind1->GetDefaultAction(), 33);
    m->SetControlMode(4);
    EXPECT_TRUE(m->IsAirborne());
    m->SetControlMode(16);
    EXPECT_TRUE(m->IgnoresShots());
}

TEST_F(PartyTest, TheTownBodyIsThePlainModelWithoutWeaponFrames) {
    auto m = Make(0, 0);
    // The battle model's name is kept to check that the town body uses the same mesh.
    TMesh8* battleModel = m->GetModel();
    ASSERT_NE(battleModel, nullptr);
    const std::string meshName = battleModel->GetName();
    m->UseTownBody();
    EXPECT_FALSE(m->IsBattleBodyOn());
    EXPECT_EQ(m->GetModel()->GetName(), meshName);
    EXPECT_EQ(m->GetFramePtr()->GetMeshes().size(), 1u);
    EXPECT_EQ(m->GetLeftWeaponFrame()->GetParent(), nullptr);
    EXPECT_EQ(m->GetRightWeaponFrame()->GetParent(), nullptr);
    TMesh8* townModel = m->GetModel();
    m->UseTownBody();
    // A second call to UseTownBody leaves the same model in place.
    EXPECT_EQ(m->GetModel(), townModel) << "a second switch changes nothing";
    m->UseBattleBody();
    EXPECT_TRUE(m->IsBattleBodyOn());
    // Switching back keeps a single mesh and hangs the weapon frames under the member's frame
    // again.
    EXPECT_EQ(m->GetFramePtr()->GetMeshes().size(), 1u);
    EXPECT_EQ(m->GetLeftWeaponFrame()->GetParent(), m->GetFramePtr());
}

TEST_F(PartyTest, TheLockTargetLasts200Ticks) {
    auto m = Make(0, 0);
    WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    TCountedPtr<TFighter> foe(new kvtest::TestFighter("foe"));
    m->SetLockTarget(foe);
    // Two hundred updates keep the target; the 201st drops it and sets the timer to -1.
    for (int t = 0; t < 200; ++t) m->UpdateLockTarget();
    EXPECT_TRUE(m->GetLockTarget());
    m->UpdateLockTarget();
    EXPECT_FALSE(m->GetLockTarget());
    EXPECT_EQ(m->GetLockTimer(), -1);
}

TEST_F(PartyTest, TalkAndGroundQueries) {
    auto m = Make(0, 0);
    // A second BeginTalk during a talk returns false but still records the new target, 6.
    EXPECT_TRUE(m->BeginTalk(5));
    EXPECT_FALSE(m->BeginTalk(6));
    EXPECT_EQ(m->GetTalkTarget(), 6);
    m->EndTalk();
    EXPECT_FALSE(m->IsTalking());
    EXPECT_EQ(m->GetTalkTarget(), -1);

    m->PlaceAt(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 1));
    // Placing at height 2 gives a ground height of 2.01.
    EXPECT_FLOAT_EQ(m->GetGroundHeight(), 2.01f);
    // Over no ground the body follows its shadow; over ground it keeps its height.
    m->SetPosition(D3DXVECTOR3(1, 5, 3));
    // With the second argument true, the height of 5 is kept and reads as high above ground; with
    // it false, the body snaps to 1.99 and the ground height becomes 2.0.
    m->SetGroundState(2.0f, true, false, false, false, D3DXVECTOR3(0, 1, 0));
    m->SnapToGround();
    EXPECT_FLOAT_EQ(m->GetPosition().y, 5.0f);
    EXPECT_TRUE(m->IsHighAboveGround());
    m->SetGroundState(2.0f, false, false, false, false, D3DXVECTOR3(0, 1, 0));
    m->SnapToGround();
    EXPECT_NEAR(m->GetPosition().y, 1.99f, 1e-5f);
    EXPECT_NEAR(m->GetGroundHeight(), 2.0f, 1e-5f);
}

TEST_F(PartyInputTest, ConfirmAndMenuAreNewPressesOnlyWhenTheMemberIsFree) {
    auto m = Make(0, 0);
    Press(0x10);
    EXPECT_TRUE(m->IsConfirmTriggered());
    // With 0x10 also given as the second argument, the press is no longer new.
    Press(0x10, 0x10);
    EXPECT_FALSE(m->IsConfirmTriggered());
    Press(0x110);
    EXPECT_TRUE(m->IsMenuTriggered());
    // A time stop that names this member blocks the menu.
    SetTimeStop(true, nullptr, m.Get());
    EXPECT_FALSE(m->IsMenuTriggered());
    SetTimeStop(false, nullptr, nullptr);
    // Modes 4, 5, 6, 17, 18 and 19 refuse confirm, and a member at zero hp refuses both confirm
    // and menu.
    for (int mode : {4, 5, 6, 17, 18, 19}) {
        m->SetControlMode(mode);
        EXPECT_FALSE(m->IsConfirmTriggered()) << mode;
    }
    m->SetControlMode(0);
    m->SubtractHp(1000);
    EXPECT_FALSE(m->IsConfirmTriggered());
    EXPECT_FALSE(m->IsMenuTriggered());
}

TEST_F(PartyInputTest, TimeStopABusyTownAndTheOpenRingHoldTheButtonsBack) {
    auto m = Make(0, 0);
    Press(0x40);
    SetTimeStop(true, nullptr, m.Get());
    // A battle update during the time stop clears the buttons.
    m->UpdateInBattle();
    EXPECT_EQ(input->GetButtons(0), 0u);  // cleared, and left so for the rest of the tick
    SetTimeStop(false, nullptr, nullptr);
    // In town, a talk or a map event under way holds the jump back; once over, it jumps.
    BareScene town(root.Get());
    m->Attach(&town);
    // A pending event blocks the jump from the press. In both cases the buttons read 0x40 after
    // the update.
    for (const bool busy : {true, false}) {
        town.SetEventPending(busy);
        Press(0x40);
        m->UpdateInTown();
        EXPECT_EQ(m->GetControlMode() == TPartyMember::kModeJump, !busy) << busy;
        EXPECT_EQ(input->GetButtons(0), 0x40u) << busy;
    }
    m->Detach();
    // The ring button held opens the host's ring.
    Press(0xF0);
    m->UpdateInBattle();
    EXPECT_TRUE(host->GetItemRing()->IsOpen());
    EXPECT_EQ(input->GetButtons(0), 0xF0u);  // given back at the end of the tick
}

TEST_F(PartyInputTest, MovingGoesForwardByTheMoveStatesSpeed) {
    auto m = Make(0, 0);
    // With no direction held, there is no movement.
    m->MoveByInput(false);
    EXPECT_EQ(m->GetPosition(), D3DXVECTOR3());
    Press(TInput::kUp);
    // Move states 0 to 3 go 0.01, 0.02, 0.05 and 0.08 a tick along minus z when Up is held.
    const float speeds[4] = {0.01f, 0.02f, 0.05f, 0.08f};
    for (int state = 0; state < 4; ++state) {
        m->SetPosition(D3DXVECTOR3());
        m->SetControlMode(state);
        m->MoveByInput(false);
        EXPECT_NEAR(m->GetPosition().z, -speeds[state], 1e-6f) << state;
    }
}

// A scene with a camera behind the origin, looking along minus z.
class CameraScene : public BareScene {
public:
    explicit CameraScene(TFrame8* root) : BareScene(root) {
        cameraTarget_ = CreateFrame("CameraTarget");
        camera_ = TCountedPtr<TCamera>(new TCamera(0, root, cameraTarget_.Get(), nullptr));
        // The matrix reverses the x and z axes and places the camera at (0, 1, 5).
        camera_->GetCameraFrame()->SetMatrix(D3DXMATRIX(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 1, 5, 1));
    }
};

TEST_F(PartyInputTest, AttachBindsTheSceneAndTheInputTurnsAsTheCameraSeesIt) {
    auto m = Make(0, 0);
    // A quarter of max hp is taken, so the gauge ratio checked below is under 1.
    m->SubtractHp(m->GetMaxHp() / 4);
    CameraScene scene(root.Get());
    m->SetControlMode(3);
    m->Attach(&scene);
    EXPECT_EQ(m->GetCameraFrame(), scene.GetCamera()->GetCameraFrame());
    // The host's status gauge shows this member.
    EXPECT_FLOAT_EQ(host->GetStatusGauge()->GetHpRatio(), static_cast<float>(m->GetHp()) / m->GetMaxHp());
    // Attaching resets control mode 3 to 0.
    EXPECT_EQ(m->GetControlMode(), 0);
    EXPECT_EQ(m->GetRightAfterImage()->GetRibbonFrame()->GetParent(), root.Get());
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().count(m->GetObjectId()), 1u);
    EXPECT_EQ(m->GetStatusIcons().GetRoot()->GetParent(), m->GetFrame()->GetParent()) << "the icons beside the member";
    // Away from the camera is straight ahead: no turn.
    Press(TInput::kUp);
    EXPECT_FLOAT_EQ(m->TurnTowardInput(), 0.0f);
    // Toward the camera lies behind the member: a sixth of a turn at once.
    Press(TInput::kDown);
    // Down points toward the camera, behind the member, and gives a turn of pi/3 at once.
    EXPECT_FLOAT_EQ(m->TurnTowardInput(), 3.14159274f / 3);
    // Sideways: ten degrees per unit of the camera's offset along the member's z.
    Press(TInput::kRight);
    // The camera sits at (0, 1, 5), so the z part of the unit direction to it is 5/sqrt(26), about
    // 0.981; times ten degrees this gives about 0.1711 radians.
    const float vz = 5.0f / std::sqrt(26.0f);
    EXPECT_NEAR(m->TurnTowardInput(), vz * 0.017453292f * 10, 1e-6f);
    // Detaching clears each binding that Attach made.
    m->Detach();
    EXPECT_EQ(m->GetCameraFrame(), nullptr);
    EXPECT_EQ(m->GetRightAfterImage()->GetRibbonFrame()->GetParent(), nullptr);
    EXPECT_EQ(scene.GetCollisionWorld()->GetFighters().count(m->GetObjectId()), 0u);
    EXPECT_EQ(m->GetStatusIcons().GetRoot()->GetParent(), nullptr);
}

TEST_F(PartyTest, TheDisplaySeesTheMembersPointsGaugesAndEquipmentPoints) {
    TPartyRecord& record = *GetGameData()->GetMember(1);
    record.hp = 77;
    record.level = 4;
    record.experience = 4321;
    record.useGaugeMax = 500;
    record.useGauge = 120;
    *record.WeponPoints(kWeaponOfKind + 3) = 1000;
    record.accessories = {2003, 2004};
    *record.AccessoryPoints(2004) = 250;
    auto m = Make(1, 3);
    const THudMember& view = m->GetHudView();
    EXPECT_EQ(view.GetHp(), 77);
    EXPECT_EQ(view.GetLevel(), 4);
    EXPECT_EQ(view.GetExp(), 4321);
    // The display reads the points from the record.
    EXPECT_EQ(view.GetNextLevelExp(), 5000);
    EXPECT_EQ(view.GetUseCapacity(), 500);
    EXPECT_EQ(view.GetUseAmount(), 120);
    EXPECT_EQ(view.GetPartyIndex(), 1);
    EXPECT_EQ(view.GetWeaponAbp(), 1000);
    // Slot 'A' is accessory 2003, which has no points set, so it reads 0.
    EXPECT_EQ(view.GetAccessoryAbp('A'), 0);
    EXPECT_EQ(view.GetAccessoryAbp('B'), 250);
    EXPECT_EQ(view.GetFrame(), m->GetFrame().Get());
}

TEST_F(PartyInputTest, ARingItemNeedsTheGaugeAndAFreeMember) {
    std::vector<TItemMeanRecord> means(1);
    means[0].id = 7;
    // Item 7 costs 300 from the use gauge.
    means[0].cost = 300;
    kvtest::WriteTable(dir / "tbl/itemmean.tbl", means);
    LoadItemMeanTable(dir / "tbl/itemmean.tbl");
    TPartyRecord& record = *GetGameData()->GetMember(0);
    record.useGaugeMax = 1000;
    record.useGauge = 800;
    auto m = Make(0, 0);
    // A gauge of 800 plus the cost of 300 passes the capacity of 1000, so the use is refused.
    m->UseRingItem(7);
    EXPECT_EQ(m->GetControlMode(), 0);
    EXPECT_EQ(m->GetUseItem(), 0);
    record.useGauge = 700;
    // The member is rebuilt so that it reads the gauge of 700, which plus 300 reaches 1000
    // exactly.
    m = Make(0, 0);
    m->SetControlMode(5);
    // Mode 5 refuses the item; in mode 1 the item is taken, putting the member in mode 18 with
    // item 7.
    m->UseRingItem(7);
    EXPECT_EQ(m->GetControlMode(), 5);
    m->SetControlMode(1);
    m->UseRingItem(7);
    EXPECT_EQ(m->GetControlMode(), 18);
    EXPECT_EQ(m->GetUseItem(), 7);
}

}  // namespace

namespace {

TEST_F(PartyInputTest, ALandingTakesTheMoveStateWhileADirectionIsHeld) {
    auto m = Make(0, 0);
    // A member not on the ground does not land.
    EXPECT_FALSE(m->OnLanded());
    m->SetGroundState(0, true, false, true, false, D3DXVECTOR3(0, 1, 0));
    EXPECT_TRUE(m->OnLanded());
    EXPECT_EQ(m->GetControlMode(), TPartyMember::kModeLand);
    m->SetControlMode(2);
    // Mode 2 is set before mode 4, so it is the move state that a landing with Left held goes back
    // to.
    m->SetControlMode(4);
    Press(TInput::kLeft);
    EXPECT_TRUE(m->OnLanded());
    EXPECT_EQ(m->GetControlMode(), 2);
}

TEST_F(PartyTest, APoseSavedFromOneMemberIsRestoredOnAnother) {
    auto a = Make(0, 0);
    a->PlaceAt(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, 0, 0));
    a->SetControlMode(3);
    a->GetModel()->SetAnimationTime(1.0f);
    a->SetVelocity(D3DXVECTOR3(0.1f, 0, 0));
    D3DXMATRIX matrix;
    float time = 0, gravity = 0, ground = 0;
    int mode = 0;
    D3DXVECTOR3 velocity, normal;
    // Matrix, animation time, mode, gravity, velocity, ground height and normal are read from one
    // member to be given to another.
    a->SavePose(&matrix, &time, &mode, &gravity, &velocity, &ground, &normal);
    auto b = Make(1, 3);
    b->RestorePose(matrix, time, mode, gravity, velocity, ground, normal);
    EXPECT_EQ(b->GetFramePtr()->GetMatrix(), a->GetFramePtr()->GetMatrix());
    EXPECT_EQ(b->GetControlMode(), 3);
    EXPECT_EQ(b->GetMoveState(), 3);
    EXPECT_EQ(b->GetModel()->GetAnimationTime(), 1.0f);
    EXPECT_EQ(b->GetVelocity(), D3DXVECTOR3(0.1f, 0, 0));
    // The ground height of 2.01 follows the saved placement at height 2, and the shadow sits at
    // 2.02.
    EXPECT_FLOAT_EQ(b->GetGroundHeight(), 2.01f);
    D3DXVECTOR3 shadow;
    b->GetShadowFrame()->GetPosition(&shadow);
    EXPECT_NEAR(shadow.y, 2.02f, 1e-5f);
}

TEST_F(PartyTest, OnlyAHandHoldingAWeaponLeavesATrail) {
    auto m = Make(0, 0);  // the right hand alone
    m->SetActionState(30);
    ASSERT_TRUE(m->IsAttacking());
    // During attack state 30, UpdateHud gives the additive preset only to the hand that holds a
    // weapon.
    m->UpdateHud();
    EXPECT_EQ(m->GetRightAfterImage()->GetRibbon()->GetMaterial(0)->GetPresetCode(), TAfterImage::kAdditivePreset);
    EXPECT_NE(m->GetLeftAfterImage()->GetRibbon()->GetMaterial(0)->GetPresetCode(), TAfterImage::kAdditivePreset);
}

TEST_F(PartyInputTest, TheDisplayDrawsGaugesRingSkillsThenHits) {
    auto m = Make(0, 0);
    Press(0x80);  // the ring opens, to be drawn
    // Button 0x80 opens the ring for the display, and DrawnPictures({}) starts the draw record
    // empty.
    m->UpdateInBattle();
    DrawnPictures({});
    TSprite8::SetBlendMode(3);
    m->DrawHud();
    // The member's own hit counter draws after the skills, blended; the notices are the
    // host's, and a member without one has none.
    EXPECT_EQ(DrawnPictures({"guage09", "ring01_c", "guage06"}), (std::vector<std::string>{"guage09", "ring01_c", "guage06"}));
    // DrawHud leaves the blend mode at 1 regardless of the 3 it was set to.
    EXPECT_EQ(TSprite8::GetBlendMode(), 1);
}

}  // namespace

namespace {

TEST_F(PartyTest, TheLevelUpPopupReadsTheHostsControlledMember) {
    auto m = Make(0, 0);
    // The popup reads the member that the host controls, so the host must have it set.
    host->SetPlayer(m);
    TLevelUpPopup& popup = m->GetLevelUpPopup();
    popup.Show(508, 180);
    EXPECT_TRUE(popup.IsVisible());
    // The digits read at index 1 must be "##1".
    const auto lv = popup.GetDigits(1);
    EXPECT_EQ(std::string(lv.begin(), lv.end()), "##1");
    // The update loop is capped at 400 so that a popup that never hides fails the test instead of
    // hanging it.
    for (int i = 0; i < 400 && popup.IsVisible(); ++i) popup.Update();
    EXPECT_FALSE(popup.IsVisible()) << "runs its course";
}

}  // namespace
