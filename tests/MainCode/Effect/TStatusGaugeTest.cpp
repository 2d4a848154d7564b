/*
 * Checks the status gauge for one party member. The gauge shows hp and other bars cut to their
 * ratios, two-digit level and experience-percent readouts, point bars with marks for mastered
 * points, and the member's face. SetUp gives hrdef 0 the face name that the draw test looks up,
 * creates the gauge on the fixture's atlas and binds the member. Each helper updates the gauge
 * before reading its digit sprites as characters.
 */
#include "MainCode/Effect/TStatusGauge.h"

#include "HudFixture.h"
#include "MainCode/Data/THrdefTable.h"

namespace {

using kvtest::CharOf;

class StatusGaugeTest : public kvtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        FindHrdef(0).face = "orlo";
        TStatusGauge::Create(gauge, atlas.get());
        gauge->SetCharacter(member);
    }
    void TearDown() override {
        gauge = TCountedPtr<TStatusGauge>();
        HudTest::TearDown();
    }
    std::string Level() {
        gauge->Update(member);
        return {CharOf(gauge->GetLevelDigit(0)), CharOf(gauge->GetLevelDigit(1))};
    }
    std::string Percent() {
        gauge->Update(member);
        return {CharOf(gauge->GetExpDigit(0)), CharOf(gauge->GetExpDigit(1))};
    }

    kvtest::FakeMember member;
    TCountedPtr<TStatusGauge> gauge;
};

TEST_F(StatusGaugeTest, BarsAreCutToTheirRatios) {
    struct Case {
        int hp, maxHp;
        float ratio;
    } cases[] = {{0, 100, 0.0f}, {150, 100, 1.0f}, {50, 100, 0.5f}, {-5, 100, 0.0f}};
    for (const Case& c : cases) {
        member.hp = c.hp;
        member.maxHp = c.maxHp;
        gauge->UpdateBars(member);
        EXPECT_FLOAT_EQ(gauge->GetHpRatio(), c.ratio) << c.hp;
        const TSpriteVertex8* v = gauge->GetHpBar().GetVertices();
        // The right edge's u shrinks with the ratio, so the bar shows only its own share of the
        // texture. At 0.5 it ends at half of 0.6796875.
        EXPECT_FLOAT_EQ(v[1].u, c.ratio * 0.6796875f) << "cut, not squeezed";
        EXPECT_FLOAT_EQ(v[3].u, c.ratio * 0.6796875f);
        EXPECT_FLOAT_EQ(v[0].u, 0.0f);
        EXPECT_FLOAT_EQ(v[0].v, 0.0625f);
        EXPECT_FLOAT_EQ(v[3].v, 0.3125f);
    }
    member.useAmount = 30;
    member.weaponAbp = 1000;
    member.abpA = 999;
    gauge->UpdateBars(member);
    EXPECT_FLOAT_EQ(gauge->GetUseRatio(), 0.3f);
    EXPECT_TRUE(gauge->IsAbpFull(0));
    // Index 1 follows abpA. 999 of 1000, scaled by 64, gives 63.936, and the bar is not full.
    EXPECT_FLOAT_EQ(gauge->GetAbpRatio(1) * 64, 63.936f);
    EXPECT_FALSE(gauge->IsAbpFull(1));
}

TEST_F(StatusGaugeTest, LevelAndPercentAreRightAlignedDigits) {
    struct LevelCase {
        int level;
        const char* shown;
    } levels[] = {{0, "#1"}, {9, "10"}, {98, "99"}};
    for (const LevelCase& c : levels) {
        member.level = c.level;
        EXPECT_EQ(Level(), c.shown) << c.level;
    }
    struct PercentCase {
        int level, exp;
        const char* shown;
    } percents[] = {{0, 450, "45"}, {2, 2000, "#0"}, {2, 2050, "#5"}, {2, 2345, "34"}, {2, 2999, "99"}, {2, 1500, "#0"}, {0, 0, "#0"},
                     {0, 290, "29"}, {0, 580, "58"}};  // float arithmetic: a double gives 28 and 57
    for (const PercentCase& c : percents) {
        member.level = c.level;
        member.exp = c.exp;
        EXPECT_EQ(Percent(), c.shown) << c.level << " " << c.exp;
    }
    // Digits are tinted with kTextColour.
    EXPECT_EQ(gauge->GetLevelDigit(1).GetVertices()[0].diffuse, TStatusGauge::kTextColour);
}

TEST_F(StatusGaugeTest, DrawsThePanelInOrderWithMarksOfMasteredPointsOnly) {
    member.weaponAbp = 1000;
    member.abpB = 1000;
    // weaponAbp and abpB at 1000 give the two marks, while abpA stays 0.
    gauge->Update(member);
    auto* recorder = device.Recorder();
    recorder->draws.clear();
    gauge->Draw(0, 0);
    auto texture = [](const char* name) -> IDirect3DBaseTexture8* { return TTexture8::Find(name)->GetTexture(); };
    std::vector<std::pair<float, float>> corners;
    // Each draw's x and y carry a -0.5 offset, and adding it back gives whole-pixel corners.
    for (const auto& d : recorder->draws) corners.emplace_back(d.x + 0.5f, d.y + 0.5f);
    // Frame, 3 bars, 3 point bars, 3 icons, 2 marks, 4 digits, percent, face.
    ASSERT_EQ(corners.size(), 18u);
    EXPECT_EQ(recorder->draws[0].texture, texture("sprite.ptx/guage09"));
    EXPECT_EQ(corners[1], std::make_pair(70.0f, 20.0f));
    EXPECT_EQ(corners[6], std::make_pair(49.0f, 140.0f));
    EXPECT_EQ(corners[8], std::make_pair(36.0f, 83.0f));
    EXPECT_EQ(recorder->draws[8].texture, texture("itm_icon.ptx/itm01_icon"));
    EXPECT_EQ(corners[10], std::make_pair(105.0f, 76.0f));
    EXPECT_EQ(corners[11], std::make_pair(73.0f, 134.0f)) << "accessory A's mark is left out";
    EXPECT_EQ(corners[16], std::make_pair(174.0f, 3.0f));
    EXPECT_EQ(corners[17], std::make_pair(8.0f, 0.0f));
    // The face set in SetUp is drawn last.
    EXPECT_EQ(recorder->draws[17].texture, texture("face.ptx/orlo"));
    EXPECT_EQ(recorder->draws[0].destBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
}

TEST_F(StatusGaugeTest, ResetColoursUndoesDimming) {
    // Update may dim the sprites. ResetColours brings the hp bar back to opaque white and the
    // digits back to kTextColour.
    gauge->Update(member);
    gauge->ResetColours();
    EXPECT_EQ(gauge->GetHpBar().GetVertices()[2].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(gauge->GetExpDigit(0).GetVertices()[2].diffuse, TStatusGauge::kTextColour);
}

}  // namespace
