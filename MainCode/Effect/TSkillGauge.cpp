/*
 * Shows five skill slots as a strip of five cut texture pieces, one icon per slot and a cursor on
 * the selected slot. Refresh reloads the icons from the game data, Update turns new button presses
 * into cursor moves with a sound, and Draw lays everything out from one origin.
 */
#include "MainCode/Effect/TSkillGauge.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/THudMember.h"
#include "MainCode/SoundCaches.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

void TSkillGauge::Create(TCountedPtr<TSkillGauge>& out) { out = TCountedPtr<TSkillGauge>(new TSkillGauge()); }

TSkillGauge::TSkillGauge()
    : cursor_("sprite.ptx/ring_cursor01", D3DPOOL_MANAGED, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/skillgauge_se.tbl") {
    const TSprite8 strip("sprite.ptx/guage06", D3DPOOL_MANAGED, 0);
    for (int i = 0; i < kSlots; ++i) {
        frame[i].Assign(strip);
        // Piece 0 takes the left region and piece 4 the right one, while pieces 1 to 3 share one
        // middle region, which repeats across the strip.
        const float u0 = i == 0 ? 0.0f : i == kSlots - 1 ? 0.46875f : 0.28125f;
        const float u1 = i == 0 ? 0.28125f : i == kSlots - 1 ? 0.75f : 0.46875f;
        frame[i].SetTexRect(u0, 0.0f, u1, 1.0f);
    }
}

TSkillGauge::~TSkillGauge() = default;

void TSkillGauge::Refresh(const THudMember& member) {
    TGameData* data = GetGameData();
    for (int slot = 0; slot < kSlots; ++slot) {
        // With no game data, every slot reads as empty (0).
        const std::int32_t skill = data ? data->GetSkillSlot(member.GetPartyIndex(), slot) : 0;
        if (skill != 0) {
            icons[slot].Assign(*LoadSkillIconSprite(FindSkill(skill).icon));
        } else {
            // An empty slot gets a blank sprite, so an icon left from an earlier refresh does not
            // stay on screen.
            icons[slot].Assign(TSprite8());
        }
    }
}

void TSkillGauge::Update(const THudMember& member) {
    // Index 0 holds the current buttons and 1 the previous ones. A move happens only on the tick a
    // button goes from up to down, so holding it moves the cursor once.
    const std::uint32_t now = member.GetButtons(0), before = member.GetButtons(1);
    if ((now & kPreviousButton) && !(before & kPreviousButton)) SelectPrevious();
    if ((now & kNextButton) && !(before & kNextButton)) SelectNext();
}

void TSkillGauge::PlayMoveSound() {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(kMoveSound);
}

void TSkillGauge::SelectPrevious() {
    const int old = selected_;
    // Adding kSlots - 1 before the modulo wraps left without going negative: slot 0 becomes 4.
    selected_ = (selected_ + kSlots - 1) % kSlots;
    if (selected_ != old) PlayMoveSound();
}

void TSkillGauge::SelectNext() {
    const int old = selected_;
    selected_ = (selected_ + 1) % kSlots;
    if (selected_ != old) PlayMoveSound();
}

void TSkillGauge::Draw(int x, int y) {
    TSprite8::SetBlendMode(1);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    frame[0].Draw(fx, fy, 72, 64, false);
    // The ends are 72 wide and the middles 48, so the strip spans 72 + 3 x 48 + 72 = 288.
    for (int i = 0; i < 3; ++i) frame[1 + i].Draw(fx + 72 + 48 * static_cast<float>(i), fy, 48, 64, false);
    frame[4].Draw(fx + 216, fy, 72, 64, false);
    for (int i = 0; i < kSlots; ++i) icons[i].DrawAt(fx + 32 + 48 * static_cast<float>(i), fy + 24, false);
    // The cursor uses the icons' spacing: slot 2 puts it at x + 128, over that slot's icon.
    cursor_.DrawAt(fx + 32 + 48 * static_cast<float>(selected_), fy + 24, false);
}

void TSkillGauge::ResetColours() {
    for (auto& s : icons) s.SetColor(0xFFFFFFFF, -1);
    for (auto& s : frame) s.SetColor(0xFFFFFFFF, -1);
    cursor_.SetColor(0xFFFFFFFF, -1);
}
