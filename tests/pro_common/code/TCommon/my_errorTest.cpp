/*
 * Checks my_error records and the static reporting calls. A record is the lines module, file,
 * line, time and error, joined by CR LF and cut to 1023 characters. TransactionError writes a
 * record to a log beside the module file and shows it in a message box, as the flags of
 * SetLogSettings choose, while LogOnly only writes. The fixture points the module file name into a
 * temporary folder and captures message boxes with MessageBoxRecorder.
 */
#include "pro_common/code/TCommon/my_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "platform/testing.h"
#include "support/TestSupport.h"

namespace {

class MyErrorTest : public ::testing::Test {
protected:
    // Sets a limit of 4096 bytes and flags 7, which turn on both showing and writing.
    void SetUp() override {
        platform::SetModuleFileName(dir.Path() + "/kestrovan");
        my_error::SetLogSettings(my_error::GetDefaultMessage(), 4096, "ErrorLog.txt", 7);
    }
    void TearDown() override {
        // Puts back an empty module name and a 512-byte limit, since these settings outlive the
        // test.
        platform::SetModuleFileName("");
        my_error::SetLogSettings(my_error::GetDefaultMessage(), 512, "ErrorLog.txt", 7);
    }
    std::string LogPath() const { return dir / "ErrorLog.txt"; }

