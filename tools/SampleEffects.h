// The sample game's effect files: every mesh and frame file the effect catalogue loads (made
// from simple shapes, the animated ones growing and turning over their timeline) and the
// texture pack "effect.ptx" with its fourteen entries (soft round sprites in the colour of each
// look, the 2 x 2 atlases with a different shade per cell).
#pragma once

#include <string>
#include <vector>

namespace kvtools {

std::vector<std::string> SampleEffectMeshNames();
std::vector<std::string> SampleEffectFrameNames();
std::vector<std::string> SampleEffectTextureNames();

// Writes meshFolder/effect/*.msh, frameFolder/effect/*.frm and textureFolder/effect.ptx
// (folders end with a slash or are empty). False with the reason when a file cannot be written.
bool WriteEffectFiles(const std::string& meshFolder, const std::string& frameFolder,
                      const std::string& textureFolder, std::string& error);
// The same into a game folder: data/msh06/, data/frm06/ and data/ptx06/.
bool WriteSampleEffects(const std::string& gameFolder, std::string& error);

}  // namespace kvtools
