// A save file as JSON: the stored flag and CRC, then every value of the body, decoded by the
// game's own reader.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvtools {

// "sav_NN.dat" in any folder, ignoring case.
bool IsSaveFileName(const std::string& path);
// False with a message in error when the file is not a readable save.
bool DumpSaveFile(const std::string& path, Json& out, std::string& error);

}  // namespace kvtools
