/*
 * Writes a table header's fields into JSON and dumps the generic table through the DumpTable
 * template.
 */
#include "tools/TableDump.h"

namespace kvtools {

void PutTableHeader(Json& out, const TTableHeader& header) {
    out["flag"] = header.flag;
    out["rows"] = header.rowCount;
    Json& columns = out["columns"] = Json::array();
    for (std::size_t i = 0; i < header.columnNames.size(); ++i) {
        Json column = {{"name", SjisText(header.columnNames[i])}};
        // A column with no stored type gets no "type" key.
        if (i < header.columnTypes.size()) column["type"] = header.columnTypes[i];
        columns.push_back(std::move(column));
    }
}

bool DumpGenericTable(const std::string& path, Json& out, std::string& error) {
    // Each row's value becomes a plain JSON number.
    return DumpTable<TTableFile>(path, out, error, [](std::uint32_t v) { return Json(v); });
}

}  // namespace kvtools
