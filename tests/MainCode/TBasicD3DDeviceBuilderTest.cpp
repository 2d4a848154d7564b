/*
 * These tests check how the device builder turns a setting.ini into Direct3D device creation. Each
 * case writes the file into a temporary folder and builds a StatusBuilder from it. The builder
 * goes to TD3D8::Init, which runs against a recording Direct3D host that logs every CreateDevice
 * attempt's present parameters and flags. The tests compare the settings sections against those
 * logs, the builder's getters and the status code the builder returned. Looping tests call
 * Terminate between cases so the next Create starts on a fresh device; TearDown terminates the
 * last one.
 */
#include "MainCode/TBasicD3DDeviceBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "support/RecordingHost.h"
#include "support/TestSupport.h"

namespace {

// Keeps the status that the device saw.
class StatusBuilder : public TBasicD3DDeviceBuilder {
public:
    using TBasicD3DDeviceBuilder::TBasicD3DDeviceBuilder;
    // Stores the base class's result before passing it on, so a test can still read the status
    // after Init has returned false.
    DWORD CreateDevice(TD3D8* device, IDirect3DDevice8** out) override {
        status = TBasicD3DDeviceBuilder::CreateDevice(device, out);
        return status;
    }
    // Starts at a value that no expected status equals, so a builder whose CreateDevice never ran
    // fails every status check.
    DWORD status = 0xFFFFFFFF;
};

class BuilderTest : public ::testing::Test {
protected:
    void TearDown() override { d3d.Terminate(); }

    // Writes setting.ini with these lines and creates the device from it.
    bool Create(const std::string& lines) {
        kvtest::WriteText(dir / "setting.ini", lines);
        // The raw pointer is kept only so tests can read status and the getters later; the object
        // itself is handed to Init inside a TCountedPtr.
        builder = new StatusBuilder(nullptr, dir / "setting.ini");
        // Returns Init's result; a failed creation gives false, and the builder's status shows
        // why.
        return d3d.Init(TCountedPtr<TD3DDeviceBuilder>(builder), D3D_SDK_VERSION, "", "");
    }
    // Parameters of the i-th recorded creation attempt; at() throws when fewer attempts were made,
    // so a case with no device fails loudly.
    const D3DPRESENT_PARAMETERS& Created(std::size_t i = 0) { return host.direct3d->creates.at(i).parameters; }

    kvtest::TempDir dir;
    kvtest::RecordingHost host;
    TD3D8 d3d;
    StatusBuilder* builder = nullptr;
};

// The smallest windowed setting; tests append further lines and sections to it.
const std::string kWindow = "[CurrentSetting]\nScreenMode=window\n";

TEST_F(BuilderTest, WindowedDeviceFromTheShippedSettings) {
    ASSERT_TRUE(Create("[CurrentSetting]\nScreenWidth=640\nScreenHeight=480\nBitDepth=32\nScreenMode=window\n"
                       "MultiSample=no\nMinFilter=D3DTEXF_LINEAR\nMagFilter=D3DTEXF_LINEAR\nView=100\n"
                       "BackBufferCount=1\nBackBufferCountLower=1\n[DeviceBehavior]\nBackBufferLockEnable=no\n"
                       "VertexProcessingMode=D3DCREATE_HARDWARE_VERTEXPROCESSING\nPureDevice=no\n"
                       "[MultiSampleType]\nType00=D3DMULTISAMPLE_2_SAMPLES\n"
                       "[DepthStencilFormat]\nFormat00=D3DFMT_D24S8\nFormat01=D3DFMT_D16\n"));
    EXPECT_EQ(builder->status, 0u);
    EXPECT_TRUE(d3d.IsWindowed());
    EXPECT_EQ(d3d.GetCapsIndex(), 1);
    EXPECT_EQ(d3d.GetScreenWidth(), 640u);
    const D3DPRESENT_PARAMETERS& p = Created();
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_TRUE(p.EnableAutoDepthStencil);
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
    // MultiSample=no gives no multisampling even though a Type00 candidate is listed.
    EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(host.direct3d->creates[0].flags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(builder->GetMagFilter(), D3DTEXF_LINEAR);
    // Hardware vertex processing goes with the managed pool; the software case later expects the
    // system-memory pool instead.
    EXPECT_EQ(builder->GetDefaultPool(), D3DPOOL_MANAGED);
    EXPECT_EQ(d3d.GetTextureFormat(0), D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d.GetTextureFormat(3), D3DFMT_R5G6B5);

    // The default states, once applied from their block.
    IDirect3DDevice8* device = TD3D8::GetDevice();
    // The render and texture-stage states read below only hold once this call has applied them to
    // the device.
    d3d.ApplyDefaultStates(false);
    DWORD v = 0;
    device->GetRenderState(D3DRS_ALPHAFUNC, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DCMP_NOTEQUAL));
    device->GetRenderState(D3DRS_STENCILMASK, &v);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    device->GetTextureStageState(0, D3DTSS_MINFILTER, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DTEXF_LINEAR));
    device->GetTextureStageState(0, D3DTSS_MAXANISOTROPY, &v);
    EXPECT_EQ(v, 1u);
    device->GetTextureStageState(1, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DTOP_DISABLE));

    // A reset asks again with the desktop's format.
    D3DPRESENT_PARAMETERS again{};
    // Reset parameters are built again from the desktop's format, with the configured single back
    // buffer.
    ASSERT_TRUE(builder->GetPresentParameters(&again));
    EXPECT_EQ(again.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(again.BackBufferCount, 1u);
}

