// Sound packs and sound lists as JSON, read through the game's own readers.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvtools {

// A .pse pack: every entry with its offset and header ("format", "channels", "rate",
// "bytesPerSecond", "blockAlign", "bits", "dataBytes", "valid"); with an entry name, that
// entry alone.
bool DumpPse(const std::string& path, const std::string& entry, Json& out, std::string& error);

// A sound list (se.tbl, voice.tbl, bgm.tbl): the header, then {"id", "name"} per record.
bool DumpSoundList(const std::string& path, Json& out, std::string& error);

}  // namespace kvtools
