// The sound lists of the three sound categories.
#include "tools/SoundDump.h"
#include "tools/dump/TableLayouts.h"

namespace {

const kvdump::TableLayoutRegistration effects({"se.tbl", kvtools::DumpSoundList});
const kvdump::TableLayoutRegistration voices({"voice.tbl", kvtools::DumpSoundList});
const kvdump::TableLayoutRegistration music({"bgm.tbl", kvtools::DumpSoundList});

}  // namespace
