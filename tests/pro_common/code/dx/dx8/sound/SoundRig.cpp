/*
 * Helpers for the sound tests. A hand-driven device is wrapped with a scratch folder, and output
 * is mixed in short steps that wait for the worker threads between steps. Ogg Vorbis music and
 * pack files are written into that folder, and decoded samples are returned to serve as expected
 * output.
 */
#include "SoundRig.h"

#include <algorithm>

#include "platform/win32_thread.h"

namespace soundtest {

SoundRig::SoundRig() {
    // Both folders point into the scratch folder before Init, so sounds created later load the
    // files the test writes there.
    sound.SetPseFolder(dir.Path() + "/");
    sound.SetOggFolder(dir.Path() + "/");
    sound.Init(nullptr);
}

std::vector<std::int16_t> SoundRig::Play(std::uint32_t frames) {
    std::vector<std::int16_t> out;
    // A quarter of a segment at most, so that no notification waits behind another.
    constexpr std::uint32_t kStep = 4096;
    // Waits before the first step so that threads started by earlier calls have finished their
    // work.
    platform::WaitThreadsIdle();
    while (frames > 0) {
        // For example, 10000 frames are mixed as 4096, 4096 and then 1808.
        const std::uint32_t n = std::min(frames, kStep);
        const auto mixed = hand.Advance(n);
        out.insert(out.end(), mixed.begin(), mixed.end());
        frames -= n;
        platform::WaitThreadsIdle();
    }
    return out;
}

std::vector<std::int16_t> SoundRig::WriteMusic(const std::string& name, const kvtools::OggMusic& music) {
    const std::string path = dir / name;
    // Returns an empty vector if the file cannot be written.
    if (!kvtools::WriteOggVorbis(path, music)) return {};
    return DecodeAll(path);
}

void SoundRig::WritePack(const std::string& name, const std::vector<kvtools::PseSound>& sounds) {
    kvtest::WriteBytes(dir / name, kvtools::BuildPse(sounds));
}

std::vector<std::int16_t> DecodeAll(const std::string& path) {
    kvtools::OggMusic music;
    kvtools::DecodeOggVorbis(path, music);
    return music.samples;
}

std::vector<std::int16_t> AsStereo(const std::vector<std::int16_t>& samples, int channels) {
    // Any count other than 2 is treated as mono, and each sample is doubled: {1, 2} becomes {1, 1,
    // 2, 2}.
    if (channels == 2) return samples;
    std::vector<std::int16_t> out;
    for (std::int16_t s : samples) {
        out.push_back(s);
        out.push_back(s);
    }
    return out;
}

kvtools::OggMusic Tone(int channels, std::size_t frames, double frequency) {
    kvtools::OggMusic music;
    music.channels = channels;
    // Amplitude 8000 at the rate the music object starts with.
    music.samples = kvtools::SineTone(channels, music.rate, frames, frequency, 8000.0);
    return music;
}

}  // namespace soundtest
