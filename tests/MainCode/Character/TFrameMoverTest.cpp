/*
 * Tests the movers that place a TShotBullet's frame on each Update: a drift along a direction,
 * cubic Bézier curves, a homing curve, jitter around a point, an orbit around a followed frame,
 * and pins to a frame. FrameBullet supplies only a frame, and At reads its world position. Each
 * mover is therefore checked purely by where it puts the frame after a number of Update calls,
 * which receive the host and two nulls. The fixture saves the TRandom state when it is built and
 * restores it in TearDown, so a test that seeds the generator leaves no trace in later tests.
 */
#include "MainCode/Character/TFrameMover.h"

#include <gtest/gtest.h>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/TShotBullet.h"
#include "MainCode/Field/CreateFrame.h"
#include "support/FieldFixture.h"

namespace {

// A bullet that is only a frame.
class FrameBullet : public TShotBullet {
public:
    // Only the frame is set, so the position read back through At is the only thing the movers
    // affect.
    FrameBullet() { frame_ = CreateFrame("BullFrm"); }
    ~FrameBullet() override = default;
    D3DXVECTOR3 At() const {
        D3DXVECTOR3 p;
        frame_->GetWorldPosition(&p);
        return p;
    }
};

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class FrameMoverTest : public kvtest::FieldTest {
protected:
    void TearDown() override {
        TRandom::Restore(random_);
        FieldTest::TearDown();
    }

private:
    // This is captured when the fixture is constructed, before the test body runs, so TearDown can
    // undo any Seed call the test makes.
    TRandom::State random_ = TRandom::Save();
};

TEST_F(FrameMoverTest, ADriftMovesAgainstItsDirectionBySpeedPerTick) {
    FrameBullet host;
    TDriftMover drift(D3DXVECTOR3(1, 5, 0), D3DXVECTOR3(0, 3, 0), 0.1f, 0.0f);
    for (int tick = 1; tick <= 3; ++tick) {
        drift.Update(&host, nullptr, nullptr);
        ExpectNear(host.At(), D3DXVECTOR3(1, 5 - 0.1f * tick, 0));
    }
    // Speed grows before each move: steps of 0.5 and then 1.0 against -z give z = 1.5. The host
    // started this mover from y = 4.7, so ending at (0, 0, 1.5) also shows that the mover sets its
    // own start point.
    TDriftMover speeding(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -1), 0.0f, 0.5f);
    speeding.Update(&host, nullptr, nullptr);
    speeding.Update(&host, nullptr, nullptr);
    ExpectNear(host.At(), D3DXVECTOR3(0, 0, 1.5f));
}

TEST_F(FrameMoverTest, ABezierRunsFromStartOverItsControlPointToTheEndIn50Ticks) {
    FrameBullet host;
    // The first vector fills both inner control points (GetPoint 1 and 2), the second is the start
    // and the third is the end. At 0.02 per tick, t reaches 1 after 50 ticks.
    TBezierMover curve(0.02f, D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 10));
    ExpectNear(curve.GetPoint(1), D3DXVECTOR3(1, 2, 3));
    ExpectNear(curve.GetPoint(2), D3DXVECTOR3(1, 2, 3));
    // At t = 0.5 the start (0, 0, 0), six times the control (1, 2, 3) and the end (0, 0, 10) give
    // (6, 12, 28) / 8.
    for (int tick = 0; tick < 25; ++tick) curve.Update(&host, nullptr, nullptr);
    // Halfway: (P0 + 3 C + 3 C + P3) / 8.
    ExpectNear(host.At(), D3DXVECTOR3(0.75f, 1.5f, 3.5f));
    for (int tick = 0; tick < 25; ++tick) curve.Update(&host, nullptr, nullptr);
    ExpectNear(host.At(), D3DXVECTOR3(0, 0, 10), 1e-3f);
    curve.Update(&host, nullptr, nullptr);
    EXPECT_GT(host.At().z, 10.0f) << "t runs on past the end";
}

