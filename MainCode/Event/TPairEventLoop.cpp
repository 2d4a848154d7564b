#include "MainCode/Event/TPairEventLoop.h"

#include <utility>

TPairEventLoop::TPairEventLoop(TGameWnd* window, int music, int lastMotion, unsigned holdTicks, TExit exit)
    : TStepLoop(window), music_(music), lastMotion_(lastMotion), holdTicks_(holdTicks), exit_(std::move(exit)) {
    SetStep(&TPairEventLoop::FadeIn);
}

TPairEventLoop::~TPairEventLoop() = default;

void TPairEventLoop::Begin(TGameWnd* window, const std::string& script) {
    event::StartSceneScript(window, input_, script);
    event::RestartMusic(music_);
    SetUpdateHandler(&TPairEventLoop::CheckSkip);
    SetDrawHandler(&TPairEventLoop::DrawScene);
}

int TPairEventLoop::CheckSkip() {
    if (!IsStep(&TPairEventLoop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(music_);
        SetStep(&TPairEventLoop::SkipOut);
    }
    return CallStep();
}

void TPairEventLoop::DrawScene() {
    stage_.Draw(IsStep(&TPairEventLoop::FadeIn) || IsStep(&TPairEventLoop::FadeOut) ||
                IsStep(&TPairEventLoop::SkipOut) || IsStep(&TPairEventLoop::Finish));
}

int TPairEventLoop::FadeIn() {
    stage_.AimCamera();
    if (stage_.FadeInStep()) return kContinue;
    cast_.Start(0);
    SetStep(&TPairEventLoop::RunStep);
    return kContinue;
}

int TPairEventLoop::RunStep() {
    if (cast_.Handshake(stage_) && cast_.nextMotion > lastMotion_) SetStep(&TPairEventLoop::Hold);
    return kContinue;
}

int TPairEventLoop::Hold() {
    if (cast_.Hold(stage_, holdTicks_)) SetStep(&TPairEventLoop::RunScript);
    return kContinue;
}

int TPairEventLoop::RunScript() {
    if (event::ScriptEnded()) SetStep(&TPairEventLoop::FadeOut);
    return kContinue;
}

int TPairEventLoop::FadeOut() {
    if (!stage_.FadeOutStep()) SetStep(&TPairEventLoop::Finish);
    return kContinue;
}

int TPairEventLoop::Finish() {
    event::EndIntoField(window_, exit_.mapScript, exit_.position, exit_.direction);
    return kFinished;
}

int TPairEventLoop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TPairEventLoop::Finish);
    return kContinue;
}
