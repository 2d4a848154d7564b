// From nothing to the first frame of the title on the OpenGL device: the game window is made,
// its start-up runs every step (tables, sound, device, the title's pictures and sound sets)
// over the sample game built from content/, and the title draws its first frame. The fixed
// sleeps on the way (500 ms before the window shows, the device's second of processor-clock
// probing) are counted, not slept: "sleeps_ms" reports them per start.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "platform/testing.h"
#include "platform/win32_mutex.h"
#include "bench/SampleGame.h"

namespace {

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string game = kvbench::SampleGameFolder();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(game);
    platform::SetMutexFolder(game);
    DWORD slept = 0;
    platform::SetSleepHandler([&slept](DWORD ms) { slept += ms; });
    bool drawn = true;
    for (auto _ : state) {
        TGameWnd wnd(0, "KvStartBench", "start", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0);
        wnd.Create();
        wnd.OnInit();
        if (!wnd.GetTop()) drawn = false;
        else wnd.GetTop()->Draw();
        state.PauseTiming();
        wnd.OnExit();
        DestroyWindow(wnd.GetHandle());
        UnregisterClassA("KvStartBench", nullptr);
        state.ResumeTiming();
    }
    platform::SetSleepHandler({});
    platform::SetMutexFolder("");
    std::filesystem::current_path(before);
    if (!drawn) state.SkipWithError("the start-up made no title");
    state.counters["sleeps_ms"] = static_cast<double>(slept) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
