// A game state ("loop"): the window runs the top one of its stack once per idle pass.
#pragma once

class TGameWnd;
class TD3D8;
class TDSound8;
class TInput;

class TLoop {
public:
    // Result bits of Update.
    static constexpr int kFinished = 1;
    static constexpr int kContinue = 2;
    static constexpr int kQuit = 4;

    explicit TLoop(TGameWnd* window);
    virtual ~TLoop() = 0;

    virtual int Update() = 0;
    virtual void Draw() {}
    virtual bool AllowsQuitPrompt() { return true; }
    virtual void Stop() { stopped_ = true; }
    virtual void Start() { stopped_ = false; }

    bool IsStopped() const { return stopped_; }
    TGameWnd* GetWindow() const { return window_; }

protected:
    TGameWnd* window_;
    TD3D8* device_;
    TDSound8* sound_;
    TInput* input_;
    bool stopped_;
};
