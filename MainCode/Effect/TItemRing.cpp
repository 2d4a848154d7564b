/*
 * Runs the item ring as a three-state machine held in handler_: OnClosed waits for the ring
 * button, OnOpen slides the ring in, turns it on fresh up or down presses and uses the front item
 * on release, and OnClosing slides it back out before handing control to OnClosed. Update calls
 * the current handler once per tick, and Draw shows nothing while the ring is closed. Icons and
 * count digits are cached sprites read from the game's ring places, so RefreshIcons must run again
 * after those places change, while RefreshCounts already runs on every open tick.
 */
#include "MainCode/Effect/TItemRing.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/THudMember.h"
#include "MainCode/SoundCaches.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// Eight places times this angle make one full turn, so place k sits k eighths of a turn round the
// ring.
constexpr float kPlaceAngle = 0.7853982f;  // a quarter of a half turn
// Every slide, turn and place angle eases over this many steps.
constexpr int kSteps = 10;
// The distance of each place from the ring's centre in virtual-screen pixels; Draw scales it by
// the real-to-virtual width ratio.
constexpr float kRadius = 96.0f;

}  // namespace

void TItemRing::Create(TCountedPtr<TItemRing>& out, TGlyphAtlas* atlas) {
    out = TCountedPtr<TItemRing>(new TItemRing(atlas));
}

