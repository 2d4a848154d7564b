/*
 * Tests field-scene behaviour that needs no loaded map: how a placed object's event result becomes
 * a scene code, the state a bare scene starts in, and the small random offset given to the
 * player's start position.
 */
#include "MainCode/Field/TFieldScene.h"

#include <gtest/gtest.h>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Script/TCrtRandom.h"
#include "support/FieldFixture.h"

namespace {

TEST(FieldScene, PlacedObjectResultsBecomeSceneCodes) {
    const struct {
        unsigned result;
        int code;
    } cases[] = {{0, 0}, {9999, 0}, {10000, 0}, {10001, 1}, {10002, 2}, {10003, 3}, {10004, 2}, {10005, 2}, {10006, 0}};
    for (const auto& c : cases) EXPECT_EQ(EventResultToSceneCode(c.result), c.code) << c.result;
}

TEST(FieldScene, StartsWhiteWithoutMusicCameraOrPlayer) {
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    kvtest::BareScene scene(root.Get());
    EXPECT_EQ(scene.GetClearColor(), 0xFFFFFFFFu);
    EXPECT_EQ(scene.GetFogColor(), 0xFFFFFFFFu);
    EXPECT_EQ(scene.GetMusicId(), -1);
    EXPECT_EQ(scene.GetCamera(), nullptr);
    EXPECT_EQ(scene.GetCameraTarget()->GetName(), "CameraTarget");
    EXPECT_EQ(scene.GetCameraTarget()->GetParent(), nullptr);
    EXPECT_EQ(scene.GetPlayer(), nullptr);
    EXPECT_EQ(scene.FindCharacter(0), nullptr);
}

TEST(FieldScene, AStartShiftsThePlayerALittleOnXAndZOnly) {
    TCrtRandom::Seed(1);  // draws 41, then 18467
    const D3DXVECTOR3 p = TFieldScene::StartShift({10, 5, -3});
    // Each shifted axis gets 0.02 plus 0.03 times a draw over 32767, so it moves by 0.02 to 0.05.
    // x takes the second draw and z the first.
    EXPECT_FLOAT_EQ(p.x, 10 + 0.02f + 0.03f * (18467 / 32767.0f));
    EXPECT_EQ(p.y, 5);
    EXPECT_FLOAT_EQ(p.z, -3 + 0.02f + 0.03f * (41 / 32767.0f));
    // Reseeds so later tests start from the same random sequence as a fresh run.
    TCrtRandom::Seed(1);
}

}  // namespace
