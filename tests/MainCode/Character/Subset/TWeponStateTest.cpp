/*
 * Tests TWeponState, which reads a weapon-pose file of shared hand poses plus, for each motion, a
 * list that names one pose index per frame. The file is written by kvtools::BuildWeponPoseFile.
 * For a motion and a float frame, the left or right matrix comes from the two frames around it:
 * the positions are blended linearly and the rotations by slerp, then rotation and translation are
 * combined. A motion or frame outside the table gives false and the identity. A missing or damaged
 * file throws a my_error record naming the file.
 */
#include "MainCode/Character/Subset/TWeponState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MotionFileTest.h"
#include "tools/MotionWriter.h"

namespace {

using WeponStateTest = MotionFileTest<TWeponState>;

// A quaternion turning by angle radians about +y. D3DXQuaternionRotationAxis returns its output
// pointer, which is dereferenced to return the value.
D3DXQUATERNION TurnY(float angle) {
    D3DXQUATERNION q;
    const D3DXVECTOR3 axis(0, 1, 0);
    return *D3DXQuaternionRotationAxis(&q, &axis, angle);
}

// The matrix of a pose: rotation first, then translation.
D3DXMATRIX PoseMatrix(const D3DXVECTOR3& position, const D3DXQUATERNION& rotation) {
    // D3DX multiplies row vectors on the left, so turn times move rotates a point first and then
    // translates it.
    D3DXMATRIX turn, move, out;
    D3DXMatrixRotationQuaternion(&turn, &rotation);
    D3DXMatrixTranslation(&move, position.x, position.y, position.z);
    return *D3DXMatrixMultiply(&out, &turn, &move);
}

// Walks the 16 floats laid out from _11 and allows 1e-5 on each, since slerp and the matrix build
// round differently from PoseMatrix.
void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&a._11)[i], (&b._11)[i], 1e-5f) << "element " << i;
}

// Ten poses: pose p holds the left hand at (p, 0, 0) turned by p/10 rad about y, the right
// hand at (0, p, 0) turned by -p/10 rad.
std::vector<kvtools::WeponPose> Poses() {
    // Each pose's position and angle grow in step with p, so a blend of two poses is easy to
    // predict. For example, halfway between poses 7 and 9 gives position 8 and angle 0.8.
    std::vector<kvtools::WeponPose> poses(10);
    for (int p = 0; p < 10; ++p) {
        poses[p].leftPosition = {static_cast<float>(p), 0, 0};
        poses[p].leftRotation = TurnY(p * 0.1f);
        poses[p].rightPosition = {0, static_cast<float>(p), 0};
        poses[p].rightRotation = TurnY(-p * 0.1f);
    }
    return poses;
}

// Motion 1's frames name poses 1, 4, 7, 9, 9 and 2. Frame 2.5 lies between frame 2 (pose 7) and
// frame 3 (pose 9), so it lands halfway at position 8 and angle 0.8. A slerp about one fixed axis
// blends the angle linearly.
TEST_F(WeponStateTest, BlendsBetweenTheFramesPoses) {
    Write("hero.wpm", kvtools::BuildWeponPoseFile(Poses(), {{0}, {1, 4, 7, 9, 9, 2}}));
    const TWeponState state("hero.wpm");
    ASSERT_EQ(state.GetPoseCount(), 10u);
    ASSERT_EQ(state.GetMotionCount(), 2u);
    D3DXMATRIX m;
    // Halfway between poses 7 and 9: lerp of positions, slerp of rotations.
    ASSERT_TRUE(state.GetLeftMatrix(&m, 1, 2.5f));
    ExpectNear(m, PoseMatrix({8, 0, 0}, TurnY(0.8f)));
    ASSERT_TRUE(state.GetRightMatrix(&m, 1, 2.5f));
    ExpectNear(m, PoseMatrix({0, 8, 0}, TurnY(-0.8f)));
    // A quarter of the way from pose 1 to pose 4.
    state.GetLeftMatrix(&m, 1, 0.25f);
    // Frame 0.25 blends pose 1 toward pose 4: position 1 + 0.25 x 3 = 1.75 and angle 0.1 + 0.25 x
    // 0.3 = 0.175.
    ExpectNear(m, PoseMatrix({1.75f, 0, 0}, TurnY(0.175f)));
    // Frame 0 exactly is its own pose.
    state.GetLeftMatrix(&m, 1, 0.0f);
    ExpectNear(m, PoseMatrix({1, 0, 0}, TurnY(0.1f)));
}

