// Event 511: the camera rises along a straight path over the town under its sky while the
// script talks; its waits are released as the camera passes given points, and the scene goes
// back to black as the path ends. Ends into the ending, event 509.
#pragma once

#include "MainCode/Event/TPathEventLoop.h"

class TEvent11Loop : public TPathEventLoop {
public:
    static constexpr int kMusic = 83;
    static constexpr int kNextEvent = 509;
    static constexpr int kOpeningSteps = 250;
    // Path steps past which the script's waits are released; the fourth is held on through
    // the fade back to black until the path's end.
    static constexpr int kReleases[4] = {450, 650, 850, 1000};

    explicit TEvent11Loop(TGameWnd* window);
    ~TEvent11Loop() override;

    bool IsClosing() const { return IsStep(&TEvent11Loop::Close); }

private:
    void Opened() override;
    int FollowPath();
    int Close();
};
