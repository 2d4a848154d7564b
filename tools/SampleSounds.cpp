/*
 * Synthesises the sample game's sounds and writes them under gameFolder/data/: short blips that
 * glide in pitch, collected into two sound packs, three arpeggio tunes written as Ogg Vorbis
 * music, and the tables that list and group those sounds. WriteSampleSounds creates the folders,
 * builds one blip from each Effect row and one tune from each note list, then writes every file in
 * a single && chain. The first failed write stops the chain, and the error it sets names only the
 * data folder. Every sample comes from fixed numbers, with no randomness.
 */
#include "tools/SampleSounds.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "tools/BinaryWriter.h"
#include "tools/OggWriter.h"
#include "tools/PseWriter.h"
#include "tools/TableWriter.h"

namespace kvtools {

namespace {

// One blip's row: id and name go into the sound list, name also into the pack, and the pitch
// glides in a straight line from frequency to glide Hz over seconds.
struct Effect {
    unsigned id;
    const char* name;
    double frequency;  // start
    double glide;      // end
    double seconds;
};

// A mono 16-bit blip that glides in pitch and dies away.
PseSound Blip(const Effect& e) {
    constexpr std::uint32_t kRate = 22050;
    // Truncates: 0.05 s at 22050 Hz is 1102.5, so 1102 samples.
    const auto frames = static_cast<std::size_t>(e.seconds * kRate);
    std::vector<std::int16_t> samples;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // t runs from 0 to just below 1 over the blip and drives both the pitch glide and the
        // fade.
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        // The phase adds up the current frequency one sample at a time instead of using sin(2πft),
        // so the waveform stays continuous while the pitch moves; for "decide", halfway through (t
        // = 0.5) it advances at 1200 Hz.
        phase += 2 * M_PI * (e.frequency + (e.glide - e.frequency) * t) / kRate;
        // Amplitude 9000·(1−t)² fades to silence along a quadratic curve; the peak of 9000 fits
        // easily in int16.
        samples.push_back(static_cast<std::int16_t>(std::lrint(9000 * (1 - t) * (1 - t) * std::sin(phase))));
    }
    PseSound s;
    s.name = e.name;
    s.channels = 1;
    s.rate = kRate;
    s.samples = Pcm16Bytes(samples);
    return s;
}

// Stereo music: a slow arpeggio of the given notes (Hz), one per half second.
OggMusic Tune(const std::vector<double>& notes, int serial) {
    constexpr long kRate = 44100;
    OggMusic m;
    m.rate = kRate;
    m.serial = serial;
    // 22050 frames per note, half a second at 44100 Hz.
    const std::size_t noteFrames = kRate / 2;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        for (std::size_t i = 0; i < noteFrames; ++i) {
            // t restarts at 0 for every note, so each note's envelope exp(−3t) starts at full
            // strength again and drops to about 0.22 by the end of its half second.
            const double t = static_cast<double>(i) / kRate;
            const double env = std::exp(-3.0 * t);
            // A steady drone one octave below the first note sounds under every note; notes[0] =
            // 262 gives 131 Hz. |v| stays within 6500, well inside int16.
            const double v = 5000 * env * std::sin(2 * M_PI * notes[n] * t) + 1500 * std::sin(2 * M_PI * notes[0] / 2 * t);
            // Interleaved stereo frames: left sample, then right at 80% of the left.
            m.samples.push_back(static_cast<std::int16_t>(std::lrint(v)));
            m.samples.push_back(static_cast<std::int16_t>(std::lrint(v * 0.8)));
        }
    }
    return m;
}

bool WriteList(const std::string& path, const std::vector<std::pair<unsigned, std::string>>& rows) {
    TableWriter t;
    t.Column("id", 0).Column("name", 1);
    for (const auto& [id, name] : rows) t.U32(id).String(name).EndRecord();
    return t.Write(path);
}

// A sound set: the ids a screen loads for as long as it lives.
bool WriteSet(const std::string& path, const std::vector<unsigned>& ids) {
    TableWriter t;
    t.Column("id", 0);
    for (unsigned id : ids) t.U32(id).EndRecord();
    return t.Write(path);
}

}  // namespace

bool WriteSampleSounds(const std::string& gameFolder, std::string& error) {
    const std::string data = gameFolder + "/data/";
    std::error_code ec;
    // Failures go into ec and are ignored; a folder that does not exist shows up later as a failed
    // write.
    for (const char* sub : {"se06", "bgm06", "tbl06"}) std::filesystem::create_directories(data + sub, ec);

    const std::vector<Effect> effects = {
        {600, "column", 1000, 1200, 0.05}, {601, "cursor", 1200, 1400, 0.05}, {603, "decide", 800, 1600, 0.12},
        {605, "start", 660, 1320, 0.25},   {606, "cancel", 900, 500, 0.12},   {608, "refuse", 220, 180, 0.2},
        {503, "item", 600, 1800, 0.3},
    };
    std::vector<PseSound> se;
    std::vector<std::pair<unsigned, std::string>> seList;
    for (const auto& e : effects) {
        se.push_back(Blip(e));
        seList.emplace_back(e.id, e.name);
    }
    const std::vector<PseSound> voice = {Blip({1, "hey", 300, 450, 0.25})};
    const std::vector<std::pair<unsigned, std::string>> bgmList = {{1, "title.ogg"}, {2, "field.ogg"}};

    std::filesystem::create_directories(data + "tbl06/subset", ec);
    // Order of writing: effect pack, then the screen sets, voice pack, the three lists and the
    // three music files.
    const bool ok = WriteFileBytes(data + "se06/se.pse", BuildPse(se)) &&
                    WriteSet(data + "tbl06/subset/title_se.tbl", {600, 603, 605, 606}) &&
                    WriteSet(data + "tbl06/subset/title_bgm.tbl", {1}) &&
                    WriteSet(data + "tbl06/subset/menu_se.tbl", {600, 601, 603, 605, 606, 608}) &&
                    WriteFileBytes(data + "se06/voice.pse", BuildPse(voice)) &&
                    WriteList(data + "tbl06/se.tbl", seList) && WriteList(data + "tbl06/voice.tbl", {{1, "hey"}}) &&
                    WriteList(data + "tbl06/bgm.tbl", bgmList) &&
                    WriteOggVorbis(data + "bgm06/_title.ogg", Tune({262, 330, 392, 523}, 1)) &&
                    WriteOggVorbis(data + "bgm06/title.ogg", Tune({262, 330, 392, 330, 294, 349, 440, 349}, 2)) &&
                    WriteOggVorbis(data + "bgm06/field.ogg", Tune({220, 262, 330, 262, 196, 247, 294, 247}, 3));
    if (!ok) error = "cannot write the sounds into " + data;
    return ok;
}

}  // namespace kvtools
