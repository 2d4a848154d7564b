#include "MainCode/TGameWnd.h"

#include <cstdio>

#include "MainCode/TBasicD3DDeviceBuilder.h"
#include "MainCode/TInput.h"
#include "MainCode/TLoop.h"
#include "MainCode/TStandInLoop.h"
#include "MainCode/TStandInYesNoLoop.h"
#include "platform/keys.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/TUtility/TDXVersion.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"


TGameWnd::TGameWnd(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, HINSTANCE instance, WORD iconId, WORD cursorId)
    : TWindowApp(exStyle, className, title, style, x, y, width, height, parent, menu, instance),
      iconId_(iconId),
      cursorId_(cursorId),
      device_(TD3D8::GetInstance()),
      sound_(TDSound8::GetInstance()),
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

// Temporary: the tables, the sound, the loaders' folders, the sky and the title join this
// start-up as they are built.
void TGameWnd::OnInit() {
    {
        TFile setting;
        if (!setting.Open(true, GENERIC_READ, "setting.ini")) {
            MessageBoxA(window_,
                        "起動設定ファイル setting.ini が見つかりませんでした。\nKestrovanを起動するには起動設定用ツール "
                        "Setting.exe を起動して\nKestrovanに関する設定を行い、起動設定ファイルを作成してください。\n\n"
                        "OKを押すと終了します。",
                        "Kestrovan起動エラー", MB_TOPMOST | MB_ICONWARNING);
            exitCode_ = 1;
            SendMessageA(window_, WM_CLOSE, 0, 0);
            return;
        }
    }
    input_ = TCountedPtr<TInput>(new TInput(".\\input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs));
    if (!StartDevice()) return;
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

// Makes the device from setting.ini and fits the window to it. A device that cannot be made
// ends the game with a message: nothing could be shown without it.
bool TGameWnd::StartDevice() {
    TCountedPtr<TD3DDeviceBuilder> builder(new TBasicD3DDeviceBuilder(window_, "./setting.ini"));
    if (!device_->Init(builder, D3D_SDK_VERSION, "DeviceLog.txt", "InitLog.txt")) {
        MessageBoxA(window_,
                    "画面を表示する Direct3D デバイスを作成できませんでした。\n起動設定用ツール Setting.exe で"
                    "画面の設定を見直してください。\n使える設定は DeviceLog.txt に記録されています。\n\n"
                    "OKを押すと終了します。",
                    "Kestrovan起動エラー", MB_TOPMOST | MB_ICONWARNING);
        device_->Terminate();
        exitCode_ = 1;
        SendMessageA(window_, WM_CLOSE, 0, 0);
        return false;
    }
    const unsigned width = device_->GetScreenWidth();
    const unsigned height = device_->GetScreenHeight();
    if (device_->IsWindowed()) {
        SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(WS_CAPTION));
        RECT rect{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        AdjustWindowRect(&rect, WS_CAPTION, FALSE);
        SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_HIDEWINDOW);
    } else {
        ShowCursor(FALSE);
    }
    TSprite8::SetScreenSize(640, 480, static_cast<int>(width), static_cast<int>(height));
    return true;
}

// Temporary: the script manager, the tables and the sound join this shut-down as they are built.
void TGameWnd::OnExit() {
    if (!started_) return;
    initialised_ = false;
    active_ = false;
    ClearLoops();
    timeEndPeriod(timerCapsValid_ ? timerCaps_.wPeriodMin : 1);
    device_->Terminate();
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

// Before the device exists only the flag changes: no state runs yet.
void TGameWnd::Activate() {
    active_ = true;
    if (device_->IsInitialized() && top_) top_->Start();
}

void TGameWnd::Deactivate() {
    active_ = false;
    if (device_->IsInitialized() && top_) top_->Stop();
}

void TGameWnd::OnSize(WPARAM type, LPARAM) {
    if (type == SIZE_MINIMIZED || type == SIZE_MAXHIDE) Deactivate();
    else Activate();
}

void TGameWnd::OnActivateApp(WPARAM active) {
    if (active) Activate();
    else Deactivate();
}

// While the game is in the background the idle step does not draw: a window shows its top
// state once more whenever it is uncovered.
void TGameWnd::OnPaint() {
    if (!active_ && top_ && device_->IsWindowed()) top_->Draw();
}

void TGameWnd::OnKeyDown(WPARAM key, LPARAM) {
    if (!top_ || !top_->AllowsQuitPrompt()) return;
    // Temporary: the yes/no prompt of the menus takes the place of the stand-in when it exists.
    if (key == VK_ESCAPE) PushLoop(new TStandInYesNoLoop(this, 1));
    else if (key == VK_F4) PushLoop(new TStandInYesNoLoop(this, 0));
}

void TGameWnd::OnClose() {
    OnExit();
    DestroyWindow(window_);
    PostQuitMessage(exitCode_);
}

LRESULT TGameWnd::OnSetCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnPowerBroadcast(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == PBT_APMQUERYSUSPEND || wParam == PBT_APMRESUMESUSPEND) return TRUE;
    return DefaultProc(window, message, wParam, lParam);
}

// A full screen is neither moved, sized nor left through the menu key, and keeps its monitor
// on. The command is compared whole: SC_MOVE with a hit-test code in its low bits passes.
LRESULT TGameWnd::OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MAXIMIZE:
        case SC_KEYMENU:
        case SC_MONITORPOWER:
            if (!device_->IsWindowed()) return 1;
            break;
        default: break;
    }
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnNcHitTest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Windowed, the whole window drags like a caption.
    if (initialised_ && device_->IsWindowed()) return HTCAPTION;
    return DefaultProc(window, message, wParam, lParam);
}
