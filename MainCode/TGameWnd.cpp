/*
 * Runs the game as a Win32 window. Run checks that no other copy runs and that DirectX 8 or later
 * is present, registers and creates the window, and then OnInit loads the settings, tables, sound
 * and Direct3D device before pushing the title state. Game states sit in a deque whose front is
 * the running state (top_). Whenever no message waits, the message loop calls OnIdle, which
 * updates the top state and then pops it or quits on its result. Activation messages start and
 * stop the top state, and the capture methods draw a state into a separate surface or texture for
 * a state opened over it.
 */
#include "MainCode/TGameWnd.h"

#include <cstdio>
#include <cstring>

#include "MainCode/TBasicD3DDeviceBuilder.h"
#include "MainCode/TInput.h"
#include "MainCode/TLoop.h"
#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/TEnemyTable.h"
#include "MainCode/Character/TRandom.h"
#include "MainCode/Data/TAccessoryTable.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemMeanTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TEffect.h"
#include "MainCode/Field/THitTable.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "MainCode/Field/TSkyDome.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "platform/com.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"
#include "platform/keys.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/TUtility/TDXVersion.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"


// The device and sound objects are the process-wide singletons; guard_ is the object
// CheckSingleInstance acquires before any window is made.
TGameWnd::TGameWnd(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, HINSTANCE instance, WORD iconId, WORD cursorId)
    : TWindowApp(exStyle, className, title, style, x, y, width, height, parent, menu, instance),
      iconId_(iconId),
      cursorId_(cursorId),
      device_(TD3D8::GetInstance()),
      sound_(TDSound8::GetInstance()),
      guard_("Quorandel_Kestrovan", title, className) {}

// Input and states are released before the window goes, and IsWindow checks the handle is still a
// window, since OnClose may already have destroyed it.
TGameWnd::~TGameWnd() {
    input_ = TCountedPtr<TInput>();
    // Whatever is still stacked belongs to this window and goes with it.
    loops_.clear();
    top_ = nullptr;
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

// Here, where the input's class is whole, so that the one replaced is destroyed in full.
void TGameWnd::SetInput(const TCountedPtr<TInput>& input) { input_ = input; }

// True only once OnInit has finished (initialised_) and while the window is active; Run calls
// OnIdle only then.
bool TGameWnd::IsActive() { return initialised_ && active_; }

int TGameWnd::Run(int) {
    // A refused start is a failed run for whoever started the program.
    if (!CheckSingleInstance()) return 1;
    if (!CheckDirectXVersion()) return 1;
    Create();
    OnInit();
    MSG msg{};
    // Peeks without removing, so msg holds a pending message before the first loop test; when the
    // quit posted by a start-up that closed the window is the only message waiting, Run skips the
    // loop.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    while (msg.message != WM_QUIT) {
        BOOL got;
        // Active, the loop polls and falls through to OnIdle when the queue is empty; inactive,
        // GetMessageA waits for a message, so no state runs in the background, and a zero from it
        // means WM_QUIT, which ends the loop.
        if (active_) {
            got = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        } else {
            got = GetMessageA(&msg, nullptr, 0, 0);
        }
        if (got) {
            DispatchMessage(&msg);
        } else if (IsActive() && !OnIdle()) {
            // A state reporting kQuit, or an empty stack, closes the window through OnClose, which
            // posts the quit with exitCode_.
            SendMessageA(window_, WM_CLOSE, 0, 0);
        }
    }
    OnExit();
    // The quit message's wParam is the code given to PostQuitMessage, exitCode_: 0 normally, 1
    // when start-up refused to run.
    return static_cast<int>(msg.wParam);
}

