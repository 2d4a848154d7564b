// Frame times of the OpenGL drawing device: many small textured quads (the 2D layer) and one
// large indexed mesh (the 3D layer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d8.h"
#include "platform/d3dx8math.h"
#include "platform/win32.h"

namespace {

// A vertex already in screen pixels, rhw 1, with a diffuse and a specular colour and one texture
// coordinate pair.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};
// An untransformed vertex with one colour and one texture coordinate pair, shared by both mesh
// benchmarks as their stride.
struct MeshVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

// One device on a 640 x 480 window for the whole run.
struct Device {
    Device() {
        // The last argument 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvBench";
        // The class only runs DefWindowProcA, so the window handles no message itself.
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "KvBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = window;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        if (d3d) d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &dev);
        // Without a device the textures stay null; every benchmark then skips with an error and
        // the destructor releases only what exists.
        if (!dev) return;
        dev->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        D3DLOCKED_RECT lr;
        texture->LockRect(0, &lr, nullptr, 0);
        auto* px = static_cast<DWORD*>(lr.pBits);
        // The top byte fixes alpha at 0x80, about half, so the sprites blend; the colour bits are
        // the low 24 bits of the index times a constant, so neighbouring texels differ (index 0 is
        // black).
        for (int i = 0; i < 32 * 32; ++i) px[i] = 0x80000000u | static_cast<DWORD>(i * 2654435761u & 0xFFFFFF);
        texture->UnlockRect(0);
        // The ground's kind of texture: colours without alpha.
        dev->CreateTexture(32, 32, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &opaqueTexture);
        opaqueTexture->LockRect(0, &lr, nullptr, 0);
        px = static_cast<DWORD*>(lr.pBits);
        for (int i = 0; i < 32 * 32; ++i) px[i] = static_cast<DWORD>(i * 2654435761u & 0xFFFFFF);
        opaqueTexture->UnlockRect(0);
    }
    // Releases the textures before their device, the device before the Direct3D object, then the
    // window.
    ~Device() {
        if (texture) texture->Release();
        if (opaqueTexture) opaqueTexture->Release();
        if (dev) dev->Release();
        if (d3d) d3d->Release();
        DestroyWindow(window);
    }
    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* dev = nullptr;
    IDirect3DTexture8* texture = nullptr;
    IDirect3DTexture8* opaqueTexture = nullptr;
};

// Built on first call by whichever benchmark runs first, then shared by all and destroyed at exit.
Device& Shared() {
    static Device d;
    return d;
}

void BM_Frame2000Sprites(benchmark::State& state) {
    IDirect3DDevice8* dev = Shared().dev;
    if (!dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // Two triangles over the corners in the order top-left, top-right, bottom-left, bottom-right.
    static const WORD idx[6] = {0, 1, 2, 1, 3, 2};
    for (auto _ : state) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        dev->BeginScene();
        // Depth off and source-alpha blending, so every sprite blends over what lies below.
        dev->SetRenderState(D3DRS_ZENABLE, FALSE);
        dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        dev->SetTexture(0, Shared().texture);
        dev->SetVertexShader(0x1C4);
        for (int i = 0; i < 2000; ++i) {
            // The moduli 608 and 448 are the screen less the 32-pixel quad, keeping each quad on
            // screen; example i = 20 gives x = 740 % 608 - 0.5 = 131.5.
            float x = static_cast<float>((i * 37) % 608) - 0.5f, y = static_cast<float>((i * 53) % 448) - 0.5f;
            ScreenVertex v[4] = {{x, y, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                                 {x + 32, y, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1, 0},
                                 {x, y + 32, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1},
                                 {x + 32, y + 32, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1, 1}};
            // One user-pointer draw per quad: 2000 small draw calls a frame.
            dev->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, idx, D3DFMT_INDEX16, v, sizeof(ScreenVertex));
        }
        dev->EndScene();
        // Presenting inside the loop puts the buffer swap in the timing.
        dev->Present(nullptr, nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_Frame2000Sprites)->Unit(benchmark::kMillisecond);

// The camera of the 3D layer's frames, looking down on the origin.
void SceneCamera(D3DXMATRIX& view, D3DXMATRIX& proj) {
    // Eye at (0, 6, -8) looking at the origin with y up; 45-degree view, 4:3 aspect, depth from
    // 0.5 to 100.
    D3DXVECTOR3 eye(0, 6, -8), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 4, 640.0f / 480.0f, 0.5f, 100.0f);
}

// Starts a frame of the 3D layer: cleared, depth tested, fogged, with the game's alpha test
// (the device builder's default: pixels of alpha 0 left out) when asked for.
void BeginMeshFrame(IDirect3DDevice8* dev, const D3DXMATRIX& view, const D3DXMATRIX& proj, bool alphaTest) {
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    dev->BeginScene();
    dev->SetRenderState(D3DRS_ZENABLE, TRUE);
    dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // With the test on, only pixels whose alpha equals 0 are dropped.
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
    dev->SetRenderState(D3DRS_ALPHAREF, 0);
    // Linear vertex fog is on in every mesh frame, so its cost is part of the timing.
    dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    dev->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    dev->SetTransform(D3DTS_VIEW, &view);
    dev->SetTransform(D3DTS_PROJECTION, &proj);
    dev->SetVertexShader(0x142);
}

void EndFrame(IDirect3DDevice8* dev) {
    // The sprite frame never sets the alpha test, so it is turned off here rather than left to
    // that frame.
    dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    dev->EndScene();
    dev->Present(nullptr, nullptr, nullptr, nullptr);
}

// Argument: the game's alpha test on (1) or off (0); the texture has no alpha and the
// vertices are opaque, so the test passes every pixel.
void BM_Frame20kTriangleMesh(benchmark::State& state) {
    IDirect3DDevice8* dev = Shared().dev;
    if (!dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // A 100 x 100 grid of quads rippled into a hill: 20000 triangles.
    const int n = 100;
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    // 101 x 101 = 10201 vertices, under the 65536 that 16-bit indices can address.
    dev->CreateVertexBuffer((n + 1) * (n + 1) * sizeof(MeshVertex), 0, 0x142, D3DPOOL_MANAGED, &vb);
    // 60000 indices of 2 bytes each.
    dev->CreateIndexBuffer(n * n * 6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    auto* v = reinterpret_cast<MeshVertex*>(p);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            // x runs 0 to 100, so fx spans -5 to 5 in steps of 0.1; the height sin(fx)cos(fz)
            // stays within -1 to 1, and the texture repeats ten times across; x = z = 50 gives the
            // origin.
            float fx = x / 10.0f - 5, fz = z / 10.0f - 5;
            v[z * (n + 1) + x] = {fx, std::sin(fx) * std::cos(fz), fz, 0xFFC0A080, x / 10.0f, z / 10.0f};
        }
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    auto* idx = reinterpret_cast<WORD*>(p);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // a is a cell's corner, b its right neighbour, c the corner a row below, d the
            // diagonal; cell (0, 0) gives 0, 1, 101, 102 and the triangles (0, 101, 1) and (1,
            // 101, 102).
            WORD a = static_cast<WORD>(z * (n + 1) + x), b = static_cast<WORD>(a + 1), c = static_cast<WORD>(a + n + 1),
                 d = static_cast<WORD>(c + 1);
            WORD quad[6] = {a, c, b, b, c, d};
            for (WORD q : quad) *idx++ = q;
        }
    ib->Unlock();
    D3DXMATRIX world, view, proj;
    D3DXMatrixIdentity(&world);
    SceneCamera(view, proj);
    for (auto _ : state) {
        // The argument picks whether the alpha test is on.
        BeginMeshFrame(dev, view, proj, state.range(0) != 0);
        dev->SetTransform(D3DTS_WORLD, &world);
        dev->SetTexture(0, Shared().opaqueTexture);
        dev->SetStreamSource(0, vb, sizeof(MeshVertex));
        dev->SetIndices(ib, 0);
        // Indices may span all 10201 vertices, and 20000 triangles are drawn from index 0.
        dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, (n + 1) * (n + 1), 0, n * n * 2);
        EndFrame(dev);
    }
    // Unbinds the buffers and texture so the device holds no reference when they are released.
    dev->SetStreamSource(0, nullptr, 0);
    dev->SetIndices(nullptr, 0);
    dev->SetTexture(0, nullptr);
    vb->Release();
    ib->Release();
}
BENCHMARK(BM_Frame20kTriangleMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The cost of a draw itself: 300 small boxes (12 triangles, a few pixels each), each under
// its own world matrix, as the characters and shadows of the battle ground are drawn.
void BM_Frame300MovedBoxes(benchmark::State& state) {
    IDirect3DDevice8* dev = Shared().dev;
    if (!dev) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    dev->CreateVertexBuffer(8 * sizeof(MeshVertex), 0, 0x142, D3DPOOL_MANAGED, &vb);
    dev->CreateIndexBuffer(36 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
    BYTE* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    auto* v = reinterpret_cast<MeshVertex*>(p);
    // Bits 0, 1 and 2 of i pick x, y and z as plus or minus 0.1, giving a box of side 0.2; i = 5
    // gives (0.1, -0.1, 0.1).
    for (int i = 0; i < 8; ++i)
        v[i] = {(i & 1) ? 0.1f : -0.1f, (i & 2) ? 0.1f : -0.1f, (i & 4) ? 0.1f : -0.1f, 0xFFC08040, 0, 0};
    vb->Unlock();
    // Two triangles on each of the six faces: 36 indices, 12 triangles.
    static const WORD box[36] = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                                 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, box, sizeof box);
    ib->Unlock();
    D3DXMATRIX view, proj;
    SceneCamera(view, proj);
    for (auto _ : state) {
        BeginMeshFrame(dev, view, proj, true);
        // No texture, so the boxes show their vertex colour.
        dev->SetTexture(0, nullptr);
        dev->SetStreamSource(0, vb, sizeof(MeshVertex));
        dev->SetIndices(ib, 0);
        for (int i = 0; i < 300; ++i) {
            D3DXMATRIX world;
            // A grid of 20 columns and 15 rows spaced 0.4 apart: i = 0 sits at (-4, 0, -3), i =
            // 299 at (3.6, 0, 2.6).
            D3DXMatrixTranslation(&world, static_cast<float>(i % 20) * 0.4f - 4, 0, static_cast<float>(i / 20) * 0.4f - 3);
            dev->SetTransform(D3DTS_WORLD, &world);
            // One matrix change and one draw per box, so the per-draw cost dominates over the few
            // pixels drawn.
            dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 0, 12);
        }
        EndFrame(dev);
    }
    dev->SetStreamSource(0, nullptr, 0);
    dev->SetIndices(nullptr, 0);
    vb->Release();
    ib->Release();
}
BENCHMARK(BM_Frame300MovedBoxes)->Unit(benchmark::kMillisecond);
