/*
 * Tests the static hit table, which loads hit definitions by id from a binary file in a settable
 * folder. The table and its folder are process-wide state, so the fixture points the folder at a
 * temporary directory and clears the table both before and after each test. Def fills every field
 * with a fixed value, so a round trip through the writer and the loader shows any field read
 * wrongly.
 */
#include "MainCode/Field/THitTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/HitTableWriter.h"

namespace {

class HitTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFolder_ = THitTable::GetFolder();
        THitTable::SetFolder(dir.Path() + "/");
        THitTable::Clear();
    }
    void TearDown() override {
        THitTable::Clear();
        THitTable::SetFolder(oldFolder_);
    }
    void Write(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "basic.bht", bytes));
    }
    // Only the id and the radius vary between records. Every other field takes the same fixed
    // values, so any two records of one id differ in radius alone.
    static THitDef Def(int id, float radius) {
        THitDef d;
        d.id = id;
        d.volumeKind = 2;
        d.cancelMask = 0x30;
        d.parentSelector = 1;
        d.lifetime = 12;
        d.position = D3DXVECTOR3(0.25f, -1.5f, 3.0f);
        d.reHitDelay = -1;
        d.hitFlags = 0x124;
        d.element = 18;
        d.statusBits = 0x40000000;
        d.maxHits = 5;
        d.damageFactor = 1.75f;
        d.radius = radius;
        d.motionRate = 0.5f;
        d.knockDivisor = -3.0f;
        d.launchSpeed = 0.125f;
        d.attackerCode = 77;
        return d;
    }
    // Compares with exact equality: the floats must come back bit for bit after writing and
    // loading.
    static void ExpectSame(const THitDef& a, const THitDef& b) {
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.volumeKind, b.volumeKind);
        EXPECT_EQ(a.cancelMask, b.cancelMask);
        EXPECT_EQ(a.parentSelector, b.parentSelector);
        EXPECT_EQ(a.lifetime, b.lifetime);
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.y, b.position.y);
        EXPECT_EQ(a.position.z, b.position.z);
        EXPECT_EQ(a.reHitDelay, b.reHitDelay);
        EXPECT_EQ(a.hitFlags, b.hitFlags);
        EXPECT_EQ(a.element, b.element);
        EXPECT_EQ(a.statusBits, b.statusBits);
        EXPECT_EQ(a.maxHits, b.maxHits);
        EXPECT_EQ(a.damageFactor, b.damageFactor);
        EXPECT_EQ(a.radius, b.radius);
        EXPECT_EQ(a.motionRate, b.motionRate);
        EXPECT_EQ(a.knockDivisor, b.knockDivisor);
        EXPECT_EQ(a.launchSpeed, b.launchSpeed);
        EXPECT_EQ(a.attackerCode, b.attackerCode);
    }

    kvtest::TempDir dir;

private:
    std::string oldFolder_;
};

TEST_F(HitTableTest, RecordsAreReadAsStoredAndTheLaterOfAnIdWins) {
    // Both values of the writer's flag must load alike. The third record repeats id 2000 and
    // replaces the first, leaving two entries.
    for (std::uint8_t flag : {0, 1}) {
        Write(kvtools::BuildHitTable({Def(2000, 0.5f), Def(3506, 2.0f), Def(2000, 0.75f)}, flag));
        THitTable::Load("basic.bht");
        EXPECT_EQ(THitTable::GetCount(), 2u);
        ExpectSame(*GetHitDef(2000), Def(2000, 0.75f));
        ExpectSame(*GetHitDef(3506), Def(3506, 2.0f));
    }
}

TEST_F(HitTableTest, AnUnknownIdGivesTheRecordOfIdZero) {
    // An empty table makes the id-0 record with the defaults and keeps it.
    ExpectSame(*GetHitDef(12345), THitDef());
    EXPECT_EQ(THitTable::GetCount(), 1u);
    Write(kvtools::BuildHitTable({Def(0, 3.0f), Def(5, 1.0f)}));
    THitTable::Load("basic.bht");
    // Once the file holds an id-0 record, any unknown id returns that same record object, not a
    // copy.
    EXPECT_EQ(GetHitDef(12345)->radius, 3.0f);
    EXPECT_EQ(GetHitDef(12345), GetHitDef(0));
}

TEST_F(HitTableTest, AMissingOrDamagedFileLeavesTheTableEmpty) {
    // A missing file empties the table, including entries inserted by hand.
    THitTable::Insert(Def(9, 1.0f));
    THitTable::Load("basic.bht");
    EXPECT_EQ(THitTable::GetCount(), 0u);

    std::vector<std::uint8_t> bytes = kvtools::BuildHitTable({Def(1, 1.0f), Def(2, 1.0f)});
    // Cutting 10 bytes off the end makes the whole load fail; none of the records read before the
    // cut are kept.
    bytes.resize(bytes.size() - 10);
    Write(bytes);
    THitTable::Load("basic.bht");
    EXPECT_EQ(THitTable::GetCount(), 0u);
    // After the failed load, unknown id 1 gets a fresh id-0 record, whose default radius the test
    // expects to be 0.5.
    EXPECT_EQ(GetHitDef(1)->radius, 0.5f);
}

}  // namespace
