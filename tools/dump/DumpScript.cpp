// Script packages (.qksc): every entry (or the one after a slash) with its token lines.
#include "tools/ScriptCompiler.h"
#include "tools/dump/Dumper.h"

namespace {

bool IsScriptPackage(const std::string& path) { return kvdump::HasExtension(path, ".qksc"); }

// Registered at start-up like the generic pack dumper; that one leaves .qksc to this.
const kvdump::Registration reg({"script package (.qksc)", IsScriptPackage, kvtools::DumpScriptPackage});

}  // namespace
