// The combo pop-up of the controlled party member: the hits of the combo beside HIT! and its
// damage beside DAMAGE!. The digits zoom in from three times their size, rest a second, then
// both rows slide off to the right, the damage row ten ticks behind.
#pragma once

#include <array>

#include "MainCode/Effect/TPopup.h"
#include "MainCode/Field/TLerpInt.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class THitCounter : public TPopup {
public:
    static constexpr int kMaxHits = 99;
    static constexpr int kMaxDamage = 9999;

    explicit THitCounter(TGlyphAtlas* atlas);

    // Shows (or restarts from the zoom) with these numbers; they are kept within 0-99 and
    // 0-9999, the digits there are.
    void ShowCount(float x, float y, int hits, int damage);
    void Hide() override;
    void Update() override;
    void Draw() override;

    using Handler = void (THitCounter::*)();
    void ZoomIn();
    void Hold();
    void FadeOut();
    Handler GetHandler() const { return handler_; }
    float GetZoom() const { return zoom_.Value(); }
    float GetAlpha() const { return alpha_; }
    int GetHitX() const { return hitX_.Value(); }
    int GetDamageX() const { return damageX_.Value(); }
    int GetHits() const { return hits_; }
    int GetDamage() const { return damage_; }
    // Units first.
    const TSprite8& GetHitDigit(int i) const { return hitDigits_[i]; }
    const TSprite8& GetDamageDigit(int i) const { return damageDigits_[i]; }

private:
    void ColourAll(unsigned colour);

    std::array<TSprite8, 2> hitDigits_;     // units, tens
    std::array<TSprite8, 4> hitWord_;       // H I T !
    std::array<TSprite8, 4> damageDigits_;  // units, tens, hundreds, thousands
    std::array<TSprite8, 7> damageWord_;    // D A M A G E !
    std::array<TSprite8, 10> digitGlyphs_;
    TLerpFloat zoom_;
    int holdTicks_ = 0;
    TLerpInt hitX_;
    TLerpInt damageX_;
    float alpha_ = 0.0f;
    int hits_ = 0;
    int damage_ = 0;
    Handler handler_ = &THitCounter::ZoomIn;
};
