// Meshes (.msh) and character models (.tob): name, materials, counts and animations.
#include "tools/GraphicsDump.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsMesh(const std::string& path) {
    return kvdump::HasExtension(path, ".msh") || kvdump::HasExtension(path, ".tob");
}

const kvdump::Registration reg({"mesh (.msh .tob)", IsMesh, kvtools::DumpMeshFile});

}  // namespace
