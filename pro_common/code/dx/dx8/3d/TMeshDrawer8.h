// Draws the faces of one material of one mesh instance. A drawer decides where the vertex
// colour comes from and whether key frames are shown as they are or blended, rewrites the
// face range's vertices into the geometry's working buffer before each draw, and draws it.
// Game code derives drawers of its own (the sky dome).
#pragma once

#include <cstdint>

#include "platform/d3dx8math.h"

class TCamera8;
class TMesh8;

class TMeshDrawer8 {
public:
    virtual void Draw(std::int32_t materialIndex, TMesh8* mesh, const TCamera8* camera, const D3DXMATRIX& world) = 0;
    // Brings the working buffer up to date for the material.
    virtual void Prepare(std::int32_t materialIndex, TMesh8* mesh);
    // Device hooks: after the device is created or reset, and before a reset or shut-down.
    virtual void CreateShader() = 0;
    virtual void ReleaseShader() = 0;
    virtual ~TMeshDrawer8() = 0;
};
