// Queueing and flushing 500 mesh instances through the render presets on the OpenGL device:
// copies of one box (shared geometry, the default material-colour drawer), spread over a
// grid, opaque and blended.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/ShapeGenerators.h"

namespace {

// Unlike the other benches, this one always initialises the device and always terminates it in its
// destructor. ready records whether Init succeeded.
struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvMeshBench";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "KvMeshBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ready = TD3D8::GetInstance()->Init(
            TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)), D3D_SDK_VERSION, "",
            "InitLog.txt");
        camera.SetProjection(0.1f, 100, 60, 640, 480);
    }
    ~Scene() {
        // The meshes are released before Terminate, while the device they were created on is still
        // alive.
        meshes.clear();
        TD3D8::GetInstance()->Terminate();
        DestroyWindow(window);
    }
    // Every mesh is a copy of one box. With blended set, the odd indices switch to preset 2000, so
    // 250 of 500 are blended.
    void Fill(int count, bool blended) {
        meshes.clear();
        worlds.clear();
        const TMesh8 box = TMesh8::FromData(kvtools::MakeBox("box", 0.5f, 0.5f, 0.5f, {0.8f, 0.4f, 0.2f, 1}));
        meshes.assign(static_cast<std::size_t>(count), box);
        for (int i = 0; i < count; ++i) {
            if (blended && i % 2) meshes[static_cast<std::size_t>(i)].SetMaterialPreset(2000);
            D3DXMATRIX m;
            // Placement uses 25 columns (x from -12 to 12), 20 rows (y from -10 to 9) and depths
            // 20 to 26. Since 500 = 25 · 20, each cell holds exactly one mesh.
            D3DXMatrixTranslation(&m, static_cast<float>(i % 25) - 12, static_cast<float>(i / 25 % 20) - 10,
                                  20 + static_cast<float>(i % 7));
            worlds.push_back(m);
        }
    }
    HWND window = nullptr;
    bool ready = false;
    TCamera8 camera;
    std::vector<TMesh8> meshes;
    std::vector<D3DXMATRIX> worlds;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void QueueAndFlush(benchmark::State& state, bool blended, bool flush) {
    Scene& s = TheScene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // The scene is refilled outside the timing loop, so the box copies and their matrices are not
    // counted in the timing.
    s.Fill(500, blended);
    TD3D8* d3d = TD3D8::GetInstance();
    for (auto _ : state) {
        d3d->Clear(0xFF000000, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        for (std::size_t i = 0; i < s.meshes.size(); ++i) s.meshes[i].QueueDraw(s.worlds[i], &s.camera);
        // Without a flush, presets 1200 and 2000 are emptied instead, so queued entries do not
        // pile up from one iteration to the next.
        if (flush) {
            TRenderPresetManager8::FlushAll();
        } else {
            // Queueing alone: the entries are dropped unseen.
            for (std::uint16_t code : {1200, 2000}) TRenderPresetManager8::GetPreset(code)->Clear();
        }
        d3d->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}

void BM_Queue500Meshes(benchmark::State& state) { QueueAndFlush(state, false, false); }
void BM_QueueAndFlush500OpaqueMeshes(benchmark::State& state) { QueueAndFlush(state, false, true); }
void BM_QueueAndFlush500MixedMeshes(benchmark::State& state) { QueueAndFlush(state, true, true); }

BENCHMARK(BM_Queue500Meshes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueueAndFlush500OpaqueMeshes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueAndFlush500MixedMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