TItemRing::TItemRing(TGlyphAtlas* atlas)
    : ring_("sprite.ptx/ring01_c", D3DPOOL_MANAGED, 0),
      cursor_("sprite.ptx/ring_cursor00", D3DPOOL_MANAGED, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/itemring_se.tbl"),
      atlas_(atlas) {
    // The slide runs from x -266 to -96. OnOpen steps it forward and OnClosing steps it back, and
    // nothing else resets it.
    slide_.Set(-266.0f, -96.0f, kSteps, 0);
    turn_.Set(0.0f, 0.0f, kSteps, 0);
    for (auto& a : slotAngles_) a.Set(0.0f, 0.0f, kSteps, 0);
    // Place 0 never holds an item, so its digits are blanked once here and RefreshCounts skips it.
    countDigits_[0][0].Assign(atlas->GetGlyph(TGlyphAtlas::kBlank));
    countDigits_[0][1].Assign(atlas->GetGlyph(TGlyphAtlas::kBlank));
}

TItemRing::~TItemRing() = default;

// The member is not read: a new controlled member only restarts the layout and re-reads the icons
// and counts from the game data.
void TItemRing::Reset(THudMember&) {
    ResetLayout();
    RefreshIcons();
    RefreshCounts();
}

void TItemRing::ResetLayout() {
    selected_ = 0;
    turn_.Set(0.0f, 0.0f, kSteps, 0);
    // Place k starts at k times kPlaceAngle with no easing left, so place 2 starts a quarter turn
    // round.
    for (int k = 0; k < kPlaces; ++k) {
        const float a = static_cast<float>(k) * kPlaceAngle;
        slotAngles_[k].Set(a, a, kSteps, 0);
    }
}

void TItemRing::RefreshIcons() {
    // Place 0 is always blanked. Places 1 to 7 copy the icon of the matching game ring place, or
    // get an empty sprite when there is no game data, no stack or an item id of 0.
    icons_[0].Assign(TSprite8());
    TGameData* data = GetGameData();
    for (int k = 1; k < kPlaces; ++k) {
        const TItemStack* stack = data ? data->GetRingSlot(k) : nullptr;
        if (stack && stack->id != 0) {
            icons_[k].Assign(*LoadItemIconSprite(stack->id));
        } else {
            icons_[k].Assign(TSprite8());
        }
    }
}

void TItemRing::RefreshCounts() {
    TGameData* data = GetGameData();
    const TSprite8& blank = atlas_->GetGlyph(TGlyphAtlas::kBlank);
    for (int k = 1; k < kPlaces; ++k) {
        const TItemStack* stack = data ? data->GetRingSlot(k) : nullptr;
        if (!stack || stack->id == 0) {
            countDigits_[k][0].Assign(blank);
            countDigits_[k][1].Assign(blank);
            continue;
        }
        const unsigned count = stack->count;
        // The tens digit shows only above 9, and the units digit always shows. A count of 7 shows
        // blank and 7, 42 shows 4 and 2, and 123 shows 2 and 3, because only the last two digits
        // are drawn.
        countDigits_[k][0].Assign(count > 9 ? atlas_->GetDigit(static_cast<int>(count / 10 % 10)) : blank);
        countDigits_[k][1].Assign(atlas_->GetDigit(static_cast<int>(count % 10)));
    }
}

void TItemRing::Turn(bool backwards) {
    const float d = backwards ? -kPlaceAngle : kPlaceAngle;
    // A turn under way jumps to its target first.
    turn_.Set(turn_.End(), turn_.End() + d, kSteps, 0);
    for (auto& a : slotAngles_) a.Set(a.End(), a.End() + d, kSteps, 0);
}

void TItemRing::Update(THudMember& member) { handler_(*this, member); }

void TItemRing::PlayTurnSound() {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(kTurnSound);
}

// This runs on every closed tick, so the places are back at their start angles and selection 0
// before the next opening.
void TItemRing::OnClosed(TItemRing& ring, THudMember& member) {
    ring.ResetLayout();
    if (member.IsButton80Down()) ring.handler_ = &TItemRing::OnOpen;
}

void TItemRing::OnOpen(TItemRing& ring, THudMember& member) {
    ring.slide_.Step();
    ring.turn_.Step();
    for (auto& a : ring.slotAngles_) a.Step();
    // Only a press that is new since the previous tick turns the ring, so holding up turns it
    // once. When up and down are both fresh, up wins.
    const std::uint32_t now = member.GetButtons(0), before = member.GetButtons(1);
    if ((now & kUp) && !(before & kUp)) {
        ring.Turn(false);
        // Up turns the ring forward and steps the selection back, so from 0 it wraps to 7. Down
        // from 7 wraps to 0.
        ring.selected_ = (ring.selected_ + kPlaces - 1) % kPlaces;
        ring.PlayTurnSound();
    } else if ((now & kDown) && !(before & kDown)) {
        ring.Turn(true);
        ring.selected_ = (ring.selected_ + 1) % kPlaces;
        ring.PlayTurnSound();
    }
    // Releasing the ring button uses the selected item only when the place is not 0 and its stack
    // has an id other than 0 and -1 and a nonzero count. Either way the ring starts closing.
    if (!member.IsButton80Down()) {
        TGameData* data = GetGameData();
        const TItemStack* stack = ring.selected_ != 0 && data ? data->GetRingSlot(ring.selected_) : nullptr;
        if (stack && stack->id != 0 && stack->id != -1 && stack->count != 0) member.UseRingItem(stack->id);
        ring.handler_ = &TItemRing::OnClosing;
    }
    // Counts are refreshed on every open tick, so a used item's count shows its new value at once.
    ring.RefreshCounts();
}

void TItemRing::OnClosing(TItemRing& ring, THudMember&) {
    // The slide moves back one step per tick, and the ring becomes closed only once StepBack
    // returns false.
    if (!ring.slide_.StepBack()) ring.handler_ = &TItemRing::OnClosed;
}

void TItemRing::Draw() {
    if (handler_ == &TItemRing::OnClosed) return;
    TSprite8::SetBlendMode(1);
    const float s = slide_.Value();
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, turn_.Value());
    ring_.DrawTransformed(s, 162.0f, static_cast<float>(ring_.GetWidth()), static_cast<float>(ring_.GetHeight()), &turn,
                          false);
    // These start at 640x480, so the width ratio is 1 unless GetScreenSize changes them. A
    // 1280-wide screen with a 640 virtual width doubles the radius to 192.
    int virtualWidth = 640, virtualHeight = 480, screenWidth = 640, screenHeight = 480;
    TSprite8::GetScreenSize(virtualWidth, virtualHeight, screenWidth, screenHeight);
    const float scaleX = static_cast<float>(screenWidth) / static_cast<float>(virtualWidth);
    for (int k = 0; k < kPlaces; ++k) {
        // Each place circles its own spot at the ring's radius and stays upright.
        const float a = slotAngles_[k].Value();
        D3DXMATRIX back, out, round, m;
        D3DXMatrixRotationZ(&back, -a);
        D3DXMatrixTranslation(&out, kRadius * scaleX, 0.0f, 0.0f);
        D3DXMatrixRotationZ(&round, a);
        // Row vectors apply back, then out, then round. The two opposite rotations cancel for the
        // icon's own orientation, while the kRadius offset is swung round to angle a.
        D3DXMatrixMultiply(&m, &back, &out);
        D3DXMatrixMultiply(&m, &m, &round);
        TSprite8& icon = icons_[k];
        // An empty place has no picture; unlike the plain draws, a turned one would show a bare quad.
        if (icon.GetTexture().GetTexture())
            icon.DrawTransformed(s + 96.0f, 258.0f, static_cast<float>(icon.GetWidth()), static_cast<float>(icon.GetHeight()),
                             &m, false);
        for (int i = 0; i < 2; ++i)
            if (countDigits_[k][i].GetTexture().GetTexture())
                countDigits_[k][i].DrawTransformed(s + 136.0f + 12.0f * static_cast<float>(i), 298.0f, 16.0f, 16.0f, &m, false);
    }
    // The cursor does not turn. It stays at a fixed spot relative to the slide.
    cursor_.DrawAt(s + 136.0f, 258.0f, false);
}
