#include "MainCode/TGameWnd.h"

#include <cstdio>

#include "MainCode/TInput.h"
#include "MainCode/TLoop.h"
#include "MainCode/TStandInLoop.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/TUtility/TDXVersion.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

TGameWnd::TGameWnd(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, HINSTANCE instance, WORD iconId, WORD cursorId)
    : TWindowApp(exStyle, className, title, style, x, y, width, height, parent, menu, instance),
      iconId_(iconId),
      cursorId_(cursorId),
      guard_("Quorandel_Kestrovan", title, className) {}

TGameWnd::~TGameWnd() {
    input_ = TCountedPtr<TInput>();
    // Whatever is still stacked belongs to this window and goes with it.
    loops_.clear();
    top_ = nullptr;
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool TGameWnd::IsActive() { return initialised_ && active_; }

int TGameWnd::Run(int) {
    // A refused start is a failed run for whoever started the program.
    if (!CheckSingleInstance()) return 1;
    if (!CheckDirectXVersion()) return 1;
    Create();
    OnInit();
    MSG msg{};
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    while (msg.message != WM_QUIT) {
        BOOL got;
        if (active_) {
            got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        } else {
            got = GetMessageA(&msg, nullptr, 0, 0);
        }
        if (got) {
            DispatchMessage(&msg);
        } else if (IsActive() && !OnIdle()) {
            SendMessageA(window_, WM_CLOSE, 0, 0);
        }
    }
    OnExit();
    return static_cast<int>(msg.wParam);
}

bool TGameWnd::OnIdle() {
    // With no state left there is nothing to run: the window closes.
    if (!top_) return false;
    const int result = top_->Update();
    if (result & TLoop::kQuit) return false;
    if (result & TLoop::kFinished) PopTop();
    return true;
}

void TGameWnd::DrawTop() {
    if (top_) top_->Draw();
}

void TGameWnd::PurgeCaches() {
    TTexture8::Purge(2);
    TDSound8::GetInstance()->PurgeCaches();
}

void TGameWnd::PushLoop(TLoop* state) {
    if (top_) top_->Stop();
    loops_.push_front(TCountedPtr<TLoop>(state));
    top_ = state;
    top_->Start();
}

void TGameWnd::QueueLoop(TLoop* state) {
    if (loops_.empty()) {
        PushLoop(state);
        return;
    }
    loops_.push_back(TCountedPtr<TLoop>(state));
}

void TGameWnd::PopTop() {
    if (loops_.empty()) return;
    top_ = nullptr;
    loops_.front().Destroy();
    PurgeCaches();
    loops_.pop_front();
    if (!loops_.empty()) {
        top_ = loops_.front().Get();
        top_->Start();
    }
}

void TGameWnd::PopBottom() {
    if (loops_.empty()) return;
    loops_.back().Destroy();
    PurgeCaches();
    loops_.pop_back();
}

void TGameWnd::ClearLoops() {
    for (auto& loop : loops_) loop.Destroy();
    loops_.clear();
    PurgeCaches();
    top_ = nullptr;
}

void TGameWnd::TrimLoops(unsigned depth) {
    while (depth < CountLoops()) PopBottom();
}

bool TGameWnd::CheckSingleInstance() {
    if (guard_.Acquire()) return true;
    MessageBoxA(GetDesktopWindow(), "多重起動禁止", "警告", MB_ICONWARNING);
    return false;
}

bool TGameWnd::CheckDirectXVersion() {
    TDXVersion version;
    if (version.GetVersion() >= 0x800) return true;
    char text[512];
    std::snprintf(text, sizeof text,
                  "このゲームををプレイするには\r\nDirectX 8.0 以降のバージョンのインストールが必要です。\r\n"
                  "DirectX 8.0 をインストールして再起動してください。\r\n\r\n現在のバージョン : %s",
                  version.GetText().c_str());
    MessageBoxA(GetDesktopWindow(), text, "警告", MB_ICONWARNING);
    return false;
}

void TGameWnd::Create() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT;
    wc.lpfnWndProc = &TSubClassWnd::WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = iconId_ ? LoadIconA(instance_, iconId_) : nullptr;
    wc.hCursor = cursorId_ ? LoadCursorA(instance_, cursorId_) : nullptr;
    wc.hbrBackground = GetStockBlackBrush();
    wc.lpszClassName = className_.c_str();
    if (!RegisterClassExA(&wc)) throw my_error("ウィンドウの初期化に失敗しました。", "MainCode/TGameWnd", 660);
    TWindowApp::Create();
    if (!window_) throw my_error("ウィンドウの作成に失敗しました。", "MainCode/TGameWnd", 665);
}

