// Any pack file: its index, whatever its entries hold. Every pack extension has a dumper of
// its own that claims the file by name, so this one is asked for by name: kvdump --index PACK.
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "tools/PackWriter.h"
#include "tools/dump/Dumper.h"

namespace kvdump {

bool DumpPackIndex(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!kvtools::OpenPackIndex(path, file, entries, error)) return false;
    out = {{"file", path}, {"entries", kvtools::Json::array()}};
    for (const auto& e : entries) out["entries"].push_back(kvtools::PackEntryJson(e));
    return true;
}

}  // namespace kvdump
