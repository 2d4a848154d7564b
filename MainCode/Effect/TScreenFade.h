// A full-screen colour overlay that fades the picture under it in or out: one quad whose
// colour, alpha included, moves linearly from a start to an end colour, one step per call.
// Screens step it once per tick and draw it over their picture.
#pragma once

#include <string>

#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TScreenFade {
public:
    // Colour code 15 is black, every other code white. Mode 0xF000 fades to the colour (the
    // picture disappears); every other mode fades from it (the picture comes into view).
    static constexpr int kBlack = 15;
    static constexpr int kToColour = 0xF000;
    static constexpr int kFromColour = 0x0F00;

    TScreenFade(int steps, int colourCode, int mode);
    // Between two RGBA colours; a texture name other than "" draws that texture tinted.
    TScreenFade(int steps, const float from[4], const float to[4], const std::string& textureName);
    virtual ~TScreenFade();
    TScreenFade(const TScreenFade&) = delete;
    TScreenFade& operator=(const TScreenFade&) = delete;

    // True while the fade is not finished: the step that reaches the end still returns true,
    // so the end colour is drawn once before the owner moves on.
    bool StepForward();
    // True while the fade has not come back to its start.
    bool StepBack();
    void Finish();
    bool IsFinished() const { return step_ == stepCount_ && endShown_; }
    bool IsAtStart() const { return step_ == 0; }
    void Draw(float x, float y, float width, float height);

    int GetStep() const { return step_; }
    int GetStepCount() const { return stepCount_; }
    D3DCOLOR GetColor() const { return sprite_.GetVertices()[0].diffuse; }

    // Channels 0-1 times 255, truncated, as one ARGB word.
    static D3DCOLOR PackColour(const float rgba[4]);

private:
    void ApplyColour(const float rgba[4]);
    void ApplyStep();

    int stepCount_;
    int step_ = 0;
    bool useTexture_ = false;
    bool endShown_ = false;
    float from_[4];
    float to_[4];
    TSprite8 sprite_;
};
