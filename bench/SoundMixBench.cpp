// The sound mixer's cost per second of output: 32 pack sounds of mixed formats and rates
// playing in loops, with and without one Ogg Vorbis stream refilled by its decoder thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound_testing.h"
#include "platform/win32_thread.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "tools/BinaryWriter.h"
#include "tools/OggWriter.h"
#include "tools/PseWriter.h"

namespace {

// The members are destroyed in reverse order of declaration: the sounds go first, then the device,
// then the hand-driven output it plays through.
struct Scene {
    std::string dir;
    platform::SoundByHand hand;
    TDSound8 sound;
    std::vector<TCountedPtr<TSound8>> sounds;

    explicit Scene(bool withStream) {
        char pattern[] = "/tmp/kvbench-sound-XXXXXX";
        dir = mkdtemp(pattern);
        std::vector<kvtools::PseSound> pack;
        for (int i = 0; i < 32; ++i) {
            kvtools::PseSound s;
            s.name = "s" + std::to_string(i);
            // The settings cycle by index. Channels alternate 1 and 2, the rate cycles 44100,
            // 22050, 32000, and every fourth sound is 8-bit. For example, i = 3 gives 2 channels,
            // 44100 Hz and 8 bits.
            s.channels = static_cast<std::uint16_t>(1 + i % 2);
            s.rate = i % 3 == 0 ? 44100 : (i % 3 == 1 ? 22050 : 32000);
            s.bits = i % 4 == 3 ? 8 : 16;
            const auto tone = kvtools::SineTone(s.channels, static_cast<long>(s.rate), s.rate, 220.0 + 10 * i, 1000.0);
            if (s.bits == 16) {
                s.samples = kvtools::Pcm16Bytes(tone);
            } else {
                // Each signed 16-bit sample becomes unsigned 8-bit: divide by 256, then add 128.
                // For example, 1000 becomes 131 and -1000 becomes 125, since the division
                // truncates toward zero.
                for (std::int16_t v : tone) s.samples.push_back(static_cast<std::uint8_t>(128 + v / 256));
            }
            pack.push_back(std::move(s));
        }
        kvtools::WriteFileBytes(dir + "/se.pse", kvtools::BuildPse(pack));
        sound.SetPseFolder(dir + "/");
        sound.SetOggFolder(dir + "/");
        sound.Init(nullptr);
        for (int i = 0; i < 32; ++i) {
            sounds.push_back(sound.CreateSound("se.pse/s" + std::to_string(i), 0));
            sounds.back()->SetLoop(true);
            // The volume falls from -600 to -1220 across the 32 sounds, and the pan steps from
            // -3000 to 3200, so every sound differs.
            sounds.back()->SetVolume(-600 - 20 * i);
            sounds.back()->SetPan(-3000 + 200 * i);
            sounds.back()->Play();
        }
        if (withStream) {
            kvtools::OggMusic music;
            music.samples = kvtools::SineTone(2, 44100, 44100 * 5, 330.0, 6000.0);
            kvtools::WriteOggVorbis(dir + "/bgm.ogg", music);
            sounds.push_back(sound.CreateSound("bgm.ogg", 2));
            sounds.back()->SetLoop(true);
            sounds.back()->Play();
        }
    }
    // The sounds are released first, while their files are still there, and only then is the
    // folder deleted.
    ~Scene() {
        sounds.clear();
        std::filesystem::remove_all(dir);
    }

    // One second of output, in the steps an output device asks for.
    void MixOneSecond() {
        // 44100 frames in steps of 1024 makes 43 full steps (44032 frames) and a last step of 68.
        constexpr DWORD kStep = 1024;
        for (DWORD done = 0; done < 44100; done += kStep) {
            benchmark::DoNotOptimize(hand.Advance(std::min<DWORD>(kStep, 44100 - done)));
            // Waiting for the threads to go idle after each step puts the stream's decoder refills
            // inside the measured time.
            platform::WaitThreadsIdle();
        }
    }
};

void BM_MixSecond(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) scene.MixOneSecond();
    state.SetLabel(state.range(0) ? "32 buffers + 1 Ogg stream" : "32 buffers");
    // The iteration count as a rate over real time gives seconds of output mixed per second of
    // wall time.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
