/*
 * Tests the dumps of the two motion file kinds. A pattern file holds motions made of frame
 * records; a pose file holds poses and, for each motion, the pose of each frame. The tests check
 * the exact JSON the dumps print and the errors they report for missing or inconsistent files.
 * They also check that dumps placed under a content folder build the same files again through
 * BuildGameFolder.
 */
#include "tools/MotionDump.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "support/TestSupport.h"
#include "tools/GameBuild.h"
#include "tools/MotionWriter.h"

namespace {

TEST(MotionDump, PrintsTheEventsOfEveryMotionAndLeavesTheFolderAlone) {
    TPatternRecord strike;
    strike.bodyAttackId = 12;
    strike.actionCode = 5001;
    strike.translation = {0, 0, -0.5f};
    TPatternRecord sound;
    sound.seId = 3;
    sound.shakeLevel = 2;
    kvtest::TempDir dir;
    // The first motion has two frames, a default record and then strike; the second motion has one
    // frame, sound.
    kvtest::WriteBytes(dir / "m.pat", kvtools::BuildPatternFile({{TPatternRecord(), strike}, {sound}}));
    // The pattern folder is set before the dump and compared after, so the dump must leave it as
    // it was. It is cleared afterwards so later tests start from an empty folder.
    TPatternInfo::SetFolder("data/chrdata06/");
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpPatternFile(dir / "m.pat", out, error)) << error;
    EXPECT_EQ(TPatternInfo::GetFolder(), "data/chrdata06/");
    TPatternInfo::SetFolder("");
    const std::string t = kvtools::JsonLine(out);
    // Frame 0 of the first motion is a default record and prints no event. An event carries only
    // the fields that differ from the default.
    EXPECT_NE(t.find("\"motions\":[{\"frames\":2,\"events\":[{\"frame\":1,\"bodyAttack\":12,\"action\":5001,"
                     "\"move\":[0,0,-0.5]}]},{\"frames\":1,\"events\":[{\"frame\":0,\"se\":3,\"shake\":2}]}]"),
              std::string::npos)
        << t;
}

TEST(MotionDump, PrintsPosesAndTheirUse) {
    // Pose 0 keeps every default; pose 1 moves its left hand and turns its right.
    std::vector<kvtools::WeponPose> poses(2);
    poses[1].leftPosition = {1, 2, 3};
    poses[1].rightRotation = {0, 1, 0, 0};
    kvtest::TempDir dir;
    // The first motion's three frames use poses 0, 1 and 1; the second motion has no frames.
    kvtest::WriteBytes(dir / "m.wpm", kvtools::BuildWeponPoseFile(poses, {{0, 1, 1}, {}}));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpWeponPoseFile(dir / "m.wpm", out, error)) << error;
    const std::string t = kvtools::JsonLine(out);
    // An untouched rotation prints as [0,0,0,1], the identity with w last.
    EXPECT_NE(t.find("{\"leftPosition\":[1,2,3],\"leftRotation\":[0,0,0,1],\"rightPosition\":[0,0,0],"
                     "\"rightRotation\":[0,1,0,0]}"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\"motions\":[[0,1,1],[]]"), std::string::npos) << t;
}

TEST(MotionDump, ReportsMissingAndDamagedFiles) {
    kvtest::TempDir dir;
    kvtools::Json out;
    std::string error;
    EXPECT_FALSE(kvtools::DumpPatternFile(dir / "none.pat", out, error));
    // A file that cannot be opened yields an error naming it.
    EXPECT_NE(error.find("none.pat"), std::string::npos) << error;
    // No poses, but a motion frame naming pose 5, so the dump must refuse the file.
    kvtest::WriteBytes(dir / "bad.wpm", kvtools::BuildWeponPoseFile({}, {{5}}));
    EXPECT_FALSE(kvtools::DumpWeponPoseFile(dir / "bad.wpm", out, error));
    EXPECT_NE(error.find("bad.wpm: motion 0 frame 0 names pose 5 of 0"), std::string::npos) << error;
}

// What kvdump prints of a motion file is a content source that builds the same file again.
TEST(MotionDump, ADumpBuildsTheSameFileAgain) {
    TPatternRecord r;
    r.bodyAttackId = 7;
    // The reserved fields are set too, so the rebuilt file can only match if the dump carries
    // them.
    r.reserved1 = 1;
    r.actionCode = 10043;
    r.seId = 100;
    r.voiceId = 2;
    r.shakeLevel = 5;
    r.translation = {0.25f, 0, -0.125f};
    r.blink = 1;
    r.reserved2 = 9;
    std::vector<kvtools::WeponPose> poses(2);
    poses[1].leftPosition = {0.5f, 1, -0.25f};
    poses[1].leftRotation = {0, 0.6f, 0, 0.8f};
    kvtest::TempDir dir;
    // The middle motion is empty, so an empty motion has to survive the round trip.
    const auto pat = kvtools::BuildPatternFile({{TPatternRecord(), r}, {}, {r}});
    const auto wpm = kvtools::BuildWeponPoseFile(poses, {{0, 1}, {}});
    kvtest::WriteBytes(dir / "m.pat", pat);
    kvtest::WriteBytes(dir / "m.wpm", wpm);
    std::filesystem::create_directories(dir / "content/motions");
    for (const char* ext : {"pat", "wpm"}) {
        kvtools::Json out;
        std::string error;
        const std::string file = dir / (std::string("m.") + ext);
        ASSERT_TRUE(ext[0] == 'p' ? kvtools::DumpPatternFile(file, out, error) : kvtools::DumpWeponPoseFile(file, out, error))
            << error;
        // Each dump is saved as m.pat.json or m.wpm.json under content/motions for the build to
        // pick up.
        kvtest::WriteText(dir / (std::string("content/motions/m.") + ext + ".json"), kvtools::JsonLine(out));
    }
    const auto result = kvtools::BuildGameFolder(dir / "content", dir / "game", "test");
    // Any error from the build fails the test, even when the files still match.
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    // The build places motion files under data/chrdata06, and each has to equal the bytes first
    // written.
    EXPECT_EQ(kvtest::ReadBytes(dir / "game/data/chrdata06/m.pat"), pat);
    EXPECT_EQ(kvtest::ReadBytes(dir / "game/data/chrdata06/m.wpm"), wpm);
}

}  // namespace
