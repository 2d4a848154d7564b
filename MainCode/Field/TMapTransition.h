// A map change under a screen fade: the old map disappears under a growing cover of the
// colour, the next map is built in the tick the cover is complete, and the cover shrinks
// over it; the music fades meanwhile. Finished once the cover is gone and the music fades
// are over.
#pragma once

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/Field/TMapHolder.h"
#include "platform/d3dx8math.h"

class TMapTransition : public TMapHolder {
public:
    // colour: red, green, blue from 0 to 1.
    TMapTransition(const TMapExit& exit, const float colour[3], int ticks);
    ~TMapTransition() override;

    int Update() override { return (this->*handler_)(); }
    void Draw() override;

    bool IsFadingOut() const { return handler_ == &TMapTransition::FadeOut; }
    const TScreenFade& GetFade() const { return fade_; }

private:
    int FadeOut();
    int FadeIn();

    int (TMapTransition::*handler_)() = &TMapTransition::FadeOut;
    TScreenFade fade_;
};