// EXPECT_EQ is used here rather than ExpectNear, so these poses must come out bit-exact, with no
// blending arithmetic applied.
TEST_F(WeponStateTest, TheLastFrameAndRepeatedPosesGiveThePoseExactly) {
    Write("a.wpm", kvtools::BuildWeponPoseFile(Poses(), {{3, 5, 5, 6}}));
    const TWeponState state("a.wpm");
    D3DXMATRIX m;
    // Motion 0 has four frames naming poses 3, 5, 5 and 6. Frame 3.75 is inside the last frame,
    // which has no next frame to blend toward, so it gives pose 6.
    state.GetLeftMatrix(&m, 0, 3.75f);
    EXPECT_EQ(m, PoseMatrix({6, 0, 0}, TurnY(0.6f)));
    // Frame 1.5 lies between frames 1 and 2, which both name pose 5, so it gives pose 5 unchanged.
    state.GetRightMatrix(&m, 0, 1.5f);
    EXPECT_EQ(m, PoseMatrix({0, 5, 0}, TurnY(-0.5f)));
}

// Motion 0 has two frames and motion 1 none. Out of range are motion -1, motion 2, frame 2.0,
// frame -0.5, any frame of the empty motion, and NaN.
TEST_F(WeponStateTest, AMotionOrFrameTheTableDoesNotHoldGivesTheIdentity) {
    Write("a.wpm", kvtools::BuildWeponPoseFile(Poses(), {{3, 5}, {}}));
    const TWeponState state("a.wpm");
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const struct {
        int motion;
        float frame;
    } cases[] = {{-1, 0.0f}, {2, 0.0f}, {0, 2.0f}, {0, -0.5f}, {1, 0.0f}, {0, std::nanf("")}};
    for (const auto& c : cases) {
        D3DXMATRIX m(PoseMatrix({1, 2, 3}, TurnY(1)));
        EXPECT_FALSE(state.GetLeftMatrix(&m, c.motion, c.frame)) << c.motion << " " << c.frame;
        // m starts as a non-identity pose, so this shows the refusal overwrites the output with
        // the identity rather than leaving it untouched.
        EXPECT_EQ(m, identity);
        EXPECT_FALSE(state.GetRightMatrix(&m, c.motion, c.frame));
    }
}

TEST_F(WeponStateTest, AMissingFileThrowsWithItsNameWithoutTheFolder) {
    const std::string record = LoadError("nobody.wpm");
    EXPECT_NE(record.find("error : nobody.wpm\r\n"), std::string::npos) << record;
    // The record must name the failing line and the class TWeponState as well as the bare file
    // name.
    EXPECT_NE(record.find("line : 25\r\n"), std::string::npos) << record;
    EXPECT_NE(record.find("file : TWeponState\r\n"), std::string::npos) << record;
}

// With a 56-byte pose, the two poses fill bytes 8 to 119 after the header. The motion count then
// sits at 8 + 2 x 56 = 120, and the first motion's frame count at 124, so byte 127 is that count's
// high byte.
TEST_F(WeponStateTest, DamagedCountsAndPoseIndicesAreRefused) {
    const std::vector<kvtools::WeponPose> two(2);
    const auto good = kvtools::BuildWeponPoseFile(two, {{0, 1}});
    auto hugePoses = good;
    // Byte 5 set to 0x10 makes the pose count 0x1002 = 4098, more poses than the bytes left can
    // hold.
    hugePoses[5] = 0x10;  // pose count 4098
    auto hugeMotions = good;
    // The motion count rises from 1 to 0x30 = 48.
    hugeMotions[8 + 2 * 56] = 0x30;  // motion count 48
    auto hugeFrames = good;
    hugeFrames[12 + 2 * 56 + 3] = 0x01;
    auto cut = good;
    // Dropping two bytes cuts the last frame's pose index short.
    cut.resize(cut.size() - 2);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"poses.wpm", hugePoses},
                 {"motions.wpm", hugeMotions},
                 {"frames.wpm", hugeFrames},
                 {"cut.wpm", cut},
                 {"index.wpm", kvtools::BuildWeponPoseFile(two, {{0, 2}})},
                 {"noposes.wpm", kvtools::BuildWeponPoseFile({}, {{0}})}};
    for (const auto& c : cases) {
        Write(c.name, c.bytes);
        const std::string record = LoadError(c.name);
        EXPECT_NE(record.find(std::string("error : ") + c.name + ": "), std::string::npos) << record;
    }
    // index.wpm names pose 2 while only poses 0 and 1 exist, and its reason must say so with both
    // numbers.
    EXPECT_NE(LoadError("index.wpm").find("names pose 2 of 2"), std::string::npos);
}

}  // namespace
