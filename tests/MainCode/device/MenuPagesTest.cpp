#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MainCode/Menu/TCharChangeLoop.h"
#include "MainCode/Menu/TEquipLoop.h"
#include "MainCode/Menu/TItemLoop.h"
#include "MainCode/Menu/TMenuEndLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "MainCode/Menu/TMenuSaveLoop.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Menu/TOptionLoop.h"
#include "MainCode/Menu/TSkillLoop.h"
#include "MainCode/Menu/TStatusLoop.h"
#include "MenuScreensFixture.h"

namespace {

class MenuPagesTest : public kvtest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        Data().NewGame();
        below = wnd->GetTop();
        top = new TMenuTopLoop(wnd, nullptr);
        wnd->PushLoop(top);
    }
    bool Selecting() {
        return RunUntil([&] { return Top<TMenuTopLoop>() == top && top->IsSelecting(); });
    }
    void MoveTo(int entry) {
        while (top->GetCursor() != entry) Press(VK_DOWN);
    }

    TLoop* below = nullptr;
    TMenuTopLoop* top = nullptr;
};

TEST_F(MenuPagesTest, TheColumnWrapsAndTheMenuCloses) {
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(top->GetCursor(), 0);
    EXPECT_EQ(top->GetEntryX(7), 72);
    EXPECT_FLOAT_EQ(top->GetDim(), 0.5f);
    Press(VK_UP);
    EXPECT_EQ(top->GetCursor(), 7);
    Press(VK_DOWN);
    EXPECT_EQ(top->GetCursor(), 0);
    // A direction and A in the same tick move the cursor and open nothing.
    Tick({VK_DOWN, kA});
    Tick();
    EXPECT_EQ(top->GetCursor(), 1);
    EXPECT_TRUE(top->IsSelecting());
    // The cursor's entry brightens over ten ticks, the one left dims.
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_FLOAT_EQ(top->GetEntryAlpha(1), 1.0f);
    EXPECT_FLOAT_EQ(top->GetEntryAlpha(0), 0.5f);

    Press(kMenu);
    ASSERT_TRUE(RunUntil([&] { return wnd->GetTop() == below; }));
}

using FieldMenuTest = kvtest::MenuScreensTest;

TEST_F(FieldMenuTest, TheMenuButtonOnTheFieldOpensTheMenuAndClosingGoesBack) {
    Data().NewGame();  // a party to play
    auto* field = TFieldLoop::CreateFromSave(wnd, 31);
    wnd->ClearLoops();
    wnd->QueueLoop(field);
    ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() == field && !field->IsRunningChild(); }));
    for (int i = 0; i < 6; ++i) Tick();  // the field empties the input history as it starts
    Tick({kMenu});
    Tick();
    ASSERT_NE(Top<TMenuTopLoop>(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuTopLoop>()->IsSelecting(); }));
    EXPECT_EQ(Top<TMenuTopLoop>()->GetHost(), field);
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() == field; }));
}

// The pages over a real field: they lend the host's gauges, and what they change shows on its
// HUD.
class HostedMenuTest : public kvtest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        Data().NewGame();
        field = TFieldLoop::CreateFromSave(wnd, 31);
        wnd->ClearLoops();
        wnd->QueueLoop(field);
        ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() == field && !field->IsRunningChild(); }));
        for (int i = 0; i < 6; ++i) Tick();
    }
    TMenuTopLoop* OpenMenuAt(int entry) {
        Tick({kMenu});
        Tick();
        TMenuTopLoop* top = Top<TMenuTopLoop>();
        if (!top || !RunUntil([&] { return Top<TMenuTopLoop>() == top && top->IsSelecting(); })) return nullptr;
        while (top->GetCursor() != entry) Press(VK_DOWN);
        Press(kA);
        return top;
    }
    static D3DCOLOR Colour(const TSprite8& s) { return s.GetVertices()[0].diffuse; }

    TFieldLoop* field = nullptr;
};

