// Experience and ability points from defeated enemies, the gain pop-ups that show them one
// after another, and the level up that follows the pop-up of the gain that reached it.
#include <cmath>
#include <vector>

#include "MainCode/Character/TEnemy.h"
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/THrdefTable.h"

namespace {

// Played both when spent points teach new skills and at each level up.
constexpr int kLevelUpSe = 218;
// The number of ticks a gain pop-up holds the queue before the next queued record may be shown.
constexpr int kGainTicks = 120;
// The number of ticks after a level up before the next queued gain pop-up may show.
constexpr int kLevelUpTicks = 280;

// An entry of a table indexed by level difference: a difference the table does not reach
// takes its nearest entry, and an empty table gives nothing.
std::uint32_t TableEntry(const std::vector<std::uint32_t>& table, int index) {
    if (table.empty()) return 0;
    if (index < 0) index = 0;
    // Out-of-range differences clamp to the ends: with 201 entries, index 250 reads entry 200 and
    // index -3 reads entry 0.
    if (index >= static_cast<int>(table.size())) index = static_cast<int>(table.size()) - 1;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

// The target stat is (level+2) * growth/1000 * (level+22) + base, truncated. The gain is the share
// of the gap rounded up, plus a random part of the rest, capped at the gap and at least 1. It is 0
// when the stat already reaches the target. Example: level 1, growth 1000, base 57 gives 3 * 23 +
// 57 = 126. From 100 the gap is 26, so with share 0.5 the gain is 13 plus Next() % 13, that is 13
// to 25.
unsigned ComputeStatGain(unsigned level, unsigned current, unsigned growth, float share, int base) {
    const auto target = static_cast<unsigned>(static_cast<double>(level + 2) *
                                                  (static_cast<double>(growth) * 0.001 * static_cast<double>(level + 22)) +
                                              base);
    if (current >= target) return 0;
    const unsigned d = target - current;
    const float h = static_cast<float>(d) * share;
    const auto r = static_cast<unsigned>(static_cast<float>(d) - h);
    // A gap of 1 gives h 0.5 and r 0, so the modulo is skipped and ceil(0.5) alone makes the gain
    // 1.
    unsigned gain = static_cast<unsigned>(std::ceil(h)) + (r > 0 ? TRandom::Next() % r : 0u);
    if (gain > d) gain = d;
    return gain < 1 ? 1 : gain;
}

// One counter is shared by every member, so each gain record gets the next serial in the whole
// party.
std::int32_t& TPartyMember::GainSerial() {
    static std::int32_t serial = 0;
    return serial;
}

void TPartyMember::GainFromEnemy(TFighter* fighter) {
    auto* enemy = dynamic_cast<TEnemy*>(fighter);
    if (!enemy) return;
    const int serial = ++GainSerial();
    // The level difference is offset by 100 to index both tables: a member at level 10 against an
    // enemy at 12 reads entry 98.
    const int i = level_ - enemy->GetLevel() + 100;
    TGameData* data = GetGameData();
    const float expBonus = data ? data->GetSkillBonus(TGameData::kBonusExp) : 0.0f;
    const float abpBonus = data ? data->GetSkillBonus(TGameData::kBonusAbp) : 0.0f;
    const int base = static_cast<int>(static_cast<float>(TableEntry(expTable_, i)) * enemy->GetExpFactor());
    const int gainedExp = static_cast<int>(base + base * expBonus);
    const int a = static_cast<int>(TableEntry(abpTable_, i));
    const int e = enemy->GetBestComboHits();
    // The total ABP is a + e + (e + a) * bonus. For example, a = 10, e = 5 and bonus 0.2 give t =
    // 8 and 18 points. A negative total is spent as 0 points.
    const int t = static_cast<int>((e + a) * abpBonus + e);
    const int gainedAbp = t + a;
    std::vector<std::int32_t> learnt;
    if (data) {
        const auto points = static_cast<std::uint32_t>(gainedAbp > 0 ? gainedAbp : 0);
        data->AddWeponPoints(memberIndex_, GetWeaponId(), points, learnt);
        data->AddAccessoryPoints(memberIndex_, GetAccessoryId('A'), points, learnt);
        data->AddAccessoryPoints(memberIndex_, GetAccessoryId('B'), points, learnt);
    }
    if (host_)
        for (std::int32_t id : learnt) host_->GetNoticeWindow()->PushSkillLearnt(id);
    if (!learnt.empty()) {
        PlaySe(kLevelUpSe);
        FireActionEvent(1012);
    }
    TGainRecord record;
    // Word 0 is the serial that UpdateAttachments compares with levelUpSerial_ to find the pop-up
    // that announces the level up.
    record.words = {serial, gainedExp, a, e, e, enemy->GetBestAirHits(), enemy->GetBestGroundHits()};
    gainQueue_.push_back(record);
    const auto cap = static_cast<int>(GetLevelCap());
    // Below the cap, experience stops at the next threshold, (level+1)*1000, for example 5000 at
    // level 4. The level itself rises later in UpdateAttachments, once this gain's pop-up has been
    // shown. At the cap, experience is pinned to cap*1000.
    if (level_ < cap) {
        exp_ += gainedExp;
        const auto next = static_cast<std::uint32_t>((level_ + 1) * 1000);
        if (static_cast<std::uint32_t>(exp_) >= next) {
            exp_ = static_cast<int>(next);
            levelUpPending_ = true;
            levelUpSerial_ = serial;
        }
    } else {
        exp_ = cap * 1000;
    }
}

// Runs each tick. It drops pop-ups that have gone hidden, then, whenever the timer has run out,
// either applies a ready level up or shows the next queued gain. Each gain therefore stays on
// screen for kGainTicks before the next one appears.
void TPartyMember::UpdateAttachments() {
    for (auto it = shownPopups_.begin(); it != shownPopups_.end();) {
        (*it)->Update();
        if ((*it)->IsVisible())
            ++it;
        else
            it = shownPopups_.erase(it);
    }
    if (--popupTimer_ <= 0) {
        popupTimer_ = 0;
        // A serial of -1 means the gain that reached the threshold has already been shown. The
        // level up then waits for a normal, non-acting member with the level-up pop-up hidden.
        // While it waits, the timer stays at 0 and no further gain pop-up is shown.
        if (levelUpPending_ && levelUpSerial_ == -1) {
            const bool acting =
                controlMode_ == kModeRecoveryAttack || controlMode_ == kModeUseItem || controlMode_ == kModeAction;
            if (reactionLevel_ == kLevelNormal && !acting && !levelUpPopup_->IsVisible()) LevelUp();
        } else if (!gainQueue_.empty()) {
            const TGainRecord& front = gainQueue_.front();
            // Showing the record that reached the threshold arms the level up, so it can happen no
            // earlier than kGainTicks after this pop-up.
            if (levelUpPending_ && front.words[0] == levelUpSerial_) levelUpSerial_ = -1;
            TCountedPtr<TPopup> popup(new TGainPopup(front, host_ ? host_->GetGlyphAtlas() : nullptr));
            popup->Show(440, 240);
            shownPopups_.push_back(popup);
            gainQueue_.pop_front();
            popupTimer_ = kGainTicks;
        }
    }
    hitCounter_.Update();
}

// Every stat gets at least half its gap (share 0.5). Negative current values and growths count as
// 0.
void TPartyMember::ComputeLevelGains() {
    const THrdefRecord& hero = FindHrdef(memberIndex_);
    const auto level = static_cast<unsigned>(level_);
    // max HP, max MP, STR, VIT, INT, MEN: their values, bases and where the gain goes.
    const int current[6] = {maxHp_, maxMp_, str_, vit_, int_, men_};
    static constexpr int kBases[6] = {575, 57, 57, 45, 57, 45};
    static constexpr int kSlots[6] = {kGainMaxHp, kGainMaxMp, kGainStr, kGainVit, kGainInt, kGainMen};
    for (int k = 0; k < 6; ++k) {
        const unsigned c = current[k] < 0 ? 0u : static_cast<unsigned>(current[k]);
        const unsigned growth = hero.growth[k] < 0 ? 0u : static_cast<unsigned>(hero.growth[k]);
        levelGains_[kSlots[k]] = static_cast<int>(ComputeStatGain(level, c, growth, 0.5f, kBases[k]));
    }
}

// Gains are computed from the old level before it rises. HP and MP grow by the same amounts as
// their maxima, and the gains are cleared once applied.
void TPartyMember::LevelUp() {
    levelUpPending_ = false;
    ComputeLevelGains();
    str_ += levelGains_[kGainStr];
    vit_ += levelGains_[kGainVit];
    int_ += levelGains_[kGainInt];
    men_ += levelGains_[kGainMen];
    maxHp_ += levelGains_[kGainMaxHp];
    maxMp_ += levelGains_[kGainMaxMp];
    ++level_;
    AddHp(levelGains_[kGainMaxHp]);
    AddMp(levelGains_[kGainMaxMp]);
    levelUpPopup_->Show(508, 180);
    shownPopups_.push_back(levelUpPopup_);
    popupTimer_ = kLevelUpTicks;
    levelGains_.fill(0);
    PlaySe(kLevelUpSe);
    // The level-up motion with its recovery attack.
    SetControlMode(kModeRecoveryAttack);
}

std::uint16_t TPartyMember::GetWeaponAbp() const { return hudView_.GetWeaponAbp(); }

std::uint16_t TPartyMember::GetAccessoryAbp(char slot) const { return hudView_.GetAccessoryAbp(slot); }
