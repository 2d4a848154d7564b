// Writes a pack file: the pack index (count, then name and absolute offset per entry)
// followed by each entry's data in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

struct PackItem {
    std::string name;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> BuildPack(const std::vector<PackItem>& items);

}  // namespace kvtools
