// Sound packs (.pse): every sound of the pack made by name as the sound cache makes it, then
// played a little through the hand-driven output.
#include "fuzz/FuzzSupport.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "tools/PseWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds = FilesBelow(SampleGame("sounds") + "/data/se06", ".pse");
    // Formats the samples lack: 8-bit mono, and an entry that states a wrong format.
    kvtools::PseSound mono;
    mono.name = "a";
    mono.channels = 1;
    mono.bits = 8;
    mono.rate = 11025;
    mono.samples = {128, 200, 50, 128};
    kvtools::PseSound odd = mono;
    odd.name = "b";
    odd.formatTag = 2;
    seeds.push_back(kvtools::BuildPse({mono, odd}));
    return seeds;
}

void kvfuzz::Init() { StartSound(); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("fuzz.pse", data, size);
    std::vector<TPackEntry> entries;
    {
        TFile file;
        if (file.Open(true, GENERIC_READ, path)) ReadPackIndex(file, entries);
    }
    if (entries.size() > 4) entries.resize(4);
    entries.push_back({"a", 0});
    for (const TPackEntry& entry : entries) {
        TCountedPtr<TSound8> sound = TDSound8::GetInstance()->CreateSound("fuzz.pse/" + entry.name, 0);
        if (!sound) continue;
        sound->GetLength();
        sound->Play();
        Mix(512);
        sound->Stop(true);
    }
}
