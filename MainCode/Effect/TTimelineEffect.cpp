/*
 * Runs a fade-in, hold and fade-out timeline through a member-function pointer to the current
 * step. SetTimeline stores the phase ends, per-tick increments and the first and next steps. Start
 * works out how much colour each fade tick adds or removes. Each Update runs the current step,
 * which advances time_, pushes time and colour to the model through ApplyTime and ApplyColour, and
 * at a phase end switches step or kills the effect; then OnTick runs. TModelEffect fades alpha
 * alone, TAddModelEffect red, green and blue.
 */
#include "MainCode/Effect/TTimelineEffect.h"

TTimelineEffect::TTimelineEffect(const std::string& modelName, float fadeInEnd, float fadeInStep, float holdEnd,
                                 float holdStep)
    : TEffect(TCountedPtr<TFrame8>()) {
    // The fade in is followed by StepHold, which kills the effect after holdEnd, with no fade out.
    SetTimeline(fadeInEnd, fadeInStep, holdEnd, holdStep, 0, 0, 0, &TTimelineEffect::StepFadeInThenNext,
                &TTimelineEffect::StepHold);
    LoadModel(modelName);
}

TTimelineEffect::TTimelineEffect(const std::string& modelName, float fadeInEnd, float fadeInStep, float holdEnd,
                                 float holdStep, int loops, float fadeOutEnd, float fadeOutStep)
    : TEffect(TCountedPtr<TFrame8>()) {
    // A loops of -1 holds until an end is requested; any other count goes through StepLoop.
    SetTimeline(fadeInEnd, fadeInStep, holdEnd, holdStep, loops, fadeOutEnd, fadeOutStep,
                &TTimelineEffect::StepFadeInThenNext,
                loops == -1 ? &TTimelineEffect::StepLoopUntilEnd : &TTimelineEffect::StepLoop);
    LoadModel(modelName);
}

// TModelEffect and TAddModelEffect constructors that call SetTimeline and LoadModel themselves
// start from here.
TTimelineEffect::TTimelineEffect() : TEffect(TCountedPtr<TFrame8>()) {}

// time_, currentColour_ and both colour steps are not copied and start at zero; Start recomputes
// the steps. loops_ is copied as it stands.
TTimelineEffect::TTimelineEffect(const TTimelineEffect& prototype)
    : TEffect(prototype.GetRoot() ? prototype.GetRoot()->Clone(nullptr) : TCountedPtr<TFrame8>()),
      fadeInEnd_(prototype.fadeInEnd_),
      fadeInStep_(prototype.fadeInStep_),
      holdEnd_(prototype.holdEnd_),
      holdStep_(prototype.holdStep_),
      loops_(prototype.loops_),
      fadeOutEnd_(prototype.fadeOutEnd_),
      fadeOutStep_(prototype.fadeOutStep_),
      nextStep_(prototype.nextStep_),
      step_(prototype.step_) {}

TTimelineEffect::~TTimelineEffect() = default;

void TTimelineEffect::SetTimeline(float fadeInEnd, float fadeInStep, float holdEnd, float holdStep, int loops,
                                  float fadeOutEnd, float fadeOutStep, Step first, Step next) {
    fadeInEnd_ = fadeInEnd;
    fadeInStep_ = fadeInStep;
    holdEnd_ = holdEnd;
    holdStep_ = holdStep;
    loops_ = loops;
    fadeOutEnd_ = fadeOutEnd;
    fadeOutStep_ = fadeOutStep;
    step_ = first;
    nextStep_ = next;
}

// With no step set, only OnTick runs.
bool TTimelineEffect::Update() {
    if (step_) (this->*step_)();
    OnTick();
    return IsAlive();
}

void TTimelineEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                            TFieldScene* scene, const float colour[4]) {
    TEffect::Start(serial, position, direction, parent, scene, colour);
    // A timeline that begins with a fade in climbs from currentColour_, which is zero for a fresh
    // effect; any other first step starts at full colour.
    const bool fadesIn = step_ == &TTimelineEffect::StepFadeInThenKill || step_ == &TTimelineEffect::StepFadeInThenNext ||
                         step_ == &TTimelineEffect::StepFadeInThenFadeOut;
    if (!fadesIn)
        for (int i = 0; i < 4; ++i) currentColour_[i] = colour_[i];
    if (GetRoot()) GetRoot()->SetMaterialColor(colour_[0], colour_[1], colour_[2], colour_[3], true, false);
    if (fadeInStep_ != 0) {
        // The colour step is the colour divided by the tick count. fadeInEnd 30 with step 1 gives
        // 30 ticks, so alpha 1 rises by 1/30 a tick. A zero step or tick count leaves the old
        // steps.
        const float n = fadeInEnd_ / fadeInStep_;
        if (n != 0)
            for (int i = 0; i < 4; ++i) fadeInColourStep_[i] = colour_[i] / n;
    }
    if (fadeOutStep_ != 0) {
        // The fade-out span is measured from holdEnd when the two differ: holdEnd 60, fadeOutEnd
        // 90 and step 1 give 30 ticks. When they are equal, the whole fadeOutEnd is used.
        const float n = fadeOutEnd_ != holdEnd_ ? (fadeOutEnd_ - holdEnd_) / fadeOutStep_ : fadeOutEnd_ / fadeOutStep_;
        if (n != 0)
            for (int i = 0; i < 4; ++i) fadeOutColourStep_[i] = colour_[i] / n;
    }
}

void TTimelineEffect::SetScale(const D3DXVECTOR3* scale) {
    if (GetRoot()) GetRoot()->Scale(scale->x, scale->y, scale->z, true);
}

void TTimelineEffect::FadeInStep(Step whenDone) {
    time_ += fadeInStep_;
    ApplyTime();
    for (int i = 0; i < 4; ++i) currentColour_[i] += fadeInColourStep_[i];
    ApplyColour();
    // The test is strict, so with 30 ticks of 1, time_ passes 30 only on the 31st call, after one
    // extra colour step that the snap to colour_ undoes. Without a next step the effect ends
    // instead.
    if (time_ > fadeInEnd_) {
        if (whenDone) {
            step_ = whenDone;
            for (int i = 0; i < 4; ++i) currentColour_[i] = colour_[i];
            ApplyColour();
        } else {
            Kill();
        }
    }
}

void TTimelineEffect::StepFadeInThenNext() { FadeInStep(nextStep_); }

void TTimelineEffect::StepFadeInThenFadeOut() { FadeInStep(&TTimelineEffect::StepFadeOut); }

void TTimelineEffect::StepFadeInThenKill() { FadeInStep(nullptr); }

// Time goes on from where the fade in left it.
void TTimelineEffect::StepHold() {
    time_ += holdStep_;
    ApplyTime();
    if (time_ > holdEnd_) Kill();
}

void TTimelineEffect::StepFadeOut() {
    time_ += fadeOutStep_;
    ApplyTime();
    // This colour can go below zero; StepFadeOutClamped stops each channel at 0.
    for (int i = 0; i < 4; ++i) currentColour_[i] -= fadeOutColourStep_[i];
    ApplyColour();
    if (time_ > fadeOutEnd_) Kill();
}

void TTimelineEffect::StepFadeOutClamped() {
    time_ += fadeOutStep_;
    ApplyTime();
    for (int i = 0; i < 4; ++i) {
        currentColour_[i] -= fadeOutColourStep_[i];
        if (currentColour_[i] < 0) currentColour_[i] = 0;
    }
    ApplyColour();
    if (time_ > fadeOutEnd_) Kill();
}

void TTimelineEffect::StepLoop() {
    time_ += holdStep_;
    // Each pass beyond holdEnd rewinds time to fadeInEnd, replaying the span up to holdEnd. The
    // pass that brings loops_ to zero also switches to StepFadeOut at full colour, which then also
    // starts from fadeInEnd. For example, loops 2: the first wrap leaves 1 and the second starts
    // the fade out.
    if (time_ > holdEnd_) {
        if (--loops_ == 0) {
            step_ = &TTimelineEffect::StepFadeOut;
            for (int i = 0; i < 4; ++i) currentColour_[i] = colour_[i];
        }
        time_ = fadeInEnd_;
    }
    ApplyTime();
}

