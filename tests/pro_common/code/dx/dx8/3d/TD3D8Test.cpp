/*
 * Drives TD3D8 through its lifecycle against a recording host. Init asks a device builder for the
 * device and its default states, then records state blocks, chooses texture formats, writes the
 * device log and starts the presets, sprites and shader drawers. The tests then cover losing and
 * resetting the device, frame calls, fog, buffer and texture creation, and Terminate. A global
 * event list, filled by the builder's hooks, shows the order of that work. Each event is tagged
 * with how many render presets exist at the time, so "/0" means before the presets were made or
 * after they were released, and "/12" means while all twelve exist.
 */
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TShaderManager8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "platform/testing.h"
#include "support/RecordingHost.h"
#include "support/TestSupport.h"

namespace {

// Cleared in SetUp and in each Init, so a test sees only events from what it calls afterwards.
std::vector<std::string> g_events;

// An event with the number of render presets alive when it happens ("name/12"): the presets
// hang on the device directly, and this shows where their work falls among the rest.
void Note(const char* name) {
    g_events.push_back(std::string(name) + "/" + std::to_string(TRenderPresetManager8::GetPresetCount()));
}

// A builder that makes the device it is told to: a record and mode of the adapter list, a
// 640 x 480 X8R8G8B8 back buffer, and a default state of its own.
class FixedBuilder : public TD3DDeviceBuilder {
public:
    // The base gets no argument, and the windowed flag is written to the base member that TD3D8
    // reads back.
    FixedBuilder(int caps, int mode, bool windowed) : TD3DDeviceBuilder(nullptr), caps_(caps), mode_(mode) {
        windowed_ = windowed;
    }
    // An odd failWith is returned before anything is created, as the failure test does with 0x11.
    // Otherwise the device is made with the parameters below, and a failed creation returns 0x11.
    DWORD CreateDevice(TD3D8*, IDirect3DDevice8** out) override {
        if (failWith & 1) return failWith;
        // TD3D8 reads these indices after creation; caps 1 is the HAL window record, which
        // GetCapsIndex reports.
        capsIndex_ = caps_;
        modeIndex_ = mode_;
        // The parameters are kept so that GetPresentParameters hands back the same set when the
        // device is reset.
        parameters = D3DPRESENT_PARAMETERS{};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.Windowed = windowed_;
        return FAILED(TD3D8::GetDirect3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                         &parameters, out))
                   ? 0x11
                   : 0;
    }
    void SetDefaultStates(IDirect3DDevice8* device) override {
        Note("default states");
        // The recorded default block captures this Z function, and the test later checks that
        // replaying the block restores it.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    }
    bool GetPresentParameters(D3DPRESENT_PARAMETERS* out) override {
        Note("present parameters");
        *out = parameters;
        // When presentOk is false, a reset gives up after this call and leaves the device lost.
        return presentOk;
    }
    // This usage is ORed into every buffer TD3D8 creates, and kDefaultPool resolves to this pool;
    // the buffer test checks both.
    DWORD GetBufferUsage() override { return D3DUSAGE_SOFTWAREPROCESSING; }
    D3DPOOL GetDefaultPool() override { return D3DPOOL_SYSTEMMEM; }

    // These public fields let a test change the builder after Init has taken it.
    DWORD failWith = 0;
    bool presentOk = true;
    D3DPRESENT_PARAMETERS parameters{};

private:
    int caps_;
    int mode_;
};

class D3D8Test : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // A new builder for each test, because Init hands it to a counted pointer.
        builder = new FixedBuilder(1, 0, true);
    }
    void TearDown() override {
        // Terminate must tolerate a second call, since some tests terminate the device themselves
        // before this runs.
        d3d.Terminate();
    }
    bool Init(const std::string& log = "") {
        g_events.clear();
        // The second log name is passed as a fixed "InitLog.txt"; only the device log path varies
        // between tests.
        return d3d.Init(TCountedPtr<TD3DDeviceBuilder>(builder), D3D_SDK_VERSION, log, "InitLog.txt");
    }
    platform::RecordingDevice* Device() { return host.direct3d->device; }

    platform::FakeClock clock;  // the drawers' system probe sleeps a second
    kvtest::RecordingHost host;
    // A raw pointer is kept so that tests can adjust failWith and presentOk after ownership has
    // passed on.
    FixedBuilder* builder;
    TD3D8 d3d;
};

