/*
 * Exercises TTableFile, which loads a binary table: a flag byte, then row count, column count,
 * column names, column types and the records as 32-bit values. A set flag scrambles the header
 * fields, while records are scrambled whatever the flag. Files are built by hand or with
 * kvtools::TableWriter and BinaryWriter and stored by Put at the fixture's path. Load appends to
 * what the object already holds and, on a short or damaged file, returns false while keeping what
 * it read; Clear empties counts and contents but keeps path and flag.
 */
#include "pro_common/code/TUtility/TTableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/TableWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the byte pieces in the order given.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class TableTest : public ::testing::Test {
protected:
    std::string Put(const Bytes& bytes) {
        kvtest::WriteBytes(path, bytes);
        return path;
    }
    kvtest::TempDir dir;
    // path is built from dir, which is declared first; members are initialised in declaration
    // order, so swapping the two would read an unbuilt dir.
    std::string path = dir / "t.tbl";
};

// UnscrambleByte depends on the byte's position count as well as its value, and counts 0 and 8
// decode alike.
TEST(TableScramble, ByteRuleFollowsThePositionInTheField) {
    EXPECT_EQ(UnscrambleByte(0x7D, 1), 0x41);
    EXPECT_EQ(UnscrambleByte(0xBE, 0), 0x41);
    EXPECT_EQ(UnscrambleByte(0xBE, 8), 0x41) << "counts are taken mod 8";
    EXPECT_EQ(UnscrambleByte(0xFF, 5), 0x00);
}

