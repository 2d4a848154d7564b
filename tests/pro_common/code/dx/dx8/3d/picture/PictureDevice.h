// The drawing device on a hidden window of a given size, on OpenGL, for the length of a
// picture test; terminated with its window when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "tools/FixedDeviceBuilder.h"

namespace kvtest {

class PictureDevice {
public:
    // The device's builder, made for the window; the fixed builder when none is given.
    using MakeBuilder = std::function<TD3DDeviceBuilder*(HWND window, UINT width, UINT height)>;

    PictureDevice(const char* className, UINT width, UINT height, const MakeBuilder& make = nullptr) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = className;
        RegisterClassExA(&wc);
        window_ = CreateWindowExA(0, className, "p", WS_POPUP, 0, 0, static_cast<int>(width), static_cast<int>(height),
                                  nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window_, nullptr);
        if (!window_) return;
        TD3DDeviceBuilder* builder =
            make ? make(window_, width, height) : new kvtools::FixedDeviceBuilder(window_, width, height);
        ready_ = TD3D8::GetInstance()->Init(TCountedPtr<TD3DDeviceBuilder>(builder), D3D_SDK_VERSION, "", "InitLog.txt");
    }
    ~PictureDevice() {
        TD3D8::GetInstance()->Terminate();
        if (window_) DestroyWindow(window_);
    }
    PictureDevice(const PictureDevice&) = delete;
    PictureDevice& operator=(const PictureDevice&) = delete;

    bool Ready() const { return ready_; }

    // One frame of a frame tree seen by the camera, drawn through the render presets over the
    // clear colour, as a scene's draw does; false when the device is lost.
    static bool DrawTree(TFrame8* root, TCamera8* camera, D3DCOLOR clear) {
        TD3D8* d3d = TD3D8::GetInstance();
        if (!d3d->CheckLostDevice()) return false;
        d3d->Clear(clear, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        d3d->ApplyDefaultStates(false);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        root->Draw(camera, &identity);
        TRenderPresetManager8::FlushAll();
        d3d->EndScene();
        return true;
    }

private:
    HWND window_ = nullptr;
    bool ready_ = false;
};

}  // namespace kvtest
