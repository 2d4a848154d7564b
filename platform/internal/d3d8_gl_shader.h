// The shader programs of the OpenGL device. Each does what one combination of fixed-function
// states asks for (lighting without lights, two texture stages, specular add, fog, alpha test):
// the states are constants in its source, so the compiled program tests none of them per
// vertex or per pixel. The device makes a program the first time a combination is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3d8.h"

namespace platform::d3d {

// The states a program depends on, each reduced to what changes the picture, so that states
// which draw alike share one program.
struct ShaderKey {
    enum Field : std::size_t {
        kPretransformed,
        kLighting,
        kEmissiveSource,  // 0 material, 1 colour 1, 2 colour 2
        kAmbientSource,
        kDiffuseSource,
        kFogEnable,
        kFogTableMode,
        kFogVertexMode,  // 4: a mode without a formula (factor 1)
        kRangeFog,
        kHasTex0,
        kHasTex1,
        kColorOp0,  // op, arg 1, arg 2 of stage 0, then of stage 1
        kAlphaOp0 = kColorOp0 + 6,
        kSpecular = kAlphaOp0 + 6,
        kAlphaFunc,  // 8 (always) when the test is off
        kTexelsOneToOne,  // one colour times texels laid one to one on the pixels (TexelsOneToOne)
        kCount
    };
    std::array<std::uint8_t, kCount> v{};

    bool operator==(const ShaderKey&) const = default;
    std::uint8_t& operator[](Field f) { return v[f]; }
    std::uint8_t operator[](Field f) const { return v[f]; }
};

struct ShaderKeyHash {
    std::size_t operator()(const ShaderKey& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint8_t b : k.v) h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// The states of one draw as they reach the shaders; the device fills it from its state.
struct ShaderStates {
    bool pretransformed = false;
    bool hasDiffuse = false, hasSpecular = false;  // the vertices carry these colours
    bool hasTexture[2] = {};
    const DWORD* renderStates = nullptr;  // indexed by D3DRENDERSTATETYPE
    const DWORD* stageStates[2] = {};     // indexed by D3DTEXTURESTAGESTATETYPE
    bool writesDepthOrStencil = false;    // a depth surface is bound and the draw writes to it
};

ShaderKey MakeShaderKey(const ShaderStates& s);
// Whether the alpha test can be left out of the program because it changes no pixel: it
// rejects exactly the pixels whose alpha rounds to 0, and those are blended in at a weight of
// 0 onto the full destination without a depth or stencil write, which leaves every target as
// the rejection would.
bool AlphaTestChangesNothing(const ShaderStates& s);
// Whether the program's alpha is 0 wherever the diffuse colour's alpha is 0, whatever the
// textures hold: the stages select or multiply by it, and nothing lights the diffuse colour.
bool AlphaFollowsZeroDiffuse(const ShaderKey& key);
// Whether each alpha a draw feeds its stages is 1 at every vertex and pixel.
struct AlphaInputs {
    bool diffuse = false;   // the diffuse colour's as it leaves the vertices (lit or not)
    bool specular = false;  // the specular colour's
    bool texture[2] = {};   // every texel a stage's texture can give
    bool factor = false;    // the texture factor's
};
// Whether the program's alpha is 1 at every pixel, whatever the colours: the stages select,
// multiply or add alphas that are all 1. An alpha test that passes 255 then passes every
// pixel, and the program need not test.
bool AlphaIsOne(const ShaderKey& key, const AlphaInputs& in);
// Whether the alpha test of a function and reference passes an alpha of 255.
bool AlphaTestPassesOpaque(DWORD func, DWORD ref);

// The vertices of a draw from memory, as the rules below read them.
struct ScreenVertices {
    const BYTE* data = nullptr;
    UINT count = 0, stride = 0;
    int position = -1;  // x, y, z, 1/w
    int diffuse = -1;
    int texCoord = -1;  // u, v of the first stage's texture; -1 when the draw has none
    UINT texWidth = 0, texHeight = 0;
};
// Whether the vertices share one 1/w, so that values run linearly over the screen and
// clipping at the window's edges cuts out the same values however it is done.
bool SharesOneW(const ScreenVertices& v);
// Whether every vertex has the same diffuse colour and the texture coordinates step one
// texel per pixel to the right and down, landing on texel centres: each pixel then takes
// one texel whole, which llvmpipe's fast path fetches as its general path filters it.
bool TexelsOneToOne(const ScreenVertices& v);

std::string VertexShaderSource(const ShaderKey& key);
std::string FragmentShaderSource(const ShaderKey& key);

}  // namespace platform::d3d
