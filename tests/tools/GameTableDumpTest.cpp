/*
 * Writes one skill record to a table file and dumps it to JSON, checking that the dump lists typed
 * columns by field name and prints each record's values under those names, with an array field
 * kept as one array.
 */
#include "tools/GameTableDump.h"

#include <gtest/gtest.h>

#include <vector>

#include "MainCode/Data/TSkillTable.h"
#include "support/TestSupport.h"
#include "tools/GameTableWriter.h"

namespace {

TEST(GameTableDump, PrintsEachRecordByFieldNameWithOneColumnPerValue) {
    kvtest::TempDir dir;
    // The description array has an empty middle entry, so the dump must keep empty strings in
    // place rather than dropping them.
    const TSkillRecord skill{7, "斬", 6, 30, "info", {"a", "", "c"}};
    ASSERT_TRUE(kvtools::WriteRecordTable(dir / "skill.tbl", std::vector<TSkillRecord>{skill}, 0));
    kvtools::Json out;
    std::string error;
    ASSERT_TRUE(kvtools::DumpRecordTable<TSkillRecord>(dir / "skill.tbl", out, error)) << error;
    const std::string text = out.dump();
    // Only the column entry for description2 is looked for; the other columns are not checked.
    EXPECT_NE(text.find("{\"name\":\"description2\",\"type\":8}"), std::string::npos) << text;
    // The name shows up as the same UTF-8 bytes as in the record above.
    EXPECT_NE(text.find("\"records\":[{\"id\":7,\"name\":\"\xE6\x96\xAC\",\"kind\":6,\"icon\":30,\"infoImage\":\"info\","
                        "\"description\":[\"a\",\"\",\"c\"]}]"),
              std::string::npos)
        << text;
}

}  // namespace
