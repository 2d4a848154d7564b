// The drawing device on a hidden window of a given size, on OpenGL, for the length of a
// picture test; terminated with its window when the object goes.
#pragma once

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "tools/FixedDeviceBuilder.h"

namespace kvtest {

class PictureDevice {
public:
    PictureDevice(const char* className, UINT width, UINT height) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = className;
        RegisterClassExA(&wc);
        window_ = CreateWindowExA(0, className, "p", WS_POPUP, 0, 0, static_cast<int>(width), static_cast<int>(height),
                                  nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window_, nullptr);
        ready_ = window_ && TD3D8::GetInstance()->Init(
                                TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window_, width, height)),
                                D3D_SDK_VERSION, "", "InitLog.txt");
    }
    ~PictureDevice() {
        TD3D8::GetInstance()->Terminate();
        if (window_) DestroyWindow(window_);
    }
    PictureDevice(const PictureDevice&) = delete;
    PictureDevice& operator=(const PictureDevice&) = delete;

    bool Ready() const { return ready_; }

private:
    HWND window_ = nullptr;
    bool ready_ = false;
};

}  // namespace kvtest
