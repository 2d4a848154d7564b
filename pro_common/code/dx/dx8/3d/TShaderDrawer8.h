// The drawers of the engine. Every one draws through the fixed-function pipeline (the device
// never reports vertex-shader use, so the shader hooks do nothing) after rewriting the
// material's vertices into the working buffer with its colour rule: the vertex colour, the
// material's emissive colour, or both multiplied; the morph drawers blend the two key frames
// around the animation time (flag bit 0 blends colours, bit 1 texture coordinates).
#pragma once

#include <cstdint>

#include "pro_common/code/dx/dx8/3d/TMeshDrawer8.h"

class TShaderDrawer8 : public TMeshDrawer8 {
public:
    void Draw(std::int32_t materialIndex, TMesh8* mesh, const TCamera8* camera, const D3DXMATRIX& world) override;
    void CreateShader() override {}
    void ReleaseShader() override {}

    // Where a drawer's vertex colour comes from.
    enum class ColourRule { Vertex, Material, Modulated };
    static constexpr std::uint32_t kBlendColour = 1;
    static constexpr std::uint32_t kBlendTexture = 2;

protected:
    // Rewrites the material's vertices from one key, when marked or last written for another
    // instance, or always when forced.
    static void RewriteSingle(ColourRule rule, std::int32_t material, TMesh8* mesh, std::int32_t key, bool forced);
    // Rewrites from the two keys around the animation time.
    static void RewriteTween(ColourRule rule, std::uint32_t flags, std::int32_t material, TMesh8* mesh);
};

class TVertexColorDrawer8 : public TShaderDrawer8 {
public:
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
};

class TMaterialColorDrawer8 : public TShaderDrawer8 {
public:
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
};

class TModulatedColorDrawer8 : public TShaderDrawer8 {
public:
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
};

class TVertexColorMorphDrawer8 : public TShaderDrawer8 {
public:
    explicit TVertexColorMorphDrawer8(std::uint32_t flags) : flags_(flags) {}
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
    std::uint32_t GetFlags() const { return flags_; }

private:
    std::uint32_t flags_;
};

class TMaterialColorMorphDrawer8 : public TShaderDrawer8 {
public:
    explicit TMaterialColorMorphDrawer8(std::uint32_t flags) : flags_(flags) {}
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
    std::uint32_t GetFlags() const { return flags_; }

private:
    std::uint32_t flags_;
};

class TMorphDrawer8 : public TShaderDrawer8 {
public:
    TMorphDrawer8(bool blendColour, bool blendTexture)
        : flags_(0x80000000u | (blendColour ? kBlendColour : 0) | (blendTexture ? kBlendTexture : 0)) {}
    void Prepare(std::int32_t materialIndex, TMesh8* mesh) override;
    std::uint32_t GetFlags() const { return flags_; }

private:
    std::uint32_t flags_;
};
