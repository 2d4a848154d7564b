// An int moving linearly from a start to an end in a number of steps, stepped by hand once
// per tick, forward or back: the slides of windows and rows. The arithmetic is integer,
// product first, quotient truncated toward zero.
#pragma once

#include <cstdint>

class TLerpInt {
public:
    void Set(int start, int end, int steps, int step) {
        start_ = start;
        end_ = end;
        step_ = step;
        steps_ = steps;
        value_ = step != 0 ? At(step) : start;
    }

    // True also on the step that reaches the end; false once there (value = end).
    bool Step() {
        if (step_ < steps_) {
            ++step_;
            value_ = At(step_);
            return true;
        }
        step_ = steps_;
        value_ = end_;
        return false;
    }

    // False at step 0, where the value is left as it is.
    bool StepBack() {
        if (step_ < 1) {
            step_ = 0;
            return false;
        }
        --step_;
        value_ = At(step_);
        return true;
    }

    // Runs to one end at once.
    void ToEnd() { Set(start_, end_, steps_, steps_); }
    void ToStart() {
        step_ = 0;
        value_ = start_;
    }

    int Value() const { return value_; }
    int Start() const { return start_; }
    int End() const { return end_; }
    std::int32_t StepIndex() const { return step_; }
    std::int32_t Steps() const { return steps_; }

private:
    int At(int step) const {
        if (steps_ == 0) return end_;
        return start_ + static_cast<int>(static_cast<std::int64_t>(end_ - start_) * step / steps_);
    }

    int value_ = 0;
    int start_ = 0;
    int end_ = 0;
    std::int32_t step_ = 0;
    std::int32_t steps_ = 0;
};
