// The glowing trail a party member's weapon leaves while it attacks: a ribbon between the
// hilt and the blade tip, sampled every tick and smoothed into a curve, fading out over 25
// ticks once the attack ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

class TFighter;

class TAfterImage {
public:
    static constexpr std::uint16_t kAdditivePreset = 4000;
    static constexpr std::uint16_t kHiddenPreset = 0;
    static constexpr int kFadeTicks = 25;

    static std::unique_ptr<TAfterImage> Create(TFrame8* weaponFrame, TFighter* owner);
    // Builds the ribbon from "effect/sword01.msh" (a missing mesh throws) and hangs the tip
    // frame under the weapon frame. A mesh without a whole quad (six vertices) gives no trail.
    TAfterImage(TFrame8* weaponFrame, TFighter* owner);
    ~TAfterImage();
    TAfterImage(const TAfterImage&) = delete;
    TAfterImage& operator=(const TAfterImage&) = delete;

    // The ribbon mesh "AftImg": the trail's quads as a plain triangle list, u 1 on the hilt
    // and 0 on the tip, v running along the trail.
    static TMesh8 BuildStrip();

    // The blade length and the colour the trail fades from; a style of 6 or less draws it
    // additively.
    void SetStyle(float bladeLength, float r, float g, float b, int style);
    void Show(TFrame8* sceneRoot);
    void Hide();
    void Update();

    int GetFadeCounter() const { return fadeCounter_; }
    float GetBladeLength() const { return bladeLength_; }
    TFrame8* GetRibbonFrame() const { return ribbonFrame_.Get(); }
    TFrame8* GetTipFrame() const { return tipFrame_.Get(); }
    TMesh8* GetRibbon() const { return ribbon_; }
    // The number of edges: quads + 1.
    int GetEdgeCount() const { return static_cast<int>(hilts_.size()); }

private:
    void UpdateStrip(bool starting);
    // Writes the edges' points into the vertices that use them.
    void WriteVertices();
    void SetColour(float r, float g, float b, float a);

    TFighter* owner_;
    bool attackingLastTick_ = false;
    int fadeCounter_ = -1;
    int renderPreset_ = kAdditivePreset;
    TLerpFloat red_, green_, blue_, alpha_;
    float bladeLength_ = 1.0f;
    TFrame8* weaponFrame_;
    TCountedPtr<TFrame8> ribbonFrame_;
    TCountedPtr<TFrame8> tipFrame_;
    TMesh8* ribbon_ = nullptr;
    // The hilt and tip point of every edge, newest first.
    std::vector<D3DXVECTOR3> hilts_, tips_;
};
