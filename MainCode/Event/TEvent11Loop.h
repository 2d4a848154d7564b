// Event 511: the camera rises along a straight path over the town under its sky while the
// script talks; its waits are released as the camera passes given points, and the scene goes
// back to black as the path ends. Ends into the ending, event 509.
#pragma once

#include "MainCode/Event/TPathStage.h"
#include "MainCode/TStepLoop.h"

class TEvent11Loop : public TStepLoop {
public:
    static constexpr int kMusic = 83;
    static constexpr int kNextEvent = 509;
    static constexpr int kOpeningSteps = 250;
    // Path steps past which the script's waits are released; the fourth is held on through
    // the fade back to black until the path's end.
    static constexpr int kReleases[4] = {450, 650, 850, 1000};

    explicit TEvent11Loop(TGameWnd* window);
    ~TEvent11Loop() override;

    bool IsOpening() const { return IsStep(&TEvent11Loop::Opening); }
    bool IsClosing() const { return IsStep(&TEvent11Loop::Close); }
    bool IsSkipping() const { return IsStep(&TEvent11Loop::SkipOut); }
    // Waits released so far by the camera.
    int GetReleased() const { return released_; }
    const event::TPathStage& GetStage() const { return stage_; }

private:
    bool IsStep(int (TEvent11Loop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

    int CheckSkip();
    void DrawScene();
    int Opening();
    int FollowPath();
    int Close();
    int Finish();
    int SkipOut();

    event::TPathStage stage_;
    int released_ = 0;
};
