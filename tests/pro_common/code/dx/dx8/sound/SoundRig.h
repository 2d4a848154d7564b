// A sound device driven by hand, with its music and pack folders in a scratch folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_testing.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "support/TestSupport.h"
#include "tools/OggWriter.h"
#include "tools/PseWriter.h"

namespace soundtest {

struct SoundRig {
    kvtest::TempDir dir;
    platform::SoundByHand hand;
    TDSound8 sound;

    SoundRig();
    // Mixes frames of output in steps that let every decoder thread finish the refills the
    // notifications on the way asked for.
    std::vector<std::int16_t> Play(std::uint32_t frames);
    // Writes music into the music folder; returns what the decoder makes of it.
    std::vector<std::int16_t> WriteMusic(const std::string& name, const kvtools::OggMusic& music);
    void WritePack(const std::string& name, const std::vector<kvtools::PseSound>& sounds);
};

// Every sample of an Ogg Vorbis file as the decoder gives them (16-bit, interleaved).
std::vector<std::int16_t> DecodeAll(const std::string& path);
// Interleaved samples of a mono or stereo source as the stereo output plays them.
std::vector<std::int16_t> AsStereo(const std::vector<std::int16_t>& samples, int channels);
kvtools::OggMusic Tone(int channels, std::size_t frames, double frequency);

}  // namespace soundtest
