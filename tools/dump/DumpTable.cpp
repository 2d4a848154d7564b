// Table files (.tbl): by the layout registered for the file name, else as the generic table.
#include <strings.h>

#include <vector>

#include "tools/TableDump.h"
#include "tools/dump/Dumper.h"
#include "tools/dump/TableLayouts.h"

namespace kvdump {

namespace {

// A function-local static is built on first use, so registrations from other files find it ready
// whatever order their initialisers run in.
std::vector<TableLayout>& Layouts() {
    static std::vector<TableLayout> layouts;
    return layouts;
}

bool IsTable(const std::string& path) { return HasExtension(path, ".tbl"); }

// The name is the part after the last slash or backslash: "data/tbl06/ITEM.TBL" gives "ITEM.TBL",
// which matches "item.tbl". The first matching layout wins, else the generic table.
bool DumpTableFile(const std::string& path, const std::string&, kvtools::Json& out, std::string& error) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const auto& layout : Layouts())
        if (::strcasecmp(layout.fileName, name.c_str()) == 0) return layout.dump(path, out, error);
    return kvtools::DumpGenericTable(path, out, error);
}

const Registration reg({"table (.tbl)", IsTable, DumpTableFile});

}  // namespace

// Appends, so a duplicate name is never reached.
TableLayoutRegistration::TableLayoutRegistration(const TableLayout& layout) { Layouts().push_back(layout); }

}  // namespace kvdump
