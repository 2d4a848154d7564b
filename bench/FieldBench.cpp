// The field's per-tick work on a map of 32768 triangles (a 256 x 256 wavy ground in cells of
// 16): 32 bodies settled by the collision mesh's grid query, and the area grid's step as the
// eye walks across its cells.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCollisionMesh.h"
#include "MainCode/Field/TMeshAreaManager.h"
#include "platform/win32.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "tools/BinaryWriter.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/MeshWriter.h"

namespace {

// A ground of 128 x 128 squares over 256 x 256 units, rolling gently in y.
TMeshFileData WavyGround() {
    // Builds a 129 x 129 grid of 16641 vertices, which fits the 16-bit face indices. x and z run
    // from -128 to 128 in steps of 2. The height is sin(0.1x)·cos(0.07z), so it stays within [-1,
    // 1].
    TMeshFileData d;
    d.name = "ground";
    d.materials.push_back(kvtools::MakeMaterial("ground", 0.1f, 0.5f, 0.1f, 1));
    constexpr int n = 128;
    std::vector<kvtools::MeshVertex> v;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) * 2 - 128, fz = static_cast<float>(z) * 2 - 128;
            v.push_back({fx, std::sin(fx * 0.1f) * std::cos(fz * 0.07f), fz});
        }
    kvtools::AddKey(d, v);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Corners of one square: for z = 1 and x = 0, a = 129, b = 130, c = 258 and e = 259.
            // Two faces per square gives 128 · 128 · 2 = 32768 triangles.
            const auto a = static_cast<std::uint16_t>(z * (n + 1) + x);
            const auto b = static_cast<std::uint16_t>(a + 1), c = static_cast<std::uint16_t>(a + n + 1),
                       e = static_cast<std::uint16_t>(c + 1);
            kvtools::AddFace(d, a, c, b, 0);
            kvtools::AddFace(d, b, c, e, 0);
        }
    return d;
}

struct Field {
    // The same mesh data feeds two consumers. The collision mesh is built straight from memory in
    // cells of 16, and the area grid loads it as ground.msh from a temp folder. The device is
    // shared with the other benches and is only terminated when this object started it.
    Field() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        TD3D8* d3d = TD3D8::GetInstance();
        if (!d3d->IsInitialized()) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "KvFieldBench";
            RegisterClassExA(&wc);
            window = CreateWindowExA(0, "KvFieldBench", "bench", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                     nullptr);
            owner = d3d->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(window, 640, 480)),
                              D3D_SDK_VERSION, "", "InitLog.txt");
        }
        ready = d3d->IsInitialized();
        if (!ready) return;
        const TMeshFileData data = WavyGround();
        collision.Build(TMesh8::FromData(data), 16, 16);
        folder = std::filesystem::temp_directory_path() / ("kv_field_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        kvtools::WriteFileBytes((folder / "ground.msh").string(), kvtools::BuildMesh(data));
        // The mesh path must point at the temp folder before Init so that the relative name
        // "ground.msh" resolves.
        TMesh8::SetMeshPath(folder.string() + "/");
        area = std::make_unique<TMeshAreaManager>();
        area->Init("ground.msh", 16, 16, root.Get(), "TMeshAreaManager");
    }
    // The area grid is released before its file is deleted and before the device it drew with is
    // terminated.
    ~Field() {
        area.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
        if (owner) TD3D8::GetInstance()->Terminate();
        if (window) DestroyWindow(window);
    }
    HWND window = nullptr;
    bool owner = false;
    bool ready = false;
    TCollisionMesh collision;
    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    std::unique_ptr<TMeshAreaManager> area;
    std::filesystem::path folder;
};

Field& TheField() {
    static Field field;
    return field;
}

void BM_CollisionQuery32Bodies(benchmark::State& state) {
    Field& f = TheField();
    if (!f.ready) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) {
            // The points come from i·7 and i·13 taken mod 200, shifted by -100, so they stay
            // within [-100, 99] on a ground that spans ±128. For example, i = 31 gives (-83, 0.2,
            // -97).
            D3DXVECTOR3 p(static_cast<float>(i * 7 % 200) - 100, 0.2f, static_cast<float>(i * 13 % 200) - 100);
            float h;
            bool found, wall, ground, ceiling;
            D3DXVECTOR3 n;
            int code;
            f.collision.Query(&p, 0.5f, &h, &found, &wall, &ground, &ceiling, &n, &code);
            // p is passed to Query by pointer, and marking it as used keeps the query's work from
            // being discarded.
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * 32);
}

void BM_AreaGridUpdateWalking(benchmark::State& state) {
    Field& f = TheField();
    if (!f.ready) {
        state.SkipWithError("no device");
        return;
    }
    // The eye sweeps from x = -100 to 100 in 0.5 steps, 400 iterations per pass, then wraps. It
    // always looks toward +z, so it keeps crossing area cells.
    float x = -100;
    for (auto _ : state) {
        const D3DXVECTOR3 eye(x, 5, 0), target(x, 0, 5);
        f.area->Update(&eye, &target);
        x += 0.5f;
        if (x > 100) x = -100;
    }
}

BENCHMARK(BM_CollisionQuery32Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaGridUpdateWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
