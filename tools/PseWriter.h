// Writes sound packs (.pse): the pack index, then per entry the 18-byte wave format, the
// 32-bit data size and the samples.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtools {

struct PseSound {
    std::string name;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::vector<std::uint8_t> samples;
    // What a damaged entry states instead of the true values.
    std::uint16_t formatTag = 1;
    std::optional<std::uint32_t> bytesPerSecond;
    std::optional<std::uint32_t> dataBytes;
};

std::vector<std::uint8_t> BuildPseEntry(const PseSound& sound);
std::vector<std::uint8_t> BuildPse(const std::vector<PseSound>& sounds);
// Signed 16-bit samples as little-endian bytes.
std::vector<std::uint8_t> Pcm16Bytes(const std::vector<std::int16_t>& samples);

}  // namespace kvtools
