/*
 * Checks the recording Direct3D 8 objects through the ordinary IDirect3D8 and IDirect3DDevice8
 * interfaces. SetUp installs a factory so that Direct3DCreate8 hands back a RecordingDirect3D,
 * kept as `made`, whose adapter tables and scripts each test fills in. Create() then makes a
 * device and keeps its RecordingDevice as `rec`. Each test checks the returned results, the state
 * read back and the calls the device logged. TearDown releases the device before the Direct3D
 * object and then removes the factory.
 */
#include <gtest/gtest.h>

#include "platform/d3d8.h"
#include "platform/d3d8_recording.h"
#include "platform/screenshot.h"

namespace {

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures `this` so the object it builds is reachable as `made`; its UINT
        // argument is ignored.
        platform::SetDirect3DFactory([this](UINT) {
            made = new platform::RecordingDirect3D;
            return made;
        });
        // The assertion below proves the factory was used and not some other creation path.
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_EQ(d3d, made);
        // These 8x4 windowed parameters are only defaults: a test may change them before calling
        // Create().
        params.BackBufferWidth = 8;
        params.BackBufferHeight = 4;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.Windowed = TRUE;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D16;
    }
    // The factory is cleared so a later Direct3DCreate8 cannot call a lambda that still holds this
    // finished fixture's `this`.
    void TearDown() override {
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        platform::SetDirect3DFactory(nullptr);
    }
    // ASSERT inside a void helper only leaves the helper, so a failed creation still lets the test
    // body run on with a null `rec`.
    void Create() {
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &dev),
                  D3D_OK);
        rec = made->device;
        ASSERT_EQ(static_cast<IDirect3DDevice8*>(rec), dev);
    }
    platform::RecordingDirect3D* made = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* dev = nullptr;
    platform::RecordingDevice* rec = nullptr;
    D3DPRESENT_PARAMETERS params{};
};

// Any version other than D3D_SDK_VERSION makes creation return null.
TEST_F(RecordingTest, WrongSdkVersionGivesNoObject) { EXPECT_EQ(Direct3DCreate8(120), nullptr); }

TEST_F(RecordingTest, ReportsWhatTheTestSets) {
    // The adapter answers purely from these tables: two modes give a count of 2, index 1 is the
    // 800-wide R5G6B5 mode, and index 2 equals the count, so it is refused.
    made->adapters[0].modes = {{640, 480, 60, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_R5G6B5}};
    made->adapters[0].textureFormats = {D3DFMT_A8R8G8B8};
    made->adapters[0].caps.MaxTextureWidth = 512;
    made->adapters[0].caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    ASSERT_EQ(d3d->GetAdapterModeCount(0), 2u);
    D3DDISPLAYMODE m;
    ASSERT_EQ(d3d->EnumAdapterModes(0, 1, &m), D3D_OK);
    EXPECT_EQ(m.Width, 800u);
    EXPECT_EQ(m.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(d3d->EnumAdapterModes(0, 2, &m), D3DERR_INVALIDCALL);
    // Only formats listed in textureFormats pass, so A8R8G8B8 is accepted and R5G6B5 gets
    // D3DERR_NOTAVAILABLE.
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5),
              D3DERR_NOTAVAILABLE);
    // No reference device unless the test adds one.
    D3DCAPS8 caps;
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureWidth, 512u);
    EXPECT_EQ(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    // The same R5G6B5 pair is refused when windowed is TRUE but accepted when it is FALSE, so the
    // windowed answer depends on the display format.
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
}

TEST_F(RecordingTest, ScriptedCreationFailuresLowerTheBackBufferCount) {
    // The scripted outcome fails the first CreateDevice with D3DERR_INVALIDCALL, writes 2 back
    // into params.BackBufferCount and leaves the output pointer null; Create() then succeeds with
    // the lowered count.
    made->createOutcomes.push_back({D3DERR_INVALIDCALL, 2});
    params.BackBufferCount = 3;
    IDirect3DDevice8* none = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x40, &params, &none), D3DERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(params.BackBufferCount, 2u);
    Create();
    // Both attempts are logged: the first with the caller's original count of 3, the second with
    // Create()'s flags rather than 0x40.
    ASSERT_EQ(made->creates.size(), 2u);
    EXPECT_EQ(made->creates[0].parameters.BackBufferCount, 3u);
    EXPECT_EQ(made->creates[1].flags, DWORD{D3DCREATE_HARDWARE_VERTEXPROCESSING});
}