TEST_F(BuilderTest, ScreenModeAndBitDepthReadings) {
    struct Case {
        const char* lines;
        bool windowed;
        DWORD depth;
    };
    // Upper-case WINDOW and short Win both read as windowed, while "windowed" does not. BitDepth
    // reads as 16 when it is missing or 0, and as 32 for 100, -1 and 32. The depth alone picks an
    // X8R8G8B8 or R5G6B5 back buffer.
    for (const Case& c : {Case{"ScreenMode=WINDOW\n", true, 32}, Case{"ScreenMode=Win\n", true, 32},
                          Case{"ScreenMode=windowed\n", false, 16}, Case{"ScreenWidth=640\n", false, 16},
                          Case{"BitDepth=0\n", false, 16}, Case{"BitDepth=100\n", false, 32},
                          Case{"BitDepth=-1\n", false, 32}, Case{"BitDepth=32\n", false, 32}}) {
        ASSERT_TRUE(Create(std::string("[CurrentSetting]\n") + c.lines)) << c.lines;
        EXPECT_EQ(d3d.IsWindowed(), c.windowed) << c.lines;
        EXPECT_EQ(builder->GetBitDepth(), c.depth) << c.lines;
        EXPECT_EQ(Created().BackBufferFormat, c.depth == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5) << c.lines;
        // Terminate releases this case's device so the next Create can build another.
        d3d.Terminate();
    }
}

TEST_F(BuilderTest, FailureStatusesOfTheChoices) {
    struct Case {
        const char* lines;
        DWORD status;
    };
    // With no ScreenMode the device is full screen: depth 24 or width 700 gives status 5. A
    // depth-stencil candidate the builder does not accept gives status 9. In every case no
    // CreateDevice attempt reaches Direct3D.
    for (const Case& c : {Case{"[CurrentSetting]\nBitDepth=24\n", 5}, Case{"[CurrentSetting]\nScreenWidth=700\n", 5},
                          Case{"[CurrentSetting]\nScreenMode=win\n[DepthStencilFormat]\nFormat00=D3DFMT_D15S1\n", 9},
                          Case{"[CurrentSetting]\nScreenMode=win\n[DepthStencilFormat]\nFormat00=nonsense\n", 9}}) {
        EXPECT_FALSE(Create(c.lines)) << c.lines;
        EXPECT_EQ(builder->status, c.status) << c.lines;
        EXPECT_TRUE(host.direct3d->creates.empty());
        d3d.Terminate();
    }
    // A settings file that does not exist reports status 0x41 rather than throwing.
    builder = new StatusBuilder(nullptr, dir / "none.ini");
    EXPECT_FALSE(d3d.Init(TCountedPtr<TD3DDeviceBuilder>(builder), D3D_SDK_VERSION, "", ""));
    EXPECT_EQ(builder->status, 0x41u);
}

