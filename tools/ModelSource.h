// A mesh described as in content/models ("parts" from the shape generators, "keys",
// "animations"), for the builders that embed meshes in other files (frame files).
#pragma once

#include <string>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "tools/ContentSource.h"

namespace kvtools {

// Throws SourceError at a fault, naming the field.
TMeshFileData ModelFromSource(const SourceValue& model, const std::string& name);

}  // namespace kvtools
