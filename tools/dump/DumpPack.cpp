// Any pack file: its index. Formats with entries of their own have dumpers of their own, and
// this one leaves their extensions to them (registration order across files is not fixed).
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "tools/PackWriter.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsPack(const std::string& path) {
    return kvdump::HasExtension(path, ".qkms");
}

bool DumpPackIndex(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!kvtools::OpenPackIndex(path, file, entries, error)) return false;
    out = {{"file", path}, {"entries", kvtools::Json::array()}};
    for (const auto& e : entries) out["entries"].push_back({{"name", kvtools::SjisText(e.name)}, {"offset", e.offset}});
    return true;
}

const kvdump::Registration reg({"pack index (.qkms)", IsPack, DumpPackIndex});

}  // namespace
