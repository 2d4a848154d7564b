/*
 * Fades a screen overlay by interpolating its RGBA colour between from_ and to_ over stepCount_
 * steps. StepForward, StepBack or Finish moves the step counter, and each of them pushes the
 * resulting colour into the sprite.
 */
#include "MainCode/Effect/TScreenFade.h"

TScreenFade::TScreenFade(int steps, int colourCode, int mode)
    : stepCount_(steps), sprite_("", D3DPOOL_MANAGED, 0) {
    const float c = colourCode == kBlack ? 0.0f : 1.0f;
    const bool toColour = mode == kToColour;
    // Both ends share the colour and only alpha changes: 0 to 1 when fading to the colour, 1 to 0
    // otherwise.
    for (int i = 0; i < 3; ++i) from_[i] = to_[i] = c;
    from_[3] = toColour ? 0.0f : 1.0f;
    to_[3] = toColour ? 1.0f : 0.0f;
    ApplyColour(from_);
}

TScreenFade::TScreenFade(int steps, const float from[4], const float to[4], const std::string& textureName)
    : stepCount_(steps), useTexture_(!textureName.empty()), sprite_(textureName, D3DPOOL_MANAGED, 0) {
    for (int i = 0; i < 4; ++i) {
        from_[i] = from[i];
        to_[i] = to[i];
    }
    ApplyColour(from_);
}

TScreenFade::~TScreenFade() = default;

D3DCOLOR TScreenFade::PackColour(const float rgba[4]) {
    // Example: 0.5 becomes 127; the mask keeps the low eight bits.
    auto channel = [](float v) { return static_cast<DWORD>(static_cast<int>(v * 255.0f)) & 0xFFu; };
    return (channel(rgba[3]) << 24) | (channel(rgba[0]) << 16) | (channel(rgba[1]) << 8) | channel(rgba[2]);
}

void TScreenFade::ApplyColour(const float rgba[4]) { sprite_.SetColor(PackColour(rgba), -1); }

void TScreenFade::ApplyStep() {
    float c[4];
    // With 4 steps, step 1 gives t = 0.25, a quarter of the way from from_ to to_.
    const float t = static_cast<float>(step_) / static_cast<float>(stepCount_);
    for (int i = 0; i < 4; ++i) c[i] = from_[i] + (to_[i] - from_[i]) * t;
    ApplyColour(c);
}

bool TScreenFade::StepForward() {
    ++step_;
    if (step_ >= stepCount_) {
        step_ = stepCount_;
        ApplyColour(to_);
    } else {
        ApplyStep();
    }
    return !IsFinished();
}

bool TScreenFade::StepBack() {
    --step_;
    if (step_ <= 0) {
        step_ = 0;
        ApplyColour(from_);
    } else {
        ApplyStep();
    }
    return !IsAtStart();
}

void TScreenFade::Finish() {
    step_ = stepCount_;
    ApplyColour(to_);
}

void TScreenFade::Draw(float x, float y, float width, float height) {
    if (useTexture_) sprite_.Draw(x, y, width, height, false);
    else sprite_.DrawRect(x, y, width, height, false);
    // Only a draw at the last step sets endShown_, which IsFinished needs, so StepForward keeps
    // returning true until the end colour has been drawn.
    if (step_ == stepCount_) endShown_ = true;
}
