// The field coming into view when the host starts it (after a load or an event): the scene
// stands still under a fade of 60 ticks from black (colour code 15) or white, drawn without
// its overlays.
#pragma once

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/Field/TFieldChild.h"
#include "platform/d3d8.h"

class TFieldLoop;

class TFieldFadeIn : public TFieldChild {
public:
    // The fourth value is the host's and plays no part.
    TFieldFadeIn(TFieldLoop* host, int colourCode, int mode, int unused);
    ~TFieldFadeIn() override;

    int Update() override;
    void Draw() override;

    const TScreenFade& GetFade() const { return fade_; }

private:
    TScreenFade fade_;
    D3DCOLOR clearColour_ = 0xFFFFFFFF;
    TFieldLoop* host_;
};
