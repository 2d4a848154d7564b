// The engine's drawing device started on a recording device for the length of a test: TD3D8
// initialised through a fixed 640 x 480 builder, and the recording device at hand to inspect
// the calls. Terminates the device when it goes.
#pragma once

#include <gtest/gtest.h>

#include "platform/d3d8_recording.h"
#include "platform/testing.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "support/RecordingHost.h"
#include "tools/FixedDeviceBuilder.h"

namespace kvtest {

class TestDevice {
public:
    TestDevice() {
        EXPECT_TRUE(TD3D8::GetInstance()->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(nullptr, 640, 480)), D3D_SDK_VERSION,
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