TEST_F(RecordingTest, StateBlocksRecordWithoutApplying) {
    Create();
    DWORD v = 0;
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    // A new device starts with counter-clockwise culling.
    EXPECT_EQ(v, DWORD{D3DCULL_CCW});
    DWORD token = 0;
    // Between Begin and End the sets are stored in the block and not applied, which the CCW read
    // after EndStateBlock proves; the token must not be 0xFFFFFFFF.
    ASSERT_EQ(dev->BeginStateBlock(), D3D_OK);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    dev->SetVertexShader(0x1C4);
    ASSERT_EQ(dev->EndStateBlock(&token), D3D_OK);
    EXPECT_NE(token, 0xFFFFFFFFu);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD{D3DCULL_CCW});  // recording did not change the device

    ASSERT_EQ(dev->ApplyStateBlock(token), D3D_OK);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD{D3DCULL_NONE});
    dev->GetTextureStageState(0, D3DTSS_ADDRESSU, &v);
    EXPECT_EQ(v, DWORD{D3DTADDRESS_CLAMP});
    dev->GetVertexShader(&v);
    EXPECT_EQ(v, 0x1C4u);

    // Capture takes the current values of the recorded states only.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    dev->CaptureStateBlock(token);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    dev->ApplyStateBlock(token);
    dev->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD{D3DCULL_CW});

    // After deletion the token is unknown to both Apply and Delete.
    EXPECT_EQ(dev->DeleteStateBlock(token), D3D_OK);
    EXPECT_EQ(dev->ApplyStateBlock(token), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->DeleteStateBlock(token), D3DERR_INVALIDCALL);
    // The log counts every call, including sets made while recording and failed calls:
    // SetRenderState ran three times (once inside the block, then CW and NONE), and
    // ApplyStateBlock ran three times including the refused one.
    EXPECT_EQ(rec->Count("SetRenderState"), 3u);
    EXPECT_EQ(rec->CallsNamed("ApplyStateBlock").size(), 3u);
}

// A lost device answers lost until it may be reset; failing resets leave it waiting; a good
// reset puts every state back to its start.
TEST_F(RecordingTest, DeviceLossAndScriptedResets) {
    Create();
    dev->SetRenderState(D3DRS_FOGENABLE, 1);
    // Lose() makes cooperative checks, Present and Reset all answer DEVICELOST until ReadyForReset
    // moves the device to DEVICENOTRESET.
    rec->Lose();
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->Reset(&params), D3DERR_DEVICELOST);
    rec->ReadyForReset();
    // FailResets(2) fails the next two resets with D3DERR_INVALIDCALL, and the device stays in
    // DEVICENOTRESET until the third reset succeeds.
    rec->FailResets(2);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    params.BackBufferWidth = 16;
    EXPECT_EQ(dev->Reset(&params), D3D_OK);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
    // A good reset clears FOGENABLE back to 0 and sizes the viewport from the new 16-wide back
    // buffer; all four Reset calls are logged, the refused ones included.
    DWORD v = 1;
    dev->GetRenderState(D3DRS_FOGENABLE, &v);
    EXPECT_EQ(v, 0u);
    D3DVIEWPORT8 vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 16u);
    EXPECT_EQ(rec->Count("Reset"), 4u);

    // Scripted cooperative results are returned one per call, and once the script runs out the
    // device answers from its real state, here D3D_OK.
    rec->cooperativeScript = {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET};
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(dev->TestCooperativeLevel(), D3D_OK);
}

TEST_F(RecordingTest, CallsAreKeptWithTheirArguments) {
    Create();
    // Calls logged during creation are dropped so calls[0] is the Clear below.
    rec->calls.clear();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF112233, 1.0f, 0);
    dev->BeginScene();
    dev->EndScene();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(rec->Names(), (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "Present"}));
    const auto& clear = rec->calls[0];
    // Arguments are kept as DWORDs: flags 3 is TARGET|ZBUFFER, and the float 1.0f is kept as its
    // bit pattern 0x3F800000.
    EXPECT_EQ(clear.args[2], 3u);
    EXPECT_EQ(clear.args[3], 0xFF112233u);
    EXPECT_EQ(clear.args[4], 0x3F800000u);  // 1.0f
    // The colour lands in the back buffer's memory.
    platform::Image img;
    ASSERT_TRUE(platform::ReadBackBuffer(dev, img));
    // Pixel (7,3) is the bottom-right corner of the 8x4 buffer, so the full clear reached the last
    // pixel.
    EXPECT_EQ(img.At(7, 3), 0xFF112233u);
    EXPECT_EQ(dev->BeginScene(), D3D_OK);
    // A second BeginScene without an EndScene between them is refused.
    EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
}