TEST_F(HostedMenuTest, TheEquipmentPageDimsTheHostsGaugeAndTheMemberTakesTheNewWeapon) {
    // The played member holds the long sword; bare hands are of the same kind, so the member
    // is not rebuilt.
    Data().AddItem(1000, 1);
    TStatusGauge* gauge = field->GetStatusGauge();
    ASSERT_NE(OpenMenuAt(1), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TEquipLoop>() && Top<TEquipLoop>()->IsInSlots(); }));
    auto* page = Top<TEquipLoop>();
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(Colour(gauge->GetFrame()), 0xFFB2B2B2u);    // 0.7
    EXPECT_EQ(Colour(gauge->GetIcon(1)), 0xFFB2B2B2u);    // another slot
    EXPECT_EQ(Colour(gauge->GetIcon(0)), 0xFFFFFFFFu);    // the slot worked on
    EXPECT_EQ(Colour(gauge->GetLevelDigit(1)), 0xFFB2B2B2u);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    ASSERT_NE(field->GetPlayer(), nullptr);
    EXPECT_EQ(field->GetPlayer()->GetWeaponId(), 1000);
    EXPECT_EQ(Colour(gauge->GetFrame()), 0xFFFFFFFFu);
    EXPECT_EQ(Colour(gauge->GetLevelDigit(1)), TStatusGauge::kTextColour);
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuTopLoop>() && Top<TMenuTopLoop>()->IsSelecting(); }));
}

// At the save point the page saves; a write that fails says so and keeps the slot's save.
TEST_F(HostedMenuTest, AtASavePointTheSavePageWritesAndAFailedWriteKeepsTheOldSave) {
    Data().SetSavePoint(31);
    Data().SetGold(1234);
    ASSERT_EQ(Data().Save(0), 0);
    const std::string path = MakeSaveFilePath(0, static_cast<int>(GetChapterNumber()));
    const std::vector<std::uint8_t> before = kvtest::ReadBytes(path);
    Data().SetGold(777);
    field->GetPlayer()->GetFramePtr()->SetPositionXYZ(0, 0, 17);  // on the sample's save point
    ASSERT_TRUE(RunUntil([&] { return field->GetPlayer()->IsTalking(); }));

    ASSERT_NE(OpenMenuAt(6), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuSaveLoop>() && Top<TMenuSaveLoop>()->IsChoosing(); }));
    auto* page = Top<TMenuSaveLoop>();
    EXPECT_EQ(page->GetChoiceCount(), 3);
    EXPECT_EQ(page->GetChoiceCursor(), 2);  // on close
    Press(VK_UP);
    Press(VK_UP);  // save
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    EXPECT_EQ(page->GetRowStatus(0), 0);

    // The new save cannot be made: the row says so and the old save stays whole.
    std::filesystem::create_directory(path + ".tmp");
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsAnswering(); }));
    Press(kA);  // yes
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }, 200));
    EXPECT_NE(page->GetWriteResult(), 0);
    EXPECT_EQ(kvtest::ReadBytes(path), before);
    std::filesystem::remove(path + ".tmp");

    // Once it can, the slot holds the game as it is now, at this save point.
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsAnswering(); }));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }, 200));
    EXPECT_EQ(page->GetWriteResult(), 0);
    TGameData saved;
    ASSERT_EQ(saved.Load(0, -1), 0);
    EXPECT_EQ(saved.GetGold(), 777u);
    EXPECT_EQ(saved.GetSavePoint(), 31);
}

TEST_F(HostedMenuTest, TheSkillPageWorksOnTheHostsGaugeAndGivesItsSelectionBack) {
    TPartyRecord& hero = *Data().GetMember(0);
    hero.weapon = 1001;
    for (int s : {0, 1, 2, 3, 4}) Data().ClearSkillSlot(0, s);
    Data().LearnSkill(0, 100);
    TSkillGauge* gauge = field->GetSkillGauge();
    gauge->SetSelected(3);
    ASSERT_NE(OpenMenuAt(2), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TSkillLoop>() && Top<TSkillLoop>()->IsInSlots(); }));
    auto* page = Top<TSkillLoop>();
    EXPECT_EQ(gauge->GetSelected(), 0);
    EXPECT_TRUE(gauge->icons[0].GetTexture().GetName().empty());
    Press(VK_RIGHT);
    EXPECT_EQ(gauge->GetSelected(), 1);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(Colour(gauge->frame[0]), 0xFFB2B2B2u);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(Data().GetSkillSlot(0, 1), 100);
    EXPECT_FALSE(gauge->icons[1].GetTexture().GetName().empty());
    EXPECT_EQ(Colour(gauge->frame[0]), 0xFFFFFFFFu);
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuTopLoop>() && Top<TMenuTopLoop>()->IsSelecting(); }));
    EXPECT_EQ(gauge->GetSelected(), 3);
}