// Temporary: the full start-up (settings, input, tables, sound, device, title) replaces this.
void TGameWnd::OnInit() {
    input_ = TCountedPtr<TInput>(new TInput(".\\input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs));
    if (timeGetDevCaps(&timerCaps_, sizeof timerCaps_) == TIMERR_NOERROR) {
        timerCapsValid_ = true;
        timeBeginPeriod(timerCaps_.wPeriodMin);
    } else {
        timerCapsValid_ = false;
        timeBeginPeriod(1);
    }
    PushLoop(new TStandInLoop(this));
    ShowWindow(window_, SW_SHOWDEFAULT);
    UpdateWindow(window_);
    initialised_ = true;
    started_ = true;
}

// Temporary: the full shut-down replaces this.
void TGameWnd::OnExit() {
    if (!started_) return;
    initialised_ = false;
    active_ = false;
    ClearLoops();
    timeEndPeriod(timerCapsValid_ ? timerCaps_.wPeriodMin : 1);
    started_ = false;
}

LRESULT TGameWnd::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: OnSize(wParam, lParam); return DefaultProc(window, message, wParam, lParam);
        case WM_PAINT: OnPaint(); return DefaultProc(window, message, wParam, lParam);
        case WM_CLOSE: OnClose(); return 0;
        case WM_ACTIVATEAPP: OnActivateApp(wParam); return 0;
        case WM_SETCURSOR: return OnSetCursor(window, message, wParam, lParam);
        case WM_NCHITTEST: return OnNcHitTest(window, message, wParam, lParam);
        case WM_KEYDOWN: OnKeyDown(wParam, lParam); return DefaultProc(window, message, wParam, lParam);
        case WM_SYSCOMMAND: return OnSysCommand(window, message, wParam, lParam);
        case WM_POWERBROADCAST: return OnPowerBroadcast(window, message, wParam, lParam);
        case WM_IME_SETCONTEXT: return 0;
        default: return DefaultProc(window, message, wParam, lParam);
    }
}

void TGameWnd::Activate() {
    active_ = true;
    if (top_) top_->Start();
}

void TGameWnd::Deactivate() {
    active_ = false;
    if (top_) top_->Stop();
}

void TGameWnd::OnSize(WPARAM type, LPARAM) {
    if (type == SIZE_MINIMIZED || type == SIZE_MAXHIDE) Deactivate();
    else Activate();
}

void TGameWnd::OnActivateApp(WPARAM active) {
    if (active) Activate();
    else Deactivate();
}

void TGameWnd::OnPaint() {
    if (!active_ && top_) top_->Draw();
}

// Temporary: Escape and F4 open the quit prompt once it exists.
void TGameWnd::OnKeyDown(WPARAM, LPARAM) {}

void TGameWnd::OnClose() {
    OnExit();
    DestroyWindow(window_);
    PostQuitMessage(0);
}

LRESULT TGameWnd::OnSetCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnPowerBroadcast(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) return TRUE;
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnNcHitTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Windowed, the whole window drags like a caption.
    if (initialised_) return HTCAPTION;
    return DefaultProc(window, message, wParam, lParam);
}
