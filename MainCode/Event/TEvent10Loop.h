// Event 510, the chapter's last scene: text on black, then a still picture of the party under
// a short shake of the view, black, and the pair facing each other on another map through
// thirteen motions; it ends at the save screen with the chapter marked as finished.
#pragma once

#include "MainCode/Event/TPairEventLoop.h"
#include "MainCode/Script/TFloatCycle.h"

class TEvent10Loop : public TPairEventLoop {
public:
    static constexpr int kMusic = 82;
    static constexpr int kLastMotion = 13;
    static constexpr unsigned kTextTicks = 30;
    static constexpr unsigned kTextPasses = 7;
    static constexpr unsigned kRevealTicks = 50;
    static constexpr unsigned kBlackTicks = 100;
    static constexpr unsigned kHoldTicks = 200;
    static constexpr unsigned kSeReveal = 110;
    static constexpr int kSavePoint = 31;
    static constexpr int kEndFlag = 1023;

    explicit TEvent10Loop(TGameWnd* window);
    ~TEvent10Loop() override;

    bool IsInText() const { return IsStep(&TEvent10Loop::Text) || IsStep(&TEvent10Loop::TextPass); }
    bool IsRevealing() const { return IsStep(&TEvent10Loop::Reveal); }
    // Which picture hangs under the scene: 0 none, 1 before, 2 after.
    int GetPicture() const;

private:
    // One script step; true when the script waits and the count has passed the text's ticks.
    bool CountText();

    int Text();
    int TextPass();
    int Reveal();
    int SwapPictures();
    int BlackPause();
    int Release();

    bool ShowsOverlay() const override;
    void FadedIn() override;
    void End() override;

    TCountedPtr<TFrame8> beforeScene_;
    TCountedPtr<TFrame8> afterScene_;
    unsigned holdCount_ = 0;
    unsigned passCount_ = 0;
    TFloatCycle shake_;
};
