// Routes the messages of a window to a virtual handler of the object that owns it; the
// window property "TSubClassWnd" holds that object.
#pragma once

#include "platform/win32.h"

class TSubClassWnd {
public:
    TSubClassWnd();
    virtual ~TSubClassWnd();

    TSubClassWnd(const TSubClassWnd&) = delete;
    TSubClassWnd& operator=(const TSubClassWnd&) = delete;

    virtual void Attach(HWND window);
    virtual void Detach();
    virtual bool IsActive() { return true; }
    virtual LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // The window procedure shared by every subclassed window.
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND GetHandle() const { return window_; }

protected:
    HWND window_;
    WNDPROC oldProc_;
};
