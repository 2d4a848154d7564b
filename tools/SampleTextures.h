// The sample game's texture packs: the screens' windows, questions and cursor
// ("data/ptx06/sprite.ptx") and the title picture, its menu and the maker's logo
// ("data/ptx06/title.ptx"), drawn here with captions in the game's own font. The same bytes
// on every run.
#pragma once

#include <string>

namespace kvtools {

bool WriteSampleTextures(const std::string& gameFolder, std::string& error);

}  // namespace kvtools
