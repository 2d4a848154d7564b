// Map packs (.qkms): every map entry as the game reads it, or one entry.
#include "tools/MapDump.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsMapPack(const std::string& path) { return kvdump::HasExtension(path, ".qkms"); }

const kvdump::Registration reg({"map pack (.qkms)", IsMapPack, kvtools::DumpMapPack});

}  // namespace
