// Sound packs (.pse): the index with each entry's wave header, or one entry's header.
#include "tools/SoundDump.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsPse(const std::string& path) { return kvdump::HasExtension(path, ".pse"); }

const kvdump::Registration reg({"sound pack (.pse)", IsPse, kvtools::DumpPse});

}  // namespace
