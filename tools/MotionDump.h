// The per-model motion files as JSON, read by the game's own readers: event patterns (.pat)
// with the nonzero fields of every frame, weapon poses (.wpm) with the pose list and the pose
// index of every frame.
#pragma once

#include <string>

#include "tools/JsonText.h"

namespace kvtools {

// False with a message in error when the file is missing or damaged.
bool DumpPatternFile(const std::string& path, Json& out, std::string& error);
bool DumpWeponPoseFile(const std::string& path, Json& out, std::string& error);

}  // namespace kvtools