TEST_F(HostedMenuTest, AChangeOfMemberShowsOnTheHudBehindTheMenu) {
    const std::string heroFace = field->GetStatusGauge()->GetFace().GetTexture().GetName();
    ASSERT_NE(OpenMenuAt(4), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Top<TCharChangeLoop>() && Top<TCharChangeLoop>()->IsChoosing(); }));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuTopLoop>() && Top<TMenuTopLoop>()->IsSelecting(); }));
    EXPECT_EQ(Data().GetMemberIndex(), 1);
    EXPECT_NE(field->GetStatusGauge()->GetFace().GetTexture().GetName(), heroFace);
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() == field; }));
}

TEST_F(MenuPagesTest, HeldDownRepeatsEveryFifthTick) {
    ASSERT_TRUE(Selecting());
    int moves = 0;
    int last = top->GetCursor();
    for (int i = 0; i < 30; ++i) {
        Tick({VK_DOWN});
        if (top->GetCursor() != last) ++moves;
        last = top->GetCursor();
    }
    // One move on the press, then one every fifth tick once the button has been down through
    // the whole history of 10 polls.
    EXPECT_GE(moves, 4);
    EXPECT_LE(moves, 6);
}

TEST_F(MenuPagesTest, OptionsChangeTheGameDataAndTheMenuComesBackOnTheEntry) {
    ASSERT_TRUE(Selecting());
    MoveTo(5);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TOptionLoop>() && Top<TOptionLoop>()->GetRow() == 0; }));
    auto* options = Top<TOptionLoop>();
    EXPECT_EQ(options->GetRowY(3), 256);

    // LEFT held on the minimap row toggles once.
    ASSERT_TRUE(Data().GetMiniMapState());
    for (int i = 0; i < 8; ++i) Tick({VK_LEFT});
    Tick();
    EXPECT_FALSE(Data().GetMiniMapState());
    EXPECT_FALSE(options->GetMiniMap());

    // The music row: one level per tick while held, at most 64.
    Press(VK_DOWN);
    EXPECT_EQ(options->GetRow(), 1);
    for (int i = 0; i < 4; ++i) Tick({VK_LEFT});
    EXPECT_EQ(Data().GetMusicVolume(), 60u);
    for (int i = 0; i < 6; ++i) Tick({VK_RIGHT});
    EXPECT_EQ(Data().GetMusicVolume(), 64u);
    Tick();

    // UP on the minimap row goes to the voice row; DOWN there comes back.
    Press(VK_UP);
    EXPECT_EQ(options->GetRow(), 0);
    Press(VK_UP);
    EXPECT_EQ(options->GetRow(), 3);
    for (int i = 0; i < 64; ++i) Tick({VK_LEFT});
    EXPECT_EQ(Data().GetVoiceVolume(), 0u);
    Tick();
    Press(VK_DOWN);
    EXPECT_EQ(options->GetRow(), 0);

    Press(kB);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(top->GetCursor(), 5);
}

TEST_F(MenuPagesTest, PartyChangeSwitchesOnlyWhenConfirmed) {
    ASSERT_TRUE(Selecting());
    MoveTo(4);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TCharChangeLoop>() && Top<TCharChangeLoop>()->IsChoosing(); }));
    EXPECT_EQ(Top<TCharChangeLoop>()->GetTarget(), 1);
    Press(kB);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(Data().GetMemberIndex(), 0);

    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TCharChangeLoop>() && Top<TCharChangeLoop>()->IsChoosing(); }));
    Press(VK_DOWN);  // the close row
    Press(kA);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(Data().GetMemberIndex(), 0);

    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TCharChangeLoop>() && Top<TCharChangeLoop>()->IsChoosing(); }));
    Press(kA);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(Data().GetMemberIndex(), 1);
}

