/*
 * Drives the combo pop-up through member-function handlers that Update calls only while the pop-up
 * is visible. ZoomIn steps the digit zoom from 3 to 1, Hold counts kRestTicks ticks, and FadeOut
 * lowers alpha and steps the row positions until the damage row is done, then hides. ShowCount
 * copies digit glyphs for the clamped numbers and restarts from ZoomIn. Draw lays the words out at
 * fixed size and the digits at the zoomed size, growing to the left.
 */
#include "MainCode/Effect/THitCounter.h"

#include <algorithm>

#include "MainCode/Effect/TGlyphAtlas.h"

namespace {
constexpr int kRestTicks = 60;
constexpr int kSlideSteps = 20;
constexpr float kGlyph = 16.0f;
}  // namespace

THitCounter::THitCounter(TGlyphAtlas* atlas) : TPopup(atlas) {
    // Before any ShowCount, both rows rest at x 0.
    zoom_.Set(3.0f, 1.0f, 10, 0);
    hitX_.Set(0, 0, kSlideSteps, 0);
    damageX_.Set(0, 0, kSlideSteps, 0);
    // Without an atlas the counter spells nothing (cells without texture draw nothing).
    if (!atlas) return;
    // The atlas glyphs are copied here once, and ShowCount later copies from these copies.
    for (int d = 0; d < 10; ++d) digitGlyphs_[d].Assign(atlas->GetDigit(d));
    const char hit[] = "HIT!";
    for (std::size_t i = 0; i < hitWord_.size(); ++i) hitWord_[i].Assign(atlas->GetGlyph(hit[i]));
    const char damage[] = "DAMAGE!";
    for (std::size_t i = 0; i < damageWord_.size(); ++i) damageWord_[i].Assign(atlas->GetGlyph(damage[i]));
}

void THitCounter::ColourAll(unsigned colour) {
    for (auto& s : hitDigits_) s.SetColor(colour, -1);
    for (auto& s : hitWord_) s.SetColor(colour, -1);
    for (auto& s : damageDigits_) s.SetColor(colour, -1);
    for (auto& s : damageWord_) s.SetColor(colour, -1);
}

void THitCounter::ShowCount(float x, float y, int hits, int damage) {
    TPopup::Show(x, y);
    hitX_.Set(static_cast<int>(x), static_cast<int>(x + 256.0f), kSlideSteps, 0);
    damageX_.Set(static_cast<int>(x), static_cast<int>(x + 256.0f), kSlideSteps, 0);
    zoom_.Set(3.0f, 1.0f, 10, 0);
    holdTicks_ = kRestTicks;
    alpha_ = 1.0f;
    // For example, 150 hits show as 99 and -5 damage as 0.
    hits_ = std::clamp(hits, 0, kMaxHits);
    damage_ = std::clamp(damage, 0, kMaxDamage);
    handler_ = &THitCounter::ZoomIn;
    hitDigits_[0].Assign(digitGlyphs_[hits_ % 10]);
    // The upper digits are assigned only when needed; stale ones are left in place but not drawn,
    // because Draw uses the same thresholds.
    if (hits_ > 9) hitDigits_[1].Assign(digitGlyphs_[hits_ / 10]);
    damageDigits_[0].Assign(digitGlyphs_[damage_ % 10]);
    // For example, damage 1234 gives the units 4, tens 3, hundreds 2 and thousands 1.
    if (damage_ >= 10) damageDigits_[1].Assign(digitGlyphs_[damage_ / 10 % 10]);
    if (damage_ >= 100) damageDigits_[2].Assign(digitGlyphs_[damage_ / 100 % 10]);
    if (damage_ >= 1000) damageDigits_[3].Assign(digitGlyphs_[damage_ / 1000]);
    // The copies come white; the counter shows opaque from the start.
    ColourAll(WhiteWithAlpha(1.0f));
}

void THitCounter::Hide() {
    // Sets everything back to the start of a show, ready for the next ShowCount.
    holdTicks_ = 0;
    zoom_.Set(3.0f, 1.0f, 10, 0);
    alpha_ = 1.0f;
    ColourAll(WhiteWithAlpha(1.0f));
    handler_ = &THitCounter::ZoomIn;
    TPopup::Hide();
}

void THitCounter::Update() {
    if (visible_) (this->*handler_)();
}

void THitCounter::ZoomIn() {
    // The zoom keeps going while Step returns true.
    if (zoom_.Step()) return;
    holdTicks_ = kRestTicks;
    handler_ = &THitCounter::Hold;
}

void THitCounter::Hold() {
    // The decrement comes first, so Hold lasts exactly kRestTicks (60) ticks.
    if (--holdTicks_ <= 0) handler_ = &THitCounter::FadeOut;
}

void THitCounter::FadeOut() {
    alpha_ -= 0.02f;
    hitX_.Step();
    // The hit row steps every tick, but the damage row starts stepping only once the hit row's
    // step index passes 10, which gives the lag. The pop-up hides on the tick damageX_.Step
    // returns false.
    if (hitX_.StepIndex() > 10 && !damageX_.Step()) {
        Hide();
        return;
    }
    // Colour is refreshed only on ticks that do not hide.
    ColourAll(WhiteWithAlpha(alpha_));
}

void THitCounter::Draw() {
    if (!visible_) return;
    // At zoom 3, s = 48 and e = (48-16)/2 = 16, so a digit grows up and left by 16 around its
    // resting 16-pixel cell.
    const float s = kGlyph * zoom_.Value();
    const float e = (s - kGlyph) * 0.5f;
    const float hx = static_cast<float>(hitX_.Value()), dx = static_cast<float>(damageX_.Value());
    for (std::size_t i = 0; i < hitWord_.size(); ++i)
        hitWord_[i].Draw(hx + 14.0f * static_cast<float>(i), y_, kGlyph, kGlyph, false);
    // The digits sit left of the word: units at hx-24 and tens 14 pixels further left.
    hitDigits_[0].Draw(hx - 24.0f - e, y_ - e, s, s, false);
    if (hits_ >= 10) hitDigits_[1].Draw(hx - 38.0f - e, y_ - e, s, s, false);
    const float row = y_ + 20.0f;
    for (std::size_t i = 0; i < damageWord_.size(); ++i)
        damageWord_[i].Draw(dx + 14.0f * static_cast<float>(i), row, kGlyph, kGlyph, false);
    // For example, damage 250 draws three digits.
    const int shown = damage_ >= 1000 ? 4 : damage_ >= 100 ? 3 : damage_ >= 10 ? 2 : 1;
    for (int i = 0; i < shown; ++i)
        damageDigits_[i].Draw(dx - 24.0f - 14.0f * static_cast<float>(i) - e, row - e, s, s, false);
}
