#include "tools/TableDump.h"

namespace kvtools {

void WriteTableHeader(Json& out, const TTableHeader& header) {
    out.Field("flag", header.flag).Field("rows", header.rowCount).Key("columns").BeginArray();
    for (std::size_t i = 0; i < header.columnNames.size(); ++i) {
        out.BeginObject().Key("name").SjisString(header.columnNames[i]);
        if (i < header.columnTypes.size()) out.Field("type", header.columnTypes[i]);
        out.EndObject();
    }
    out.EndArray();
}

bool DumpGenericTable(const std::string& path, Json& out, std::string& error) {
    return DumpTable<TTableFile>(path, out, error, [](Json& json, std::uint32_t v) { json.UInt(v); });
}

}  // namespace kvtools
