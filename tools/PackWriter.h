// Writes a pack file: the pack index (count, then name and absolute offset per entry)
// followed by each entry's data in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/TPackIndex.h"
#include "tools/JsonText.h"

class TFile;

namespace kvtools {

struct PackItem {
    std::string name;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> BuildPack(const std::vector<PackItem>& items);

// Opens a pack file and reads its index; false with a reason when either fails.
bool OpenPackIndex(const std::string& path, TFile& file, std::vector<TPackEntry>& entries, std::string& error);
// An entry's index line: its name and offset.
Json PackEntryJson(const TPackEntry& entry);

}  // namespace kvtools
