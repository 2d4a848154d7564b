// The one game-state object: sound options, play time, the played member, the save point, the
// gold, the eight party records, flags, variables, the item ring and list, the skill bonus
// factors of the played member and the timed item effects.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TPartyRecord.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TPartyCharacter;

struct TItemStack {
    std::int32_t id = 0;
    std::uint8_t count = 0;
};

class TGameData {
public:
    static constexpr int kMembers = 8;
    static constexpr int kFlags = 2048;
    static constexpr int kVariables = 1024;
    static constexpr int kRingSlots = 8;
    static constexpr std::uint32_t kMaxLevel = 64;  // volume option levels run 0-64
    static constexpr std::uint8_t kMaxStack = 99;

    // The thirteen skill bonus factors.
    enum Bonus {
        kBonusStr, kBonusVit, kBonusInt, kBonusMen,
        kBonusFire, kBonusWater, kBonusWind, kBonusSoil, kBonusLight, kBonusDark,
        kBonusExp, kBonusAbp, kBonusGold,
        kBonusCount
    };

    TGameData();
    virtual ~TGameData();

    void NewGame();
    void ApplyVolumes();

    std::uint32_t GetPlayTime() const { return playTime_; }
    void SetPlayTime(std::uint32_t ms) { playTime_ = ms; }
    std::uint32_t GetClockStart() const { return clockStart_; }
    void RestartPlayClock();

    // Levels above 64 are stored as 64.
    std::uint32_t GetMusicVolume() const { return musicLevel_; }
    std::uint32_t GetSeVolume() const { return seLevel_; }
    std::uint32_t GetVoiceVolume() const { return voiceLevel_; }
    void SetMusicVolume(std::uint32_t level);
    void SetSeVolume(std::uint32_t level);
    void SetVoiceVolume(std::uint32_t level);

    bool GetMiniMapState() const { return miniMap_ != 0; }
    void SetMiniMapState(bool on) { miniMap_ = on ? 1 : 0; }

    // An index outside 0-7 is ignored.
    std::int32_t GetMemberIndex() const { return memberIndex_; }
    void SetMemberIndex(std::int32_t index);
    std::int32_t GetSavePoint() const { return savePoint_; }
    void SetSavePoint(std::int32_t id) { savePoint_ = id; }

    std::uint32_t GetGold() const { return gold_; }
    void SetGold(std::uint32_t n);
    void AddGold(std::uint32_t n);
    void SubGold(std::uint32_t n);

    // Null for an index outside 0-7.
    TPartyRecord* GetMember(std::int32_t index);
    // Out-of-range indices read 0 and are not written.
    std::uint8_t GetFlag(std::int32_t index) const;
    void SetFlag(std::int32_t index, std::uint8_t value);
    std::uint8_t GetVariable(std::int32_t index) const;
    void SetVariable(std::int32_t index, std::uint8_t value);

    // Items. Ring slot 0 is never searched.
    TItemStack* GetRingSlot(std::int32_t index);
    std::size_t GetItemCount() const { return items_.size(); }
    TItemStack* FindItemStack(std::int32_t id);
    bool AddItem(std::int32_t id, std::uint8_t n);
    bool TryAddItem(std::int32_t id, std::uint8_t n);
    bool RemoveItem(std::int32_t id, std::uint8_t n);
    bool ConsumeItem(std::int32_t id, std::uint8_t n);
    void EraseItem(std::int32_t id);
    void SetRingItem(std::int32_t slot, std::int32_t id);
    void ClearRingItem(std::int32_t slot);
    std::deque<TItemStack*> ListItemsOfKind(std::uint8_t kind);
    std::vector<TItemStack*> ListItems();
    // The item list in the order the ids were first added.
    const std::vector<TCountedPtr<TItemStack>>& GetItemList() const { return items_; }

