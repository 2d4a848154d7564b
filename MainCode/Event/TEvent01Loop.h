// Event 501: the hero and the heroine play their motions in front of the map, paced by the
// scene's script, then the game goes on on the field.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"

class TEvent01Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 76;
    static constexpr int kLastMotion = 4;
    static constexpr unsigned kHoldTicks = 100;

    explicit TEvent01Loop(TGameWnd* window);
    ~TEvent01Loop() override;

    TMesh8* GetHero() const { return cast_.hero; }
    TMesh8* GetHeroine() const { return cast_.heroine; }
};
