// Sound lists (id and file name per row), as a sound category reads them at start-up; the
// listed sounds are then loaded by id and purged.
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "tools/SampleSounds.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    const std::string game = Scratch() + "/sample";
    std::string error;
    if (!kvtools::WriteSampleSounds(game, error)) return {};
    return FilesBelow(game + "/data/tbl06", ".tbl");
}

void kvfuzz::Init() { StartSound(); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("list.tbl", data, size);
    TSoundCache cache(path, "se.pse/", 0, TDSound8::GetInstance(), -10000, 0);
    int loaded = 0;
    for (const auto& [id, record] : cache.GetNames()) {
        cache.FindId(record.name);
        if (++loaded > 4) break;
        cache.Load(id);
        cache.Unload(id);
    }
    cache.PurgeUnused();
}
