/*
 * Checks the glyph atlas grid and the hit counter built on it. Glyphs sit in an 8 by 8 grid of
 * 1/8-wide cells over a 128 px texture: letters first, then punctuation, then digits, with the
 * blank '#' in the last cell. Unknown characters get a textureless sprite that stays cached. The
 * counter, given a position, hits and damage by ShowCount, zooms its digits in from three times
 * their size and holds. It then fades while the HIT row, and ten updates later the DAMAGE row,
 * slide right. Finally it hides and rewinds to ZoomIn; digits are clamped to two and four places.
 */
#include "MainCode/Effect/THitCounter.h"

#include "HudFixture.h"

namespace {

using kvtest::CellOf;
using kvtest::CharOf;

class GlyphTest : public kvtest::HudTest {};

TEST_F(GlyphTest, CellsFollowTheGridAndTheBlankIsTheLastCell) {
    struct Case {
        char c;
        int column, row;
    } cases[] = {{'A', 0, 0}, {'H', 7, 0}, {'I', 0, 1}, {'Z', 1, 3}, {'!', 2, 3}, {'%', 7, 3},
                 {'0', 0, 4}, {'7', 7, 4}, {'9', 1, 5}, {':', 3, 5}, {'#', 7, 7}};
    for (const Case& c : cases) {
        const TSprite8& glyph = atlas->GetGlyph(c.c);
        EXPECT_EQ(CellOf(glyph), std::make_pair(c.column, c.row)) << c.c;
        const TSpriteVertex8* v = glyph.GetVertices();
        EXPECT_FLOAT_EQ(v[3].u - v[0].u, 0.125f) << c.c;
        EXPECT_FLOAT_EQ(v[3].v - v[0].v, 0.125f) << c.c;
        // GetWidth reports the whole texture, not one 128 / 8 = 16 px cell.
        EXPECT_EQ(glyph.GetWidth(), 128u) << "the whole texture's size";
    }
    // Digits are the very sprite objects of their glyphs, not copies.
    EXPECT_EQ(&atlas->GetDigit(7), &atlas->GetGlyph('7'));
    TSprite8& lower = atlas->GetGlyph('a');
    // A character outside the grid gets a sprite with no texture, created once and then returned
    // again from the map.
    EXPECT_EQ(lower.GetTexture().GetTexture(), nullptr) << "draws nothing";
    EXPECT_EQ(&atlas->GetGlyph('a'), &lower) << "kept in the map";
}

class HitCounterTest : public kvtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        counter = std::make_unique<THitCounter>(atlas.get());
    }
    void TearDown() override {
        counter.reset();
        HudTest::TearDown();
    }
    // The draws of one Draw call: top-left corners.
    std::vector<std::pair<float, float>> DrawnCorners() {
        auto* recorder = device.Recorder();
        recorder->draws.clear();
        counter->Draw();
        std::vector<std::pair<float, float>> corners;
        // Recorded draws sit half a pixel up and left of the corner, so adding 0.5 recovers it.
        for (const auto& d : recorder->draws) corners.emplace_back(d.x + 0.5f, d.y + 0.5f);
        return corners;
    }
    std::unique_ptr<THitCounter> counter;
};

TEST_F(HitCounterTest, ZoomsRestsAndSlidesOffThenHides) {
    counter->ShowCount(520, 140, 12, 1050);
    ASSERT_TRUE(counter->IsVisible());
    // Halfway through the ten zoom updates, after five, the zoom is 2.
    EXPECT_EQ(counter->GetZoom(), 3.0f);
    int update = 0;
    std::vector<int> hidFrom, damageMovesFrom;
    int restAt = 0, fadeAt = 0;
    // Bounded at 200 updates so that a counter that never hides still ends the loop.
    while (counter->IsVisible() && update < 200) {
        const int damageX = counter->GetDamageX();
        counter->Update();
        ++update;
        if (update == 5) { EXPECT_FLOAT_EQ(counter->GetZoom(), 2.0f); }
        if (!restAt && counter->GetHandler() == &THitCounter::Hold) restAt = update;
        if (!fadeAt && counter->GetHandler() == &THitCounter::FadeOut) fadeAt = update;
        if (damageMovesFrom.empty() && counter->GetDamageX() != damageX) damageMovesFrom.push_back(update);
    }
    // Ten zoom updates lead to Hold on update 11, and the fade starts 60 updates later on 71. The
    // damage row starts moving on 82 and the counter hides on the 102nd.
    EXPECT_EQ(restAt, 11);
    EXPECT_EQ(fadeAt, 71);
    ASSERT_EQ(damageMovesFrom.size(), 1u);
    EXPECT_EQ(damageMovesFrom[0], 82) << "ten updates behind the HIT row";
    EXPECT_EQ(update, 102);
    EXPECT_EQ(counter->GetAlpha(), 1.0f) << "hiding resets the alpha";
    EXPECT_EQ(counter->GetHandler(), &THitCounter::ZoomIn);
}

