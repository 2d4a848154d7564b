// Event 500, the chapter's opening: the camera glides toward the village while the script
// talks; its waits are released as the camera passes given points. Ends into event 501.
#pragma once

#include "MainCode/Event/TPathStage.h"
#include "MainCode/TStepLoop.h"

class TEvent00Loop : public TStepLoop {
public:
    static constexpr int kMusic = 75;
    static constexpr int kNextEvent = 501;
    static constexpr int kOpeningSteps = 200;
    // Path steps past which the script's waits are released; the last wait needs the path's end.
    static constexpr int kReleases[3] = {500, 700, 900};

    explicit TEvent00Loop(TGameWnd* window);
    ~TEvent00Loop() override;

    bool IsOpening() const { return IsStep(&TEvent00Loop::Opening); }
    bool IsRunningScript() const { return IsStep(&TEvent00Loop::RunScript); }
    bool IsSkipping() const { return IsStep(&TEvent00Loop::SkipOut); }
    // Waits released so far by the camera.
    int GetReleased() const { return released_; }
    const event::TPathStage& GetStage() const { return stage_; }

private:
    bool IsStep(int (TEvent00Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

    int CheckSkip();
    void DrawScene();
    int Opening();
    int FollowPath();
    int RunScript();
    int FadeBack();
    int Finish();
    int SkipOut();

    event::TPathStage stage_;
    TCountedPtr<TFrame8> mapFrame_;
    TCountedPtr<TFrame8> doorFrame_;
    int released_ = 0;
};
