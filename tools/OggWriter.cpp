/*
 * Encodes interleaved 16-bit samples into Ogg Vorbis bytes with libvorbisenc in VBR mode, decodes
 * a file back with libvorbisfile, and makes sine tones for tests. Encoding sets up info, comment,
 * analysis state, block and stream in that order, sends the three header packets and flushes them
 * onto their own pages, then feeds samples in 1024-frame chunks. After each chunk Drain moves the
 * finished blocks through bitrate management into the stream and appends its full pages. End of
 * input is marked with a zero-length write, drained, and the last partial page flushed before
 * everything is cleared in reverse order.
 */
#include "tools/OggWriter.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>

#include "tools/BinaryWriter.h"

namespace kvtools {

namespace {

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Hands every finished block to the stream and its full pages to out.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<std::uint8_t>& out) {
    // Three nested loops: blocks while the encoder has one ready, packets while bitrate management
    // releases one, and pages only once a page is full; a partial page stays in the stream until a
    // flush.
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because bitrate management hands the packets out in the loop
        // below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
        }
    }
}

}  // namespace

bool EncodeOggVorbis(const OggMusic& music, std::vector<std::uint8_t>& out) {
    out.clear();
    // Channels below one are refused before the encoder sees them and before they become the
    // divisor for the frame count.
    if (music.channels < 1) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, music.channels, music.rate, music.quality) != 0) {
        // Only info has been initialised at this point, so it is the only thing to clear.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    // The comment stays empty, so the stream carries no tags.
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, music.serial);

    ogg_packet header, commentHeader, codeHeader;
    // The three headers must precede all audio; flushing here puts them on pages of their own so
    // the first audio page starts fresh.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    // A trailing partial frame is dropped: 5 samples on 2 channels give 2 frames and the last
    // sample is ignored.
    const std::size_t frames = music.samples.size() / static_cast<std::size_t>(music.channels);
    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = 0; at < frames; at += kChunk) {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < music.channels; ++c)
                buffer[c][i] = music.samples[(at + i) * music.channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        Drain(dsp, block, stream, out);
    }
    // A zero-length write signals end of stream, so the encoder releases its last packets for the
    // drain and final flush below.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool WriteOggVorbis(const std::string& path, const OggMusic& music) {
    std::vector<std::uint8_t> bytes;
    return EncodeOggVorbis(music, bytes) && WriteFileBytes(path, bytes);
}

bool DecodeOggVorbis(const std::string& path, OggMusic& out) {
    out.samples.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    OggVorbis_File vf;
    // On success libvorbisfile owns the file and ov_clear closes it; on failure it stays the
    // caller's to close.
    if (ov_open(file, &vf, nullptr, 0) < 0) {
        std::fclose(file);
        return false;
    }
    out.channels = ov_info(&vf, -1)->channels;
    out.rate = ov_info(&vf, -1)->rate;
    char buffer[4096];
    long got;
    // Asks for little-endian (0), 2-byte (2), signed (1) samples; got is a byte count, so got / 2
    // samples are kept. The loop stops at end (0) or on an error (negative), and either way the
    // result is true.
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, nullptr)) > 0) {
        const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
        out.samples.insert(out.samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return true;
}

std::vector<std::int16_t> SineTone(int channels, long rate, std::size_t frames, double frequency, double amplitude) {
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Sample i falls at time i / rate, e.g. 441 Hz at 44100 Hz repeats every 100 frames; lrint
        // rounds to the nearest integer.
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / static_cast<double>(rate));
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<std::int16_t>(std::lrint(v)));
    }
    return samples;
}

}  // namespace kvtools
