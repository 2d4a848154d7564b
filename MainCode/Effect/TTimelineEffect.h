// A loaded model whose frame animation and colour follow one time value through up to three
// phases: fade in, hold (once, a number of times, or until its end is requested), fade out.
// The phase is the current step; Update runs it and then the class's per-tick hook.
#pragma once

#include "MainCode/Effect/TEffect.h"

class TEffectManager;

class TTimelineEffect : public TEffect {
public:
    using Step = void (TTimelineEffect::*)();

    ~TTimelineEffect() override;
    bool Update() override;
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    void SetScale(const D3DXVECTOR3* scale) override;
    virtual void OnTick() {}
    virtual void ApplyColour() = 0;
    virtual void ApplyTime() = 0;

    // The steps.
    void StepFadeInThenNext();
    void StepFadeInThenFadeOut();
    void StepFadeInThenKill();
    void StepHold();
    void StepFadeOut();
    void StepFadeOutClamped();
    void StepLoop();
    void StepLoopUntilEnd();
    void StepHoldThenFadeOut();

    float GetTime() const { return time_; }
    Step GetStep() const { return step_; }
    int GetLoops() const { return loops_; }
    const float* GetCurrentColour() const { return currentColour_; }

protected:
    // Fade in then hold once.
    TTimelineEffect(const std::string& modelName, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep);
    // Fade in, hold loops times (-1: until the end is requested), fade out.
    TTimelineEffect(const std::string& modelName, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                    int loops, float fadeOutEnd, float fadeOutStep);
    // Numbers and steps set by the caller; no model.
    TTimelineEffect();
    // The timeline copied, runtime state afresh, the root cloned.
    TTimelineEffect(const TTimelineEffect& prototype);

    void SetTimeline(float fadeInEnd, float fadeInStep, float holdEnd, float holdStep, int loops, float fadeOutEnd,
                     float fadeOutStep, Step first, Step next);

    float time_ = 0;
    float currentColour_[4] = {0, 0, 0, 0};

private:
    void FadeInStep(Step whenDone);

    float fadeInEnd_ = 0, fadeInStep_ = 0;
    float fadeInColourStep_[4] = {0, 0, 0, 0};
    float holdEnd_ = 0, holdStep_ = 0;
    int loops_ = 0;
    float fadeOutEnd_ = 0, fadeOutStep_ = 0;
    float fadeOutColourStep_[4] = {0, 0, 0, 0};
    Step nextStep_ = nullptr;
    Step step_ = nullptr;
};

// The additive branch: the same timeline, coloured through red, green and blue.
class TAddTimelineEffect : public TTimelineEffect {
protected:
    using TTimelineEffect::TTimelineEffect;
};

// Alpha-blended model: fades its materials' alpha.
class TModelEffect : public TTimelineEffect {
public:
    TModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                 float fadeOutEnd, float fadeOutStep);
    TModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep, int loops,
                 float fadeOutEnd, float fadeOutStep);
    TModelEffect(const TModelEffect& prototype) = default;

    void SetRenderPreset() override;
    TEffect* Clone() const override { return new TModelEffect(*this); }
    void ApplyColour() override;
    void ApplyTime() override;

protected:
    using TTimelineEffect::TTimelineEffect;
};

// Additive model: fades its materials' colour toward black.
class TAddModelEffect : public TAddTimelineEffect {
public:
    // One section: fade in then end, or fade out from full colour.
    TAddModelEffect(const std::string& file, float end, float step, bool fadeIn);
    TAddModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                    float fadeOutEnd, float fadeOutStep);
    TAddModelEffect(const std::string& file, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep,
                    int loops, float fadeOutEnd, float fadeOutStep);
    TAddModelEffect(const TAddModelEffect& prototype) = default;

    TEffect* Clone() const override { return new TAddModelEffect(*this); }
    void ApplyColour() override;
    void ApplyTime() override;

protected:
    using TAddTimelineEffect::TAddTimelineEffect;
};
