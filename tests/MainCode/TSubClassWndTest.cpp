/*
 * Tests TSubClassWnd, which sends a window's messages to a C++ object through a shared window
 * procedure. A window created with the object as its creation parameter is attached on its first
 * message, WM_NCCREATE, and records the object in the window property "TSubClassWnd". It is
 * detached on WM_DESTROY. Attach sets the shared procedure on an existing window, and destroying
 * the object puts the old procedure back. Recorder logs what OnMessage receives, and OldProc logs
 * what reaches the replaced procedure.
 */
#include "MainCode/TSubClassWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Recorder : public TSubClassWnd {
public:
    LRESULT OnMessage(HWND w, UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        // For a subclassed window, default processing goes through the replaced procedure, as the
        // third test shows.
        return DefaultProc(w, message, wParam, lParam);
    }
    std::vector<UINT> messages;
};

std::vector<UINT> g_oldProcMessages;
LRESULT OldProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    g_oldProcMessages.push_back(message);
    return DefWindowProcA(w, message, wParam, lParam);
}

class SubClassTest : public ::testing::Test {
protected:
    // The classes are registered once per suite: "KvShared" uses the shared procedure, and "KvOld"
    // has a plain procedure for Attach to replace.
    static void SetUpTestSuite() {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &TSubClassWnd::WindowProc;
        wc.lpszClassName = "KvShared";
        RegisterClassExA(&wc);
        wc.lpfnWndProc = &OldProc;
        wc.lpszClassName = "KvOld";
        RegisterClassExA(&wc);
    }
};

TEST_F(SubClassTest, FirstMessageAttachesTheCreatingObject) {
    Recorder r;
    // The last argument passes the object as the creation parameter, and the shared procedure
    // picks it up at WM_NCCREATE.
    HWND w = CreateWindowExA(0, "KvShared", "t", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, &r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r.GetHandle(), w);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages.front(), WM_NCCREATE);
    EXPECT_EQ(GetPropA(w, "TSubClassWnd"), &r);
    SendMessageA(w, WM_USER, 0, 0);
    EXPECT_EQ(r.messages.back(), WM_USER);
    DestroyWindow(w);
    EXPECT_EQ(r.GetHandle(), nullptr);  // detached on WM_DESTROY
}

TEST_F(SubClassTest, WindowWithoutObjectGoesToDefaultProcessing) {
    HWND w = CreateWindowExA(0, "KvShared", "t", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetPropA(w, "TSubClassWnd"), nullptr);
    // With no object attached, the message gets plain default handling, so a hit test on the
    // window's own origin reports HTCLIENT.
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, 0), HTCLIENT);
    DestroyWindow(w);
}

TEST_F(SubClassTest, AttachingAnExistingWindowReplacesAndLaterRestoresItsProcedure) {
    g_oldProcMessages.clear();
    HWND w = CreateWindowExA(0, "KvOld", "t", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    {
        Recorder r;
        r.Attach(w);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWL_WNDPROC)), &TSubClassWnd::WindowProc);
        // The log is cleared again after Attach so that it holds only the message sent next.
        g_oldProcMessages.clear();
        SendMessageA(w, WM_USER + 1, 0, 0);
        EXPECT_EQ(r.messages.back(), WM_USER + 1u);
        // Default processing goes through the replaced procedure.
        EXPECT_EQ(g_oldProcMessages, std::vector<UINT>{WM_USER + 1u});
    }
    // The Recorder went out of scope above, and its destruction restored OldProc and removed the
    // property.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWL_WNDPROC)), &OldProc);
    EXPECT_EQ(GetPropA(w, "TSubClassWnd"), nullptr);
    DestroyWindow(w);
}

}  // namespace
