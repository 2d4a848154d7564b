// The strip at the bottom left of the field screen with the controlled member's five skill
// places and a cursor on the one in use; two buttons move the cursor left and right. The
// skill menu draws the same strip as its place picker and colours its pieces directly.
#pragma once

#include <array>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class THudMember;

class TSkillGauge {
public:
    static constexpr int kSlots = 5;
    static constexpr unsigned kMoveSound = 601;
    static constexpr std::uint32_t kPreviousButton = 0x200;
    static constexpr std::uint32_t kNextButton = 0x400;

    static void Create(TCountedPtr<TSkillGauge>& out);
    TSkillGauge();
    virtual ~TSkillGauge();
    TSkillGauge(const TSkillGauge&) = delete;
    TSkillGauge& operator=(const TSkillGauge&) = delete;

    // The icons of the member's slotted skills.
    void Refresh(const THudMember& member);
    void Update(const THudMember& member);
    void SelectPrevious();
    void SelectNext();
    // No sound and no range check.
    int SetSelected(int slot) { return selected_ = slot; }
    int GetSelected() const { return selected_; }
    void Draw(int x, int y);
    void ResetColours();

    // Left end, three middle pieces, right end; open to the skill menu.
    std::array<TSprite8, kSlots> frame;
    std::array<TSprite8, kSlots> icons;

private:
    void PlayMoveSound();

    int selected_ = 0;
    TSprite8 cursor_;
    TSoundSet sounds_;
};
