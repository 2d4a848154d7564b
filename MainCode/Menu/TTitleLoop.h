// The title: the first state of the game and the state every return to the title builds. It
// shows the maker's logo once per run, fades the title picture in from black with its music
// and offers new game, load and quit. Left idle long enough it fades back to black and plays
// its fade-in again.
#pragma once

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TSoundFade;
class TSound8;

class TTitleLoop : public TStepLoop {
public:
    explicit TTitleLoop(TGameWnd* window);
    ~TTitleLoop() override;

    // Ticks of the menu without a press before the title fades back to black.
    static constexpr unsigned kIdleTicks = 6700;

    // The logo is shown by the first title of a run only.
    static bool LogosShown();
    static void SetLogosShown(bool shown);

    int GetCursor() const { return cursor_; }
    bool IsInMenu() const { return step_ == static_cast<UpdateHandler>(&TTitleLoop::StepMenu); }
    bool IsShowingLogo() const;
    const TScreenFade& GetFade() const { return fade_; }

private:
    int Tick();
    void DrawTitle();
    int StepWait();
    int StepLogoIn();
    int StepLogoHold();
    int StepLogoOut();
    int StepFadeIn();
    int StepMenu();
    int StepIdleRestart();
    int StepQuit();
    void UpdateEntryAlphas();
    void PlaySe(unsigned id);
    // The title music, or nothing when the sample or the game lacks it.
    TCountedPtr<TSound8> Music();

    TScreenFade fade_;
    TSprite8 title_;
    TLerpFloat entryBlend_[3];
    TSprite8 entries_[3];
    TSprite8 logo_;
    TLerpFloat logoBlend_;
    int cursor_ = 0;
    unsigned ticks_ = 0;
    TCountedPtr<TSoundFade> musicFade_;
    TSoundSet sounds_;
    TSoundSet music_;
};
