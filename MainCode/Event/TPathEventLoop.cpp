/*
 * Runs a camera-path event scene. The constructor builds the path stage and selects Opening. Begin
 * starts the script, camera and music and draws a first frame before installing the handlers.
 * Opening then glides the camera while the fade steps forward, until the path passes
 * openingSteps_.
 */
#include "MainCode/Event/TPathEventLoop.h"

#include "MainCode/Event/TEventStage.h"

TPathEventLoop::TPathEventLoop(TGameWnd* window, int music, int nextEvent, int openingSteps,
                               const event::TPathSettings& path)
    : TEventLoop(window, music), stage_(path), nextEvent_(nextEvent), openingSteps_(openingSteps) {
    SetStep(&TPathEventLoop::Opening);
}

TPathEventLoop::~TPathEventLoop() = default;

void TPathEventLoop::Begin(TGameWnd* window, const std::string& script) {
    event::StartSceneScript(window, input_, script);
    stage_.PlaceAtStart();
    event::RestartMusic(music_);
    DrawScene();
    SetUpdateHandler(&TPathEventLoop::CheckSkip);
    SetDrawHandler(&TPathEventLoop::DrawScene);
}

void TPathEventLoop::DrawScene() { stage_.Draw(); }

// The script does not run yet.
int TPathEventLoop::Opening() {
    stage_.MoveCamera();
    stage_.screenFade.StepForward();
    // Opening stays the selected step unless Opened changes it, so Opened is called on every tick
    // past the threshold.
    if (stage_.PathStep() > openingSteps_) Opened();
    return kContinue;
}

void TPathEventLoop::BeginSkip() { stage_.BeginSkip(music_); }

bool TPathEventLoop::SkipStep() { return stage_.SkipStep(); }

void TPathEventLoop::End() { event::EndIntoEvent(window_, nextEvent_, music_); }
