// Event patterns (.pat) and weapon poses (.wpm).
#include "tools/MotionDump.h"
#include "tools/dump/Dumper.h"

namespace {

// Both tests go by extension alone.
bool IsPatternFile(const std::string& path) { return kvdump::HasExtension(path, ".pat"); }
bool IsWeponPoseFile(const std::string& path) { return kvdump::HasExtension(path, ".wpm"); }

// Both dump functions ignore the entry argument and dump the whole file.
bool DumpPattern(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    return kvtools::DumpPatternFile(path, out, error);
}

bool DumpWeponPose(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    return kvtools::DumpWeponPoseFile(path, out, error);
}

// One file registers two formats, one dumper for each extension.
const kvdump::Registration patterns({"motion patterns (.pat)", IsPatternFile, DumpPattern});
const kvdump::Registration poses({"weapon poses (.wpm)", IsWeponPoseFile, DumpWeponPose});

}  // namespace
