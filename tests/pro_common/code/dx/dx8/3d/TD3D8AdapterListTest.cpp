/*
 * Builds a TD3D8AdapterList over a recording Direct3D and checks what it records. There is one
 * caps record per device type and windowed flag, in a fixed order. Each record holds its display
 * modes ranked by a sort key, its depth-stencil and texture formats, and a device log written in a
 * fixed text layout. The recording adapter's public fields are set before the list is built from
 * them. The free name functions for formats, device types and multisample types are checked
 * separately, including their "unknown" fallbacks.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8AdapterList.h"

#include <gtest/gtest.h>

#include "platform/d3d8_recording.h"
#include "support/TestSupport.h"

namespace {

using platform::RecordingDirect3D;

// Each test gets a fresh RecordingDirect3D whose adapter fields it may edit before building a
// list, and TearDown releases that reference.
class AdapterListTest : public ::testing::Test {
protected:
    void TearDown() override { d3d->Release(); }
    RecordingDirect3D* d3d = new RecordingDirect3D;
};

TEST_F(AdapterListTest, RecordsPerAdapterInOrderWithSortedModes) {
    TD3D8AdapterList list(d3d);
    // Four records come in the order HAL full screen, HAL window, REF full screen, REF window, so
    // index 1 is the windowed hardware record used elsewhere.
    ASSERT_EQ(list.GetCapsCount(), 4u);
    const D3DDEVTYPE types[4] = {D3DDEVTYPE_HAL, D3DDEVTYPE_HAL, D3DDEVTYPE_REF, D3DDEVTYPE_REF};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(list.GetCaps(i)->GetDeviceType(), types[i]);
        EXPECT_EQ(list.GetCaps(i)->IsWindowed(), i % 2 == 1);
    }

    // Full screen: every 32-bit mode twice (X8R8G8B8 back buffer first), then the 16-bit ones.
    const TD3D8DeviceCaps* full = list.GetCaps(0);
    // The number of sizes is half the adapter's mode list; the full-screen record is expected to
    // hold four times that, the first 2 * sizes on an X8R8G8B8 display.
    const unsigned sizes = static_cast<unsigned>(d3d->adapters[0].modes.size() / 2);
    ASSERT_EQ(full->GetModeCount(), 4 * sizes);
    const TD3D8DisplayMode* first = full->GetMode(0);
    EXPECT_EQ(first->GetWidth(), 640u);
    EXPECT_EQ(first->GetBackBufferFormat(), D3DFMT_X8R8G8B8);
    // The expected key adds 10 per pixel of width and 5 per pixel of height to the refresh rate,
    // on top of a format term in millions: 2000000 + 60 + 6400 + 2400 = 2008860 for 640 x 480 at
    // 60 Hz.
    EXPECT_EQ(first->GetSortKey(), 2 * 1000000 + 60 + 10 * 640 + 5 * 480);
    for (unsigned m = 1; m < full->GetModeCount(); ++m)
        EXPECT_LE(full->GetMode(m - 1)->GetSortKey(), full->GetMode(m)->GetSortKey());
    for (unsigned m = 0; m < 2 * sizes; ++m) EXPECT_EQ(full->GetMode(m)->GetDisplayFormat(), D3DFMT_X8R8G8B8) << m;
    const TD3D8DisplayMode* sixteen = full->GetMode(2 * sizes);
    EXPECT_EQ(sixteen->GetDisplayFormat(), D3DFMT_R5G6B5);
    EXPECT_EQ(sixteen->GetBackBufferFormat(), D3DFMT_R5G6B5);
    // The same size on a 16-bit display gets 20008860, ten times the format term, which is why
    // every 32-bit mode sorts ahead of it.
    EXPECT_EQ(sixteen->GetSortKey(), 2 * 10000000 + 60 + 10 * 640 + 5 * 480);
    ASSERT_NE(full->GetDepthStencilFormats(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8), nullptr);
    // Depth-stencil formats are looked up by display and back-buffer pair, and a pair the record
    // never saw gives null rather than an empty list.
    EXPECT_EQ(full->GetDepthStencilFormats(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5), nullptr);

    // In a window only the desktop's format runs; the missing reference device has nothing.
    const TD3D8DeviceCaps* window = list.GetCaps(1);
    // A window can only use the desktop's format, so only the 2 * sizes X8R8G8B8 modes appear.
    ASSERT_EQ(window->GetModeCount(), 2 * sizes);
    for (unsigned m = 0; m < window->GetModeCount(); ++m)
        EXPECT_EQ(window->GetMode(m)->GetDisplayFormat(), D3DFMT_X8R8G8B8);
    // The recording device has no reference rasterizer, so the REF records stay empty: no modes
    // and null format lists.
    EXPECT_EQ(list.GetCaps(2)->GetModeCount(), 0u);
    EXPECT_EQ(list.GetCaps(3)->GetTextureFormats(D3DFMT_X8R8G8B8), nullptr);
}

TEST_F(AdapterListTest, SortKeysRankFormatsBeforeSizes) {
    // Formats outweigh sizes: 800 x 600 at 75 Hz adds only 11075, while the X8R8G8B8 display with
    // an A8R8G8B8 back buffer contributes 3000000.
    EXPECT_EQ(TD3D8DisplayMode(800, 600, 75, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8).GetSortKey(),
              1000000 + 2000000 + 75 + 8000 + 3000);
    EXPECT_EQ(TD3D8DisplayMode(640, 480, 60, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5).GetSortKey(),
              40000000 + 60 + 6400 + 2400);
    // An R8G8B8 mode's format term is -2, so it ranks before any other format at the same size.
    EXPECT_EQ(TD3D8DisplayMode(640, 480, 60, D3DFMT_R8G8B8, D3DFMT_R8G8B8).GetSortKey(), -2 + 60 + 6400 + 2400);
    // GetDisplayMode gives back the display format, not the back-buffer format passed after it.
    const D3DDISPLAYMODE m = TD3D8DisplayMode(1024, 768, 85, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5).GetDisplayMode();
    EXPECT_EQ(m.Width, 1024u);
    EXPECT_EQ(m.RefreshRate, 85u);
    EXPECT_EQ(m.Format, D3DFMT_R5G6B5);
}

TEST_F(AdapterListTest, DeviceLogReportsEverythingInItsFixedLayout) {
    platform::d3d::AdapterInfo& a = d3d->adapters[0];
    // The identifier is zeroed first so that fields not set below print as zero and the strings
    // end.
    a.identifier = D3DADAPTER_IDENTIFIER8{};
    std::snprintf(a.identifier.Driver, sizeof a.identifier.Driver, "drv.dll");
    std::snprintf(a.identifier.Description, sizeof a.identifier.Description, "Test Adapter");
    // Each version part packs two numbers in its high and low 16 bits, giving "6.14.10.4000" in
    // the log.
    a.identifier.DriverVersion.HighPart = (6 << 16) | 14;
    a.identifier.DriverVersion.LowPart = (10 << 16) | 4000;
    a.identifier.VendorId = 0x10DE;
    a.identifier.DeviceId = 0xABC;
    a.identifier.SubSysId = 0x12345678;
    a.identifier.Revision = 161;
    // The GUID is printed as groups of upper-case hex: D7B71E3E-4C86-11CF-0A0B-0C0D0E0F1011.
    a.identifier.DeviceIdentifier = GUID{0xD7B71E3E, 0x4C86, 0x11CF, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}};
    a.identifier.WHQLLevel = 1;
    a.modes = {{640, 480, 60, D3DFMT_X8R8G8B8}};
    a.displayPairs = {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8}};
    a.textureFormats = {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8};
    a.renderTargetFormats = {D3DFMT_X8R8G8B8};
    // The log lists these in its own order, not the order given here: D24S8 before D16, and later
    // A8R8G8B8 before R5G6B5.
    a.depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
    // With no multisample types, the section still prints its pair heading but no entries under
    // it.
    a.multiSampleTypes = {};
    TD3D8AdapterList list(d3d);
    kvtest::TempDir dir;
    list.WriteDeviceLog(dir / "DeviceLog.txt");

    const std::string pair = "Mode: D3DFMT_X8R8G8B8 - D3DFMT_X8R8G8B8\r\n";
    const std::string display = "Mode: D3DFMT_X8R8G8B8\r\n";
    // Builds one HAL section; full screen and window come out alike because the single mode
    // matches the desktop format.
    auto hal = [&](const char* kind) {
        return std::string("***** D3DDEVTYPE_HAL ") + kind + " Mode Info *****\r\n\r\n" +
               "< MultiSampleType Info >\r\n" + pair + "\r\n" +
               "< DepthStencilFormat Info >\r\n" + pair + " D3DFMT_D24S8\r\n D3DFMT_D16\r\n\r\n" +
               "< RenderTargetFormats >\r\n" + display + " D3DFMT_X8R8G8B8\r\n\r\n" +
               "< TextureFormats >\r\n" + display + " D3DFMT_A8R8G8B8\r\n D3DFMT_R5G6B5\r\n\r\n" +
               "< CubeTextureFormats >\r\n" + display + "\r\n" +
               "< VolumeTextureFormats >\r\n" + display + "\r\n" +
               "< RenderTarget TextureFormats >\r\n" + display + " D3DFMT_X8R8G8B8\r\n\r\n" +
               "< RenderTarget CubeTextureFormats >\r\n" + display + "\r\n" +
               "< RenderTarget VolumeTextureFormats >\r\n" + display + "\r\n" +
               "< DisplayMode Info >\r\n 640 x 480 (D3DFMT_X8R8G8B8 - D3DFMT_X8R8G8B8) (60Hz)\r\n\r\n";
    };
    // The REF sections keep every heading but have no pair or format lines, since those records
    // are empty.
    auto ref = [](const char* kind) {
        return std::string("***** D3DDEVTYPE_REF ") + kind + " Mode Info *****\r\n\r\n" +
               "< MultiSampleType Info >\r\n< DepthStencilFormat Info >\r\n< RenderTargetFormats >\r\n"
               "< TextureFormats >\r\n< CubeTextureFormats >\r\n< VolumeTextureFormats >\r\n"
               "< RenderTarget TextureFormats >\r\n< RenderTarget CubeTextureFormats >\r\n"
               "< RenderTarget VolumeTextureFormats >\r\n< DisplayMode Info >\r\n\r\n";
    };
    // The expected log is the identifier block and then the four sections in caps order, with CRLF
    // line ends throughout.
    const std::string expected =
        "< Device Info >\r\n"
        "Device: Test Adapter\r\n"
        "Driver: drv.dll\r\n"
        "Version: 6.14.10.4000\r\n"
        "VendorId: 0x000010DE\r\n"
        "DeviceId: 0x00000ABC\r\n"
        "SubSysId: 0x12345678\r\n"
        "Revision: 161\r\n"
        "DeviceIdentifier: D7B71E3E-4C86-11CF-0A0B-0C0D0E0F1011\r\n"
        "WHQLLevel: 1\r\n"
        "\r\n" +
        hal("FullScreen") + hal("Window") + ref("FullScreen") + ref("Window");
    EXPECT_EQ(kvtest::ReadText(dir / "DeviceLog.txt"), expected);
}

TEST_F(AdapterListTest, LogThatCannotBeCreatedIsSkipped) {
    TD3D8AdapterList list(d3d);
    kvtest::TempDir dir;
    // The missing directory is not created, so the write is skipped without a file.
    list.WriteDeviceLog(dir / "missing/DeviceLog.txt");
    EXPECT_FALSE(kvtest::FileExists(dir / "missing/DeviceLog.txt"));
}

TEST(DeviceNameTest, NamesAndTheirFallbacks) {
    EXPECT_STREQ(GetFormatName(D3DFMT_DXT3), "D3DFMT_DXT3");
    EXPECT_STREQ(GetFormatName(D3DFMT_INDEX32), "D3DFMT_INDEX32");
    // Values with no name, such as format 33 or device type 4, fall back to "unknown".
    EXPECT_STREQ(GetFormatName(static_cast<D3DFORMAT>(33)), "unknown");
    EXPECT_STREQ(GetDeviceTypeName(D3DDEVTYPE_SW), "D3DDEVTYPE_SW");
    EXPECT_STREQ(GetDeviceTypeName(static_cast<D3DDEVTYPE>(4)), "unknown");
    EXPECT_STREQ(GetMultiSampleTypeName(D3DMULTISAMPLE_NONE), "D3DMULTISAMPLE_NONE");
    EXPECT_STREQ(GetMultiSampleTypeName(D3DMULTISAMPLE_16_SAMPLES), "D3DMULTISAMPLE_16_SAMPLES");
    // Multisample type 1 has no name, and neither does 17, one past 16 samples.
    EXPECT_STREQ(GetMultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(1)), "unknown");
    EXPECT_STREQ(GetMultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(17)), "unknown");
    EXPECT_EQ(GetFormatFromName("D3DFMT_D24X4S4"), D3DFMT_D24X4S4);
    // Name lookup is case-sensitive: the lower-case spelling finds nothing and yields
    // D3DFMT_UNKNOWN.
    EXPECT_EQ(GetFormatFromName("d3dfmt_d16"), D3DFMT_UNKNOWN);
    EXPECT_EQ(GetMultiSampleTypeFromName("D3DMULTISAMPLE_9_SAMPLES"), D3DMULTISAMPLE_9_SAMPLES);
    EXPECT_EQ(GetMultiSampleTypeFromName("D3DMULTISAMPLE_NONE"), D3DMULTISAMPLE_NONE);
}

}  // namespace