TEST_F(HitCounterTest, FadesAndSlidesTheRowsInWholePixels) {
    counter->ShowCount(520, 140, 3, 5);
    for (int i = 0; i < 72; ++i) counter->Update();
    // After 72 updates the fade has taken one step: the HIT row has moved 256 / 20 = 12 px, alpha
    // has dropped 0.02, and the DAMAGE row has not started.
    EXPECT_EQ(counter->GetHitX(), 520 + 256 / 20);
    EXPECT_EQ(counter->GetDamageX(), 520);
    EXPECT_NEAR(counter->GetAlpha(), 0.98f, 1e-6f);
    for (int i = 0; i < 19; ++i) counter->Update();
    // Twenty steps move the HIT row the full 256 px to 776, while the DAMAGE row, ten behind, is
    // halfway at 520 + 128.
    EXPECT_EQ(counter->GetHitX(), 776);
    EXPECT_EQ(counter->GetDamageX(), 520 + 256 * 10 / 20);
}

TEST_F(HitCounterTest, DigitsSitRightOfTheirCellsAndZoomAboutThem) {
    counter->ShowCount(520, 140, 7, 0);
    for (int i = 0; i < 10; ++i) counter->Update();  // normal size
    auto corners = DrawnCorners();
    // HIT! (4), the units digit, DAMAGE! (7), the damage units.
    ASSERT_EQ(corners.size(), 4u + 1 + 7 + 1);
    // The units digit's cell starts 24 px left of the given x, and the DAMAGE row is 20 px below
    // the HIT row.
    EXPECT_EQ(corners[4], std::make_pair(520.0f - 24, 140.0f));
    EXPECT_EQ(corners[12], std::make_pair(520.0f - 24, 160.0f));

    counter->ShowCount(520, 140, 12, 1050);
    for (int i = 0; i < 5; ++i) counter->Update();  // half way: 32 by 32, 8 up and left
    corners = DrawnCorners();
    // 12 has two hit digits and 1050 four damage digits, so the draws are 4 + 2 + 7 + 4.
    ASSERT_EQ(corners.size(), 4u + 2 + 7 + 4);
    // Each further digit to the left sits 14 px further over, so the tens digit of 12 is at x -
    // 38. Every zoomed cell shifts by the same 8 px.
    EXPECT_EQ(corners[4], std::make_pair(520.0f - 24 - 8, 140.0f - 8));
    EXPECT_EQ(corners[5], std::make_pair(520.0f - 38 - 8, 140.0f - 8));
    // Damage digits come units first, so index 13 + i is the digit i places left of the units.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[13 + i], std::make_pair(520.0f - 24 - 14 * i - 8, 160.0f - 8)) << i;
}

TEST_F(HitCounterTest, CellsSpellTheNumbers) {
    struct Case {
        int hits, damage;
        std::string hitCells, damageCells;  // left to right
    } cases[] = {
        {7, 0, "7", "0"}, {12, 1050, "12", "1050"}, {99, 9999, "99", "9999"}, {250, 12345, "99", "9999"},
    };
    // 250 hits and 12345 damage clamp to 99 and 9999.
    for (const Case& c : cases) {
        counter->ShowCount(0, 0, c.hits, c.damage);
        std::string damage;
        std::string hits(1, CharOf(counter->GetHitDigit(0)));
        // GetHitDigit(0) is the units; the tens cell is read only when the clamped hit count has
        // two digits.
        if (counter->GetHits() > 9) hits.insert(hits.begin(), CharOf(counter->GetHitDigit(1)));
        const int d = counter->GetDamage();
        // The damage digit count follows the clamped value's size: 1050 gives 4 and 0 gives 1.
        const int shown = d >= 1000 ? 4 : d >= 100 ? 3 : d >= 10 ? 2 : 1;
        for (int i = 0; i < shown; ++i) damage.insert(damage.begin(), CharOf(counter->GetDamageDigit(i)));
        EXPECT_EQ(hits, c.hitCells) << c.hits;
        EXPECT_EQ(damage, c.damageCells) << c.damage;
    }
}

}  // namespace

namespace {

TEST_F(HitCounterTest, WithoutAnAtlasItRunsAndDrawsNothing) {
    // Without an atlas the counter still runs its states: twenty updates reach Hold, and Draw
    // records nothing.
    THitCounter bare(nullptr);
    bare.ShowCount(520, 140, 12, 345);
    for (int i = 0; i < 20; ++i) bare.Update();
    EXPECT_EQ(bare.GetHandler(), &THitCounter::Hold);
    device.Recorder()->draws.clear();
    bare.Draw();
    EXPECT_TRUE(device.Recorder()->draws.empty());
}

}  // namespace