bool TGameWnd::OnIdle() {
    // With no state left there is nothing to run: the window closes.
    if (!top_) return false;
    // kQuit is tested before kFinished, so a result with both bits quits without popping; OnExit
    // then empties the stack through ClearLoops.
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

// Takes ownership of state, which must not be null. The covered state is stopped, not destroyed,
// and PopTop starts it again when it is uncovered.
void TGameWnd::PushLoop(TLoop* state) {
    if (top_) top_->Stop();
    loops_.push_front(TCountedPtr<TLoop>(state));
    top_ = state;
    top_->Start();
}

// Puts a state at the bottom, to run once every state above it has been popped, and does not start
// it now. Only on an empty stack does it become the top and start at once.
void TGameWnd::QueueLoop(TLoop* state) {
    if (loops_.empty()) {
        PushLoop(state);
        return;
    }
    loops_.push_back(TCountedPtr<TLoop>(state));
}

// top_ is cleared before the old state is destroyed, so nothing reached during Destroy or the
// purge sees a running state. The next state down, if any, becomes top and is started again.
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

// Removes the oldest state without stopping it and without touching top_.
void TGameWnd::PopBottom() {
    if (loops_.empty()) return;
    loops_.back().Destroy();
    PurgeCaches();
    loops_.pop_back();
}

// Every state is destroyed before the deque is emptied, and caches are purged once at the end
// rather than once per state.
void TGameWnd::ClearLoops() {
    for (auto& loop : loops_) loop.Destroy();
    loops_.clear();
    PurgeCaches();
    top_ = nullptr;
}

// Keeps at most depth states by removing from the bottom: with 5 states and depth 2, PopBottom
// runs three times and the two newest remain.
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
    // GetVersion values from 0x800 up pass, matching the 8.0 named in the message; snprintf cuts
    // the text to the 512-byte buffer.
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
    // An id of 0 leaves the class without an icon or a cursor.
    wc.hIcon = iconId_ ? LoadIconA(instance_, iconId_) : nullptr;
    wc.hCursor = cursorId_ ? LoadCursorA(instance_, cursorId_) : nullptr;
    wc.hbrBackground = GetStockBlackBrush();
    wc.lpszClassName = className_.c_str();
    // Either failure throws my_error out of Run before OnInit, so nothing that OnExit undoes has
    // started yet.
    if (!RegisterClassExA(&wc)) throw my_error("ウィンドウの初期化に失敗しました。", "MainCode/TGameWnd", 660);
    TWindowApp::Create();
    if (!window_) throw my_error("ウィンドウの作成に失敗しました。", "MainCode/TGameWnd", 665);
}