    kvtest::TempDir dir;
    platform::MessageBoxRecorder boxes;
};

// The record's lines, with the time line's values replaced, to compare whole.
std::string WithoutTime(std::string record) {
    const auto t = record.find("time : ");
    const auto end = record.find("\r\n", t);
    return record.replace(t, end - t, "time : T");
}

TEST_F(MyErrorTest, RecordNamesModuleFileLineTimeAndMessage) {
    // The file line keeps only the source's base name, with its folders and the .cpp extension
    // dropped.
    const my_error e("テスト", "pro_common/code/dx/dx8/3d/TMesh8.cpp", 42);
    const std::string expected = "module : " + dir.Path() + "/kestrovan\r\nfile : TMesh8\r\nline : 42\r\ntime : T\r\nerror : テスト\r\n";
    EXPECT_EQ(WithoutTime(e.what()), expected);
    // Date and time without leading zeros: "Y/M/D h:m:s".
    const std::string r = e.what();
    const auto t = r.find("time : ") + 7;
    const std::string time = r.substr(t, r.find("\r\n", t) - t);
    int y, mo, d, h, mi, s;
    ASSERT_EQ(std::sscanf(time.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6) << time;
    EXPECT_GE(y, 2000);
}

TEST_F(MyErrorTest, SourceNameIsTakenWholeWithoutFolderOrExtension) {
    EXPECT_NE(std::string(my_error("m", "From TransactionUnkownError", 0).what()).find("file : From TransactionUnkownError\r\n"),
              std::string::npos);
    EXPECT_NE(std::string(my_error("m", "C:\\src\\MainCode\\TGameWnd.cpp", 1).what()).find("file : TGameWnd\r\n"),
              std::string::npos);
}

// The whole record, not only the message, ends up 1023 characters long.
TEST_F(MyErrorTest, LongMessageIsCutTo1023Characters) {
    const my_error e(std::string(2000, 'x'), "f", 1);
    EXPECT_EQ(std::string(e.what()).size(), 1023u);
}

TEST_F(MyErrorTest, TransactionErrorAppendsToLogBesideProgramAndShowsRecord) {
    const my_error e("first", "f", 1);
    const my_error e2("second", "f", 2);
    my_error::TransactionError(e);
    my_error::TransactionError(e2);
    // Each call appends, so the log holds both records in order with nothing between them.
    EXPECT_EQ(kvtest::ReadText(LogPath()), std::string(e.what()) + e2.what());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "TransactionError");
    EXPECT_EQ(boxes.boxes[0].text, e.what());
    EXPECT_EQ(boxes.boxes[0].type & 0xF0, 0x10u);  // error icon
}

TEST_F(MyErrorTest, LogIsEmptiedOnlyWhenLargerThanTheLimit) {
    struct Case {
        std::size_t existing;
        bool emptied;
    };
    // The limit is inclusive: a log of exactly 4096 bytes is appended to, while one of 4097 bytes
    // is emptied before the new record is written.
    for (const Case c : {Case{4096, false}, Case{4097, true}}) {
        kvtest::WriteText(LogPath(), std::string(c.existing, 'o'));
        const my_error e("limit", "f", 1);
        my_error::TransactionError(e);
        const std::string log = kvtest::ReadText(LogPath());
        if (c.emptied) {
            EXPECT_EQ(log, e.what());
        } else {
            EXPECT_EQ(log, std::string(c.existing, 'o') + e.what());
        }
    }
}

// A limit of 0 disables emptying, so a 10000-byte log keeps growing.
TEST_F(MyErrorTest, LimitZeroNeverEmptiesTheLog) {
    my_error::SetLogSettings(my_error::GetDefaultMessage(), 0, "ErrorLog.txt", 7);
    kvtest::WriteText(LogPath(), std::string(10000, 'o'));
    my_error::TransactionError(my_error("m", "f", 1));
    EXPECT_GT(kvtest::ReadText(LogPath()).size(), 10000u);
}

TEST_F(MyErrorTest, OtherStandardExceptionIsLoggedAsBareText) {
    // An exception that is not a my_error is written as its what() text alone, with no record
    // lines.
    my_error::TransactionError(std::runtime_error("plain"));
    EXPECT_EQ(kvtest::ReadText(LogPath()), "plain");
}

TEST_F(MyErrorTest, FlagsChooseBetweenShowingAndWriting) {
    // Flag 1 alone shows the box and creates no log, while 2 | 4 writes the log without a box.
    my_error::SetLogSettings(my_error::GetDefaultMessage(), 4096, "ErrorLog.txt", 1);
    my_error::TransactionError(my_error("shown", "f", 1));
    EXPECT_FALSE(kvtest::FileExists(LogPath()));
    EXPECT_EQ(boxes.boxes.size(), 1u);

    my_error::SetLogSettings(my_error::GetDefaultMessage(), 4096, "ErrorLog.txt", 2 | 4);
    my_error::TransactionError(my_error("written", "f", 1));
    EXPECT_TRUE(kvtest::FileExists(LogPath()));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(MyErrorTest, LogOnlyWritesWithoutABoxAndKeepsTheFlags) {
    // LogOnly leaves the stored flags unchanged, so the later TransactionError still shows its
    // box.
    my_error::LogOnly(my_error("quiet", "f", 1));
    EXPECT_NE(kvtest::ReadText(LogPath()).find("error : quiet"), std::string::npos);
    EXPECT_TRUE(boxes.boxes.empty());
    my_error::TransactionError(my_error("loud", "f", 2));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(MyErrorTest, UnwritableLogIsReportedAndTheRecordStillShown) {
    // The log path is a folder: it cannot be opened as a file.
    ASSERT_EQ(::mkdir(LogPath().c_str(), 0755), 0);
    const my_error e("still shown", "f", 1);
    my_error::TransactionError(e);
    // The failed open is shown in its own box first, and then the record is shown as usual.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "TransactionError Internal Error");
    EXPECT_EQ(boxes.boxes[0].text, "Failed  my_error::TransactionError LogFile Open");
    EXPECT_EQ(boxes.boxes[1].caption, "TransactionError");
    EXPECT_EQ(boxes.boxes[1].text, e.what());
}

TEST_F(MyErrorTest, UnknownErrorBecomesRecordOfTheLastSystemError) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    my_error::TransactionUnknownError();
    const std::string log = kvtest::ReadText(LogPath());
    EXPECT_NE(log.find("file : From TransactionUnkownError\r\nline : 0\r\n"), std::string::npos);
    EXPECT_NE(log.find("error : The system cannot find the file specified.\r\n"), std::string::npos);
}

TEST_F(MyErrorTest, ThrowMacroNamesThisSourceFile) {
    try {
        THROW_MY_ERROR("boom");
        // This line runs only if the macro does not throw.
        FAIL();
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("file : my_errorTest\r\n"), std::string::npos);
    }
}

}  // namespace
