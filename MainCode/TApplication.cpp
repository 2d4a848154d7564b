/*
 * Runs the window's life in a fixed order (Create, OnInit, one message loop, OnExit) and returns
 * the wParam of the last message read, which is 0 when no loop ran.
 */
#include "MainCode/TApplication.h"

int TApplication::Run(int type) {
    Create();
    OnInit();
    MSG msg{};
    // Type 1 polls: it dispatches queued messages, sleeps in WaitMessage while the window is
    // inactive and otherwise calls OnIdle each pass. Type 2 only blocks in GetMessageA until
    // WM_QUIT or an error. Any other type goes straight to OnExit.
    if (type == 1) {
        for (;;) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) break;
                DispatchMessage(&msg);
            } else if (!IsActive()) {
                WaitMessage();
            } else if (!OnIdle()) {
                // Only sends WM_CLOSE; the loop keeps running until the WM_QUIT that follows is
                // read.
                SendMessageA(window_, WM_CLOSE, 0, 0);
            }
        }
    } else if (type == 2) {
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
    }
    OnExit();
    return static_cast<int>(msg.wParam);
}

void TApplication::DispatchMessage(MSG* msg) {
    TranslateMessage(msg);
    DispatchMessageA(msg);
}
