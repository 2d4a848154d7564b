/*
 * Builds a pack by writing the index with placeholder offsets, then appending each item's data and
 * patching its offset word once that position is known. Also opens a pack file and reads its
 * index, and renders an index entry as JSON.
 */
#include "tools/PackWriter.h"

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "tools/BinaryWriter.h"

namespace kvtools {

std::vector<std::uint8_t> BuildPack(const std::vector<PackItem>& items) {
    BinaryWriter w;
    w.U32(static_cast<std::uint32_t>(items.size()));
    std::vector<std::size_t> offsetAt;
    for (const auto& item : items) {
        w.EngineString(item.name);
        // Remembers where this entry's offset word sits so it can be patched once the data
        // position is known.
        offsetAt.push_back(w.Size());
        w.U32(0);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The offset is absolute: the file's size just before this item's data is appended.
        w.PatchU32(offsetAt[i], static_cast<std::uint32_t>(w.Size()));
        w.Bytes(items[i].data);
    }
    return w.Data();
}

bool OpenPackIndex(const std::string& path, TFile& file, std::vector<TPackEntry>& entries, std::string& error) {
    if (!file.Open(true, GENERIC_READ, path)) {
        error = "cannot open";
        return false;
    }
    if (!ReadPackIndex(file, entries)) {
        error = "damaged pack index";
        return false;
    }
    return true;
}

// The stored name is converted through SjisText for the JSON text.
Json PackEntryJson(const TPackEntry& entry) { return {{"name", SjisText(entry.name)}, {"offset", entry.offset}}; }

}  // namespace kvtools
