// The game's one window and application object: it owns the stack of game states and runs
// the top one from the idle passes of its message loop.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "MainCode/TWindowApp.h"
#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/TUtility/TAppInstance.h"

class TLoop;
class TInput;
class TSprite8;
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
    // The start-up makes the input from "input.ini"; a window driven without it is handed one.
    void SetInput(const TCountedPtr<TInput>& input);

    bool CheckSingleInstance();
    bool CheckDirectXVersion();
    static bool IsDirectory(const std::string& path);

    // Screen capture: a still picture of a state (null: the top one) for the modal state that
    // opens over it. Each capture renders into a texture of its own, so a picture on show
    // never changes under its owner and a capture never samples the texture it draws into.
    // The key is not used.
    void MakeCaptureSprite(TSprite8& out, const std::string& key, TLoop* state);
    // The state drawn into a surface the caller releases, or null. Mode 1 gives the render
    // target itself; any other mode a lockable copy in system memory.
    IDirect3DSurface8* CaptureScreen(int mode, TLoop* state);
    // Width or height below 0: the smallest power of two from 256 up that holds the back
    // buffer (0 when the device cannot make textures that large).
    TTexture8 CreateCaptureTexture(const std::string& name, int width, int height, bool& created);
    D3DFORMAT ChooseCaptureFormat();
    bool RenderLoopToTexture(const TTexture8& texture, float& uScale, float& vScale, TLoop* state);
    static UINT CaptureTextureSide(UINT screen, UINT maxTexture);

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
    // Numbers the capture textures: each capture is a picture of its own.
    unsigned captureCount_ = 0;
    bool timerCapsValid_ = false;
    bool timerStarted_ = false;
    bool comStarted_ = false;
    bool active_ = false;
    bool initialised_ = false;
    bool started_ = false;
    // What the program ends with: a refused start is a failed run.
    int exitCode_ = 0;
    TAppInstance guard_;
};
