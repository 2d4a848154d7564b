// The event scenes in which the hero and the heroine (with whoever stands beside them) play
// their motions hand in hand up to the scene's last one, hold the last pose, let the scene's
// script run out, fade out and go on on the field. A subclass stages its actors and map, then
// begins the scene; the cancel button skips to the field at any time.
#pragma once

#include <string>

#include "MainCode/Event/TEventStage.h"
#include "MainCode/TStepLoop.h"

class TPairEventLoop : public TStepLoop {
public:
    ~TPairEventLoop() override;

    bool IsFadingIn() const { return IsStep(&TPairEventLoop::FadeIn); }
    bool IsHolding() const { return IsStep(&TPairEventLoop::Hold); }
    bool IsRunningScript() const { return IsStep(&TPairEventLoop::RunScript); }
    bool IsFadingOut() const { return IsStep(&TPairEventLoop::FadeOut); }
    bool IsSkipping() const { return IsStep(&TPairEventLoop::SkipOut); }
    // The motion the next handshake starts, 0 outside the motion steps.
    int GetNextMotion() const { return IsStep(&TPairEventLoop::RunStep) ? cast_.nextMotion : 0; }
    const event::TEventStage& GetStage() const { return stage_; }
    const event::TActorCast& GetCast() const { return cast_; }

protected:
    // Where the field goes on: the map's script, and the player's place and facing there.
    struct TExit {
        std::string mapScript;
        D3DXVECTOR3 position;
        D3DXVECTOR3 direction;
    };
    TPairEventLoop(TGameWnd* window, int music, int lastMotion, unsigned holdTicks, TExit exit);
    // Once the actors stand: the scene's script starts and its music plays from the start.
    void Begin(TGameWnd* window, const std::string& script);

    event::TEventStage stage_;
    TCountedPtr<TFrame8> heroFrame_;
    TCountedPtr<TFrame8> heroineFrame_;
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;

private:
    bool IsStep(int (TPairEventLoop::*step)()) const { return step_ == static_cast<UpdateHandler>(step); }

    int CheckSkip();
    void DrawScene();
    int FadeIn();
    int RunStep();
    int Hold();
    int RunScript();
    int FadeOut();
    int Finish();
    int SkipOut();

    int music_;
    int lastMotion_;
    unsigned holdTicks_;
    TExit exit_;
};
