/*
 * Tests hit volumes, spheres under a frame that hit the fighters they overlap. The counted form
 * ends after a number of hits; the timed form ends with its lifetime. The fixture writes a fighter
 * named foe that each test builds, and every hit a fighter takes is recorded in its hitsTaken
 * list. Update reports whether a volume is still alive, and TestTarget applies a hit when the
 * target qualifies.
 */
#include "MainCode/Field/THitVolume.h"

#include <gtest/gtest.h>

#include "support/FighterFixture.h"

namespace {

using kvtest::TestFighter;

class HitVolumeTest : public kvtest::FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        WriteFighter("foe", {1}, {1.0f}, {Frames(1)});
    }
    // A counted volume of radius 0.5 at (0, 1, 0) under the root: it overlaps a fighter of
    // size 1 standing at the origin.
    THitVolumeCounted Counted(int maxHits, int reHitDelay) {
        const D3DXVECTOR3 at(0, 1, 0);
        return THitVolumeCounted(-1, root.Get(), &at, maxHits, reHitDelay, 1, 0, 0, -1, 0, 10, 1.0f, 0.5f, 1.0f, 120.0f,
                                 0.05f, -1);
    }
};

TEST_F(HitVolumeTest, OneCountedPassHitsEveryTargetThenTheCountEndsIt) {
    TestFighter a("foe"), b("foe");
    THitVolumeCounted v = Counted(1, 10);
    // With a count of 1, one pass still hits both targets. The count is spent only after the pass,
    // and then Update returns false.
    v.TestTarget(&a);
    v.TestTarget(&b);
    EXPECT_EQ(a.hitsTaken.size(), 1u);
    EXPECT_EQ(b.hitsTaken.size(), 1u);
    EXPECT_TRUE(v.IsAlreadyHit());
    EXPECT_FALSE(v.Update());
}

TEST_F(HitVolumeTest, ATargetInsideIsHitAgainAfterTheReHitDelay) {
    const struct {
        int reHitDelay;
        int hits;
    } cases[] = {{10, 3}, {0, 1}, {-1, 1}};
    for (const auto& c : cases) {
        TestFighter a("foe");
        THitVolumeCounted v = Counted(3, c.reHitDelay);
        for (int tick = 0; tick < 40 && v.Update(); ++tick) v.TestTarget(&a);
        EXPECT_EQ(a.hitsTaken.size(), static_cast<std::size_t>(c.hits)) << "delay " << c.reHitDelay;
    }
}

TEST_F(HitVolumeTest, ATimedVolumeHitsOnceAndEndsWithItsLifetime) {
    TestFighter a("foe");
    const D3DXVECTOR3 at(0, 1, 0);
    // A lifetime of 1 ends on the first Update. A lifetime of 0 keeps the volume alive through 100
    // ticks, yet it hits a only the first time.
    THitVolumeTimed once(-1, root.Get(), &at, 1, 1, 0, 0, -1, 0, 10, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
    EXPECT_FALSE(once.Update());
    THitVolumeTimed endless(-1, root.Get(), &at, 0, 1, 0, 0, -1, 0, 10, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
    for (int tick = 0; tick < 100; ++tick) {
        ASSERT_TRUE(endless.Update());
        endless.TestTarget(&a);
    }
    EXPECT_EQ(a.hitsTaken.size(), 1u);
    EXPECT_FALSE(endless.IsAlreadyHit());
    // Event 4 leaves the volume active. Deactivate then ends it and detaches its frame from the
    // root.
    endless.OnEvent(4);
    EXPECT_TRUE(endless.IsActive());
    endless.Deactivate();
    EXPECT_FALSE(endless.Update());
    EXPECT_EQ(endless.GetHitFrame()->GetParent(), nullptr);
}

TEST_F(HitVolumeTest, OverlapIsMeasuredFromTheRaisedCentre) {
    TestFighter a("foe");
    // The two points differ only by 0.1 along z, so the limit of reach between a radius-0.5 volume
    // and a size-1 fighter lies between them.
    const D3DXVECTOR3 near(0, 1, 1.4f), far(0, 1, 1.5f);
    EXPECT_TRUE(Counted(1, 10).Overlaps(&a));
    THitVolumeTimed inReach(-1, root.Get(), &near, 5, 1, 0, 0, -1, 0, 10, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
    THitVolumeTimed outOfReach(-1, root.Get(), &far, 5, 1, 0, 0, -1, 0, 10, 1.0f, 0.5f, 1.0f, 120.0f, 0.05f, -1);
    EXPECT_TRUE(inReach.Overlaps(&a));
    EXPECT_FALSE(outOfReach.Overlaps(&a));
}

}  // namespace
