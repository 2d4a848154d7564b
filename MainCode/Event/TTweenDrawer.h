// The key-frame tween drawer of the event scenes' actors: blends the positions and texture
// coordinates of the two key frames around the animation time, coloured by the material (the
// actors carry their colours in their materials, not their vertices).
#pragma once

#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

class TTweenDrawer : public TMaterialColorMorphDrawer8 {
public:
    static constexpr std::uint32_t kActorFlags = 0x80000003;
    TTweenDrawer() : TMaterialColorMorphDrawer8(kActorFlags) {}
};
