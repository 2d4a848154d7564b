// The tween drawer of animated map pieces that colours them by their material.
#pragma once

#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

class TMorphMaterialColorDrawer8 : public TMaterialColorMorphDrawer8 {
public:
    // Blends colours and texture coordinates between the two key frames.
    static constexpr std::uint32_t kPieceFlags = 0x80000003;
    TMorphMaterialColorDrawer8() : TMaterialColorMorphDrawer8(kPieceFlags) {}
};