TEST_F(MenuPagesTest, TheEndPageClosesOrAsksAndNoBringsItsRowsBack) {
    ASSERT_TRUE(Selecting());
    MoveTo(7);
    Press(kA);
    auto choosing = [&] { return Top<TMenuEndLoop>() && Top<TMenuEndLoop>()->IsChoosing(); };
    ASSERT_TRUE(RunUntil(choosing));
    TMenuEndLoop* end = Top<TMenuEndLoop>();
    EXPECT_EQ(end->GetCursor(), 2);
    EXPECT_EQ(end->GetRowX(0), 16);
    EXPECT_EQ(end->GetRowX(2), 32);
    // The cursor wraps over the three rows.
    Press(VK_DOWN);
    EXPECT_EQ(end->GetCursor(), 0);
    Press(VK_UP);
    EXPECT_EQ(end->GetCursor(), 2);
    // The close row closes without a prompt.
    Press(kA);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(top->GetCursor(), 7);

    // The quit row asks; no brings the rows back with the cursor where it was.
    Press(kA);
    ASSERT_TRUE(RunUntil(choosing));
    Press(VK_UP);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TYesNoLoop>() && Top<TYesNoLoop>()->IsChoosing(); }));
    EXPECT_TRUE(Top<TYesNoLoop>()->GetMode());
    EXPECT_EQ(Top<TYesNoLoop>()->GetCursor(), 1);
    Press(kA);
    ASSERT_TRUE(RunUntil(choosing));
    EXPECT_EQ(Top<TMenuEndLoop>()->GetCursor(), 1);
    EXPECT_FLOAT_EQ(Top<TMenuEndLoop>()->GetRowAlpha(1), 1.0f);
    EXPECT_FLOAT_EQ(Top<TMenuEndLoop>()->GetRowAlpha(2), 0.5f);

    // B closes the page as the close row does.
    Press(kB);
    ASSERT_TRUE(Selecting());
}

TEST_F(MenuPagesTest, YesOnTheEndPagesTitlePromptLeavesEverythingForTheTitle) {
    ASSERT_TRUE(Selecting());
    MoveTo(7);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuEndLoop>() && Top<TMenuEndLoop>()->IsChoosing(); }));
    Press(VK_DOWN);  // row 0: back to the title
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TYesNoLoop>() && Top<TYesNoLoop>()->IsChoosing(); }));
    EXPECT_FALSE(Top<TYesNoLoop>()->GetMode());
    Press(VK_UP);
    Press(kA);
    // Everything below goes; the scene change to the title runs alone.
    ASSERT_TRUE(RunUntil([&] { return Top<TChangeLoop>() != nullptr; }));
    EXPECT_EQ(wnd->CountLoops(), 1u);
}

TEST_F(MenuPagesTest, ItemPageFillsAndEmptiesRingPlaces) {
    Data().AddItem(2, 4);
    Data().AddItem(3, 12);
    ASSERT_TRUE(Selecting());
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TItemLoop>() && Top<TItemLoop>()->IsInRing(); }));
    auto* page = Top<TItemLoop>();
    // Place 0 is the empty place: A there does nothing.
    Press(kA);
    EXPECT_TRUE(page->IsInRing());

    // A new game holds item 1 in place 1.
    Press(VK_DOWN);
    ASSERT_TRUE(RunUntil([&] { return page->IsInRing(); }));
    EXPECT_EQ(page->GetRingCursor(), 1);
    EXPECT_NEAR(page->GetPlaceAngle(1), 0.0f, 1e-5f);  // the chosen place is at angle 0
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetListIds(), (std::deque<std::int32_t>{0, 2, 3}));
    Press(kA);  // "はずす"
    ASSERT_TRUE(RunUntil([&] { return page->IsInRing(); }));
    EXPECT_EQ(Data().GetRingSlot(1)->id, 0);
    EXPECT_EQ(Data().FindItemStack(1)->count, 5);

    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetListIds(), (std::deque<std::int32_t>{1, 2, 3}));
    Press(VK_DOWN);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInRing(); }));
    EXPECT_EQ(Data().GetRingSlot(1)->id, 2);
    EXPECT_EQ(Data().GetRingSlot(1)->count, 4);

    // The next place: the list holds what is not on the ring, without "はずす".
    Press(VK_DOWN);
    ASSERT_TRUE(RunUntil([&] { return page->IsInRing(); }));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetListIds(), (std::deque<std::int32_t>{1, 3}));
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return page->IsInRing(); }));
    Press(kB);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(top->GetCursor(), 0);
}

