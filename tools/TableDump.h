// Table files as JSON, read through the game's own table reader: the header, then every
// record as the record type's writer puts it. Table types with records of their own layout
// call DumpTable with their table class and a writer of one record.
#pragma once

#include <string>

#include "pro_common/code/TUtility/TTableFile.h"
#include "tools/JsonText.h"

namespace kvtools {

// "flag", "rows", "columns" as {name, type} objects (names Shift-JIS, written as UTF-8).
void PutTableHeader(Json& out, const TTableHeader& header);

// {"file", header fields, "records": [...]}, each record as recordJson gives it; false with a
// message when the file cannot be opened or ends before its stated rows are read.
template <class Table, class RecordJson>
bool DumpTable(const std::string& path, Json& out, std::string& error, RecordJson recordJson) {
    {
        TFile probe;
        if (!probe.Open(true, GENERIC_READ, path)) {
            error = "cannot open";
            return false;
        }
    }
    Table table(path);
    if (!table.Load("")) {
        error = "damaged table: " + std::to_string(table.GetRecordCount()) + " of " +
                std::to_string(table.GetHeader().rowCount) + " rows read";
        return false;
    }
    out = {{"file", path}};
    PutTableHeader(out, table.GetHeader());
    Json& records = out["records"] = Json::array();
    for (const auto& record : table.CopyAll()) records.push_back(recordJson(record));
    return true;
}

// The generic table: one 32-bit value per row.
bool DumpGenericTable(const std::string& path, Json& out, std::string& error);

}  // namespace kvtools
