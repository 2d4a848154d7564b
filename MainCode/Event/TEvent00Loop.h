// Event 500, the chapter's opening: the camera glides toward the village while the script
// talks; its waits are released as the camera passes given points. Ends into event 501.
#pragma once

#include "MainCode/Event/TPathEventLoop.h"

class TEvent00Loop : public TPathEventLoop {
public:
    static constexpr int kMusic = 75;
    static constexpr int kNextEvent = 501;
    static constexpr int kOpeningSteps = 200;
    // Path steps past which the script's waits are released; the last wait needs the path's end.
    static constexpr int kReleases[3] = {500, 700, 900};

    explicit TEvent00Loop(TGameWnd* window);
    ~TEvent00Loop() override;

    bool IsRunningScript() const { return IsStep(&TEvent00Loop::RunScript); }

private:
    void Opened() override;
    int FollowPath();
    int RunScript();
    int FadeBack();

    TCountedPtr<TFrame8> mapFrame_;
    TCountedPtr<TFrame8> doorFrame_;
};
