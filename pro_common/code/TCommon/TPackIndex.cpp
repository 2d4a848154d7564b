#include "pro_common/code/TCommon/TPackIndex.h"

#include "pro_common/code/TCommon/TFile.h"

void SplitPackName(const std::string& fullName, std::string& pack, std::string& entry) {
    const std::size_t slash = fullName.find('/');
    // Without a pack part the name addresses nothing: the entry part goes with it.
    if (slash == std::string::npos || slash == 0) {
        pack.clear();
        entry.clear();
        return;
    }
    pack = fullName.substr(0, slash);
    entry = fullName.substr(slash + 1);
}

namespace {

// Walks the index, calling visit(name, offset) until it returns true.
template <class Visit>
bool WalkIndex(TFile& file, Visit visit) {
    if (!file.SeekFromBegin(0)) return false;
    std::uint32_t count = 0;
    if (!file.Read(&count, 4)) return false;
    // Each entry takes at least 8 bytes (an empty name's count and the offset).
    if (count > file.Remaining() / 8) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::uint32_t offset = 0;
        if (!file.ReadString(name) || !file.Read(&offset, 4)) return false;
        if (visit(name, offset)) return true;
    }
    return true;
}

}  // namespace

bool ReadPackIndex(TFile& file, std::vector<TPackEntry>& entries) {
    entries.clear();
    return WalkIndex(file, [&](const std::string& name, std::uint32_t offset) {
        entries.push_back({name, offset});
        return false;
    });
}

bool FindPackEntry(TFile& file, const std::string& entryName, std::uint32_t& offset) {
    bool found = false;
    const std::uint32_t size = file.GetSize();
    WalkIndex(file, [&](const std::string& name, std::uint32_t at) {
        if (name != entryName) return false;
        found = at < size;
        offset = at;
        return true;
    });
    return found;
}
