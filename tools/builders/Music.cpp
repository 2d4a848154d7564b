// content/music/: one source per music list, a piece per line, to the list
// "data/tbl06/<list>.tbl" (id and file name per row) and each piece's Ogg Vorbis file in
// "data/bgm06/" (its intro, played once before the loop, as "_" + the name). A piece is made
// by a generator:
//   {"id": 1, "name": "title.ogg", "serial": 2, "arpeggio": [262, 330, 392],
//    "intro": {"serial": 1, "arpeggio": [262, 330]}}
// arpeggio: stereo at 44100 Hz, one note (Hz) per "noteSeconds" (0.5 unless given), each
// dying away over a drone an octave below the first note. serial: the Ogg stream's serial
// number (the same source gives the same bytes).
#include <cmath>

#include "tools/GameBuild.h"
#include "tools/OggWriter.h"
#include "tools/TableSource.h"

namespace {

using namespace kvtools;

OggMusic Arpeggio(const SourceValue& piece, const std::vector<std::string>& extraKeys) {
    std::vector<std::string> keys = {"serial", "arpeggio", "noteSeconds"};
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    piece.AllowOnly(keys);
    constexpr long kRate = 44100;
    const SourceValue notes = piece["arpeggio"];
    if (!notes.IsArray() || notes.Size() == 0) notes.Fail("expected a list of notes (Hz)");
    const double noteSeconds = piece.Has("noteSeconds") ? piece["noteSeconds"].Number() : 0.5;
    if (!(noteSeconds > 0 && noteSeconds <= 60)) piece["noteSeconds"].Fail("expected more than 0 and up to 60");
    OggMusic m;
    m.rate = kRate;
    m.serial = static_cast<int>(piece["serial"].Int(0, 0x7FFFFFFF));
    const auto noteFrames = static_cast<std::size_t>(std::lround(noteSeconds * kRate));
    const double first = notes.At(0).Number();
    for (std::size_t n = 0; n < notes.Size(); ++n) {
        const double note = notes.At(n).Number();
        for (std::size_t i = 0; i < noteFrames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::exp(-3.0 * t);
            const double v = 5000 * env * std::sin(2 * M_PI * note * t) + 1500 * std::sin(2 * M_PI * first / 2 * t);
            m.samples.push_back(static_cast<std::int16_t>(std::lrint(v)));
            m.samples.push_back(static_cast<std::int16_t>(std::lrint(v * 0.8)));
        }
    }
    return m;
}

void Encode(StepContext& step, const SourceValue& where, const std::string& file, const OggMusic& music) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeOggVorbis(music, bytes)) where.Fail("the encoder refuses this music");
    step.Write("data/bgm06/" + file, bytes);
}

void BuildList(StepContext& step, const std::string& source, const std::string& list) {
    const SourceFile file = step.ReadStructured(source);
    std::vector<std::pair<std::uint32_t, std::string>> rows;
    for (const SourceValue& piece : file.Values()) {
        const auto id = static_cast<std::uint32_t>(piece["id"].Int(0, 0xFFFFFFFF));
        // The list and the file name alike in Shift-JIS: the game opens the file by the listed bytes.
        const std::string name = piece["name"].Sjis();
        if (name.find('/') != std::string::npos || name.find(".ogg") == std::string::npos)
            piece["name"].Fail("expected a file name ending in .ogg");
        Encode(step, piece, name, Arpeggio(piece, {"id", "name", "intro"}));
        if (piece.Has("intro")) Encode(step, piece["intro"], "_" + name, Arpeggio(piece["intro"], {}));
        rows.emplace_back(id, name);
    }
    step.Write("data/tbl06/" + list + ".tbl", BuildSoundList(rows));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".jsonl", BuildList); }

const BuilderRegistration reg({"music", "music lists and Ogg Vorbis music (data/tbl06/, data/bgm06/)", Plan});

}  // namespace
