// A controlled member whose values the tests set, and which notes the items it is asked to
// use.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "MainCode/Effect/THudMember.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

namespace kvtest {

// Every getter returns a public field that the test sets. UseRingItem only appends the id to used,
// so a test can see which items were asked for and in what order.
class FakeMember : public THudMember {
public:
    std::int32_t GetHp() const override { return hp; }
    std::int32_t GetMaxHp() const override { return maxHp; }
    std::int32_t GetMp() const override { return mp; }
    std::int32_t GetMaxMp() const override { return maxMp; }
    std::int32_t GetUseCapacity() const override { return useCapacity; }
    std::int32_t GetUseAmount() const override { return useAmount; }
    std::int32_t GetLevel() const override { return level; }
    std::int32_t GetExp() const override { return exp; }
    // which and status index std::array without a bounds check, so they must lie below kGainCount
    // and kStatusCount.
    std::int32_t GetLevelUpGain(int which) const override { return gains[which]; }
    std::int32_t GetStatusCounter(int status) const override { return statuses[status]; }
    std::int32_t GetPartyIndex() const override { return partyIndex; }
    std::int32_t GetWeaponId() const override { return weaponId; }
    std::uint16_t GetWeaponAbp() const override { return weaponAbp; }
    // Any slot other than 'A' reads abpB, including 'B'.
    std::uint16_t GetAccessoryAbp(char slot) const override { return slot == 'A' ? abpA : abpB; }
    float GetSize() const override { return size; }
    TFrame8* GetFrame() const override { return frame.Get(); }
    // Age 0 is the word Press stored last and 1 the word before it; no other age is in range.
    std::uint32_t GetButtons(int age) const override { return buttons[age]; }
    // Only the current word counts: after Press(0x80) this reads true until a Press without that
    // bit.
    bool IsButton80Down() const override { return (buttons[0] & 0x80) != 0; }
    void UseRingItem(std::int32_t itemId) override { used.push_back(itemId); }

    // A tick of input: the buttons down now, the previous word kept.
    void Press(std::uint32_t now) {
        // The shift must come before the store, or both entries would hold the new word; Press(1)
        // then Press(2) leaves {2, 1}.
        buttons[1] = buttons[0];
        buttons[0] = now;
    }

    // The defaults describe a full-health member at level 0 with weapon 1000 and nothing used.
    std::int32_t hp = 100, maxHp = 100, mp = 50, maxMp = 50, useCapacity = 100, useAmount = 0;
    std::int32_t level = 0, exp = 0, partyIndex = 0, weaponId = 1000;
    std::array<std::int32_t, kGainCount> gains{};
    std::array<std::int32_t, kStatusCount> statuses{};
    std::uint16_t weaponAbp = 0, abpA = 0, abpB = 0;
    float size = 1.5f;
    TCountedPtr<TFrame8> frame;
    std::array<std::uint32_t, 2> buttons{};
    std::vector<std::int32_t> used;
};

}  // namespace kvtest