using Events = std::vector<std::string>;

// The sprites record one block per blend mode, each over the default states, once the
// presets exist.
Events WithSpriteBlocks(Events events) {
    // Five sprite blend modes each record one block, calling the builder's default states after
    // the twelve presets exist.
    for (int i = 0; i < 5; ++i) events.push_back("default states/12");
    return events;
}

TEST_F(D3D8Test, InitCreatesRecordsStatesChoosesFormatsAndStartsTheHooks) {
    host.configure = [](platform::RecordingDirect3D& r) {
        r.adapters[0].caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    };
    kvtest::TempDir dir;
    ASSERT_TRUE(Init(dir / "DeviceLog.txt"));
    EXPECT_TRUE(d3d.IsInitialized());
    // The builder's states are asked for once before the presets exist ("/0"), and then once by
    // each sprite block.
    EXPECT_EQ(g_events, WithSpriteBlocks({"default states/0"}));
    // Fifteen shader drawers are registered by Init and emptied again by Terminate.
    EXPECT_EQ(TShaderManager8::GetDrawers().size(), 15u);
    EXPECT_EQ(TD3D8::GetDevice(), Device());
    EXPECT_EQ(TD3D8::GetDirect3D(), host.direct3d);
    // Stays false even though the adapter reports vertex shader 1.1.
    EXPECT_FALSE(d3d.UsesVertexShader());
    EXPECT_TRUE(d3d.IsWindowed());
    EXPECT_EQ(d3d.GetScreenWidth(), 640u);
    EXPECT_EQ(d3d.GetScreenHeight(), 480u);
    EXPECT_EQ(d3d.GetCapsIndex(), 1);
    EXPECT_NE(d3d.GetDefaultStateBlock(), TD3D8::kNoStateBlock);
    // A common 32-bit desktop.
    EXPECT_EQ(d3d.GetTextureFormat(0), D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d.GetTextureFormat(1), D3DFMT_A8R8G8B8);
    EXPECT_EQ(d3d.GetTextureFormat(2), D3DFMT_A8R8G8B8);
    EXPECT_EQ(d3d.GetTextureFormat(3), D3DFMT_R5G6B5);
    EXPECT_EQ(d3d.GetTextureFormat(7), D3DFMT_UNKNOWN);
    EXPECT_EQ(d3d.GetTextureFormat(-1), D3DFMT_UNKNOWN);
    bool fog = true;
    float start = 0, end = 0;
    D3DCOLOR colour = 0;
    d3d.GetFog(&fog, &start, &end, &colour);
    EXPECT_FALSE(fog);
    // Fog defaults to off, from 10000 to 11000, in opaque white.
    EXPECT_EQ(start, 10000.0f);
    EXPECT_EQ(end, 11000.0f);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_TRUE(d3d.IsPresentEnabled());
    EXPECT_NE(kvtest::ReadText(dir / "DeviceLog.txt").find("***** D3DDEVTYPE_HAL Window Mode Info *****"),
              std::string::npos);

    // The recorded block brings the builder's states back without asking the builder.
    Device()->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    g_events.clear();
    // Without the flag the recorded block is replayed and the builder is not called, so no event
    // appears and the Z function returns to ALWAYS.
    d3d.ApplyDefaultStates(false);
    DWORD zfunc = 0;
    Device()->GetRenderState(D3DRS_ZFUNC, &zfunc);
    EXPECT_EQ(zfunc, static_cast<DWORD>(D3DCMP_ALWAYS));
    EXPECT_TRUE(g_events.empty());
    // With the flag the builder's hook runs again, now with the presets alive.
    d3d.ApplyDefaultStates(true);
    EXPECT_EQ(g_events, (Events{"default states/12"}));
}