void TGameWnd::OnInit() {
    {
        TFile setting;
        // A missing setting.ini ends the program before anything starts: exitCode_ becomes 1,
        // WM_CLOSE runs OnClose, and because started_ is still false, OnExit there undoes nothing.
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
    // Only S_OK passes; S_FALSE, which COM returns when it is already initialised on this thread,
    // also throws.
    if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK)
        throw my_error("COMの初期化に失敗しました。", "MainCode/TGameWnd", 691);
    // comStarted_ makes OnExit call CoUninitialize only after a successful CoInitializeEx.
    comStarted_ = true;
    if (!IsDirectory("save")) CreateDirectoryA("save", nullptr);
    // 10 is the length of the input's history of polls.
    input_ = TCountedPtr<TInput>(new TInput(".\\input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs));
    TRandom::Seed(timeGetTime());

    // The folders are set before anything loads: the tables below are read from GetTableFolder, so
    // SetTableFolder must come first.
    TTexture8::SetFolder("data/ptx06/");
    TMesh8::SetMeshPath("data/msh06/");
    TFrame8::SetFramePath("data/frm06/");
    sound_->SetPseFolder("data/se06/");
    sound_->SetOggFolder("data/bgm06/");
    SetSaveFolder("save/");
    SetTableFolder("data/tbl06/");
    TCharacter::SetFolder("char06/");
    TWeponState::SetFolder("data/chrdata06/");
    TPatternInfo::SetFolder("data/chrdata06/");
    THitTable::SetFolder("data/chrdata06/");
    TMeshAreaManager::SetFolder("map06/");
    TMapData::SetFolder("data/scr06/");
    TMapData::SetMeshFolder("visual06/");
    TScriptProgram::SetFolder("data/scr06/");
    TEffect::SetFolder("effect/");

    const std::string& tables = GetTableFolder();
    LoadEnemyTable(tables + "enemy.tbl");
    LoadWeponTable(tables + "wepon.tbl");
    LoadItemMeanTable(tables + "itemmean.tbl");
    LoadAccessoryTable(tables + "accessory.tbl");
    LoadGameTables();
    SetChapterNumber(6);
    SetLevelCap(98);
    SetGoldCap(99999999);

    // sound_ gets the window before its caches are made, and the cache tables come from the same
    // table folder.
    sound_->Init(window_);
    sound_->CreateCache(tables + "se.tbl", "se.pse/", 0, -10000, 0);
    sound_->CreateCache(tables + "voice.tbl", "voice.pse/", 1, -10000, 0);
    sound_->CreateCache(tables + "bgm.tbl", "", 2, -10000, 0);

    // On failure StartDevice has already sent WM_CLOSE; returning here leaves initialised_ false,
    // so the idle pass never runs a state.
    if (!StartDevice()) return;
    // timerCapsValid_ records which period was begun so that OnExit ends the same one: wPeriodMin
    // when the caps were read, otherwise 1 ms.
    if (timeGetDevCaps(&timerCaps_, sizeof timerCaps_) == TIMERR_NOERROR) {
        timerCapsValid_ = true;
        timeBeginPeriod(timerCaps_.wPeriodMin);
    } else {
        timerCapsValid_ = false;
        timeBeginPeriod(1);
    }
    timerStarted_ = true;
    // The title state is the first on the stack and starts at once. The window is shown after it,
    // and initialised_ is set last, so IsActive and the hit test stay off until every step above
    // has run.
    PushLoop(new TTitleLoop(this));
    Sleep(500);
    ShowWindow(window_, SW_SHOWDEFAULT);
    UpdateWindow(window_);
    initialised_ = true;
    started_ = true;
}

// Makes the device from setting.ini and fits the window to it. A device that cannot be made
// ends the game with a message: nothing could be shown without it.
bool TGameWnd::StartDevice() {
    // The builder is given the window and setting.ini, the file OnInit checked first.
    TCountedPtr<TD3DDeviceBuilder> builder(new TBasicD3DDeviceBuilder(window_, "./setting.ini"));
    if (!device_->Init(builder, D3D_SDK_VERSION, "DeviceLog.txt", "InitLog.txt")) {
        MessageBoxA(window_,
                    "画面を表示する Direct3D デバイスを作成できませんでした。\n起動設定用ツール Setting.exe で"
                    "画面の設定を見直してください。\n使える設定は DeviceLog.txt に記録されています。\n\n"
                    "OKを押すと終了します。",
                    "Kestrovan起動エラー", MB_TOPMOST | MB_ICONWARNING);
        device_->Terminate();
        exitCode_ = 1;
        // What start-up began so far ends with the window.
        started_ = true;
        // Through OnClose, OnExit now runs in full except for timeEndPeriod, since timerStarted_
        // is still false, and the quit carries exitCode_ 1.
        SendMessageA(window_, WM_CLOSE, 0, 0);
        return false;
    }
    const unsigned width = device_->GetScreenWidth();
    const unsigned height = device_->GetScreenHeight();
    if (device_->IsWindowed()) {
        // Windowed, the style becomes a bare caption. AdjustWindowRect grows the screen size by
        // that frame so the client area is exactly width by height, and SetWindowPos also moves
        // the window to 0,0 and keeps it hidden until OnInit shows it.
        SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(WS_CAPTION));
        RECT rect{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        AdjustWindowRect(&rect, WS_CAPTION, FALSE);
        SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_HIDEWINDOW);
    } else {
        // In full screen the cursor is hidden.
        ShowCursor(FALSE);
    }
    TShaderManager8::Register(TCountedPtr<TMeshDrawer8>(new TSkyDome()));
    // Sprites are given a 640 by 480 logical size and the device's real screen size.
    TSprite8::SetScreenSize(640, 480, static_cast<int>(width), static_cast<int>(height));
    return true;
}

void TGameWnd::OnExit() {
    // Runs once: the flags are reset at the end, so the second call, from Run after OnClose has
    // already run it, returns here.
    if (!started_) return;
    // Clearing these first turns off IsActive and the windowed hit test while teardown proceeds.
    initialised_ = false;
    active_ = false;
    // The script manager goes before the states, and the states are cleared before the device and
    // sound are terminated.
    TScriptManager::DeleteInstance();
    ClearLoops();
    if (timerStarted_) timeEndPeriod(timerCapsValid_ ? timerCaps_.wPeriodMin : 1);
    FreeGameTables();
    device_->Terminate();
    sound_->Release();
    if (comStarted_) CoUninitialize();
    comStarted_ = false;
    timerStarted_ = false;
    started_ = false;
}

LRESULT TGameWnd::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // WM_SIZE, WM_PAINT and WM_KEYDOWN also reach the default procedure after the game's
        // handler; WM_CLOSE does not, since OnClose destroys the window and posts the quit itself.
        case WM_SIZE: OnSize(wParam, lParam); return DefaultProc(window, message, wParam, lParam);
        case WM_PAINT: OnPaint(); return DefaultProc(window, message, wParam, lParam);
        case WM_CLOSE: OnClose(); return 0;
        case WM_ACTIVATEAPP: OnActivateApp(wParam); return 0;
        case WM_SETCURSOR: return OnSetCursor(window, message, wParam, lParam);
        case WM_NCHITTEST: return OnNcHitTest(window, message, wParam, lParam);
        case WM_KEYDOWN: OnKeyDown(wParam, lParam); return DefaultProc(window, message, wParam, lParam);
        case WM_SYSCOMMAND: return OnSysCommand(window, message, wParam, lParam);
        case WM_POWERBROADCAST: return OnPowerBroadcast(window, message, wParam, lParam);
        // WM_IME_SETCONTEXT is answered with 0 and never reaches the default procedure.
        case WM_IME_SETCONTEXT: return 0;
        default: return DefaultProc(window, message, wParam, lParam);
    }
}

