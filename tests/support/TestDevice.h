// The engine's drawing device started on a recording device for the length of a test: a
// builder that asks for a 640 x 480 window, TD3D8 initialised through it, and the recording
// device at hand to inspect the calls. Terminates the device when it goes.
#pragma once

#include <gtest/gtest.h>

#include "platform/d3d8_recording.h"
#include "platform/testing.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "support/RecordingHost.h"

namespace kvtest {

class TestDeviceBuilder : public TD3DDeviceBuilder {
public:
    TestDeviceBuilder() : TD3DDeviceBuilder(nullptr) { windowed_ = true; }
    DWORD CreateDevice(TD3D8*, IDirect3DDevice8** out) override {
        capsIndex_ = 1;
        modeIndex_ = 0;
        GetPresentParameters(&parameters_);
        return FAILED(TD3D8::GetDirect3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters_, out))
                   ? 1
                   : 0;
    }
    void SetDefaultStates(IDirect3DDevice8* device) override { device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL); }
    bool GetPresentParameters(D3DPRESENT_PARAMETERS* out) override {
        *out = D3DPRESENT_PARAMETERS{};
        out->BackBufferWidth = 640;
        out->BackBufferHeight = 480;
        out->BackBufferFormat = D3DFMT_X8R8G8B8;
        out->BackBufferCount = 1;
        out->SwapEffect = D3DSWAPEFFECT_DISCARD;
        out->Windowed = TRUE;
        out->EnableAutoDepthStencil = TRUE;
        out->AutoDepthStencilFormat = D3DFMT_D16;
        return true;
    }

private:
    D3DPRESENT_PARAMETERS parameters_{};
};

class TestDevice {
public:
    TestDevice() {
        EXPECT_TRUE(TD3D8::GetInstance()->Init(TCountedPtr<TD3DDeviceBuilder>(new TestDeviceBuilder), D3D_SDK_VERSION,
                                               "", "InitLog.txt"));
    }
    ~TestDevice() { TD3D8::GetInstance()->Terminate(); }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    platform::RecordingDevice* Recorder() { return host.direct3d->device; }

    // The device start probes the processor clock over a second of sleep: time stands still.
    platform::FakeClock clock;
    RecordingHost host;
};

}  // namespace kvtest