TEST_F(D3D8Test, TextureFormatsFollowTheDisplayAndTheList) {
    struct Case {
        D3DFORMAT desktop;
        std::vector<D3DFORMAT> textures;
        D3DFORMAT kinds[4];
    };
    // Each case gives a desktop format, the adapter's texture list and the four kinds expected. On
    // a 32-bit desktop without X8R8G8B8 in the list, kind 0 falls to A8R8G8B8. A 16-bit desktop
    // picks the 16-bit formats even when 32-bit ones are listed, and a list with only L8 gives
    // nothing.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8,
         {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8},
         {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}},
        {D3DFMT_R5G6B5,
         {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X1R5G5B5},
         {D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5}},
        {D3DFMT_X8R8G8B8, {D3DFMT_L8}, {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN}},
        // A display format outside the handled five chooses nothing.
        {D3DFMT_A2B10G10R10,
         {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
         {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, D3DFMT_UNKNOWN}},
    };
    for (const Case& c : cases) {
        // Captures the case by reference; the host applies it when Init creates Direct3D.
        host.configure = [&](platform::RecordingDirect3D& r) {
            auto& a = r.adapters[0];
            a.desktop.Format = c.desktop;
            a.modes = {{640, 480, 60, c.desktop}};
            a.displayPairs = {{c.desktop, D3DFMT_X8R8G8B8}, {c.desktop, D3DFMT_A8R8G8B8},
                              {c.desktop, D3DFMT_R5G6B5},   {c.desktop, D3DFMT_X1R5G5B5}};
            a.textureFormats = c.textures;
        };
        // The first case uses the builder from SetUp; each later one needs a new one, since Init
        // took the last.
        if (&c != cases) builder = new FixedBuilder(1, 0, true);
        ASSERT_TRUE(Init()) << c.desktop;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(d3d.GetTextureFormat(k), c.kinds[k]) << c.desktop << " kind " << k;
        // Terminated per case so that the next Init starts from nothing.
        d3d.Terminate();
    }
}

