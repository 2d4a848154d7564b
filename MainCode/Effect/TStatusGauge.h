// The panel at the top left of the field screen: the controlled member's face, level and
// share of the level's experience in percent, bars of HP, MP and the item-use gauge, and the
// weapon's and accessories' icons with bars of ability points and a mark when mastered.
// The bars are cut, not squeezed: each shows as much of its picture as its ratio.
#pragma once

#include <array>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TGlyphAtlas;
class THudMember;

class TStatusGauge {
public:
    static constexpr D3DCOLOR kTextColour = 0xFFE5E5E5;

    static void Create(TCountedPtr<TStatusGauge>& out, TGlyphAtlas* atlas);
    explicit TStatusGauge(TGlyphAtlas* atlas);
    virtual ~TStatusGauge();
    TStatusGauge(const TStatusGauge&) = delete;
    TStatusGauge& operator=(const TStatusGauge&) = delete;

    // When a member becomes the controlled one: the bars' regions, icons, face.
    void SetCharacter(const THudMember& member);
    void UpdateBars(const THudMember& member);
    void Update(const THudMember& member);
    void Draw(int x, int y);
    void ResetColours();
    // The equipment menu dims the panel around the slot it works on: one colour for the
    // frame, one for the three bars, one for the digits, and per slot (weapon, A, B) one for
    // its ABP bar and one for its icon and full mark. ResetColours undoes it.
    struct TTints {
        D3DCOLOR frame = 0xFFFFFFFF;
        D3DCOLOR bars = 0xFFFFFFFF;
        D3DCOLOR digits = kTextColour;
        std::array<D3DCOLOR, 3> abpBars{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        std::array<D3DCOLOR, 3> icons{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    };
    void SetTints(const TTints& tints);

    float GetHpRatio() const { return hpRatio_; }
    float GetMpRatio() const { return mpRatio_; }
    float GetUseRatio() const { return useRatio_; }
    // 0 weapon, 1 accessory A, 2 accessory B.
    float GetAbpRatio(int which) const { return abpRatio_[which]; }
    bool IsAbpFull(int which) const { return abpFull_[which]; }
    const TSprite8& GetLevelDigit(int which) const { return levelDigits_[which]; }
    const TSprite8& GetExpDigit(int which) const { return expDigits_[which]; }
    const TSprite8& GetHpBar() const { return hpBar_; }
    const TSprite8& GetFace() const { return face_; }
    const TSprite8& GetFrame() const { return frame_; }
    const TSprite8& GetIcon(int which) const { return icons_[which]; }

private:
    float hpRatio_ = 1.0f;
    float mpRatio_ = 1.0f;
    float useRatio_ = 1.0f;
    std::array<float, 3> abpRatio_{1.0f, 1.0f, 1.0f};
    TSprite8 frame_;
    TSprite8 hpBar_;
    TSprite8 mpBar_;
    TSprite8 useBar_;
    std::array<TSprite8, 3> abpBars_;  // weapon, accessory A, accessory B
    std::array<TSprite8, 3> icons_;
    std::array<bool, 3> abpFull_{};
    std::array<TSprite8, 3> fullMarks_;
    TSprite8 face_;
    std::array<TSprite8, 2> levelDigits_;  // tens, units
    std::array<TSprite8, 2> expDigits_;    // tens, units
    TSprite8 percentSign_;
    TGlyphAtlas* atlas_;
};