TEST_F(FrameMoverTest, AHomingCurveWithoutItsTargetComesBackToItsStart) {
    FrameBullet host;
    const D3DXVECTOR3 start(2, 1, 2);
    // With no target, the end point is the start itself, so the curve is a loop. After 50 steps of
    // 0.02 it returns to the start, having swung more than 0.5 away.
    THomingBezierMover missile(0.02f, 0.7f, 0.0f, D3DXVECTOR3(1, 1, 1), start, 12345, nullptr);
    ExpectNear(missile.GetPoint(3), start);
    float farthest = 0;
    for (int tick = 0; tick < 50; ++tick) {
        missile.Update(&host, nullptr, nullptr);
        D3DXVECTOR3 d = host.At() - start;
        farthest = std::max(farthest, D3DXVec3Length(&d));
    }
    EXPECT_GT(farthest, 0.5f);
    ExpectNear(host.At(), start, 1e-3f);
}

TEST_F(FrameMoverTest, JitterStaysWithinItsDivisorsAroundThePoint) {
    TRandom::Seed(5489);
    FrameBullet host;
    // Each axis is offset by a draw in -64..63 divided by that axis's divisor. x and z therefore
    // stay within 64 / 200 = 0.32, and y within 64 / 400 = 0.16.
    TJitterMover jitter(root.Get(), D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(200, 400, 200));
    for (int tick = 0; tick < 200; ++tick) {
        jitter.Update(&host, nullptr, nullptr);
        const D3DXVECTOR3 d = host.At() - D3DXVECTOR3(1, 2, 3);
        ASSERT_LE(std::abs(d.x), 0.32f + 1e-5f);
        ASSERT_LE(std::abs(d.y), 0.16f + 1e-5f);
        ASSERT_LE(std::abs(d.z), 0.32f + 1e-5f);
    }
    // The first draw of the reference generator seeded with 5489 sets x.
    TRandom::Seed(5489);
    const float expected = static_cast<float>(static_cast<int>((3499211612u >> 1) & 127) - 64) / 200.0f;
    jitter.Update(&host, nullptr, nullptr);
    EXPECT_FLOAT_EQ(host.At().x, 1 + expected);
}

TEST_F(FrameMoverTest, AnOrbitGrowsToItsMaximumAndKeepsItsFrameAlive) {
    FrameBullet host;
    TCountedPtr<TFrame8> followed = CreateFrame("fighter");
    followed->SetPositionXYZ(10, 0, 0);
    auto* orbit = new TOrbitFollowMover(D3DXVECTOR3(0, 1, 0), 0.0f, 0.2f, 5.0f, 0.01f, 0.8f, followed,
                                        D3DXVECTOR3(0, 0, 0));
    // Once the handle takes the mover, the test's own reference to followed is released. The frame
    // is then reachable only through the mover, which still centres the orbit on x = 10 at the
    // end.
    TFrameMoverHandle handle(orbit);
    followed = TCountedPtr<TFrame8>();
    // Sixty steps of 0.01 fall a little short in floats; the next one is held at the maximum.
    for (int tick = 0; tick < 61; ++tick) orbit->Update(&host, nullptr, nullptr);
    EXPECT_EQ(orbit->GetRadius(), 0.8f);
    for (int tick = 0; tick < 11; ++tick) orbit->Update(&host, nullptr, nullptr);
    EXPECT_EQ(orbit->GetRadius(), 0.8f);
    // 72 ticks of 5 degrees: once round, back on +z of the followed frame's origin.
    ExpectNear(host.At(), D3DXVECTOR3(10, 1, 0.8f), 1e-3f);
    EXPECT_TRUE(handle.Owns());
}

// An aura pinned to a blade goes on following it after the member let the blade go: the pin
// keeps the frame, under ASan a freed one would be caught.
TEST_F(FrameMoverTest, APinKeepsTheFrameItFollows) {
    FrameBullet host;
    TCountedPtr<TFrame8> blade = CreateFrame("RWpn");
    blade->SetPositionXYZ(0, 1, 0);
    TPinMover pin(blade, D3DXVECTOR3(0, 0, -2), D3DXVECTOR3(0, 0, 0));
    // Divisors of 1e6 shrink the jitter below 1e-4, so the 1e-3 check sees only the pin's offset.
    TJitterPinMover trail(blade, D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1e6f, 1e6f, 1e6f));
    blade = TCountedPtr<TFrame8>();
    // Each result is the blade's y = 1 plus the pin's z offset of -2 or -1.
    pin.Update(&host, nullptr, nullptr);
    ExpectNear(host.At(), D3DXVECTOR3(0, 1, -2));
    trail.Update(&host, nullptr, nullptr);
    ExpectNear(host.At(), D3DXVECTOR3(0, 1, -1), 1e-3f);
}

}  // namespace
