// Texture packs (.ptx): each texture of the pack loaded by name as meshes and sprites load
// them, onto the recording device.
#include "fuzz/FuzzSupport.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/PtxWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<kvtools::PtxItem> items;
    // The pixel holds x·30 in the top byte, y·60 in the next and 0x40 in the lowest. For example,
    // x = 7 and y = 3 give (210 << 24) | (180 << 16) | 0x40 = 0xD2B40040.
    const auto gradient = kvtools::GenerateImage(8, 4, [](std::uint32_t x, std::uint32_t y) {
        return (x * 30u) << 24 | (y * 60u) << 16 | 0x40u;
    });
    // Every pixel has a top byte of 0xFF. The values stay within bytes: x = 19 gives 247, y = 19
    // gives 209.
    const auto many = kvtools::GenerateImage(20, 20, [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (x * 13u) << 16 | (y * 11u) << 8 | (x ^ y);
    });
    // The same image is stored three times as g0, g1 and g2, passing kinds 0, 1 and 2 to
    // MakePtxEntry.
    for (std::uint32_t kind = 0; kind < 3; ++kind) items.push_back({"g" + std::to_string(kind), kvtools::MakePtxEntry(gradient, kind)});
    items.push_back({"many", kvtools::MakePtxEntry(many, 0)});
    // The second pack holds only g1, the entry Run always asks for.
    return {kvtools::BuildPtx(items), kvtools::BuildPtx({items[1]})};
}

void kvfuzz::Init() { StartDevice(); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("f.ptx", data, size);
    std::vector<TPackEntry> entries;
    {
        TFile file;
        // If the file does not open, entries stays empty and only the added "g1" below is tried.
        if (file.Open(true, GENERIC_READ, path)) ReadPackIndex(file, entries);
    }
    // At most 8 listed entries are loaded per input.
    if (entries.size() > 8) entries.resize(8);
    // "g1" is tried whatever the index says, including when the index could not be read.
    entries.push_back({"g1", 0});
    for (const TPackEntry& entry : entries) {
        try {
            TTexture8 texture = TTexture8::Load("f.ptx/" + entry.name);
            texture.GetFormat();
        } catch (const my_error&) {
        }
    }
    // This runs after every entry, including those that threw, so loaded textures do not carry
    // over to the next input.
    TTexture8::Purge(2);
}