TEST_F(MenuPagesTest, EquipmentSwapsWithTheWornPiece) {
    TPartyRecord& hero = *Data().GetMember(0);
    hero.weapon = 1000;  // bare hands
    *hero.WeponPoints(1000) = 1000;
    Data().AddItem(1001, 1);  // kind 5, the hero's
    Data().AddItem(1003, 1);  // kind 3, the heroine's
    Data().AddItem(2001, 2);
    ASSERT_TRUE(Selecting());
    MoveTo(1);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TEquipLoop>() && Top<TEquipLoop>()->IsInSlots(); }));
    auto* page = Top<TEquipLoop>();
    EXPECT_EQ(page->GetWeaponKind(), 0);
    EXPECT_EQ(page->GetAbpText(0), "Master!");
    // UP on the weapon slot goes to accessory B, DOWN back.
    Press(VK_UP);
    EXPECT_EQ(page->GetSlot(), 2);
    Press(VK_DOWN);
    EXPECT_EQ(page->GetSlot(), 0);

    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetListIds(), (std::deque<std::int32_t>{1001, 1003}));
    EXPECT_FLOAT_EQ(page->GetAbpTint(1), 0.4f);  // the other slots dim while the list is open
    Press(VK_DOWN);
    Press(kA);  // the rod: refused, the list stays
    Tick();
    EXPECT_TRUE(page->IsInList());
    Press(VK_UP);
    Press(kA);  // the sword
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(hero.weapon, 1001);
    EXPECT_EQ(page->GetWeaponKind(), 5);
    EXPECT_EQ(Data().FindItemStack(1001), nullptr);
    ASSERT_NE(Data().FindItemStack(1000), nullptr);  // the worn one is back in the list
    EXPECT_EQ(page->GetAbpText(0), "   0pts");
    EXPECT_FLOAT_EQ(page->GetAbpTint(1), 1.0f);

    // Accessory A: one of the two rings.
    Press(VK_DOWN);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetListIds(), (std::deque<std::int32_t>{2001}));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(hero.accessories[0], 2001);
    EXPECT_EQ(Data().FindItemStack(2001)->count, 1);
    Press(kB);
    ASSERT_TRUE(Selecting());
}

TEST_F(MenuPagesTest, SkillsGoIntoASlotAndComeOutWithTakeOut) {
    TPartyRecord& hero = *Data().GetMember(0);
    hero.weapon = 1001;  // kind 5: kind-9 skills only of the weapon skills
    for (int s : {0, 1, 2, 3, 4}) Data().ClearSkillSlot(0, s);
    for (int id : {100, 2300, 2500}) Data().LearnSkill(0, id);
    Data().SetSelectedSkillSlot(2);
    ASSERT_TRUE(Selecting());
    MoveTo(2);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TSkillLoop>() && Top<TSkillLoop>()->IsInSlots(); }));
    auto* page = Top<TSkillLoop>();
    EXPECT_EQ(page->GetSlot(), 0);
    EXPECT_EQ(page->GetList(), (std::deque<std::int32_t>{100, 2500}));
    Press(VK_LEFT);  // wraps to the last slot
    EXPECT_EQ(page->GetSlot(), 4);
    Press(VK_RIGHT);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    Press(VK_DOWN);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(Data().GetSkillSlot(0, 0), 2500);
    EXPECT_EQ(page->GetList(), (std::deque<std::int32_t>{100}));

    // A filled slot offers "はずす" first; B takes it away again.
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    EXPECT_EQ(page->GetList(), (std::deque<std::int32_t>{0, 100}));
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(page->GetList(), (std::deque<std::int32_t>{100}));
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsInList(); }));
    Press(kA);  // "はずす"
    ASSERT_TRUE(RunUntil([&] { return page->IsInSlots(); }));
    EXPECT_EQ(Data().GetSkillSlot(0, 0), 0);
    EXPECT_EQ(page->GetList(), (std::deque<std::int32_t>{100, 2500}));

    Press(kB);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(Data().GetSelectedSkillSlot(), 2);  // the selection at open comes back
}

