// A small OpenGL device on a hidden window, with helpers to draw and read pixels.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8math.h"
#include "platform/screenshot.h"
#include "platform/win32.h"

namespace kvtest {

// Vertex layout drawn with the vertex shader value 0x1C4; arrays of it are passed with stride
// sizeof(ScreenVertex), so field order and size must stay as they are.
struct ScreenVertex {  // 0x1C4
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};

// Vertex layout drawn with the vertex shader value 0x142 and passed with stride
// sizeof(MeshVertex).
struct MeshVertex {  // 0x142
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

// Float render states such as fog start take the float's bit pattern, e.g. 5.0f becomes
// 0x40A00000.
inline DWORD F2DW(float f) { return std::bit_cast<DWORD>(f); }

class GlDeviceTest : public ::testing::Test {
protected:
    // SetUp opens a 16 x 16 back buffer; tests may Close and Open other sizes.
    static constexpr UINT kSize = 16;

    void SetUp() override { Open(kSize, kSize, true); }
    void TearDown() override { Close(); }

    // The window is created without WS_VISIBLE. A failed ASSERT returns early and leaves later
    // members null, which Close tolerates.
    void Open(UINT width, UINT height, bool windowed) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvGlTest";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "KvGlTest", "gl", WS_POPUP, 0, 0, static_cast<int>(width),
                                 static_cast<int>(height), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        // params is reset and kept, so tests can pass &params to Reset.
        params = {};
        params.BackBufferWidth = width;
        params.BackBufferHeight = height;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = window;
        params.Windowed = windowed;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &dev),
                  D3D_OK);
    }

    // Releases the device before the Direct3D object, then the window; nulling every member makes
    // a second Close, as TearDown does after a test's own, do nothing.
    void Close() {
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        dev = nullptr;
        d3d = nullptr;
        if (window && IsWindow(window)) DestroyWindow(window);
        window = nullptr;
    }

    // The render states a device builder sets by default (the game's own defaults).
    void GameDefaults() {
        auto rs = [&](D3DRENDERSTATETYPE s, DWORD v) { dev->SetRenderState(s, v); };
        // With ALPHAREF 0 and NOTEQUAL below, fragments whose alpha is exactly 0 are dropped.
        rs(D3DRS_ALPHATESTENABLE, 1);
        rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        rs(D3DRS_ALPHAREF, 0);
        rs(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
        rs(D3DRS_LIGHTING, 1);
        rs(D3DRS_AMBIENT, 0);
        rs(D3DRS_COLORVERTEX, 1);
        rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
        rs(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
        rs(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        // Until a test sets argument 1 to the texture, both stage 0 arguments are diffuse, so
        // MODULATE multiplies the diffuse colour by itself.
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        // Stage 1 is disabled, so only stage 0 shapes the colour.
        dev->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        dev->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }

    // Texels blended over the screen by their alpha, without depth.
    void BlendedTexelStates() {
        // Depth is off, so these draws neither test nor write the depth buffer.
        dev->SetRenderState(D3DRS_ZENABLE, 0);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }

    // A pixel-aligned screen rectangle covering pixels [x0, x1) x [y0, y1).
    void ScreenRect(float x0, float y0, float x1, float y1, float z, D3DCOLOR c) {
        dev->SetVertexShader(0x1C4);
        DrawScreenRect(x0, y0, x1, y1, z, c);
    }
    // The same with the vertex shader set before, as the game's sprites draw: setting no state.
    void DrawScreenRect(float x0, float y0, float x1, float y1, float z, D3DCOLOR c) {
        // The half-pixel shift puts edges on pixel borders, since pixel centres sit on whole
        // coordinates: x0 = 4, x1 = 8 covers pixels 4 to 7, and texel centres land on pixel
        // centres.
        ScreenVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, z, 1, c, 0, 0, 0},
                             {x1 - 0.5f, y0 - 0.5f, z, 1, c, 0, 1, 0},
                             {x0 - 0.5f, y1 - 0.5f, z, 1, c, 0, 0, 1},
                             {x1 - 0.5f, y1 - 0.5f, z, 1, c, 0, 1, 1}};
        // Triangles 0-1-2 and 1-3-2 share one winding, clockwise on screen with y down.
        static const WORD idx[6] = {0, 1, 2, 1, 3, 2};
        ASSERT_EQ(dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, idx, D3DFMT_INDEX16, v, sizeof(ScreenVertex)),
                  D3D_OK);
    }

    platform::Image Read() {
        platform::Image img;
        // A failed read is recorded, and img is returned either way.
        EXPECT_TRUE(platform::ReadBackBuffer(dev, img));
        return img;
    }

    IDirect3DTexture8* MakeTexture(UINT w, UINT h, D3DFORMAT format, const std::vector<std::uint32_t>& argb);

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* dev = nullptr;
    D3DPRESENT_PARAMETERS params{};
};

// Channels of two colours differ by at most tolerance (alpha ignored).
::testing::AssertionResult NearRgb(std::uint32_t actual, std::uint32_t expected, int tolerance = 2);

}  // namespace kvtest
