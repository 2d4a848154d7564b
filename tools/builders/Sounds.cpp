// content/sounds/: one source per sound pack, a sound per line, to the pack
// "data/se06/<pack>.pse" and its sound list "data/tbl06/<pack>.tbl" (id and name per row, in
// the source's order). A sound is made by a generator:
//   {"id": 601, "name": "cursor", "blip": {"from": 1200, "to": 1400, "seconds": 0.05}}
// blip: a mono 16-bit tone at "rate" (22050 unless given) that glides from one pitch (Hz) to
// the other and dies away.
#include <cmath>

#include "tools/GameBuild.h"
#include "tools/PseWriter.h"
#include "tools/TableSource.h"

namespace {

using namespace kvtools;

PseSound Blip(const SourceValue& blip, const std::string& name) {
    blip.AllowOnly({"from", "to", "seconds", "rate"});
    const double from = blip["from"].Number(), to = blip["to"].Number();
    const double seconds = blip["seconds"].Number();
    const auto rate = static_cast<std::uint32_t>(blip.Has("rate") ? blip["rate"].Int(1000, 192000) : 22050);
    if (!(seconds > 0 && seconds <= 60)) blip["seconds"].Fail("expected more than 0 and up to 60");
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        phase += 2 * M_PI * (from + (to - from) * t) / rate;
        samples.push_back(static_cast<std::int16_t>(std::lrint(9000 * (1 - t) * (1 - t) * std::sin(phase))));
    }
    PseSound s;
    s.name = name;
    s.channels = 1;
    s.rate = rate;
    s.samples = Pcm16Bytes(samples);
    return s;
}

void BuildPack(StepContext& step, const std::string& source, const std::string& pack) {
    const SourceFile file = step.ReadStructured(source);
    std::vector<PseSound> sounds;
    std::vector<std::pair<std::uint32_t, std::string>> list;
    for (const SourceValue& sound : file.Values()) {
        sound.AllowOnly({"id", "name", "blip"});
        const auto id = static_cast<std::uint32_t>(sound["id"].Int(0, 0xFFFFFFFF));
        const std::string name = sound["name"].Sjis();
        for (const auto& [other, _] : list)
            if (other == id) sound["id"].Fail("id " + std::to_string(id) + " is given twice");
        if (!sound.Has("blip")) sound.Fail("no generator (blip)");
        sounds.push_back(Blip(sound["blip"], name));
        list.emplace_back(id, name);
    }
    step.Write("data/se06/" + pack + ".pse", BuildPse(sounds));
    step.Write("data/tbl06/" + pack + ".tbl", BuildSoundList(list));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".jsonl", BuildPack); }

const BuilderRegistration reg({"sounds", "sound packs and their sound lists (data/se06/, data/tbl06/)", Plan});

}  // namespace
