// The drawer of the sky mesh: maps the texture by world x and z so that it scrolls over the
// dome, and fogs the dome with a range of its own so that it fades into the map's fog.
#pragma once

#include <cstdint>

#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TMeshDrawer8.h"

class TSkyDome : public TMeshDrawer8 {
public:
    // The instance made at start-up, registered with the shader manager so that the shared
    // sky shader follows the device.
    TSkyDome();
    TSkyDome(float uScale, float vScale, float uSpeed, float vSpeed, float fadeNear, float fadeFar,
             std::uint32_t fogColour);
    ~TSkyDome() override;

    void Draw(std::int32_t materialIndex, TMesh8* mesh, const TCamera8* camera, const D3DXMATRIX& world) override;
    void CreateShader() override;
    void ReleaseShader() override;

    // A range with near at or past far fogs nothing (it is pushed far beyond any view).
    void SetFadeRange(float nearDistance, float farDistance);

    float GetFogStart() const { return fogStart_; }
    float GetFogEnd() const { return fogEnd_; }
    float GetUOffset() const { return uOffset_; }
    float GetVOffset() const { return vOffset_; }
    const TMesh8& GetOwnMesh() const { return mesh_; }

private:
    // Advances the scroll offsets once per draw, wrapping past 1 to 0 and below 0 to 1.
    void Scroll();

    float uScale_ = 1, vScale_ = 1;
    float uSpeed_ = 0, vSpeed_ = 0;
    float uOffset_ = 0, vOffset_ = 0;
    float fogStart_ = 0, fogEnd_ = 0;
    std::uint32_t fogColour_ = 0;
    TMesh8 mesh_;
};
