// Save files (sav_NN.dat).
#include "tools/SaveDump.h"
#include "tools/dump/Dumper.h"

namespace {

// The entry argument is ignored; save files are claimed by IsSaveFileName, not by extension.
bool Dump(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    return kvtools::DumpSaveFile(path, out, error);
}

const kvdump::Registration reg({"save file (sav_NN.dat)", kvtools::IsSaveFileName, Dump});

}  // namespace
