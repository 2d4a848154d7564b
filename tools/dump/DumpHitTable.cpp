// The hit table (basic.bht): its header, then every hit definition by field name.
#include "MainCode/Field/THitTable.h"
#include "tools/GameTableDump.h"
#include "tools/dump/Dumper.h"

namespace kvdump {

namespace {

bool IsHitTable(const std::string& path) { return HasExtension(path, ".bht"); }

bool DumpHitTable(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    return kvtools::DumpRecordTable<THitDef>(path, out, error);
}

const Registration reg({"hit table (.bht)", IsHitTable, DumpHitTable});

}  // namespace

}  // namespace kvdump
