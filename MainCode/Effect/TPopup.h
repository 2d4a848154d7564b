// The base of the battle pop-ups: a visible flag, the glyph atlas they spell with and the
// place they were shown at.
#pragma once

class TGlyphAtlas;

class TPopup {
public:
    explicit TPopup(TGlyphAtlas* atlas) : atlas_(atlas) {}
    virtual ~TPopup() = default;
    TPopup(const TPopup&) = delete;
    TPopup& operator=(const TPopup&) = delete;

    virtual void Show(float x, float y) {
        visible_ = true;
        x_ = x;
        y_ = y;
    }
    virtual void Hide() { visible_ = false; }
    virtual bool IsVisible() const { return visible_; }
    virtual void Update() = 0;
    virtual void Draw() = 0;

    float GetX() const { return x_; }
    float GetY() const { return y_; }

protected:
    bool visible_ = false;
    TGlyphAtlas* atlas_;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

// Opaque white with the given opacity 0 to 1.
inline unsigned WhiteWithAlpha(float alpha) {
    return static_cast<unsigned>(static_cast<int>(alpha * 255.0f)) << 24 | 0x00FFFFFFu;
}
