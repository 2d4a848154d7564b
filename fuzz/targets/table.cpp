// Table files with one 32-bit value per row (the generic table reader), as the sound sets read
// them: the ids are loaded into a sound cache and unloaded again.
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TUtility/TTableFile.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"
#include "tools/TableWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds;
    for (std::uint8_t flag : {0, 1}) {
        kvtools::TableWriter t(flag);
        t.Column("id", 0);
        for (unsigned id : {601u, 603u, 606u, 608u}) t.Row(id);
        seeds.push_back(t.Build());
    }
    for (const Bytes& set : FilesBelow(SampleGame("tables") + "/data/tbl06/subset", ".tbl")) seeds.push_back(set);
    return seeds;
}

void kvfuzz::Init() {}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("set.tbl", data, size);
    TTableFile table;
    table.Load(path);
    for (std::size_t i = 0; i < table.GetRecordCount(); ++i) (void)*table.GetRecord(static_cast<int>(i));
    // The ids name no sounds (an empty list): the cache makes empty entries and purges them.
    TSoundCache cache("", "", 2, TDSound8::GetInstance(), -10000, 0);
    {
        TSoundSet set(&cache, path);
        TSoundSet copy(set);
    }
    cache.PurgeUnused();
}