TEST_F(TableTest, HandMadeScrambledHeaderWithATwoLetterColumnName) {
    // Flag set; row count 1 and column count 1 as fields; the name "hp" as the length 3 at
    // counts 0-3, then 'h', 'p' and the zero at counts 4, 5, 6; the type 7; one record 1.
    Put(Cat({{0x01},
             {0xFE, 0xFF, 0xFF, 0xFF},
             {0xFE, 0xFF, 0xFF, 0xFF},
             {0xFC, 0xFF, 0xFF, 0xFF, 0x79, 0xF1, 0xFF},
             {0xF8, 0xFF, 0xFF, 0xFF},
             {0xFE, 0xFF, 0xFF, 0xFF}}));
    TTableFile table;
    ASSERT_TRUE(table.Load(path));
    EXPECT_EQ(table.GetHeader().flag, 1);
    EXPECT_EQ(table.GetHeader().rowCount, 1u);
    EXPECT_EQ(table.GetHeader().columnNames, (std::vector<std::string>{"hp"}));
    EXPECT_EQ(table.GetHeader().columnTypes, (std::vector<std::uint32_t>{7}));
    EXPECT_EQ(table.GetRecords(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(*table.GetRecord(0), 1u);
}

TEST_F(TableTest, PlainHeaderStillHasScrambledRecords) {
    // Flag 0: counts and types plain, the name an engine file string; the record 1 is stored
    // as FE FF FF FF all the same.
    Put(Cat({{0x00}, {2, 0, 0, 0}, {1, 0, 0, 0}, {3, 0, 0, 0, 'i', 'd', 0}, {9, 0, 0, 0},
             {0xFE, 0xFF, 0xFF, 0xFF}, {0xFD, 0xFD, 0xFF, 0xFF}}));
    TTableFile table;
    ASSERT_TRUE(table.Load(path));
    EXPECT_EQ(table.GetHeader().columnNames, (std::vector<std::string>{"id"}));
    EXPECT_EQ(table.GetHeader().columnTypes, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(table.GetRecords(), (std::vector<std::uint32_t>{1, 0x0102}));
}

TEST_F(TableTest, EmptyTableLoads) {
    // Both flag values write an empty table that still loads, with no columns and no records.
    for (std::uint8_t flag : {0, 1}) {
        kvtools::TableWriter(flag).Write(path);
        TTableFile table;
        EXPECT_TRUE(table.Load(path));
        EXPECT_EQ(table.GetHeader().rowCount, 0u);
        EXPECT_TRUE(table.GetHeader().columnNames.empty());
        EXPECT_TRUE(table.GetRecords().empty());
    }
}

TEST_F(TableTest, ShortOrDamagedFilesFailKeepingWhatWasRead) {
    kvtools::TableWriter w;
    w.Column("id", 1).Row(10).Row(20).Row(30);
    Bytes whole = w.Build();
    Bytes cut(whole.begin(), whole.end() - 2);  // ends inside the last record
    Put(cut);
    TTableFile table;
    EXPECT_FALSE(table.Load(path));
    // The two whole records are kept while rowCount still reports the header's 3, so rowCount is
    // not the number of records actually read.
    EXPECT_EQ(table.GetRecords(), (std::vector<std::uint32_t>{10, 20}));
    EXPECT_EQ(table.GetHeader().rowCount, 3u);

    // A row count far beyond the file: the rows that are there, then false, no allocation.
    kvtools::TableWriter huge;
    huge.Row(1).Row(2);
    huge.SetRowCount(0xFFFFFFF0u);
    Put(huge.Build());
    TTableFile big;
    EXPECT_FALSE(big.Load(path));
    EXPECT_EQ(big.GetRecords(), (std::vector<std::uint32_t>{1, 2}));

    TTableFile missing;
    EXPECT_FALSE(missing.Load(dir / "none.tbl"));
}

// Every case fails inside the header, so Load returns false before any record is stored.
TEST_F(TableTest, CorruptCountsInTheHeaderFailCleanly) {
    const Bytes ff4 = {0xFF, 0xFF, 0xFF, 0xFF};  // a scrambled 0
    const Bytes fe4 = {0xFE, 0xFF, 0xFF, 0xFF};  // a scrambled 1
    const Bytes huge = {0x0F, 0x00, 0x00, 0x00};  // a scrambled count near 2^32
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"no row count", {0x01, 0xFF}},
        {"column count beyond the file", Cat({{0x01}, ff4, huge})},
        {"plain column count beyond the file", Cat({{0x00}, {0, 0, 0, 0}, {0xF0, 0xFF, 0xFF, 0x7F}, {0, 0, 0, 0, 0, 0, 0, 0}})},
        {"scrambled name length beyond the file", Cat({{0x01}, ff4, fe4, huge, ff4})},
        {"plain name length beyond the file", Cat({{0x00}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0xF0, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0}})},
        {"types cut short", Cat({{0x01}, ff4, fe4, fe4, {0xFE, 0xFE}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.file);
        TTableFile table;
        EXPECT_FALSE(table.Load(path));
        EXPECT_TRUE(table.GetRecords().empty());
    }
}

// A name of count 0 gives an empty string, and a name of count 2 with no zero gives exactly "ab",
// so names are read by their count rather than up to a zero.
TEST_F(TableTest, ColumnNamesNeverReadBeyondTheirCount) {
    const Bytes ff4 = {0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes fe4 = {0xFE, 0xFF, 0xFF, 0xFF};
    kvtools::BinaryWriter w;
    w.U8(1);
    w.Bytes(ff4);                   // no rows
    kvtools::ScrambledField(w, "\x02\0\0\0", 4);  // two columns
    kvtools::ScrambledField(w, "\0\0\0\0", 4);    // a name of count 0
    kvtools::ScrambledField(w, "\x02\0\0\0", 4);  // a name of count 2 without a zero...
    // The last argument starts the position count at 4, after the four length bytes, as in the
    // hand-made header above.
    kvtools::ScrambledField(w, "ab", 2, 4);
    w.Bytes(fe4);
    w.Bytes(fe4);
    Put(w.Data());
    TTableFile table;
    ASSERT_TRUE(table.Load(path));
    EXPECT_EQ(table.GetHeader().columnNames, (std::vector<std::string>{"", "ab"}));
}

// A file marked read-only still loads, and loading leaves its mode as it was.
TEST_F(TableTest, ReadOnlyTablesAreReadWithoutBeingChanged) {
    kvtools::TableWriter w;
    w.Row(5);
    w.Write(path);
    ::chmod(path.c_str(), 0444);
    TTableFile table;
    ASSERT_TRUE(table.Load(path));
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR) << "the read-only mark stays";
}

// Load("") loads the stored path again and appends, so records and column names double; Clear then
// empties counts, names and records but keeps flag 3 and the path.
TEST_F(TableTest, LoadAppendsAndClearKeepsPathAndFlag) {
    kvtools::TableWriter w(3);
    w.Column("a", 1).Row(7);
    w.Write(path);
    TTableFile table;
    ASSERT_TRUE(table.Load(path));
    ASSERT_TRUE(table.Load(""));
    EXPECT_EQ(table.GetRecords(), (std::vector<std::uint32_t>{7, 7}));
    EXPECT_EQ(table.GetHeader().columnNames.size(), 2u);
    table.Clear();
    EXPECT_EQ(table.GetHeader().rowCount, 0u);
    EXPECT_EQ(table.GetHeader().columnCount, 0u);
    EXPECT_TRUE(table.GetHeader().columnNames.empty());
    EXPECT_TRUE(table.GetRecords().empty());
    EXPECT_EQ(table.GetHeader().flag, 3);
    EXPECT_EQ(table.GetPath(), path);
}

// ReadTableString reads a scrambled count, then that many scrambled bytes, and keeps the text
// before the first zero: count 6 with "abc" and three zeros gives "abc", count 1 with a lone zero
// gives "".
TEST_F(TableTest, TableStrings) {
    struct Case {
        const char* what;
        Bytes field;
        bool ok;
        std::string text;
    };
    kvtools::BinaryWriter abc;
    kvtools::ScrambledField(abc, "\x06\0\0\0", 4);
    kvtools::ScrambledField(abc, "abc\0\0\0", 6, 4);
    kvtools::BinaryWriter empty;
    kvtools::ScrambledField(empty, "\x01\0\0\0", 4);
    kvtools::ScrambledField(empty, "", 1, 4);
    const Case cases[] = {
        {"count 6, abc and three zeros", abc.Data(), true, "abc"},
        {"count 1 and a zero", empty.Data(), true, ""},
        {"count cut short", {0xFE, 0xFF}, false, ""},
        {"text cut short", Bytes(abc.Data().begin(), abc.Data().end() - 1), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.field);
        TFile file;
        ASSERT_TRUE(file.Open(true, GENERIC_READ, path));
        std::string out;
        EXPECT_EQ(ReadTableString(file, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.text);
        }
    }
}

}  // namespace
