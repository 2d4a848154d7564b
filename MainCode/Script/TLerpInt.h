// An int moving linearly from a start to an end in a number of steps: the slides of the
// message window and the screens.
#pragma once

#include <cstdint>

class TLerpInt {
public:
    void Set(int start, int end, int steps, int step) {
        start_ = start;
        end_ = end;
        steps_ = steps;
        step_ = step;
        value_ = step != 0 ? At(step) : start;
    }

    // One step toward the end; false when the end had already been reached (the value is
    // then the end exactly).
    bool Step() {
        if (step_ >= steps_) {
            value_ = end_;
            return false;
        }
        ++step_;
        value_ = At(step_);
        return true;
    }

    int Value() const { return value_; }
    int Start() const { return start_; }
    int End() const { return end_; }
    int StepIndex() const { return step_; }
    int Steps() const { return steps_; }

private:
    // In 64 bits: the product of a long slide and a large distance must not wrap.
    int At(int step) const {
        return static_cast<int>(start_ + static_cast<std::int64_t>(end_ - start_) * step / steps_);
    }

    int value_ = 0;
    int start_ = 0;
    int end_ = 0;
    int step_ = 0;
    int steps_ = 0;
};
