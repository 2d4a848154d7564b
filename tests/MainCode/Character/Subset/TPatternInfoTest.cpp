/*
 * Tests TPatternInfo, which reads a pattern file of per-motion, per-frame event records. Each test
 * writes its file with kvtools::BuildPatternFile into the scratch folder that MotionFileTest makes
 * the reader's folder, then loads it by bare name. The tests check that each record field is read,
 * and that a float frame is cut down to its whole frame. A motion or frame outside the table gives
 * null. A missing or damaged file throws a my_error record whose text is searched for the file's
 * name, line and class.
 */
#include "MainCode/Character/Subset/TPatternInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MotionFileTest.h"
#include "tools/MotionWriter.h"

namespace {

using PatternInfoTest = MotionFileTest<TPatternInfo>;

// Sets only the action code, so frames built this way are told apart by that one field.
TPatternRecord Record(std::uint16_t action) {
    TPatternRecord r;
    r.actionCode = action;
    return r;
}

// Every field of the middle frame gets its own value, some near the top of their types. A field
// read from the wrong offset or at the wrong width would then show up as a wrong value.
TEST_F(PatternInfoTest, ReadsEveryFieldOfEveryFrame) {
    TPatternRecord full;
    full.bodyAttackId = 0xA1B2;
    full.reserved1 = 7;
    full.actionCode = 50021;
    full.seId = 0x01020304;
    full.voiceId = 0xFFFFFFFE;
    full.shakeLevel = 5;
    full.translation = {0.25f, -1.5f, 3.0f};
    full.blink = 1;
    full.reserved2 = 9;
    const auto bytes = kvtools::BuildPatternFile({{Record(1), full, Record(3)}, {Record(4)}}, 0x12345678);
    // Two header words, then (4 + 3 x 28) and (4 + 28) bytes of motion blocks.
    ASSERT_EQ(bytes.size(), 128u);
    Write("hero.pat", bytes);
    const TPatternInfo info("hero.pat");
    ASSERT_EQ(info.GetMotionCount(), 2u);
    EXPECT_EQ(info.GetFrameCount(0), 3u);
    EXPECT_EQ(info.GetFrameCount(1), 1u);
    const TPatternRecord* r = info.GetRecord(0, 1.0f);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bodyAttackId, 0xA1B2);
    EXPECT_EQ(r->reserved1, 7);
    EXPECT_EQ(r->actionCode, 50021);
    EXPECT_EQ(r->seId, 0x01020304u);
    EXPECT_EQ(r->voiceId, 0xFFFFFFFEu);
    EXPECT_EQ(r->shakeLevel, 5);
    EXPECT_EQ(r->translation, D3DXVECTOR3(0.25f, -1.5f, 3.0f));
    EXPECT_EQ(r->blink, 1);
    EXPECT_EQ(r->reserved2, 9);
    // Frame 2.0 is the third record of motion 0 and frame 0.0 the only record of motion 1, so both
    // motions and frame positions past the first are located.
    EXPECT_EQ(info.GetRecord(0, 2.0f)->actionCode, 3);
    EXPECT_EQ(info.GetRecord(1, 0.0f)->actionCode, 4);
}

// Motion 1 holds action codes 10 to 13. Frame 2.9 truncates to index 2 and gives 12, and 0.5 gives
// index 0. 3.0 is the last whole frame, so it still gives a record.
TEST_F(PatternInfoTest, AFractionalFrameGivesTheRecordOfItsWholeFrame) {
    Write("a.pat", kvtools::BuildPatternFile({{Record(1)}, {Record(10), Record(11), Record(12), Record(13)}}));
    const TPatternInfo info("a.pat");
    EXPECT_EQ(info.GetRecord(1, 2.9f)->actionCode, 12);
    EXPECT_EQ(info.GetRecord(1, 0.5f)->actionCode, 10);
    EXPECT_EQ(info.GetRecord(1, 3.0f)->actionCode, 13);
}

// Motion 0 has two frames and motion 1 none. The refused cases are motion -1, motion 2 of a count
// of 2, frame 2 of two frames, a negative frame, any frame of the empty motion, NaN and infinity.
TEST_F(PatternInfoTest, AMotionOrFrameTheTableDoesNotHoldIsRefused) {
    Write("a.pat", kvtools::BuildPatternFile({{Record(1), Record(2)}, {}}));
    const TPatternInfo info("a.pat");
    const struct {
        int motion;
        float frame;
    } cases[] = {{-1, 0.0f}, {2, 0.0f}, {0, 2.0f}, {0, -1.0f}, {1, 0.0f},
                 {0, std::numeric_limits<float>::quiet_NaN()}, {0, std::numeric_limits<float>::infinity()}};
    for (const auto& c : cases) EXPECT_EQ(info.GetRecord(c.motion, c.frame), nullptr) << c.motion << " " << c.frame;
    // 1.99 is still inside frame 1, so the bound is the frame count and not the last index.
    EXPECT_NE(info.GetRecord(0, 1.99f), nullptr);
}

// Lines of the error record end in CR LF. A missing file puts the bare name right before the line
// break, where a damaged file's record goes on with a colon and a reason.
TEST_F(PatternInfoTest, AMissingFileThrowsWithItsNameWithoutTheFolder) {
    const std::string record = LoadError("nobody.pat");
    EXPECT_NE(record.find("error : nobody.pat\r\n"), std::string::npos) << record;
    EXPECT_NE(record.find("line : 28\r\n"), std::string::npos) << record;
    EXPECT_NE(record.find("file : TPatternInfo\r\n"), std::string::npos) << record;
    // The scratch folder's path must not appear anywhere in the record, only the name given to the
    // reader.
    EXPECT_EQ(record.find(dir_.Path()), std::string::npos) << record;
}

// Each damaged file must fail with its name followed by a colon, the form that carries a reason,
// rather than the bare name that a missing file gives.
TEST_F(PatternInfoTest, CountsBeyondTheBytesLeftAreReportedAsDamage) {
    const auto good = kvtools::BuildPatternFile({{Record(1), Record(2)}});
    auto hugeMotions = good;
    hugeMotions[4] = 0xFF;  // the motion count
    auto hugeFrames = good;
    // Setting byte 11 to 0x40 lifts the first motion's frame count to at least 0x40000000 records,
    // far more than the file holds.
    hugeFrames[11] = 0x40;  // the frame count's high byte
    auto cut = good;
    cut.resize(cut.size() - 1);  // the last record is one byte short
    // A file of one header word and nothing after it, so the motion count itself cannot be read.
    const std::vector<std::uint8_t> noCount = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"motions.pat", hugeMotions}, {"frames.pat", hugeFrames}, {"cut.pat", cut}, {"short.pat", noCount}};
    for (const auto& c : cases) {
        Write(c.name, c.bytes);
        const std::string record = LoadError(c.name);
        EXPECT_NE(record.find(std::string("error : ") + c.name + ": "), std::string::npos) << record;
    }
}

}  // namespace
