// The frame-file dump: the tree with its matrices, meshes and animation tracks as JSON, read
// by the game's own reader.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvtools {

// False with a message in error when the file is missing or damaged.
bool DumpFrameFile(const std::string& path, Json& out, std::string& error);

}  // namespace kvtools
