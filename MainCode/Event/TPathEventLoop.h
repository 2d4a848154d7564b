// The event scenes without actors: a map seen through a camera gliding along its path while
// the scene's script talks. The first part of the path only fades the picture in; then the
// scene follows the path in its own way, releasing the script's waits as the camera passes
// given points, and ends into the next scene change. A skip fades the picture back to black
// at the speed it came in while the music fades.
#pragma once

#include "MainCode/Event/TEventLoop.h"
#include "MainCode/Event/TPathStage.h"

class TPathEventLoop : public TEventLoop {
public:
    ~TPathEventLoop() override;

    bool IsOpening() const { return IsStep(&TPathEventLoop::Opening); }
    // Waits released so far by the camera.
    int GetReleased() const { return released_; }
    const event::TPathStage& GetStage() const { return stage_; }

protected:
    TPathEventLoop(TGameWnd* window, int music, int nextEvent, int openingSteps, const event::TPathSettings& path);
    // Once the map stands: the scene's script starts, the camera is placed at the path's start,
    // the music plays from its start and the first frame is drawn.
    void Begin(TGameWnd* window, const std::string& script);
    // The step after the opening.
    virtual void Opened() = 0;

    void BeginSkip() override;
    bool SkipStep() override;
    void End() override;

    event::TPathStage stage_;
    int released_ = 0;

private:
    void DrawScene();
    int Opening();

    int nextEvent_;
    int openingSteps_;
};
