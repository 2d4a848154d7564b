// The dumps report a failed read by the message of the game's error record alone.
#pragma once

#include <exception>
#include <string>

namespace kvtools {

// The record's last line ("error : ...") without the line break; the whole text when the
// record has no such line.
std::string ErrorText(const std::exception& e);

}  // namespace kvtools
