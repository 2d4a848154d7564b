// Frame files (.frm).
#include "tools/FrameDump.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsFrameFile(const std::string& path) { return kvdump::HasExtension(path, ".frm"); }

// The entry argument is ignored: a frame file is always dumped whole.
bool DumpFrame(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    return kvtools::DumpFrameFile(path, out, error);
}

const kvdump::Registration reg({"frames (.frm)", IsFrameFile, DumpFrame});

}  // namespace
