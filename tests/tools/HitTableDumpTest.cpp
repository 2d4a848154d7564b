/*
 * Builds a two-record hit table from THitDef values and dumps it to JSON. It then checks that the
 * printed records, parsed back as a source and turned into records again, rebuild exactly the same
 * bytes. Both records leave most fields at their defaults.
 */
#include <gtest/gtest.h>

#include "MainCode/Field/THitTable.h"
#include "support/TestSupport.h"
#include "tools/GameTableDump.h"
#include "tools/BinaryWriter.h"
#include "tools/HitTableWriter.h"
#include "tools/TableSource.h"

namespace {

// What the dump prints is what the sample game's sources hold: each printed record, read back
// as a source, writes the same bytes again.
TEST(HitTableDump, PrintedRecordsWriteTheSameFileAgain) {
    kvtest::TempDir dir;
    THitDef a;
    a.id = 50003;
    a.volumeKind = 1;
    a.position = D3DXVECTOR3(0, 0.5f, -1.25f);
    a.hitFlags = 0x121;
    a.element = 6;
    a.damageFactor = 1.5f;
    THitDef b;
    b.id = 7;
    b.attackerCode = 3;
    const std::vector<std::uint8_t> bytes = kvtools::BuildHitTable({a, b});
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "basic.bht", bytes));

    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpRecordTable<THitDef>(dir / "basic.bht", out, error)) << error;
    // One dumped record for each THitDef given, in the same order.
    ASSERT_EQ(out["records"].size(), 2u);
    EXPECT_EQ(out["records"][0]["hitFlags"], 0x121);
    // The position's z is printed as its own field.
    EXPECT_EQ(out["records"][0]["z"], -1.25);
    // The dump lists 19 columns, one per printed field.
    EXPECT_EQ(out["columns"].size(), 19u);

    std::string lines;
    // Each record is printed as one JSON line, so the parser sees them as separate values in
    // order.
    for (const auto& r : out["records"]) lines += r.dump() + "\n";
    std::vector<THitDef> again;
    for (const auto& v : kvtools::SourceFile::Parse(lines, "dump").Values())
        again.push_back(kvtools::RecordFromSource<THitDef>(v));
    // A byte-for-byte match shows that no field was lost or changed on the way through the dump.
    EXPECT_EQ(kvtools::BuildHitTable(again), bytes);
}

}  // namespace
