/*
 * Binds a window to its object through a window property and installs the shared window procedure.
 * The first message that finds no property attaches the object given as creation parameter;
 * WM_DESTROY detaches it after the handler has run, restoring the earlier procedure.
 */
#include "MainCode/TSubClassWnd.h"

namespace {
constexpr const char* kProperty = "TSubClassWnd";
}

TSubClassWnd::TSubClassWnd() : window_(nullptr), oldProc_(nullptr) {}

TSubClassWnd::~TSubClassWnd() { TSubClassWnd::Detach(); }

LRESULT TSubClassWnd::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = static_cast<TSubClassWnd*>(GetPropA(window, kProperty));
    if (!object) {
        // WM_NCCREATE comes before WM_CREATE, so attaching usually happens there; messages sent
        // even earlier go to DefWindowProcA.
        if (message == WM_NCCREATE || message == WM_CREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            object = cs ? static_cast<TSubClassWnd*>(cs->lpCreateParams) : nullptr;
        }
        if (!object) return DefWindowProcA(window, message, wParam, lParam);
        object->Attach(window);
    }
    const LRESULT result = object->OnMessage(window, message, wParam, lParam);
    if (message == WM_DESTROY) object->Detach();
    return result;
}

void TSubClassWnd::Attach(HWND window) {
    window_ = window;
    SetPropA(window, kProperty, this);
    const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWL_WNDPROC));
    // If the shared procedure were saved as oldProc_, DefaultProc would call it back without end.
    if (proc != &TSubClassWnd::WindowProc) {
        SetWindowLongPtrA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&TSubClassWnd::WindowProc));
        oldProc_ = proc;
    }
}

void TSubClassWnd::Detach() {
    if (!window_) return;
    if (oldProc_) {
        SetWindowLongPtrA(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
        oldProc_ = nullptr;
    }
    RemovePropA(window_, kProperty);
    window_ = nullptr;
}

LRESULT TSubClassWnd::DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return oldProc_ ? CallWindowProcA(oldProc_, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}
