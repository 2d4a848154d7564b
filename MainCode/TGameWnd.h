// The game's one window and application object: it owns the stack of game states and runs
// the top one from the idle passes of its message loop.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "MainCode/TWindowApp.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TAppInstance.h"

class TLoop;
class TInput;
class TD3D8;
class TDSound8;

class TGameWnd : public TWindowApp {
public:
    TGameWnd(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, WORD iconId, WORD cursorId);
    ~TGameWnd() override;

    bool IsActive() override;
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Run(int type) override;
    void Create() override;
    void OnInit() override;
    void OnExit() override;
    bool OnIdle() override;

    virtual void DrawTop();
    virtual void OnPaint();
    virtual void OnActivateApp(WPARAM active);
    virtual void OnKeyDown(WPARAM key, LPARAM flags);
    virtual void OnSize(WPARAM type, LPARAM size);
    virtual void OnClose();
    virtual LRESULT OnSetCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnPowerBroadcast(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcHitTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The state stack: front = top (running), back = bottom.
    void PushLoop(TLoop* state);
    void QueueLoop(TLoop* state);
    void PopTop();
    void PopBottom();
    void ClearLoops();
    unsigned CountLoops() const { return static_cast<unsigned>(loops_.size()); }
    void TrimLoops(unsigned depth);
    TLoop* GetTop() const { return top_; }
    // The stack from the top, for whoever inspects a running game.
    const std::deque<TCountedPtr<TLoop>>& GetLoops() const { return loops_; }

    TD3D8* GetDevice() const { return device_; }
    TDSound8* GetSound() const { return sound_; }
    TInput* GetInput() const { return input_.Get(); }

    bool CheckSingleInstance();
    bool CheckDirectXVersion();

    void Activate();
    void Deactivate();
    bool IsInitialised() const { return initialised_; }
    bool IsStarted() const { return started_; }


private:
    void PurgeCaches();
    bool StartDevice();

    WORD iconId_;
    WORD cursorId_;
    TIMECAPS timerCaps_{};
    TLoop* top_ = nullptr;
    std::deque<TCountedPtr<TLoop>> loops_;
    TCountedPtr<TInput> input_;
    TD3D8* device_ = nullptr;
    TDSound8* sound_ = nullptr;
    bool timerCapsValid_ = false;
    bool active_ = false;
    bool initialised_ = false;
    bool started_ = false;
    // What the program ends with: a refused start is a failed run.
    int exitCode_ = 0;
    TAppInstance guard_;
};
