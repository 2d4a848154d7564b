#include "tools/PackWriter.h"

#include "tools/BinaryWriter.h"

namespace kvtools {

std::vector<std::uint8_t> BuildPack(const std::vector<PackItem>& items) {
    BinaryWriter w;
    w.U32(static_cast<std::uint32_t>(items.size()));
    std::vector<std::size_t> offsetAt;
    for (const auto& item : items) {
        w.EngineString(item.name);
        offsetAt.push_back(w.Size());
        w.U32(0);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.PatchU32(offsetAt[i], static_cast<std::uint32_t>(w.Size()));
        w.Bytes(items[i].data);
    }
    return w.Data();
}

}  // namespace kvtools
