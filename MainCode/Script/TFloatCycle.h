// A float going from one value to another over and over: a given number of times or endlessly,
// each time starting afresh or turning back (the bobbing of cursors).
#pragma once

#include "MainCode/Field/TLerpFloat.h"

class TFloatCycle {
public:
    static constexpr int kEndless = 0x7FFFFFFF;

    void Set(float from, float to, int steps, int repeats, bool pingPong) {
        repeats_ = repeats;
        done_ = 0;
        pingPong_ = pingPong;
        lerp_.Set(from, to, steps, 0);
    }

    void Step() {
        if (lerp_.Step()) return;
        if (repeats_ != kEndless && ++done_ >= repeats_) {
            done_ = repeats_;
            return;
        }
        if (pingPong_) {
            lerp_.Set(lerp_.End(), lerp_.Start(), lerp_.Steps(), 0);
            lerp_.Step();
        } else {
            lerp_.Set(lerp_.Start(), lerp_.End(), lerp_.Steps(), 0);
        }
    }

    float Value() const { return lerp_.Value(); }
    int GetDone() const { return done_; }

private:
    int repeats_ = 0;
    int done_ = 0;
    bool pingPong_ = false;
    TLerpFloat lerp_;
};
