// What the writers write, the game's readers read back the same.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TUtility/TTableFile.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/PackWriter.h"
#include "tools/TableDump.h"
#include "tools/TableWriter.h"

namespace {

// Fixed values pin the rule at counts 1 and 0; the loop then checks, for every byte value at
// counts 0 to 15, that the reader's UnscrambleByte undoes ScrambleByte.
TEST(ScrambleByte, IsTheInverseOfTheReadersRuleAtEveryCount) {
    EXPECT_EQ(kvtools::ScrambleByte(0x41, 1), 0x7D);
    EXPECT_EQ(kvtools::ScrambleByte(0x41, 0), 0xBE);
    for (unsigned count = 0; count < 16; ++count)
        for (unsigned v = 0; v < 256; ++v)
            ASSERT_EQ(UnscrambleByte(kvtools::ScrambleByte(static_cast<std::uint8_t>(v), count), count), v)
                << "value " << v << " count " << count;
}

// Strings of 0 and 1 bytes, a multibyte name and 300 bytes are written with EngineString and read
// back with TFile::ReadString; nothing may be left over, so both the count prefix and the
// terminating zero must be consumed.
TEST(EngineStringWriter, RoundTrips) {
    kvtest::TempDir dir;
    const std::vector<std::string> texts = {"", "a", "回復薬", std::string(300, 'x')};
    kvtools::BinaryWriter w;
    for (const auto& t : texts) w.EngineString(t);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "s.bin", w.Data()));
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "s.bin"));
    for (const auto& t : texts) {
        std::string out;
        ASSERT_TRUE(file.ReadString(out));
        EXPECT_EQ(out, t);
    }
    EXPECT_EQ(file.Remaining(), 0u);
}

// Four items, one with no data and two sharing a name; each index entry's offset must point at its
// own item's bytes.
TEST(PackWriter, IndexRoundTripsAndOffsetsPointAtTheData) {
    kvtest::TempDir dir;
    const std::vector<kvtools::PackItem> items = {
        {"first.bmp", {1, 2, 3}}, {"二番目", {}}, {"third", {9, 8, 7, 6}}, {"first.bmp", {5}}};
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "p.ptx", kvtools::BuildPack(items)));
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "p.ptx"));
    std::vector<TPackEntry> entries;
    ASSERT_TRUE(ReadPackIndex(file, entries));
    ASSERT_EQ(entries.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(entries[i].name, items[i].name);
        std::vector<std::uint8_t> data(items[i].data.size());
        ASSERT_TRUE(file.SeekFromBegin(static_cast<std::int32_t>(entries[i].offset)));
        // Zero-length items are only seeked to, not read.
        if (!data.empty()) {
            ASSERT_TRUE(file.Read(data.data(), static_cast<std::uint32_t>(data.size())));
        }
        EXPECT_EQ(data, items[i].data) << items[i].name;
    }
    std::uint32_t offset = 0;
    ASSERT_TRUE(FindPackEntry(file, "first.bmp", offset));
    EXPECT_EQ(offset, entries[0].offset) << "the first of equal names wins";
}

// A record of a layout of its own, read field by field as the game's record types are.
struct MixedRecord {
    std::int32_t id = 0;
    std::string name;
    std::uint8_t kind = 0;
    float rate = 0;
    // The read order must match the TableWriter calls in the test below: a scrambled dword, a
    // table string, one scrambled byte and a four-byte scrambled float.
    bool Read(TFile& file) {
        ScrambledDword d;
        if (!d.Read(file)) return false;
        id = static_cast<std::int32_t>(d.value);
        if (!ReadTableString(file, name)) return false;
        if (!ReadScrambled(file, &kind, 1, 0)) return false;
        if (!ReadScrambled(file, &rate, 4, 0)) return false;
        return true;
    }
};

TEST(TableWriter, RoundTripsHeadersAndRecordsOfEveryFieldKind) {
    kvtest::TempDir dir;
    // Flags 0, 1 and 0x80 must each come back in the header, with the records reading the same
    // under every flag.
    for (std::uint8_t flag : {0, 1, 0x80}) {
        SCOPED_TRACE(static_cast<int>(flag));
        kvtools::TableWriter w(flag);
        // The empty third column name must survive as well.
        w.Column("ID", 1).Column("名前", 2).Column("", 3).Column("Rate", 4);
        w.I32(-5).String("ポーション").U8(200).F32(1.5f).EndRecord();
        // Covers an empty string and a negative fraction.
        w.I32(1001).String("").U8(0).F32(-0.25f).EndRecord();
        ASSERT_TRUE(w.Write(dir / "mixed.tbl"));

        TTable<MixedRecord> table(dir / "mixed.tbl");
        ASSERT_TRUE(table.Load(""));
        const TTableHeader& h = table.GetHeader();
        EXPECT_EQ(h.flag, flag);
        EXPECT_EQ(h.rowCount, 2u);
        EXPECT_EQ(h.columnCount, 4u);
        EXPECT_EQ(h.columnNames, (std::vector<std::string>{"ID", "名前", "", "Rate"}));
        EXPECT_EQ(h.columnTypes, (std::vector<std::uint32_t>{1, 2, 3, 4}));
        const auto records = table.CopyAll();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].id, -5);
        EXPECT_EQ(records[0].name, "ポーション");
        EXPECT_EQ(records[0].kind, 200);
        EXPECT_EQ(records[0].rate, 1.5f);
        EXPECT_EQ(records[1].id, 1001);
        EXPECT_EQ(records[1].name, "");
        EXPECT_EQ(records[1].rate, -0.25f);
    }
}

TEST(TableWriter, GenericTableRoundTrips) {
    kvtest::TempDir dir;
    // The values include the largest unsigned 32-bit value and the top bit alone, so nothing may
    // sign-extend or truncate on the way through TTableFile.
    const std::vector<std::uint32_t> values = {0, 1, 601, 0xFFFFFFFFu, 0x80000000u};
    kvtools::TableWriter w;
    w.Column("SoundId", 1);
    for (auto v : values) w.Row(v);
    ASSERT_TRUE(w.Write(dir / "se.tbl"));
    TTableFile table;
    ASSERT_TRUE(table.Load(dir / "se.tbl"));
    EXPECT_EQ(table.GetRecords(), values);
}

TEST(TableDump, PrintsHeaderAndRecordsThroughTheReader) {
    kvtest::TempDir dir;
    kvtools::TableWriter w(0);
    w.Column("番号", 7);
    // 4000000000 exceeds the signed 32-bit range, so the dump must print it as unsigned.
    w.Row(3).Row(4000000000u);
    ASSERT_TRUE(w.Write(dir / "set.tbl"));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpGenericTable(dir / "set.tbl", out, error)) << error;
    EXPECT_EQ(out.dump(), "{\"file\":\"" + dir / "set.tbl" +
                              "\",\"flag\":0,\"rows\":2,\"columns\":[{\"name\":\"\xE7\x95\xAA\xE5\x8F\xB7\",\"type\":7}],"
                              "\"records\":[3,4000000000]}");

    // The header claims five rows while only two are stored; the error must give both counts.
    w.SetRowCount(5);
    ASSERT_TRUE(w.Write(dir / "short.tbl"));
    kvtools::Json bad;
    EXPECT_FALSE(kvtools::DumpGenericTable(dir / "short.tbl", bad, error));
    EXPECT_EQ(error, "damaged table: 2 of 5 rows read");
    // A file that does not exist fails with "cannot open".
    EXPECT_FALSE(kvtools::DumpGenericTable(dir / "none.tbl", bad, error));
    EXPECT_EQ(error, "cannot open");
}

}  // namespace
