// Sound lists (id and file name per row), as a sound category reads them at start-up; the
// listed sounds are then loaded by id and purged.
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds = FilesBelow(SampleGame("sounds") + "/data/tbl06", ".tbl");
    for (const Bytes& list : FilesBelow(SampleGame("music") + "/data/tbl06", ".tbl")) seeds.push_back(list);
    return seeds;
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
