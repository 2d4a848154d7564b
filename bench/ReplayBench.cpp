// Stretches of the sample game played through kvreplay, as the tests' replays play them: the
// battle ground (map02: the hero's combos, the enemies, their effects and the battle display)
// and the town. Each run is a process of its own, so its processor time counts every thread
// (the renderer's too); it is reported per tick, with the ticks per second, once with one
// rendering thread (LP_NUM_THREADS=0, what the game itself asks for unless told otherwise) and
// once with a rendering thread per core (the renderer's own default). Every frame is drawn, as
// in play; the tests' runs leave out the frames whose pictures nobody reads, and so does the
// battle ground "unseen" here. The battle ground "window" plays in a window on the display (run
// the benchmarks under xvfb-run without one), as a player sees it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/SampleGame.h"

extern char** environ;

namespace {

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

namespace {

struct Stretch {
    const char* replay;  // a folder of tests/e2e/replays
    unsigned ticks;
    std::vector<std::string> options;
};

const Stretch kBattle{"battle-level-up", 1380, {"--save", "0:32"}};
const Stretch kTown{"town-walk", 1620, {}};

// How a run shows its frames: every one drawn unseen, only those whose pictures are read
// (as the tests run), or in a window on the display at the speed of play.
enum class Frames { kEvery, kRead, kWindow };

// Runs kvreplay once; false when it failed. Adds its processor and wall seconds.
bool Play(const Stretch& s, bool oneThread, Frames frames, double& cpu, double& wall) {
    const std::string replay = std::string(KV_SOURCE_DIR) + "/tests/e2e/replays/" + s.replay + "/input.txt";
    std::vector<std::string> args = {KV_BINARY_DIR "/kvreplay", kvbench::SampleGameFolder(), "--ticks",
                                     std::to_string(s.ticks), "--input", replay};
    args.insert(args.end(), s.options.begin(), s.options.end());
    if (frames == Frames::kEvery) args.emplace_back("--draw-every-frame");
    if (frames == Frames::kWindow) args.emplace_back("--window");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    if (frames != Frames::kWindow) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    env.emplace_back("LP_NUM_THREADS=" + std::to_string(oneThread ? 0u : std::max(1u, std::thread::hardware_concurrency())));
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("LP_NUM_THREADS=", 0) != 0 && v.rfind("SDL_VIDEODRIVER=", 0) != 0) env.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const double start = WallSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    rusage used{};
    if (wait4(pid, &status, 0, &used) != pid) return false;
    wall += WallSeconds() - start;
    cpu += static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Run(benchmark::State& state, const Stretch& s, bool oneThread, Frames frames = Frames::kEvery) {
    if (frames == Frames::kWindow && !std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (xvfb-run -a build/bench/kv_bench ...)");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        if (!Play(s, oneThread, frames, cpu, wall)) {
            state.SkipWithError("kvreplay failed");
            return;
        }
    }
    const double ticks = static_cast<double>(s.ticks) * static_cast<double>(state.iterations());
    // Start-up (about a fifth of a second) is counted in with the ticks.
    state.counters["cpu_ms_per_tick"] = cpu * 1000.0 / ticks;
    state.counters["ticks_per_s"] = ticks / wall;
    state.counters["times_real_time"] = ticks / wall / 60.0;
    // In a window the ticks keep the speed of play, so this is the share of one core the game
    // takes there (start-up included).
    if (frames == Frames::kWindow) state.counters["share_of_one_core"] = cpu / wall;
}

void BM_ReplayBattleGround(benchmark::State& state) { Run(state, kBattle, state.range(0) != 0); }
void BM_ReplayTown(benchmark::State& state) { Run(state, kTown, state.range(0) != 0); }
void BM_ReplayBattleGroundUnseen(benchmark::State& state) { Run(state, kBattle, true, Frames::kRead); }
void BM_ReplayBattleGroundWindow(benchmark::State& state) { Run(state, kBattle, true, Frames::kWindow); }

BENCHMARK(BM_ReplayBattleGround)->ArgName("one_render_thread")->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplayTown)->ArgName("one_render_thread")->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplayBattleGroundUnseen)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReplayBattleGroundWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