// Before the device exists only the flag changes: no state runs yet.
void TGameWnd::Activate() {
    active_ = true;
    if (device_->IsInitialized() && top_) top_->Start();
}

// This Stop pairs with Activate's Start, so the top state is started again when the window
// returns.
void TGameWnd::Deactivate() {
    active_ = false;
    if (device_->IsInitialized() && top_) top_->Stop();
}

void TGameWnd::OnSize(WPARAM type, LPARAM) {
    // Minimised, or hidden while another window is maximised, the game stops; any other size
    // change, such as restore or maximise, activates it.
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
    // Escape and F4 open the yes/no prompt only over a state that allows it. The prompt is pushed,
    // so the current state is stopped and starts again when the prompt pops.
    if (!top_ || !top_->AllowsQuitPrompt()) return;
    if (key == VK_ESCAPE) PushLoop(new TYesNoLoop(this, true));
    else if (key == VK_F4) PushLoop(new TYesNoLoop(this, false));
}

void TGameWnd::OnClose() {
    // OnExit runs while the window still exists; PostQuitMessage(exitCode_) is what ends Run's
    // loop.
    OnExit();
    DestroyWindow(window_);
    PostQuitMessage(exitCode_);
}

LRESULT TGameWnd::OnSetCursor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(window, message, wParam, lParam);
}

LRESULT TGameWnd::OnPowerBroadcast(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returns TRUE for a suspend query and for a resume; every other power event goes to the
    // default procedure.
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
    // Before start-up completes, and in full screen, the default hit testing applies.
    return DefaultProc(window, message, wParam, lParam);
}

bool TGameWnd::IsDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A missing path gives INVALID_FILE_ATTRIBUTES and so false, as does a path that names a file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

UINT TGameWnd::CaptureTextureSide(UINT screen, UINT maxTexture) {
    // Doubles from 256 until the side covers the screen: 800 gives 256, 512, 1024, so 1024, but
    // with a maximum texture width of 512 the result is 0. A screen of 256 or less gives 256.
    UINT side = 256;
    while (side < screen) side *= 2;
    return maxTexture < side ? 0 : side;
}