void TTimelineEffect::StepLoopUntilEnd() {
    time_ += holdStep_;
    // The end request is checked before the wrap, so it takes effect on the next tick whatever the
    // time, with a clamped fade out from full colour.
    if (IsEndRequested()) {
        step_ = &TTimelineEffect::StepFadeOutClamped;
        for (int i = 0; i < 4; ++i) currentColour_[i] = colour_[i];
        time_ = fadeInEnd_;
    } else if (time_ > holdEnd_) {
        time_ = fadeInEnd_;
    }
    ApplyTime();
}

void TTimelineEffect::StepHoldThenFadeOut() {
    time_ += holdStep_;
    ApplyTime();
    // Unlike the loops, time runs on from holdEnd into the fade out.
    if (time_ > holdEnd_) {
        step_ = &TTimelineEffect::StepFadeOut;
        for (int i = 0; i < 4; ++i) currentColour_[i] = colour_[i];
    }
}

// Model effects.

TModelEffect::TModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                           float fadeOutEnd, float fadeOutStep) {
    // This uses the no-model base constructor: fade in, hold once, then fade out, with no loops.
    SetTimeline(fadeInEnd, fadeInStep, holdEnd, holdStep, 0, fadeOutEnd, fadeOutStep,
                &TTimelineEffect::StepFadeInThenNext, &TTimelineEffect::StepHoldThenFadeOut);
    LoadModel(file);
}

TModelEffect::TModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                           int loops, float fadeOutEnd, float fadeOutStep)
    : TTimelineEffect(file, fadeInEnd, fadeInStep, holdEnd, holdStep, loops, fadeOutEnd, fadeOutStep) {}

void TModelEffect::SetRenderPreset() {
    if (GetRoot()) GetRoot()->SetMaterialPreset(2100, true, false);
}

void TModelEffect::ApplyColour() {
    // Only alpha follows the fade; the RGB that Start set stays on the materials.
    if (GetRoot()) GetRoot()->SetMaterialAlpha(currentColour_[3], true, false);
}

void TModelEffect::ApplyTime() {
    if (GetRoot()) GetRoot()->SetAnimationTime(time_);
}

TAddModelEffect::TAddModelEffect(const std::string& file, float end, float step, bool fadeIn) {
    if (fadeIn) {
        // With a fade in alone, the effect dies as soon as the fade in completes.
        SetTimeline(end, step, 0, 0, 0, 0, 0, &TTimelineEffect::StepFadeInThenKill, nullptr);
    } else {
        // With a fade out alone, the first step is not a fade in, so Start sets full colour and
        // the fade runs down over end/step ticks.
        SetTimeline(0, 0, 0, 0, 0, end, step, &TTimelineEffect::StepFadeOut, nullptr);
    }
    LoadModel(file);
}

TAddModelEffect::TAddModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd,
                                 float holdStep, float fadeOutEnd, float fadeOutStep) {
    SetTimeline(fadeInEnd, fadeInStep, holdEnd, holdStep, 0, fadeOutEnd, fadeOutStep,
                &TTimelineEffect::StepFadeInThenNext, &TTimelineEffect::StepHoldThenFadeOut);
    LoadModel(file);
}

TAddModelEffect::TAddModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd,
                                 float holdStep, int loops, float fadeOutEnd, float fadeOutStep)
    : TAddTimelineEffect(file, fadeInEnd, fadeInStep, holdEnd, holdStep, loops, fadeOutEnd, fadeOutStep) {}

void TAddModelEffect::ApplyColour() {
    // Only red, green and blue follow the fade; alpha stays as Start set it.
    if (GetRoot()) GetRoot()->SetMaterialRGB(currentColour_[0], currentColour_[1], currentColour_[2], true, false);
}

void TAddModelEffect::ApplyTime() {
    if (GetRoot()) GetRoot()->SetAnimationTime(time_);
}