    // Party records and skills. A member index outside 0-7 (or -1 where it means all) and a
    // slot outside 0-4 change nothing.
    void StoreMember(const TPartyCharacter& character);
    void RestoreMember(std::int32_t member);
    // Every member whose HP is 0 or below gets its HP and MP back and an empty use gauge.
    void ReviveFallen();
    bool LearnSkill(std::int32_t member, std::int32_t skillId);
    std::int32_t GetSkillSlot(std::int32_t member, std::int32_t slot) const;
    void SetSkillSlot(std::int32_t member, std::int32_t slot, std::int32_t skillId);
    void ClearSkillSlot(std::int32_t member, std::int32_t slot);
    void DropOtherWeponSkills(std::int32_t member, std::int32_t weaponId);
    void AddWeponPoints(std::int32_t member, std::int32_t weaponId, std::uint32_t points, std::vector<std::int32_t>& learned);
    void AddAccessoryPoints(std::int32_t member, std::int32_t accessoryId, std::uint32_t points,
                            std::vector<std::int32_t>& learned);
    void ApplySkillBonuses(std::int32_t member);
    void UpdateMasteryFlags();
    std::deque<std::int32_t> ListSkills(std::int32_t member, std::int32_t weaponId) const;

    float GetSkillBonus(int bonus) const { return bonus >= 0 && bonus < kBonusCount ? bonuses_[bonus] : 0.0f; }
    // One factor as the slotted skills would give it (until the next ApplySkillBonuses).
    void SetSkillBonus(int bonus, float value) {
        if (bonus >= 0 && bonus < kBonusCount) bonuses_[bonus] = value;
    }
    std::int32_t GetSelectedSkillSlot() const { return selectedSkillSlot_; }
    void SetSelectedSkillSlot(std::int32_t slot) { selectedSkillSlot_ = slot; }

    // Null for an index outside 0-7.
    TItemEffect* GetItemEffect(std::int32_t member);

    // Save files; the results are the codes of TSaveResult. Save writes this game's own slot;
    // Load reads the slot of a chapter's folder (-1: this game's) and, for an earlier chapter,
    // applies the carry-over.
    int Save(std::int32_t slot);
    int Load(std::int32_t slot, std::int32_t chapter);

    // The start adjustments of a game carried over from an earlier chapter.
    void RaiseToHeroDefaults();
    void CarryOverToChapter2();
    void CarryOverToChapter3();
    void CarryOverToChapter4();
    void CarryOverToChapter5();

private:
    static bool ValidMember(std::int32_t member) { return member >= 0 && member < kMembers; }
    static bool ValidSlot(std::int32_t slot) { return slot >= 0 && slot < TPartyRecord::kSkillSlots; }
    // Removes the stack that FindItemStack gives for the id: the list entry is erased, a ring
    // slot emptied.
    void EraseStack(std::int32_t id);
    // Load's last steps: every skill that the carried weapons and accessories' points teach.
    void RelearnFromPoints();
    void LearnFromPoints(std::int32_t member, std::uint16_t* points, std::uint32_t add,
                         const std::array<std::int32_t, 10>& skills, std::vector<std::int32_t>& learned);

    std::uint32_t playTime_ = 0;
    std::uint32_t musicLevel_ = 0;
    std::uint32_t seLevel_ = 0;
    std::uint32_t voiceLevel_ = 0;
    std::uint8_t miniMap_ = 0;
    std::int32_t memberIndex_ = 0;
    std::int32_t savePoint_ = 0;
    std::uint32_t gold_ = 0;
    std::array<TPartyRecord, kMembers> members_;
    std::array<std::uint8_t, kFlags> flags_{};
    std::array<std::uint8_t, kVariables> variables_{};
    std::array<TItemStack, kRingSlots> ring_{};
    std::vector<TCountedPtr<TItemStack>> items_;
    std::array<float, kBonusCount> bonuses_{};
    std::int32_t selectedSkillSlot_ = 0;
    std::uint32_t clockStart_ = 0;
    std::array<TItemEffect, kMembers> itemEffects_;
};

TGameData* GetGameData();
