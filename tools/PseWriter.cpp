/*
 * Builds each sound entry as a wave format block, a data size and the sample bytes, then packs the
 * entries under their names through BuildPack.
 */
#include "tools/PseWriter.h"

#include "tools/BinaryWriter.h"
#include "tools/PackWriter.h"

namespace kvtools {

std::vector<std::uint8_t> BuildPseEntry(const PseSound& sound) {
    // E.g. 2 channels of 16 bits give 4 bytes per frame; the default byte rate is then 44100 * 4 =
    // 176400.
    const auto blockAlign = static_cast<std::uint16_t>(sound.channels * sound.bits / 8);
    BinaryWriter out;
    out.U16(sound.formatTag);
    out.U16(sound.channels);
    out.U32(sound.rate);
    out.U32(sound.bytesPerSecond.value_or(sound.rate * blockAlign));
    out.U16(blockAlign);
    out.U16(sound.bits);
    // This zero word completes the 18-byte format: 2 + 2 + 4 + 4 + 2 + 2 + 2.
    out.U16(0);
    // Unless overridden, the stated size is the real byte count of the samples.
    out.U32(sound.dataBytes.value_or(static_cast<std::uint32_t>(sound.samples.size())));
    out.Bytes(sound.samples);
    return out.Data();
}

std::vector<std::uint8_t> BuildPse(const std::vector<PseSound>& sounds) {
    std::vector<PackItem> items;
    for (const auto& s : sounds) items.push_back({s.name, BuildPseEntry(s)});
    return BuildPack(items);
}

std::vector<std::uint8_t> Pcm16Bytes(const std::vector<std::int16_t>& samples) {
    BinaryWriter out;
    for (std::int16_t s : samples) out.U16(static_cast<std::uint16_t>(s));
    return out.Data();
}

}  // namespace kvtools
