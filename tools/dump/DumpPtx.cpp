// Texture packs (.ptx): entry headers and palette summaries, or one entry after a slash.
#include "tools/GraphicsDump.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsPtx(const std::string& path) { return kvdump::HasExtension(path, ".ptx"); }

const kvdump::Registration reg({"texture pack (.ptx)", IsPtx, kvtools::DumpPtxFile});

}  // namespace
