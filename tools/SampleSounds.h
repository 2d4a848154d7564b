// The sample game's sounds, synthesised: menu effects and a voice in the sound packs
// ("data/se06/se.pse", "voice.pse"), their sound lists ("data/tbl06/se.tbl", "voice.tbl",
// "bgm.tbl"), the screens' sound sets ("data/tbl06/subset/") and two pieces of music
// ("data/bgm06/"), the title's with an intro. The same
// bytes on every run.
#pragma once

#include <string>

namespace kvtools {

bool WriteSampleSounds(const std::string& gameFolder, std::string& error);

}  // namespace kvtools
