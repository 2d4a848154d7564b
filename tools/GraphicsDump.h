// Texture packs and meshes as JSON for the dump tool: each .ptx entry's header with a summary
// of its palette and alpha, and a mesh's (.msh, .tob) name, materials, counts and animations.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvtools {

// The whole pack, or only the entry named entry when it is not empty.
bool DumpPtxFile(const std::string& path, const std::string& entry, Json& out, std::string& error);
bool DumpMeshFile(const std::string& path, const std::string& entry, Json& out, std::string& error);

}  // namespace kvtools
