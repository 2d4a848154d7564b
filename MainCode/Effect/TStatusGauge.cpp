/*
 * Draws a member's status panel: HP, MP and use bars, three ABP bars with full marks, equipment
 * icons, level and experience digits from a glyph atlas, and the face. SetCharacter sets each
 * bar's full texture region and loads the icons and face. Update then recomputes every ratio and
 * digit, and Draw places them from one origin. Each bar shrinks in both drawn width and texture
 * width, so its art is cropped rather than squashed.
 */
#include "MainCode/Effect/TStatusGauge.h"

#include "MainCode/Data/THrdefTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/THudMember.h"

namespace {

const char kBars[] = "sprite.ptx/bar00";
// Each constant is the u of a full bar's right-hand edge in the shared bar texture, and a ratio
// scales it down.
constexpr float kHpU = 0.6796875f;
constexpr float kMpU = 0.67578125f;
constexpr float kUseU = 0.6875f;
constexpr float kAbpU = 0.25f;

float PointRatio(std::int32_t value, std::int32_t maximum) {
    // Clamps to 0..1: 250 of 200 gives 1, -5 gives 0 and 150 of 200 gives 0.75.
    if (value > maximum) return 1.0f;
    if (value < 0) return 0.0f;
    return static_cast<float>(value) / static_cast<float>(maximum);
}

// Moves the right-hand edge of a bar's texture region.
void CutBar(TSprite8& bar, float u, float v0, float v1) {
    // Corners 1 and 3 are the right-hand pair, so the left edge and the v range stay as set.
    bar.SetTexCoord(1, u, v0);
    bar.SetTexCoord(3, u, v1);
}

}  // namespace

void TStatusGauge::Create(TCountedPtr<TStatusGauge>& out, TGlyphAtlas* atlas) {
    out = TCountedPtr<TStatusGauge>(new TStatusGauge(atlas));
}

TStatusGauge::TStatusGauge(TGlyphAtlas* atlas)
    : frame_("sprite.ptx/guage09", D3DPOOL_MANAGED, 0),
      hpBar_(kBars, D3DPOOL_MANAGED, 0),
      mpBar_(kBars, D3DPOOL_MANAGED, 0),
      useBar_(kBars, D3DPOOL_MANAGED, 0),
      abpBars_{TSprite8(kBars, D3DPOOL_MANAGED, 0), TSprite8(), TSprite8()},
      atlas_(atlas) {
    // The atlas must be non-null. It is kept for the digits that Update picks.
    percentSign_.Assign(atlas->GetGlyph('%'));
    percentSign_.SetColor(kTextColour, -1);
}

TStatusGauge::~TStatusGauge() = default;

void TStatusGauge::SetCharacter(const THudMember& member) {
    hpBar_.SetTexRect(0.0f, 0.0625f, kHpU, 0.3125f);
    mpBar_.SetTexRect(0.0f, 0.375f, kMpU, 0.5f);
    useBar_.SetTexRect(0.0f, 0.5625f, kUseU, 0.6875f);
    abpBars_[0].SetTexRect(0.0f, 0.75f, kAbpU, 0.875f);
    {
        TSprite8 mark(kBars, D3DPOOL_MANAGED, 0);
        mark.SetTexRect(0.9375f, 0.0f, 1.0f, 0.5f);
        for (auto& m : fullMarks_) m.Assign(mark);
    }
    // These copies come after abpBars_[0]'s region is set, so all three share it.
    abpBars_[1].Assign(abpBars_[0]);
    abpBars_[2].Assign(abpBars_[0]);
    icons_[0].Assign(*MakeItemIconName(member.GetWeaponId()));
    // Whatever accessory is worn, its place shows the accessories' icon.
    const TSprite8 accessory("itm_icon.ptx/itm01_icon", D3DPOOL_MANAGED, 0);
    icons_[1].Assign(accessory);
    icons_[2].Assign(accessory);
    // The bars are cut only after their full regions are set above.
    UpdateBars(member);
    const TSprite8 face("face.ptx/" + FindHrdef(member.GetPartyIndex()).face, D3DPOOL_MANAGED, 0);
    face_.Assign(face);
}

void TStatusGauge::UpdateBars(const THudMember& member) {
    hpRatio_ = PointRatio(member.GetHp(), member.GetMaxHp());
    CutBar(hpBar_, hpRatio_ * kHpU, 0.0625f, 0.3125f);
    mpRatio_ = PointRatio(member.GetMp(), member.GetMaxMp());
    CutBar(mpBar_, mpRatio_ * kMpU, 0.375f, 0.5f);
    // Every member has a positive capacity.
    useRatio_ = static_cast<float>(member.GetUseAmount()) / static_cast<float>(member.GetUseCapacity());
    CutBar(useBar_, useRatio_ * kUseU, 0.5625f, 0.6875f);
    const std::uint16_t abp[3] = {member.GetWeaponAbp(), member.GetAccessoryAbp('A'), member.GetAccessoryAbp('B')};
    for (int i = 0; i < 3; ++i) {
        // ABP runs to 1000: 500 gives 0.5, a u edge of 0.125 and a drawn width of 32. The full
        // mark shows only at exactly 1000.
        abpRatio_[i] = static_cast<float>(abp[i]) * 0.001f;
        abpFull_[i] = abp[i] == 1000;
        CutBar(abpBars_[i], abpRatio_[i] * kAbpU, 0.75f, 0.875f);
    }
}

