/*
 * Drives the skill gauge through the HUD fixture. Each Tick presses a button mask, updates the
 * gauge and returns what the fixture mixed afterwards, so a test can check both the cursor and
 * whether a move sound played. The second test slots a learned skill, refreshes the icons and
 * checks the draw calls the gauge records.
 */
#include "MainCode/Effect/TSkillGauge.h"

#include "HudFixture.h"
#include "MainCode/Data/TSkillTable.h"

namespace {

class SkillGaugeTest : public kvtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        TSkillGauge::Create(gauge);
    }
    void TearDown() override {
        gauge = TCountedPtr<TSkillGauge>();
        HudTest::TearDown();
    }
    std::int16_t Tick(std::uint32_t buttons) {
        member.Press(buttons);
        gauge->Update(member);
        return Mixed();
    }

    kvtest::FakeMember member;
    TCountedPtr<TSkillGauge> gauge;
};

TEST_F(SkillGaugeTest, ButtonsMoveTheCursorOncePerPressWrappingRound) {
    // Starting at place 0, 0x200 wraps back to place 4, and 0x400 then brings it from 4 back to 0,
    // so the cursor has five places.
    EXPECT_EQ(Tick(0x200), kMoveValue);
    EXPECT_EQ(gauge->GetSelected(), 4);
    EXPECT_EQ(Tick(0x200), 0) << "holding moves once";
    EXPECT_EQ(Tick(0), 0);
    EXPECT_EQ(Tick(0x400), kMoveValue);
    EXPECT_EQ(gauge->GetSelected(), 0);
    Tick(0);
    // With both bits pressed on one tick the two moves cancel, yet a move sound still plays.
    EXPECT_NE(Tick(0x200 | 0x400), 0);
    EXPECT_EQ(gauge->GetSelected(), 0) << "both on one tick: back where it was";
    EXPECT_EQ(gauge->SetSelected(3), 3);
    EXPECT_EQ(Mixed(), 0) << "silently";
}

TEST_F(SkillGaugeTest, IconsOfTheSlottedSkillsAndTheCursorOnTheSelectedPlace) {
    // The skill's icon field is set before the skill is slotted, so Refresh reads it.
    FindSkill(120).icon = 0;
    TGameData* data = GetGameData();
    data->LearnSkill(member.partyIndex, 120);
    data->SetSkillSlot(member.partyIndex, 1, 120);
    ASSERT_EQ(data->GetSkillSlot(member.partyIndex, 1), 120);
    gauge->Refresh(member);
    EXPECT_EQ(gauge->icons[1].GetTexture().GetName(), "skl_icon.ptx/act00_skl");
    EXPECT_EQ(gauge->icons[0].GetTexture().GetTexture(), nullptr);
    gauge->SetSelected(3);
    auto* recorder = device.Recorder();
    recorder->draws.clear();
    gauge->Draw(0, 416);
    // Five frame pieces, one icon, the cursor.
    ASSERT_EQ(recorder->draws.size(), 7u);
    // The frame pieces sit at 0 to 216, the slot-1 icon at 32 + 48 and the cursor for place 3 at
    // 176. Each draw is shifted by half a pixel.
    const float xs[] = {0, 72, 120, 168, 216, 32 + 48, 176};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(recorder->draws[i].x, xs[i] - 0.5f) << i;
    EXPECT_EQ(recorder->draws[6].y, 416 + 24 - 0.5f);
    const TSpriteVertex8* right = gauge->frame[4].GetVertices();
    EXPECT_FLOAT_EQ(right[0].u, 0.46875f);
    EXPECT_FLOAT_EQ(right[3].u, 0.75f);
}

}  // namespace
