// A value moving linearly from a start to an end in a number of steps, stepped by hand once per
// tick, forward or back: the engine's sound fades and every fade, slide and wobble of the game.
// A float's steps are float arithmetic; an int's are integer, product first, quotient truncated
// toward zero. Header-only, and the engine's, so the sound fades need nothing of the game.
#pragma once

#include <cstdint>
#include <type_traits>

template <typename T>
class TLerp {
public:
    // Steps is not checked: a non-zero step with steps 0 is never passed.
    void Set(T start, T end, int steps, int step) {
        start_ = start;
        end_ = end;
        step_ = step;
        steps_ = steps;
        value_ = step != 0 ? At(step) : start;
    }

    // One step toward the end; true also on the step that reaches it, false once there (the
    // value is then the end exactly).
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

    // Runs to one end at once.
    void ToEnd() { Set(start_, end_, steps_, steps_); }
    void ToStart() {
        step_ = 0;
        value_ = start_;
    }

    T Value() const { return value_; }
    T Start() const { return start_; }
    T End() const { return end_; }
    std::int32_t StepIndex() const { return step_; }
    std::int32_t Steps() const { return steps_; }

private:
    T At(int step) const {
        if constexpr (std::is_floating_point_v<T>) {
            return start_ + (end_ - start_) * static_cast<T>(step) / static_cast<T>(steps_);
        } else {
            if (steps_ == 0) return end_;
            return start_ + static_cast<T>(static_cast<std::int64_t>(end_ - start_) * step / steps_);
        }
    }

    T value_ = 0;
    T start_ = 0;
    T end_ = 0;
    std::int32_t step_ = 0;
    std::int32_t steps_ = 0;
};

// A value going from one end to the other over and over: a given number of times or endlessly,
// each time starting afresh or turning back (the wobble and bobbing of cursors).
template <typename T>
class TCycle {
public:
    static constexpr int kEndless = 0x7FFFFFFF;

    void Set(T from, T to, int steps, int repeats, bool pingPong) {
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

    T Value() const { return lerp_.Value(); }
    int GetDone() const { return done_; }

private:
    int repeats_ = 0;
    int done_ = 0;
    bool pingPong_ = false;
    TLerp<T> lerp_;
};
