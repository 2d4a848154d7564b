// The key-frame tween drawer of the event scenes' actors: blends the colours and texture
// coordinates of the two key frames around the animation time.
#pragma once

#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

class TTweenDrawer : public TVertexColorMorphDrawer8 {
public:
    static constexpr std::uint32_t kActorFlags = 0x80000003;
    TTweenDrawer() : TVertexColorMorphDrawer8(kActorFlags) {}
};