TEST_F(MenuPagesTest, StatusShowsThePlayedMemberAndClosesOnEitherButton) {
    TPartyRecord& hero = *Data().GetMember(0);
    hero.level = 2;
    hero.experience = 2345;
    hero.hp = 50;
    hero.maxHp = 120;
    hero.stats = {40, 100, 30, 20};
    for (int slot : {0, 1, 2, 3, 4}) Data().ClearSkillSlot(0, slot);
    Data().LearnSkill(0, 1110);  // VIT + 2 %
    Data().SetSkillSlot(0, 0, 1110);
    Data().SetGold(777);
    ASSERT_TRUE(Selecting());
    MoveTo(3);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TStatusLoop>() && Top<TStatusLoop>()->IsViewing(); }));
    auto* page = Top<TStatusLoop>();
    EXPECT_EQ(page->GetWindowY(), 80);
    EXPECT_EQ(page->GetLine(0), " 3");
    EXPECT_EQ(page->GetLine(1), " 345/1000");
    EXPECT_EQ(page->GetLine(3), "  50/ 120");
    EXPECT_EQ(page->GetLine(7), " 40");  // no bonus: the raw value alone
    EXPECT_EQ(page->GetLine(8), "100 +   2");
    // The member's model beside the window turns a degree a tick once the window is in.
    ASSERT_NE(page->GetModel(), nullptr);
    const D3DXMATRIX before = page->GetModelFrame()->GetMatrix();
    for (int i = 0; i < 90; ++i) Tick();
    const D3DXMATRIX& after = page->GetModelFrame()->GetMatrix();
    EXPECT_NEAR(std::atan2(after._31, after._11) - std::atan2(before._31, before._11), 1.5707963f, 0.05f);
    Press(kA);
    ASSERT_TRUE(Selecting());
    EXPECT_EQ(top->GetCursor(), 3);
}

TEST_F(MenuPagesTest, AwayFromASavePointTheSavePageOnlyLoads) {
    // A save in slot 7 at the sample's save point with 1234 gold; the game then goes on with
    // other gold.
    Data().SetSavePoint(31);
    Data().SetGold(1234);
    ASSERT_EQ(Data().Save(7), 0);
    Data().SetGold(5);

    ASSERT_TRUE(Selecting());
    MoveTo(6);
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuSaveLoop>() && Top<TMenuSaveLoop>()->IsChoosing(); }));
    auto* page = Top<TMenuSaveLoop>();
    EXPECT_EQ(page->GetChoiceCount(), 2);
    EXPECT_EQ(page->GetChoiceCursor(), 1);  // on close

    // B in the column closes the page.
    Press(kB);
    ASSERT_TRUE(Selecting());
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return Top<TMenuSaveLoop>() && Top<TMenuSaveLoop>()->IsChoosing(); }));
    page = Top<TMenuSaveLoop>();
    Press(VK_UP);  // load
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    EXPECT_EQ(page->GetRowStatus(0), 1);  // no file

    // The pages wrap both ways.
    Press(VK_LEFT);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    EXPECT_EQ(page->GetPage(), 19);
    Press(VK_RIGHT);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    EXPECT_EQ(page->GetPage(), 0);

    // An empty slot is refused; B goes back to the column with its cursor kept.
    Press(kA);
    EXPECT_TRUE(page->IsSelecting());
    Press(kB);
    ASSERT_TRUE(RunUntil([&] { return page->IsChoosing(); }));
    EXPECT_EQ(page->GetChoiceCursor(), 0);

    // Slot 7: page 2, row 3.
    Press(kA);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    Press(VK_RIGHT);
    ASSERT_TRUE(RunUntil([&] { return page->IsSelecting(); }));
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(page->GetRowStatus(2), 0);
    Press(kA);
    // The menu and what was below it are gone behind the scene change, which loads the save
    // and hands over to the field.
    ASSERT_TRUE(RunUntil([&] { return Top<TChangeLoop>() != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Top<TFieldLoop>() != nullptr; }, 2000));
    EXPECT_EQ(Data().GetGold(), 1234u);
}

}  // namespace
