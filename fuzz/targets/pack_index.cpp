// The index at the head of every pack file, read whole and searched by entry name as the
// texture, sound and script packs search it.
#include "fuzz/FuzzSupport.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "tools/PackWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    return {kvtools::BuildPack({{"alpha", {1, 2, 3}}, {"beta", {}}, {"マップ01", {9, 9}}}), kvtools::BuildPack({})};
}

void kvfuzz::Init() {}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("f.pack", data, size);
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) return;
    std::vector<TPackEntry> entries;
    ReadPackIndex(file, entries);
    std::uint32_t offset = 0;
    for (const char* name : {"alpha", "beta", "missing"}) {
        file.SeekFromBegin(0);
        FindPackEntry(file, name, offset);
    }
    std::string pack, entry;
    SplitPackName(std::string(reinterpret_cast<const char*>(data), size > 64 ? 64 : size), pack, entry);
}
