/*
 * Drives a paired-actor event scene as a chain of steps. The constructor selects FadeIn. Each step
 * returns kContinue and uses SetStep to move on: FadeIn, RunStep, Hold, RunScript, FadeOut, then
 * Finish. Begin runs after the subclass has staged its actors; it starts the script and music and
 * installs the skip check and the drawer. The subclass hooks run at fixed points inside these
 * steps.
 */
#include "MainCode/Event/TPairEventLoop.h"

#include <utility>

TPairEventLoop::TPairEventLoop(TGameWnd* window, int music, int lastMotion, unsigned holdTicks, TExit exit)
    : TEventLoop(window, music), lastMotion_(lastMotion), holdTicks_(holdTicks), exit_(std::move(exit)) {
    SetStep(&TPairEventLoop::FadeIn);
}

TPairEventLoop::~TPairEventLoop() = default;

void TPairEventLoop::Begin(TGameWnd* window, const std::string& script) {
    event::StartSceneScript(window, input_, script);
    event::RestartMusic(music_);
    SetUpdateHandler(&TPairEventLoop::CheckSkip);
    SetDrawHandler(&TPairEventLoop::DrawScene);
}

bool TPairEventLoop::ShowsOverlay() const {
    return IsStep(&TPairEventLoop::FadeIn) || IsStep(&TPairEventLoop::FadeOut) || IsStep(&TPairEventLoop::SkipOut) ||
           IsStep(&TPairEventLoop::Finish);
}

void TPairEventLoop::DrawScene() { stage_.Draw(ShowsOverlay(), Cover(), coverBlend_); }

int TPairEventLoop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep(fadeInColour_)) return kContinue;
    cast_.Start(0);
    SetStep(&TPairEventLoop::RunStep);
    FadedIn();
    return kContinue;
}

int TPairEventLoop::RunStep() {
    stage_.AimCamera();
    event::StepScript();
    const TMotionTick tick = MotionTick();
    if (tick == TMotionTick::kStandStill) return kContinue;
    // Only kGo and kNotYet ticks reach here. When Advance returns true and the next motion passes
    // the last one (e.g. lastMotion_ 3, nextMotion 4), the scene moves on to holding the pose.
    if (cast_.Advance(tick == TMotionTick::kGo) && cast_.nextMotion > lastMotion_) SetStep(&TPairEventLoop::Hold);
    return kContinue;
}

int TPairEventLoop::Hold() {
    if (cast_.Hold(stage_, holdTicks_)) SetStep(&TPairEventLoop::RunScript);
    return kContinue;
}

int TPairEventLoop::RunScript() {
    RunningScript();
    if (!event::ScriptEnded()) return kContinue;
    ScriptEnded();
    SetStep(&TPairEventLoop::FadeOut);
    return kContinue;
}

int TPairEventLoop::FadeOut() {
    FadingOut();
    if (!stage_.FadeOutStep()) SetStep(&TPairEventLoop::Finish);
    return kContinue;
}

void TPairEventLoop::BeginSkip() { stage_.BeginSkip(music_); }

bool TPairEventLoop::SkipStep() { return stage_.SkipStep(); }

void TPairEventLoop::End() { event::EndIntoField(window_, exit_.mapScript, exit_.position, exit_.direction); }
