// "setting.ini" as the start-up reads it: the device settings builder turns its values into
// the display mode, formats and device behaviour, and the device is made from them on the
// recording double.
#include "MainCode/TBasicD3DDeviceBuilder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/d3d8_recording.h"
#include "platform/testing.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "tools/GameFiles.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds;
    for (const std::string& text :
         {kvtools::DefaultSettingIni(),
          std::string("[CurrentSetting]\nScreenMode=Full\nBitDepth=16\nScreenWidth=800\nScreenHeight=600\n"
                      "MultiSample=Yes\nView=1.5\nBackBufferCount=2\nBackBufferCountLower=Yes\n"
                      "[DeviceBehavior]\nVertexProcessingMode=Mixed\nPureDevice=Yes\nFpuPreserve=Yes\n"
                      "[MultiSampleType]\nType00=D3DMULTISAMPLE_2_SAMPLES\n[DepthStencilFormat]\nFormat00=D3DFMT_D16\n")})
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}

void kvfuzz::Init() {
    platform::SetDirect3DFactory([](UINT) { return new platform::RecordingDirect3D; });
}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    // The device start probes the processor clock over a second of sleep: time stands still.
    platform::FakeClock clock;
    const std::string path = Put("setting.ini", data, size);
    try {
        TD3D8::GetInstance()->Init(TCountedPtr<TD3DDeviceBuilder>(new TBasicD3DDeviceBuilder(nullptr, path)),
                                   D3D_SDK_VERSION, "", "InitLog.txt");
    } catch (const my_error&) {
    }
    TD3D8::GetInstance()->Terminate();
}
