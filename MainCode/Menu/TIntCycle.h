// An int swinging between two ends, a given number of times or without end: the sideways
// wobble of the cursors of lists and questions.
#pragma once

#include <climits>

#include "MainCode/Field/TLerpInt.h"

class TIntCycle {
public:
    static constexpr int kEndless = INT_MAX;

    void Set(int from, int to, int steps, int repeatLimit, bool pingPong) {
        repeatLimit_ = repeatLimit;
        repeats_ = 0;
        pingPong_ = pingPong;
        lerp_.Set(from, to, steps, 0);
    }

    void Step() {
        if (lerp_.StepIndex() < lerp_.Steps()) {
            lerp_.Step();
            return;
        }
        lerp_.Set(lerp_.Start(), lerp_.End(), lerp_.Steps(), lerp_.Steps());
        if (repeatLimit_ != kEndless) {
            if (++repeats_ >= repeatLimit_) {
                repeats_ = repeatLimit_;
                return;
            }
        }
        if (pingPong_) {
            lerp_.Set(lerp_.End(), lerp_.Start(), lerp_.Steps(), 0);
            lerp_.Step();
        } else {
            lerp_.Set(lerp_.Start(), lerp_.End(), lerp_.Steps(), 0);
        }
    }

    int Value() const { return lerp_.Value(); }

private:
    int repeatLimit_ = kEndless;
    int repeats_ = 0;
    bool pingPong_ = false;
    TLerpInt lerp_;
};
