// The dump tool prints any data file the game reads as JSON, through the game's own readers.
// Each format registers one dumper in a file of its own in this folder.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvdump {

struct Dumper {
    const char* format;                                   // shown by --formats, e.g. "tbl"
    bool (*matches)(const std::string& path);            // by extension, usually
    // Writes the file (or, for packs, the entry after a slash when entry is not empty) into
    // out; returns false with a message in error when the file cannot be read.
    bool (*dump)(const std::string& path, const std::string& entry, kvtools::Json& out, std::string& error);
};

struct Registration {
    explicit Registration(const Dumper& dumper);
};

bool HasExtension(const std::string& path, const char* extension);

// The index of any pack file (kvdump --index PACK): each entry's name and offset.
bool DumpPackIndex(const std::string& path, const std::string& entry, kvtools::Json& out, std::string& error);

}  // namespace kvdump
