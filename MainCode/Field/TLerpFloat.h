// A float moving linearly from a start to an end in a number of steps: every fade and slide
// of the game. Header-only, so the engine's sound fades can use it as the game does.
#pragma once

#include <cstdint>

class TLerpFloat {
public:
    // Steps is not checked: a non-zero step with steps 0 is never passed.
    void Set(float start, float end, int steps, int step) {
        start_ = start;
        end_ = end;
        step_ = step;
        steps_ = steps;
        value_ = step != 0 ? At(step) : start;
    }

    // One step toward the end; false once the end is reached (the value is then the end
    // exactly).
    bool Step() {
        if (step_ >= steps_) {
            step_ = steps_;
            value_ = end_;
            return false;
        }
        ++step_;
        value_ = At(step_);
        return true;
    }

    // One step back toward the start; false at step 0, where the value is left as it is.
    bool StepBack() {
        if (step_ < 1) {
            step_ = 0;
            return false;
        }
        --step_;
        value_ = At(step_);
        return true;
    }

    float Value() const { return value_; }
    float Start() const { return start_; }
    float End() const { return end_; }
    std::int32_t StepIndex() const { return step_; }
    std::int32_t Steps() const { return steps_; }

private:
    float At(int step) const {
        return start_ + (end_ - start_) * static_cast<float>(step) / static_cast<float>(steps_);
    }

    float value_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 0.0f;
    std::int32_t step_ = 0;
    std::int32_t steps_ = 0;
};