TEST_F(D3D8Test, FailedCreationLeavesNoDeviceAndNothingReachesIt) {
    // An odd failure code makes CreateDevice return before a device exists.
    builder->failWith = 0x11;
    kvtest::TempDir dir;
    EXPECT_FALSE(Init(dir / "DeviceLog.txt"));
    EXPECT_FALSE(d3d.IsInitialized());
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(TD3D8::GetDevice(), nullptr);
    // Direct3D and the adapter list outlive the failed creation, which is why the device log is
    // still written.
    EXPECT_NE(TD3D8::GetDirect3D(), nullptr);
    EXPECT_NE(d3d.GetAdapterList(), nullptr);
    EXPECT_TRUE(kvtest::FileExists(dir / "DeviceLog.txt"));
    // Every device call below must return failure or null and run no builder hook while there is
    // no device.
    EXPECT_FALSE(d3d.CheckLostDevice());
    EXPECT_TRUE(FAILED(d3d.Clear(0, D3DCLEAR_TARGET, 1.0f, 0, 0, nullptr)));
    EXPECT_TRUE(FAILED(d3d.BeginScene()));
    d3d.Present();
    d3d.ApplyFog(true);
    d3d.ApplyDefaultStates(true);
    // 0x142 is the XYZ, diffuse and one texture coordinate vertex format, 24 bytes per vertex.
    EXPECT_EQ(d3d.CreateVertexBuffer(4, 0x142, TD3D8::kDefaultPool, 0), nullptr);
    EXPECT_EQ(d3d.CreateTexture(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_EQ(d3d.GetRenderTarget(), nullptr);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(D3D8Test, LostDeviceIsResetWithItsHooksInOrderAndTheFrameSkipped) {
    ASSERT_TRUE(Init());
    const DWORD firstBlock = d3d.GetDefaultStateBlock();
    // True means the device is usable; false means the frame should be skipped.
    EXPECT_TRUE(d3d.CheckLostDevice());
    Device()->Lose();
    g_events.clear();
    // A lost device that cannot be reset yet is only polled, with no Reset call and no hook.
    EXPECT_FALSE(d3d.CheckLostDevice());
    EXPECT_FALSE(d3d.CheckLostDevice());
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Device()->Count("Reset"), 0u);

    Device()->ReadyForReset();
    EXPECT_FALSE(d3d.CheckLostDevice());
    // The presets are released before the parameters are asked for ("/0"), the default states are
    // rebuilt, and then the presets and sprites come back.
    EXPECT_EQ(g_events, WithSpriteBlocks({"present parameters/0", "default states/0"}));
    // The default block, the twelve presets' blocks and the sprites' five.
    const auto deletes = Device()->CallsNamed("DeleteStateBlock");
    // 18 = the default block, the twelve presets' blocks and the five sprite blocks, each deleted
    // once; the first default block is among them once.
    ASSERT_EQ(deletes.size(), 18u);
    EXPECT_EQ(std::count_if(deletes.begin(), deletes.end(), [&](const auto& c) { return c.args[0] == firstBlock; }), 1);
    EXPECT_NE(d3d.GetDefaultStateBlock(), TD3D8::kNoStateBlock);
    EXPECT_TRUE(d3d.CheckLostDevice());
}

TEST_F(D3D8Test, FailingResetsReleaseEachTimeAndRebuildOnceAfterSuccess) {
    ASSERT_TRUE(Init());
    Device()->ReadyForReset();
    // The first three resets fail, so the fourth CheckLostDevice is the one that succeeds.
    Device()->FailResets(3);
    g_events.clear();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(d3d.CheckLostDevice());
    // The rebuild after the one success is the only one, so the five sprite blocks appear once and
    // come last.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "default states/12"), 5);
    EXPECT_EQ(g_events.back(), "default states/12");
    EXPECT_EQ(Device()->Count("DeleteStateBlock"), 18u);  // each block once, however often released
    EXPECT_EQ(Device()->Count("Reset"), 4u);
    EXPECT_TRUE(d3d.CheckLostDevice());

    // Parameters the builder cannot give leave the device as it is, what hangs on it released.
    Device()->ReadyForReset();
    builder->presentOk = false;
    g_events.clear();
    // When the builder refuses parameters, Reset is not reached; the state blocks stay released
    // and the default block reads kNoStateBlock.
    EXPECT_FALSE(d3d.CheckLostDevice());
    EXPECT_EQ(g_events, (Events{"present parameters/0"}));
    EXPECT_EQ(d3d.GetDefaultStateBlock(), TD3D8::kNoStateBlock);
}

TEST_F(D3D8Test, FrameCallsReachTheDeviceAndPresentOnlyWhileEnabled) {
    ASSERT_TRUE(Init());
    Device()->calls.clear();
    EXPECT_EQ(d3d.Clear(0xFF102030, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr), D3D_OK);
    EXPECT_EQ(d3d.BeginScene(), D3D_OK);
    EXPECT_EQ(d3d.EndScene(), D3D_OK);
    // Turning Present off suppresses only Present; Clear, BeginScene and EndScene still reach the
    // device.
    d3d.SetPresentEnabled(false);
    d3d.Present();
    EXPECT_EQ(Device()->Count("Present"), 0u);
    d3d.SetPresentEnabled(true);
    d3d.Present();
    EXPECT_EQ(Device()->Count("Present"), 1u);
    ASSERT_EQ(Device()->Count("Clear"), 1u);
    const auto clear = Device()->CallsNamed("Clear")[0].args;  // count, rects, flags, colour, z, stencil
    EXPECT_EQ(clear[2], D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    EXPECT_EQ(clear[3], 0xFF102030u);
}

TEST_F(D3D8Test, FogGoesOnlyOnWhenEnabledAndAskedFor) {
    ASSERT_TRUE(Init());
    d3d.SetFog(true, 5.0f, 50.0f, 0xFF808080);
    for (bool on : {false, true}) {
        // ApplyFog switches fog enable by its argument, and the stored settings are written with
        // it.
        d3d.ApplyFog(on);
        DWORD v = 0;
        Device()->GetRenderState(D3DRS_FOGENABLE, &v);
        EXPECT_EQ(v, on ? 1u : 0u);
    }
    DWORD v = 0;
    Device()->GetRenderState(D3DRS_FOGCOLOR, &v);
    EXPECT_EQ(v, 0xFF808080u);
    Device()->GetRenderState(D3DRS_FOGVERTEXMODE, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DFOG_LINEAR));
    Device()->GetRenderState(D3DRS_FOGTABLEMODE, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DFOG_NONE));
    Device()->GetRenderState(D3DRS_FOGEND, &v);
    float end;
    // Fog end is stored as the float's bits in a DWORD render state, hence the copy back into a
    // float.
    std::memcpy(&end, &v, sizeof end);
    EXPECT_EQ(end, 50.0f);
}

TEST_F(D3D8Test, BuffersTakeTheBuildersPoolAndUsageAndClonesCopy) {
    ASSERT_TRUE(Init());
    // The count is of triangles: 5 triangles times 3 indices is 15, giving 30 bytes at 16-bit
    // indices and 60 at 32-bit.
    for (auto [format, bytes] : {std::pair{D3DFMT_INDEX16, 30u}, std::pair{D3DFMT_INDEX32, 60u}}) {
        IDirect3DIndexBuffer8* ib = d3d.CreateIndexBuffer(5, format, TD3D8::kDefaultPool, D3DUSAGE_WRITEONLY);
        ASSERT_NE(ib, nullptr);
        D3DINDEXBUFFER_DESC desc{};
        ib->GetDesc(&desc);
        EXPECT_EQ(desc.Size, bytes);
        EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
        EXPECT_EQ(desc.Usage, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
        ib->Release();
    }
    IDirect3DVertexBuffer8* vb = d3d.CreateVertexBuffer(3, 0x142, D3DPOOL_MANAGED, 0);
    ASSERT_NE(vb, nullptr);
    D3DVERTEXBUFFER_DESC desc{};
    vb->GetDesc(&desc);
    // 3 vertices at 24 bytes each is 72.
    EXPECT_EQ(desc.Size, 72u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    BYTE* bytes = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &bytes, 0), D3D_OK);
    for (int i = 0; i < 72; ++i) bytes[i] = static_cast<BYTE>(i * 3);
    vb->Unlock();
    // The clone takes the size and vertex format of the source and a copy of its bytes, checked
    // through a read-only lock.
    IDirect3DVertexBuffer8* clone = d3d.CloneVertexBuffer(vb);
    ASSERT_NE(clone, nullptr);
    D3DVERTEXBUFFER_DESC cloneDesc{};
    clone->GetDesc(&cloneDesc);
    EXPECT_EQ(cloneDesc.Size, desc.Size);
    EXPECT_EQ(cloneDesc.FVF, 0x142u);
    BYTE* copied = nullptr;
    ASSERT_EQ(clone->Lock(0, 0, &copied, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(copied, bytes, 72), 0);
    clone->Unlock();
    clone->Release();
    vb->Release();

    IDirect3DTexture8* texture = d3d.CreateTexture(16, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 0);
    ASSERT_NE(texture, nullptr);
    // 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1 make five levels.
    EXPECT_EQ(texture->GetLevelCount(), 5u);  // the full chain down to 1 x 1
    texture->Release();
    // A format the device does not accept gives null rather than a texture.
    EXPECT_EQ(d3d.CreateTexture(16, 8, static_cast<D3DFORMAT>(12345), D3DPOOL_MANAGED, 0), nullptr);
}

TEST_F(D3D8Test, TerminateReleasesInOrderAndUnpublishes) {
    ASSERT_TRUE(Init());
    g_events.clear();
    d3d.Terminate();
    // Terminate runs no builder hook, but it resets the static state the subsystems share: sprite
    // blend mode 1, no current preset, no drawers, an empty texture cache, and no published device
    // or Direct3D.
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(TSprite8::GetBlendMode(), 1);
    EXPECT_EQ(TRenderPresetManager8::GetCurrent(), nullptr);
    EXPECT_TRUE(TShaderManager8::GetDrawers().empty());
    EXPECT_EQ(TTexture8::GetCacheSize(), 0u);
    EXPECT_FALSE(d3d.IsInitialized());
    EXPECT_EQ(TD3D8::GetDevice(), nullptr);
    EXPECT_EQ(TD3D8::GetDirect3D(), nullptr);
    EXPECT_EQ(d3d.GetAdapterList(), nullptr);
    EXPECT_FALSE(d3d.CheckLostDevice());
}

}  // namespace
