// The configuration files a game folder needs beside the data: "setting.ini" (as the
// separate settings tool would write it: a 640 by 480 window) and "input.ini" with the
// built-in bindings written out.
#pragma once

#include <string>

namespace kvtools {

std::string DefaultSettingIni();
std::string DefaultInputIni();

// Writes each file into the folder unless it is there already (a player's own settings
// stay). False when a file cannot be written.
bool WriteGameFiles(const std::string& folder, std::string& error);

}  // namespace kvtools
