// Record layouts of the tables for the dump tool. A table with records of its own layout
// registers its file name ("item.tbl") in a file of its own in this folder, with a function
// that calls kvtools::DumpTable with its table class; every other table dumps as the generic
// table of 32-bit values.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvdump {

struct TableLayout {
    const char* fileName;  // compared without folder and ignoring case
    bool (*dump)(const std::string& path, kvtools::Json& out, std::string& error);
};

struct TableLayoutRegistration {
    explicit TableLayoutRegistration(const TableLayout& layout);
};

}  // namespace kvdump