// A clear of rectangles colours only their part inside the viewport, in the back buffer's
// format.
TEST_F(RecordingTest, ClearedRectanglesStayInsideTheViewport) {
    // Each format gets a fresh device, which is released and nulled at the end of the pass so
    // TearDown does not release it a second time.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
        params.BackBufferFormat = format;
        Create();
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        // The viewport covers columns 1..6 and rows 0..2.
        D3DVIEWPORT8 vp{1, 0, 6, 3, 0.0f, 1.0f};
        ASSERT_EQ(dev->SetViewport(&vp), D3D_OK);
        // The first rectangle clips to column 1, rows 0..1, and the second clips to columns 4..6,
        // rows 1..2; row 3 lies below the viewport, which gives the pattern below.
        const D3DRECT rects[] = {{-5, -5, 2, 2}, {4, 1, 20, 20}};
        dev->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        platform::Image img;
        ASSERT_TRUE(platform::ReadBackBuffer(dev, img));
        std::string rows;
        for (int y = 0; y < 4; ++y, rows += '|')
            for (int x = 0; x < 8; ++x) rows += img.At(x, y) == 0xFFFFFFFFu ? '#' : img.At(x, y) == 0xFF000000u ? '.' : '?';
        EXPECT_EQ(rows, ".#......|.#..###.|....###.|........|") << format;
        dev->Release();
        dev = nullptr;
    }
}

// Locks and draws never reach outside a buffer.
TEST_F(RecordingTest, BuffersRefuseOutOfRangeUse) {
    Create();
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    // The vertex buffer holds three 24-byte vertices (72 bytes), and the index buffer holds five
    // triangles of three 16-bit indices (30 bytes).
    ASSERT_EQ(dev->CreateVertexBuffer(3 * 24, 0, 0x142, D3DPOOL_MANAGED, &vb), D3D_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(5 * 3 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    D3DINDEXBUFFER_DESC id;
    ib->GetDesc(&id);
    EXPECT_EQ(id.Size, 30u);
    BYTE* p = nullptr;
    // A lock starting at byte 72 lies past the end and is refused, while 24 plus 48 ends exactly
    // at 72 and is accepted.
    EXPECT_EQ(vb->Lock(72, 1, &p, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vb->Lock(24, 48, &p, 0), D3D_OK);
    vb->Unlock();
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    auto* idx = reinterpret_cast<WORD*>(p);
    // Indices cycle 0,1,2, but the last one is set to 3, one past the three vertices.
    for (int i = 0; i < 15; ++i) idx[i] = static_cast<WORD>(i % 3);
    idx[14] = 3;
    ib->Unlock();
    dev->SetVertexShader(0x142);
    dev->SetStreamSource(0, vb, 24);
    dev->SetIndices(ib, 0);
    // Four triangles read indices 0..11, all below 3; five triangles, or four starting at index 3,
    // reach the bad index 14 and are refused.
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 4), D3D_OK);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 5), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 3, 4), D3DERR_INVALIDCALL);
    // Starting at vertex 1, one triangle needs vertices 1..3, which runs past the three-vertex
    // buffer.
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    vb->Release();
    ib->Release();
}

TEST_F(RecordingTest, TexturesHaveMipChainsAndLockableLevels) {
    Create();
    IDirect3DTexture8* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 2, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &tex), D3D_OK);
    // With 0 levels requested the full chain is built, each side halving but never falling below
    // 1, so level index 4 is out of range.
    EXPECT_EQ(tex->GetLevelCount(), 4u);  // 8x2, 4x1, 2x1, 1x1
    D3DSURFACE_DESC d;
    ASSERT_EQ(tex->GetLevelDesc(2, &d), D3D_OK);
    EXPECT_EQ(d.Width, 2u);
    EXPECT_EQ(d.Height, 1u);
    EXPECT_EQ(tex->GetLevelDesc(4, &d), D3DERR_INVALIDCALL);
    D3DLOCKED_RECT lr;
    RECT outside{6, 0, 9, 2};
    // The rectangle's right edge 9 passes the level width of 8.
    EXPECT_EQ(tex->LockRect(0, &lr, &outside, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // The pitch is 8 pixels of 2-byte R5G6B5, so 16.
    EXPECT_EQ(lr.Pitch, 16);
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    tex->UnlockRect(0);
    // A level surface keeps its texture alive.
    IDirect3DSurface8* level = nullptr;
    // The surface holds its own reference, so releasing the texture first must leave level 1 (4
    // wide) readable.
    tex->GetSurfaceLevel(1, &level);
    tex->Release();
    ASSERT_EQ(level->GetDesc(&d), D3D_OK);
    EXPECT_EQ(d.Width, 4u);
    level->Release();
    // Render-target usage in the managed pool is refused.
    EXPECT_EQ(dev->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &tex),
              D3DERR_INVALIDCALL);
}

}  // namespace
