// The scene change: every change of the whole game (to the title, to a loaded save, into an
// event scene, into the save screen) goes through it. It shows the last picture of the state
// it replaces, covers it with a colour (or uncovers it) over 100 ticks while the old music
// fades out, then builds the next state.
#pragma once

#include <functional>

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TSoundFade;

class TChangeLoop : public TStepLoop {
public:
    // What is built at the end.
    enum Mode { kToTitle = 0, kLoad = 1, kEvent = 2, kToSave = 3 };

    static TLoop* CreateToTitle(TGameWnd* window, int musicId);
    static TLoop* CreateLoad(TGameWnd* window, int saveSlot, int musicId);
    static TLoop* CreateEvent(TGameWnd* window, int colourCode, int fadeMode, int eventNumber, int musicId);
    static TLoop* CreateToSave(TGameWnd* window, int musicId);

    TChangeLoop(TGameWnd* window, int mode, int saveSlot, int colourCode, int fadeMode, int eventNumber,
                int musicId);
    ~TChangeLoop() override;

    // Queues the state of an event number at the bottom of the window's stack. A number
    // without an event goes back to the title, so the window never runs out of states.
    static void StartEvent(TGameWnd* window, unsigned eventNumber);

    // Queues the state make builds. A state that cannot be built from the game's files (a
    // save naming a save point the table lacks, a map or scene whose data does not read) is
    // logged and the title is queued instead: the game goes on rather than ending.
    static void QueueOrTitle(TGameWnd* window, const std::function<TLoop*()>& make);

    int GetMode() const { return mode_; }
    int GetMusicId() const { return musicId_; }
    int GetEventNumber() const { return eventNumber_; }
    const TScreenFade& GetFade() const { return fade_; }

private:
    int StepFade();
    void DrawFade();

    TScreenFade fade_;
    int mode_;
    int musicId_;
    int saveSlot_;
    int eventNumber_;
    TCountedPtr<TSoundFade> musicFade_;
    TSprite8 capture_;
};