TEST_F(BuilderTest, BackBufferCountsFiltersAndBehaviour) {
    struct Case {
        const char* lines;
        UINT count, lower;
    };
    // The traced readings: 5 buffers become 3, 0 becomes 1, and a lower count of 3 under a count
    // of 2 drops to 2. A missing lower count becomes 1.
    for (const Case& c : {Case{"BackBufferCount=2\nBackBufferCountLower=3\n", 2, 2}, Case{"BackBufferCount=5\n", 3, 1},
                          Case{"BackBufferCount=0\nBackBufferCountLower=0\n", 1, 1},
                          Case{"BackBufferCount=3\nBackBufferCountLower=2\n", 3, 2}}) {
        ASSERT_TRUE(Create(kWindow + c.lines));
        EXPECT_EQ(builder->GetBackBufferCount(), c.count) << c.lines;
        EXPECT_EQ(builder->GetBackBufferCountLower(), c.lower) << c.lines;
        EXPECT_EQ(Created().BackBufferCount, c.count) << c.lines;
        d3d.Terminate();
    }

    ASSERT_TRUE(Create(kWindow + "MinFilter=D3DTEXF_LINEAR\nView=150\n[DeviceBehavior]\nBackBufferLockEnable=On\n"
                                 "VertexProcessingMode=D3DCREATE_MIXED_VERTEXPROCESSING\nPureDevice=yes\n"
                                 "FpuPreserve=TRUE\n"));
    EXPECT_EQ(builder->GetMinFilter(), D3DTEXF_LINEAR);
    EXPECT_EQ(builder->GetMagFilter(), D3DTEXF_LINEAR);
    // View=150 is read as a factor of 1.5.
    EXPECT_FLOAT_EQ(builder->GetViewFactor(), 1.5f);
    EXPECT_EQ(host.direct3d->creates[0].flags, 0x52u);
    // BackBufferLockEnable=On asks for a lockable back buffer.
    EXPECT_EQ(Created().Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    d3d.Terminate();

    // Any other processing name is software processing, with buffers to match.
    ASSERT_TRUE(Create(kWindow + "MinFilter=D3DTEXF_POINT\nMagFilter=bilinear\n[DeviceBehavior]\n"
                                 "VertexProcessingMode=hardware\nMultiThreaded=1\n"));
    EXPECT_EQ(builder->GetMinFilter(), D3DTEXF_POINT);
    // An unrecognised filter name such as bilinear reads as D3DTEXF_NONE.
    EXPECT_EQ(builder->GetMagFilter(), D3DTEXF_NONE);
    // The flags equal the software flag exactly, so MultiThreaded=1 adds nothing to them here.
    EXPECT_EQ(host.direct3d->creates[0].flags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(builder->GetDefaultPool(), D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(builder->GetBufferUsage(), D3DUSAGE_SOFTWAREPROCESSING);
}

TEST_F(BuilderTest, DepthStencilAndMultisampleCandidates) {
    // The adapter supports only D16 depth and no multisampling or 4 samples, so listed candidates
    // outside these are passed over.
    host.configure = [](platform::RecordingDirect3D& r) {
        r.adapters[0].depthFormats = {D3DFMT_D16};
        r.adapters[0].multiSampleTypes = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_4_SAMPLES};
    };
    ASSERT_TRUE(Create(kWindow + "[DepthStencilFormat]\nFormat00=D3DFMT_D24S8\nFormat01=D3DFMT_D16\n"));
    // D24S8 is listed first but unsupported, so the builder takes the next candidate, D16.
    EXPECT_EQ(Created().AutoDepthStencilFormat, D3DFMT_D16);
    d3d.Terminate();

    ASSERT_TRUE(Create(kWindow));
    // Without a DepthStencilFormat section, no automatic depth-stencil is requested.
    EXPECT_FALSE(Created().EnableAutoDepthStencil);
    d3d.Terminate();

    // Multisampling asked for with no type list still succeeds, with no multisampling.
    ASSERT_TRUE(Create(kWindow + "MultiSample=yes\n"));
    EXPECT_EQ(builder->status, 0u);
    EXPECT_EQ(Created().MultiSampleType, D3DMULTISAMPLE_NONE);
    d3d.Terminate();

    // Type03 is read although Type01 and Type02 are missing; 2 samples is unsupported, so 4
    // samples is chosen.
    ASSERT_TRUE(Create(kWindow + "MultiSample=yes\n[MultiSampleType]\nType00=D3DMULTISAMPLE_2_SAMPLES\n"
                                 "Type03=D3DMULTISAMPLE_4_SAMPLES\n"));
    EXPECT_EQ(builder->status, 0u);
    EXPECT_EQ(Created().MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
    d3d.Terminate();

    ASSERT_TRUE(Create(kWindow + "MultiSample=yes\n[MultiSampleType]\nType00=D3DMULTISAMPLE_8_SAMPLES\n"));
    // When no listed type is supported, status 0x82 is reported, but the device is still created
    // without multisampling.
    EXPECT_EQ(builder->status, 0x82u);
    EXPECT_EQ(Created().MultiSampleType, D3DMULTISAMPLE_NONE);
}

// Each outcome answers one CreateDevice attempt in turn; its second value is the back buffer count
// Direct3D offers back. The status and the last attempt's flags and buffer count show which
// fallback path was taken.
TEST_F(BuilderTest, CreationFallsBackToFewerBuffersAndPlainerProcessing) {
    using Outcome = platform::RecordingDirect3D::CreateOutcome;
    struct Case {
        std::vector<Outcome> outcomes;
        bool created;
        DWORD status;
        DWORD flags;    // of the last attempt
        UINT buffers;   // of the last attempt
        std::size_t attempts;
    };
    const std::string lines = kWindow + "BackBufferCount=3\nBackBufferCountLower=2\n[DeviceBehavior]\nFpuPreserve=yes\n";
    const Case cases[] = {
        // Direct3D offers two: accepted, since two is not below the lower count.
        {{{D3DERR_INVALIDCALL, 2}}, true, 0x102, 0x42, 2, 2},
        // Offered one, below the lower count: the plain attempts with the lower count.
        {{{D3DERR_INVALIDCALL, 1}}, true, 0x202, 0x40, 2, 2},
        // Refused outright, then hardware refused too: software processing.
        {{{D3DERR_NOTAVAILABLE}, {D3DERR_NOTAVAILABLE}}, true, 0x202, 0x20, 2, 3},
        // The retry with fewer buffers fails, then the plain attempts run.
        {{{D3DERR_INVALIDCALL, 2}, {D3DERR_INVALIDCALL}}, true, 0x202, 0x40, 2, 3},
        {{{D3DERR_NOTAVAILABLE}, {D3DERR_NOTAVAILABLE}, {D3DERR_NOTAVAILABLE}}, false, 0x11, 0x20, 2, 3},
    };
    for (const Case& c : cases) {
        // Captures c by reference so that this case's outcomes are queued in the recorder before
        // Create makes its attempts.
        host.configure = [&](platform::RecordingDirect3D& r) {
            r.createOutcomes.assign(c.outcomes.begin(), c.outcomes.end());
        };
        EXPECT_EQ(Create(lines), c.created);
        EXPECT_EQ(builder->status, c.status);
        ASSERT_EQ(host.direct3d->creates.size(), c.attempts);
        EXPECT_EQ(host.direct3d->creates.back().flags, c.flags);
        EXPECT_EQ(host.direct3d->creates.back().parameters.BackBufferCount, c.buffers);
        if (c.created) {
            // On success, the parameters the builder keeps match the last attempt's buffer count.
            EXPECT_EQ(builder->GetKeptParameters().BackBufferCount, c.buffers);
        }
        d3d.Terminate();
    }
}

TEST_F(BuilderTest, UnknownDesktopFormatInAWindowIsAnError) {
    // A palettised desktop format in a window raises my_error with that message instead of
    // returning false.
    host.configure = [](platform::RecordingDirect3D& r) { r.adapters[0].desktop.Format = D3DFMT_P8; };
    try {
        Create(kWindow);
        FAIL() << "no error";
    } catch (const my_error& e) {
        EXPECT_NE(std::string(e.what()).find("CurrentDisplayFormat is Unknown"), std::string::npos);
    }
}

}  // namespace
