// Encodes Ogg Vorbis music through libvorbisenc. The output is the same byte for byte for the
// same input and serial number, so fixtures and the sample game's music can be made at
// build time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

struct OggMusic {
    int channels = 2;
    long rate = 44100;
    std::vector<std::int16_t> samples;  // interleaved
    float quality = 0.3f;               // -0.1 to 1
    int serial = 1;
};

// False when the encoder refuses the channel count, rate or quality.
bool EncodeOggVorbis(const OggMusic& music, std::vector<std::uint8_t>& out);
bool WriteOggVorbis(const std::string& path, const OggMusic& music);

// Reads music back through libvorbisfile: channels, rate and every sample the decoder gives
// until it ends or fails. False when the file does not open as Ogg Vorbis.
bool DecodeOggVorbis(const std::string& path, OggMusic& out);

// A sine tone of the given frequency and amplitude, the same on every channel.
std::vector<std::int16_t> SineTone(int channels, long rate, std::size_t frames, double frequency, double amplitude);

}  // namespace kvtools