D3DFORMAT TGameWnd::ChooseCaptureFormat() {
    IDirect3D8* direct3d = TD3D8::GetDirect3D();
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!direct3d || !device) return D3DFMT_UNKNOWN;
    D3DDISPLAYMODE mode{};
    if (FAILED(device->GetDisplayMode(&mode))) return D3DFMT_UNKNOWN;
    static const D3DFORMAT kA8[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    static const D3DFORMAT kX8[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    static const D3DFORMAT kX1[] = {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    static const D3DFORMAT k16[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    const D3DFORMAT* candidates = nullptr;
    // The candidates follow the display format: that same format first, then the alternatives. A
    // 24-bit display shares the 16-bit list, and any other display format gives D3DFMT_UNKNOWN.
    switch (mode.Format) {
        case D3DFMT_A8R8G8B8: candidates = kA8; break;
        case D3DFMT_X8R8G8B8: candidates = kX8; break;
        case D3DFMT_X1R5G5B5: candidates = kX1; break;
        case D3DFMT_R8G8B8:
        case D3DFMT_R5G6B5: candidates = k16; break;
        default: return D3DFMT_UNKNOWN;
    }
    // The first candidate that adapter 0's hardware device accepts as a render-target texture is
    // chosen: on an X8R8G8B8 display that rejects X8R8G8B8, A8R8G8B8 is tried next.
    for (int i = 0; i < 4; ++i) {
        if (SUCCEEDED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_RENDERTARGET,
                                                  D3DRTYPE_TEXTURE, candidates[i])))
            return candidates[i];
    }
    return D3DFMT_UNKNOWN;
}

TTexture8 TGameWnd::CreateCaptureTexture(const std::string& name, int width, int height, bool& created) {
    // created stays false on every fallback path, so the caller can tell a real render target from
    // the fallback texture.
    created = false;
    try {
        // A negative width or height derives both sides from the screen and the device's maximum
        // texture size. If the caps cannot be read, the result is TTexture8::Load with an empty
        // name.
        if (width < 0 || height < 0) {
            D3DCAPS8 caps{};
            IDirect3DDevice8* device = TD3D8::GetDevice();
            if (!device || FAILED(device->GetDeviceCaps(&caps))) return TTexture8::Load("");
            width = static_cast<int>(CaptureTextureSide(device_->GetScreenWidth(), caps.MaxTextureWidth));
            height = static_cast<int>(CaptureTextureSide(device_->GetScreenHeight(), caps.MaxTextureHeight));
        }
        TTexture8 texture = TTexture8::CreateNamed(name, static_cast<UINT>(width), static_cast<UINT>(height),
                                                   ChooseCaptureFormat(), D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
        created = true;
        return texture;
    } catch (...) {
        // Any exception from creating the texture ends in the same fallback instead of leaving
        // this method.
        return TTexture8::Load("");
    }
}

void TGameWnd::MakeCaptureSprite(TSprite8& out, const std::string&, TLoop* state) {
    // A texture of its own per capture: a state drawing an earlier capture as its background
    // is then rendered from a texture other than the one being drawn into, and that earlier
    // picture stays as it was.
    bool ok = false;
    // The counter is incremented before use, so names run from 1 and no two captures share a
    // texture.
    const std::string name = "KV_ScreenCaptureTex#" + std::to_string(++captureCount_);
    TTexture8 texture = CreateCaptureTexture(name, -1, -1, ok);
    TSprite8 sprite(texture);
    float u = 1.0f, v = 1.0f;
    // The texture coordinates are cut down to the part drawn: an 800 by 600 screen in a 1024 by
    // 1024 texture gives u = 800/1024 = 0.78125 and v = 600/1024 = 0.5859375.
    if (ok && texture.GetTexture() && RenderLoopToTexture(texture, u, v, state)) {
        TSpriteVertex8* vertices = const_cast<TSpriteVertex8*>(sprite.GetVertices());
        // Vertices 0 to 3 take the corners (0,0), (u,0), (0,v) and (u,v).
        const float uv[4][2] = {{0, 0}, {u, 0}, {0, v}, {u, v}};
        for (int i = 0; i < 4; ++i) {
            vertices[i].u = uv[i][0];
            vertices[i].v = uv[i][1];
        }
        out.Assign(sprite);
        return;
    }
    // Any failure, in making the texture or in rendering into it, leaves out an opaque black
    // sprite (ARGB 0xFF000000) instead.
    TSprite8 black(TTexture8::Load(""));
    black.SetColor(0xFF000000u, -1);
    out.Assign(black);
}

namespace {

// A surface reference taken for the length of a capture.
struct SurfaceRef {
    IDirect3DSurface8* surface = nullptr;
    // The held reference is released when the holder leaves scope, so each early return below
    // gives back what was taken.
    ~SurfaceRef() {
        if (surface) surface->Release();
    }
};

// Sets a viewport from the origin with depth 0 to 1; without a device nothing happens.
void SetViewport(DWORD width, DWORD height) {
    if (IDirect3DDevice8* device = TD3D8::GetDevice()) {
        D3DVIEWPORT8 viewport{0, 0, width, height, 0.0f, 1.0f};
        device->SetViewport(&viewport);
    }
}

}  // namespace

bool TGameWnd::RenderLoopToTexture(const TTexture8& texture, float& uScale, float& vScale, TLoop* state) {
    // A null state means the top. With no state at all, or without both a current target and a
    // depth buffer, nothing is drawn and the result is false.
    if (!state) state = top_;
    SurfaceRef oldTarget{device_->GetRenderTarget()};
    SurfaceRef oldDepth{device_->GetDepthStencilSurface()};
    D3DSURFACE_DESC targetDesc{}, depthDesc{};
    if (!state || !oldTarget.surface || !oldDepth.surface || FAILED(oldTarget.surface->GetDesc(&targetDesc)) ||
        FAILED(oldDepth.surface->GetDesc(&depthDesc)) || targetDesc.Width == 0)
        return false;
    // The back buffer's height-to-width ratio, e.g. 600/800 = 0.75, keeps the capture's
    // proportions inside the texture.
    const float aspect = static_cast<float>(targetDesc.Height) / static_cast<float>(targetDesc.Width);

    SurfaceRef surface;
    D3DSURFACE_DESC textureDesc{};
    if (IDirect3DTexture8* t = texture.GetTexture()) {
        if (FAILED(t->GetSurfaceLevel(0, &surface.surface)) || !surface.surface ||
            FAILED(surface.surface->GetDesc(&textureDesc))) {
            // When GetSurfaceLevel succeeded but GetDesc failed, the surface is released here and
            // nulled so that SurfaceRef does not release it a second time.
            if (surface.surface) surface.surface->Release();
            surface.surface = nullptr;
        }
    }
    if (!surface.surface) return false;
    // A depth buffer of the texture's size is made, with the current buffer's format and
    // multisampling, because the texture can be larger than the back buffer and Direct3D needs a
    // depth buffer at least as large as the render target.
    SurfaceRef depth{device_->CreateDepthStencilSurface(textureDesc.Width, textureDesc.Height, depthDesc.Format,
                                                        depthDesc.MultiSampleType)};
    if (!depth.surface) return false;

    device_->SetRenderTarget(surface.surface, depth.surface);
    // The drawn width is the back-buffer width limited to the texture's, and the height follows
    // from the ratio: 800 by 600 into a 1024-wide texture stays 800 by 600.
    const UINT w = targetDesc.Width < textureDesc.Width ? targetDesc.Width : textureDesc.Width;
    const UINT h = static_cast<UINT>(static_cast<float>(w) * aspect);
    SetViewport(w, h);
    uScale = static_cast<float>(w) / static_cast<float>(textureDesc.Width);
    vScale = static_cast<float>(h) / static_cast<float>(textureDesc.Height);
    // Sprites are mapped to the drawn area while the state draws and are set back to the back
    // buffer's size afterwards.
    TSprite8::SetScreenSize(640, 480, static_cast<int>(w), static_cast<int>(h));
    // Presenting is switched off around Draw and on again before the old target is restored.
    device_->SetPresentEnabled(false);
    state->Draw();
    device_->SetPresentEnabled(true);
    // The old target and depth buffer, the sprite size and the viewport are restored in that
    // order, and SurfaceRef releases the old references on return.
    device_->SetRenderTarget(oldTarget.surface, oldDepth.surface);
    TSprite8::SetScreenSize(640, 480, static_cast<int>(targetDesc.Width), static_cast<int>(targetDesc.Height));
    SetViewport(targetDesc.Width, targetDesc.Height);
    return true;
}

IDirect3DSurface8* TGameWnd::CaptureScreen(int mode, TLoop* state) {
    // A null state means the top; the back buffer's description sets the size and format of every
    // surface made here.
    if (!state) state = top_;
    SurfaceRef target{device_->GetRenderTarget()};
    SurfaceRef depth{device_->GetDepthStencilSurface()};
    D3DSURFACE_DESC targetDesc{}, depthDesc{};
    if (!target.surface || FAILED(target.surface->GetDesc(&targetDesc))) return nullptr;
    // The depth buffer is optional here: without one, depthDesc stays zeroed.
    if (depth.surface) depth.surface->GetDesc(&depthDesc);

    IDirect3DSurface8* picture = nullptr;
    if (state) {
        IDirect3DSurface8* renderTarget = device_->CreateRenderTarget(targetDesc.Width, targetDesc.Height,
                                                                      targetDesc.Format, targetDesc.MultiSampleType,
                                                                      false);
        // Without a current depth buffer no new one is made, and the branch below then releases
        // the render target, so a state is captured only on a device with a depth buffer.
        SurfaceRef newDepth{depth.surface ? device_->CreateDepthStencilSurface(targetDesc.Width, targetDesc.Height,
                                                                               depthDesc.Format,
                                                                               depthDesc.MultiSampleType)
                                          : nullptr};
        // On success the new render target itself is the picture; its reference goes to the caller
        // or is released below.
        if (renderTarget && newDepth.surface) {
            device_->SetRenderTarget(renderTarget, newDepth.surface);
            device_->SetPresentEnabled(false);
            state->Draw();
            device_->SetPresentEnabled(true);
            device_->SetRenderTarget(target.surface, depth.surface);
            picture = renderTarget;
        } else if (renderTarget) {
            renderTarget->Release();
        }
    } else {
        // With no state at all, the picture is a system-memory surface of the back buffer's size
        // with every byte set to 0.
        picture = device_->CreateImageSurface(targetDesc.Width, targetDesc.Height, targetDesc.Format);
        D3DLOCKED_RECT locked{};
        if (picture && SUCCEEDED(picture->LockRect(&locked, nullptr, 0))) {
            // Pitch can exceed a row's bytes, so Pitch times height clears the whole locked area,
            // padding included.
            std::memset(locked.pBits, 0, static_cast<std::size_t>(locked.Pitch) * targetDesc.Height);
            picture->UnlockRect();
        }
    }
    // Mode 1 hands back the render target, and a null picture comes back as null in every mode.
    if (mode == 1 || !picture) return picture;
    // Other modes copy into a new image surface; if CopyRects fails the copy is zeroed, and if the
    // image cannot be made, null is returned once the picture is released.
    IDirect3DSurface8* image = device_->CreateImageSurface(targetDesc.Width, targetDesc.Height, targetDesc.Format);
    if (image) {
        IDirect3DDevice8* device = TD3D8::GetDevice();
        if (!device || FAILED(device->CopyRects(picture, nullptr, 0, image, nullptr))) {
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(image->LockRect(&locked, nullptr, 0))) {
                std::memset(locked.pBits, 0, static_cast<std::size_t>(locked.Pitch) * targetDesc.Height);
                image->UnlockRect();
            }
        }
    }
    picture->Release();
    return image;
}
