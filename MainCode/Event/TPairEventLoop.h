// The event scenes in which the hero and the heroine (with whoever stands beside them) play
// their motions hand in hand up to the scene's last one, hold the last pose, let the scene's
// script run out and fade out. A subclass stages its actors and map, then begins the scene;
// what a scene does beyond that (a sway, a flash, a freeze, a text part before the actors)
// it adds through the hooks below. By default a scene goes on on the field.
#pragma once

#include <string>

#include "MainCode/Event/TEventLoop.h"
#include "MainCode/Event/TEventStage.h"

class TPairEventLoop : public TEventLoop {
public:
    ~TPairEventLoop() override;

    bool IsFadingIn() const { return IsStep(&TPairEventLoop::FadeIn); }
    bool IsHolding() const { return IsStep(&TPairEventLoop::Hold); }
    bool IsRunningScript() const { return IsStep(&TPairEventLoop::RunScript); }
    bool IsFadingOut() const { return IsStep(&TPairEventLoop::FadeOut); }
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
    // What a scene's own business lets the actors do on a tick of a motion step.
    enum class TMotionTick {
        kGo,           // they play on, and the next motion starts once the script waits
        kNotYet,       // they play on, but the next motion may not start yet
        kStandStill,   // they stand still
    };

    TPairEventLoop(TGameWnd* window, int music, int lastMotion, unsigned holdTicks, TExit exit = {});
    // Once the actors stand: the scene's script starts and its music plays from the start.
    void Begin(TGameWnd* window, const std::string& script);

    int FadeIn();
    int RunStep();
    int Hold();
    int RunScript();
    int FadeOut();

    // True in the steps that draw the overlay over the scene.
    virtual bool ShowsOverlay() const;
    // What is drawn over the 3D picture and under the message window this frame, if anything,
    // in the blend mode `coverBlend_`.
    virtual TSprite8* Cover() { return nullptr; }
    // Once the fade-in is over, the motions started and the motion steps next.
    virtual void FadedIn() {}
    // Each tick of a motion step, after the camera and the script and before the actors.
    virtual TMotionTick MotionTick() { return TMotionTick::kGo; }
    // Each tick of the script's last part, before the script's step.
    virtual void RunningScript() {}
    // Once the script has ended, before the fade-out.
    virtual void ScriptEnded() {}
    // Each tick of the fade-out, before the overlay's step.
    virtual void FadingOut() {}

    void BeginSkip() override;
    bool SkipStep() override;
    void End() override;

    event::TEventStage stage_;
    TCountedPtr<TFrame8> heroFrame_;
    TCountedPtr<TFrame8> heroineFrame_;
    TCountedPtr<TFrame8> mapFrame_;
    event::TActorCast cast_;
    // The colour the scene fades in from.
    D3DCOLOR fadeInColour_ = 0;
    int coverBlend_ = 1;

private:
    void DrawScene();

    int lastMotion_;
    unsigned holdTicks_;
    TExit exit_;
};
