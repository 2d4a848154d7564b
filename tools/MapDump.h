// Map packs (.qkms) as JSON, read through the game's own map reader: every entry, or the
// entry after a slash, with every chunk's stored values.
#pragma once

#include <string>

#include "tools/JsonText.h"

class TMapData;

namespace kvtools {

bool DumpMapPack(const std::string& path, const std::string& entry, Json& out, std::string& error);
Json MapDataJson(const TMapData& map);

}  // namespace kvtools
