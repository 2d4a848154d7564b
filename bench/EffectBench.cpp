// 500 live effects of the catalogue on the OpenGL device: one tick of the effect manager, and
// one frame that queues the scene's frame tree and flushes the render presets. The mix holds
// particles, jittering particles, looping models, standing meshes, shots and arrows; effects
// that end during a run are replaced at once, so every iteration starts with 500.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/GameBuild.h"

namespace {

constexpr std::size_t kLive = 500;
// Long-lived members of the catalogue: thunder particles, a looping tornado, waiting ice,
// slow sparks, arrows, a plain shot, a ring model and the ice field.
constexpr int kIds[] = {122, 123, 706, 910, 1001, 800, 117, 707, 902, 703};

class BenchScene : public TFieldScene {
public:
    BenchScene(TFrame8* root, TEffectManager* effects) : TFieldScene(root, effects) {
        camera_ = TCountedPtr<TCamera>(new TCamera(0, root, cameraTarget_.Get(), nullptr));
    }
    bool Update() override { return true; }
    void Draw() override {}
    void SetupPlayer() override {}
};

struct World {
    World() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "KvEffectBench";
        RegisterClassExA(&wc);
        window = CreateWindowExA(0, "KvEffectBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                 nullptr);
        ready = TD3D8::GetInstance()->Init(
            TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)), D3D_SDK_VERSION, "",
            "InitLog.txt");
        if (!ready) return;
        // The sample game built from its sources.
        folder = (std::filesystem::temp_directory_path() / "kv_effect_bench").string();
        ready = kvtools::BuildGameFolder(std::string(KV_SOURCE_DIR) + "/content", folder, "bench").Ok();
        TMesh8::SetMeshPath(folder + "/data/msh06/");
        TFrame8::SetFramePath(folder + "/data/frm06/");
        TTexture8::SetFolder(folder + "/data/ptx06/");
        TEffect::SetFolder("effect/");
        root = CreateFrame("Scene");
        manager = new TEffectManager;
        scene = new BenchScene(root.Get(), manager);
        TFrame8* eye = scene->GetCamera()->GetCameraFrame();
        eye->SetPositionXYZ(0, 6, -18);
        eye->LookAtPoint(nullptr, D3DXVECTOR3(0, 1, 0), 12);
        camera.SetProjection(0.1f, 100, 45, 640, 480);
        camera.SetViewFrame(eye);
    }
    ~World() {
        if (manager) manager->Clear();
        delete scene;
        delete manager;
        root = TCountedPtr<TFrame8>();
        TD3D8::GetInstance()->Terminate();
        DestroyWindow(window);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    // Spawns until kLive effects are live, spread over a grid in front of the camera.
    void TopUp() {
        const float white[4] = {1, 1, 1, 1};
        const D3DXVECTOR3 forward(0, 0, 1), unit(1, 1, 1);
        while (manager->GetLiveCount() < kLive) {
            const int n = spawned++;
            const D3DXVECTOR3 at(static_cast<float>(n % 20) - 10, 0, static_cast<float>(n / 20 % 25));
            manager->Spawn(kIds[n % std::size(kIds)], &at, &forward, root.Get(), scene, white, &unit);
        }
    }

    HWND window = nullptr;
    bool ready = false;
    std::string folder;
    TCountedPtr<TFrame8> root;
    TEffectManager* manager = nullptr;
    BenchScene* scene = nullptr;
    TCamera8 camera;
    int spawned = 0;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_EffectTick500(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("no OpenGL device or effect files");
        return;
    }
    w.TopUp();
    const int before = w.spawned;
    for (auto _ : state) {
        w.TopUp();
        w.manager->Update();
    }
    state.counters["respawned_per_tick"] =
        benchmark::Counter(static_cast<double>(w.spawned - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLive));
}

void BM_EffectFrame500(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ready) {
        state.SkipWithError("no OpenGL device or effect files");
        return;
    }
    w.TopUp();
    for (int i = 0; i < 30; ++i) w.manager->Update();  // mid-flight
    w.TopUp();
    TD3D8* d3d = TD3D8::GetInstance();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (auto _ : state) {
        d3d->Clear(0xFF000000, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        d3d->ApplyDefaultStates(false);
        w.root->Draw(&w.camera, &identity);
        TRenderPresetManager8::FlushAll();
        d3d->EndScene();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLive));
}

BENCHMARK(BM_EffectTick500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectFrame500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
