/*
 * Checks that the HUD member reads the played party member's record: hp, level, a use capacity
 * raised to at least 1, and the points of the equipped weapon. It reports no buttons without input
 * and takes a used ring item from the slot that holds it.
 */
#include "MainCode/Effect/TRecordHudMember.h"

#include "HudFixture.h"
#include "MainCode/Data/TPartyRecord.h"

namespace {

class RecordHudMemberTest : public kvtest::HudTest {};

TEST_F(RecordHudMemberTest, ReadsThePlayedRecordAndTakesAUsedRingItemFromItsStack) {
    TGameData* data = GetGameData();
    TPartyRecord& record = *data->GetMember(data->GetMemberIndex());
    record.hp = 42;
    record.level = 3;
    record.useGaugeMax = 0;
    record.weapon = 1002;
    *record.WeponPoints(1002) = 1000;
    TRecordHudMember member(nullptr);
    EXPECT_EQ(member.GetHp(), 42);
    EXPECT_EQ(member.GetLevel(), 3);
    EXPECT_EQ(member.GetUseCapacity(), 1) << "never a capacity of 0";
    EXPECT_EQ(member.GetWeaponAbp(), 1000);
    EXPECT_EQ(member.GetButtons(0), 0u) << "no input, no buttons";
    *data->GetRingSlot(4) = {20, 2};
    member.UseRingItem(20);
    EXPECT_EQ(data->GetRingSlot(4)->count, 1);
}

}  // namespace
