// The ring of eight item places that slides in from the left while the ring button is held:
// up and down turn it one place, releasing the button uses the item of the place in front.
// Place 0 is always empty; places 1-7 show the game's ring places, filled in the item menu.
#pragma once

#include <array>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TGlyphAtlas;
class THudMember;

class TItemRing {
public:
    static constexpr int kPlaces = 8;
    static constexpr unsigned kTurnSound = 607;
    static constexpr std::uint32_t kRingButton = 0x80;
    static constexpr std::uint32_t kUp = 0x1;
    static constexpr std::uint32_t kDown = 0x2;

    static void Create(TCountedPtr<TItemRing>& out, TGlyphAtlas* atlas);
    explicit TItemRing(TGlyphAtlas* atlas);
    virtual ~TItemRing();
    TItemRing(const TItemRing&) = delete;
    TItemRing& operator=(const TItemRing&) = delete;

    // When a member becomes the controlled one.
    void Reset(THudMember& member);
    void ResetLayout();
    void RefreshIcons();
    void RefreshCounts();
    void Turn(bool backwards);
    void Update(THudMember& member);
    void Draw();

    using Handler = void (*)(TItemRing& ring, THudMember& member);
    static void OnClosed(TItemRing& ring, THudMember& member);
    static void OnOpen(TItemRing& ring, THudMember& member);
    static void OnClosing(TItemRing& ring, THudMember& member);

    Handler GetHandler() const { return handler_; }
    bool IsOpen() const { return handler_ != &TItemRing::OnClosed; }
    int GetSelected() const { return selected_; }
    const TLerpFloat& GetSlide() const { return slide_; }
    const TLerpFloat& GetTurn() const { return turn_; }
    const TLerpFloat& GetSlotAngle(int place) const { return slotAngles_[place]; }
    const TSprite8& GetIcon(int place) const { return icons_[place]; }
    // Tens (0) or units (1) of the place's count.
    const TSprite8& GetCountDigit(int place, int which) const { return countDigits_[place][which]; }

private:
    void PlayTurnSound();

    Handler handler_ = &TItemRing::OnClosed;
    int selected_ = 0;
    TLerpFloat slide_;
    TLerpFloat turn_;
    std::array<TLerpFloat, kPlaces> slotAngles_;
    TSprite8 ring_;
    TSprite8 cursor_;
    std::array<TSprite8, kPlaces> icons_;
    std::array<std::array<TSprite8, 2>, kPlaces> countDigits_;
    TSoundSet sounds_;
    TGlyphAtlas* atlas_;
};