void TStatusGauge::Update(const THudMember& member) {
    UpdateBars(member);
    // The shown level is one more than the stored one. Only the last two digits show, so 123 draws
    // 2 and 3, and below 10 the tens cell is blank.
    const int level = member.GetLevel() + 1;
    levelDigits_[0].Assign(level > 9 ? atlas_->GetDigit(level / 10 % 10) : atlas_->GetGlyph(TGlyphAtlas::kBlank));
    levelDigits_[1].Assign(atlas_->GetDigit(level % 10));
    // The share of the level's 1000 points earned; below the level's start it shows 0.
    // Computed in float: 290 points show 29, not the 28 of a double's 28.999...
    const float earned =
        static_cast<float>(std::int64_t{member.GetExp()} - member.GetNextLevelExp() + 1000) * 0.001f * 100.0f;
    // Anything under 1%, or at 100% and above, draws as a blank and 0. A value of 5% draws as a
    // blank and 5.
    const int percent = earned >= 1.0f && earned < 100.0f ? static_cast<int>(earned) : 0;
    if (percent >= 1 && percent <= 99) {
        expDigits_[0].Assign(percent > 9 ? atlas_->GetDigit(percent / 10) : atlas_->GetGlyph(TGlyphAtlas::kBlank));
        expDigits_[1].Assign(atlas_->GetDigit(percent % 10));
    } else {
        expDigits_[0].Assign(atlas_->GetGlyph(TGlyphAtlas::kBlank));
        expDigits_[1].Assign(atlas_->GetDigit(0));
    }
    for (auto* cell : {&levelDigits_[0], &levelDigits_[1], &expDigits_[0], &expDigits_[1]})
        cell->SetColor(kTextColour, -1);
}

void TStatusGauge::Draw(int x, int y) {
    TSprite8::SetBlendMode(1);
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    frame_.DrawAt(fx, fy, false);
    // Full widths are 174, 173 and 176: half HP draws 87 wide, with its u cut to about 0.34.
    hpBar_.Draw(fx + 70, fy + 20, hpRatio_ * 174.0f, 8, false);
    mpBar_.Draw(fx + 71, fy + 36, mpRatio_ * 173.0f, 4, false);
    useBar_.Draw(fx + 68, fy + 44, useRatio_ * 176.0f, 4, false);
    // Weapon, accessory A and B step down and to the left along the panel's slant.
    for (int i = 0; i < 3; ++i) {
        const float step = static_cast<float>(i);
        // Each step moves 16 left and 29 down, the same slant the icons and full marks use.
        abpBars_[i].Draw(fx + 81 - 16 * step, fy + 82 + 29 * step, abpRatio_[i] * 64.0f, 4, false);
    }
    for (int i = 0; i < 3; ++i) {
        const float step = static_cast<float>(i);
        icons_[i].DrawAt(fx + 52 - 16 * step, fy + 54 + 29 * step, false);
    }
    for (int i = 0; i < 3; ++i) {
        const float step = static_cast<float>(i);
        if (abpFull_[i]) fullMarks_[i].Draw(fx + 105 - 16 * step, fy + 76 + 29 * step, 16, 16, false);
    }
    levelDigits_[0].Draw(fx + 96, fy + 3, 16, 16, false);
    levelDigits_[1].Draw(fx + 108, fy + 3, 16, 16, false);
    expDigits_[0].Draw(fx + 150, fy + 3, 16, 16, false);
    expDigits_[1].Draw(fx + 162, fy + 3, 16, 16, false);
    percentSign_.Draw(fx + 174, fy + 3, 16, 16, false);
    // The face is drawn last, over anything it overlaps.
    face_.DrawAt(fx + 8, fy, false);
}

void TStatusGauge::SetTints(const TTints& tints) {
    frame_.SetColor(tints.frame, -1);
    for (auto* s : {&hpBar_, &mpBar_, &useBar_}) s->SetColor(tints.bars, -1);
    for (auto* s : {&levelDigits_[0], &levelDigits_[1], &expDigits_[0], &expDigits_[1], &percentSign_})
        s->SetColor(tints.digits, -1);
    for (int k = 0; k < 3; ++k) {
        abpBars_[k].SetColor(tints.abpBars[k], -1);
        icons_[k].SetColor(tints.icons[k], -1);
        // The full marks take their icon's tint.
        fullMarks_[k].SetColor(tints.icons[k], -1);
    }
}

void TStatusGauge::ResetColours() {
    for (auto* s : {&frame_, &hpBar_, &mpBar_, &useBar_, &abpBars_[0], &abpBars_[1], &abpBars_[2], &icons_[0],
                    &icons_[1], &icons_[2], &fullMarks_[0], &fullMarks_[1], &fullMarks_[2]})
        s->SetColor(0xFFFFFFFF, -1);
    // Text goes back to its own colour, not to white.
    for (auto* s : {&levelDigits_[0], &levelDigits_[1], &expDigits_[0], &expDigits_[1], &percentSign_})
        s->SetColor(kTextColour, -1);
}
