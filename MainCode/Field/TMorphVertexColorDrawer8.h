// The tween drawer of animated map pieces that blends the vertex colours of the two key
// frames.
#pragma once

#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

class TMorphVertexColorDrawer8 : public TVertexColorMorphDrawer8 {
public:
    static constexpr std::uint32_t kPieceFlags = 0x80000003;
    TMorphVertexColorDrawer8() : TVertexColorMorphDrawer8(kPieceFlags) {}
};
