// The sources of the OpenGL device's programs: one text per side, whose state constants are
// written in front of it from the key. The compiler folds every test on them away.
#include "platform/internal/d3d8_gl_shader.h"

#include <cmath>
#include <cstring>

namespace platform::d3d {

namespace {

constexpr const char* kVertexBody = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec4 aTex0;
layout(location = 4) in vec4 aTex1;

uniform vec4 uViewport;      // x, y, width, height in pixels
uniform vec2 uDepthRange;    // min z, max z
uniform mat4 uWorldView;
uniform mat4 uProj;
uniform vec4 uMatEmissive;
uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uAmbientLight;
uniform vec4 uFogParams;     // start, end, density

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex0;
out vec2 vTex1;
out float vFogDistance;
out float vFogVertex;

vec4 Pick(int source, vec4 material) {
    return source == 1 ? aDiffuse : (source == 2 ? aSpecular : material);
}

float FogFactor(int mode, float d) {
    if (mode == 3) return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    if (mode == 1) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
    if (mode == 2) return clamp(exp(-(uFogParams.z * d) * (uFogParams.z * d)), 0.0, 1.0);
    return 1.0;
}

void main() {
    // Pixel centres lie on whole coordinates here and on halves in OpenGL; rows run top down
    // in every target, so y is turned over.
    if (kPretransformed) {
        float w = aPos.w != 0.0 ? 1.0 / aPos.w : 1.0;
        vec2 ndc = ((aPos.xy + 0.5 - uViewport.xy) / uViewport.zw) * 2.0 - 1.0;
        float z = (aPos.z - uDepthRange.x) / max(uDepthRange.y - uDepthRange.x, 1e-6) * 2.0 - 1.0;
        gl_Position = vec4(ndc * w, z * w, w);
        vFogDistance = aPos.z;
        vDiffuse = aDiffuse;
        vSpecular = aSpecular;
    } else {
        vec4 eye = uWorldView * vec4(aPos.xyz, 1.0);
        vec4 clip = uProj * eye;
        clip.y = -clip.y;
        clip.z = 2.0 * clip.z - clip.w;
        clip.xy += vec2(1.0 / uViewport.z, 1.0 / uViewport.w) * clip.w;
        gl_Position = clip;
        vFogDistance = kFog.w != 0 ? length(eye.xyz) : eye.z;
        if (kLighting) {
            vec4 e = Pick(kLightSource.x, uMatEmissive);
            vec4 a = Pick(kLightSource.y, uMatAmbient);
            vec4 d = Pick(kLightSource.z, uMatDiffuse);
            vDiffuse = vec4(clamp(e.rgb + a.rgb * uAmbientLight.rgb, 0.0, 1.0), clamp(d.a, 0.0, 1.0));
            vSpecular = vec4(0.0, 0.0, 0.0, aSpecular.a);
        } else {
            vDiffuse = aDiffuse;
            vSpecular = aSpecular;
        }
    }
    vFogVertex = (kPretransformed || kFog.z == 0) ? vSpecular.a : FogFactor(kFog.z, vFogDistance);
    vTex0 = aTex0.xy;
    vTex1 = aTex1.xy;
}
)";

constexpr const char* kFragmentBody = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex0;
in vec2 vTex1;
in float vFogDistance;
in float vFogVertex;

uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform vec4 uTFactor;
uniform vec4 uFogParams;
uniform vec4 uFogColor;
uniform float uAlphaRef;     // 0-255

out vec4 fragColor;

vec4 Arg(int a, vec4 current, vec4 texel) {
    int which = a & 15;
    vec4 v = current;
    if (which == 0) v = vDiffuse;
    else if (which == 2) v = texel;
    else if (which == 3) v = uTFactor;
    else if (which == 4) v = vSpecular;
    if ((a & 16) != 0) v = 1.0 - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 Combine(int op, vec4 a1, vec4 a2, vec4 texel, vec4 current) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, texel.a);
    if (op == 14) return mix(a2, a1, uTFactor.a);
    if (op == 15) return a1 + a2 * (1.0 - texel.a);
    if (op == 16) return mix(a2, a1, current.a);
    return a1;
}

// Selecting, multiplying and blending values of 0 to 1 stay within 0 to 1 and need no clamp.
// Leaving it out puts a sprite's texel times colour in the form llvmpipe draws on its fast
// path, whose pixels equal the general path's only where texels lie one to one on the
// pixels with one colour, and no translucent or tinted colour multiplies translucent texels
// whose product reaches the picture; other draws keep the clamp and so the general path.
vec4 Saturate(int op, vec4 v) {
    return !kTexelsOneToOne || (op >= 5 && op <= 11) || op == 15 ? clamp(v, 0.0, 1.0) : v;
}

vec4 Stage(ivec3 c, ivec3 a, vec4 current, vec4 texel) {
    vec3 rgb = Saturate(c.x, Combine(c.x, Arg(c.y, current, texel), Arg(c.z, current, texel), texel, current)).rgb;
    float alpha = current.a;
    if (a.x != 1) alpha = Saturate(a.x, Combine(a.x, Arg(a.y, current, texel), Arg(a.z, current, texel), texel, current)).a;
    return vec4(rgb, alpha);
}

bool Passes(int func, float value, float ref) {
    if (func == 1) return false;
    if (func == 2) return value < ref;
    if (func == 3) return value == ref;
    if (func == 4) return value <= ref;
    if (func == 5) return value > ref;
    if (func == 6) return value != ref;
    if (func == 7) return value >= ref;
    return true;
}

void main() {
    vec4 current = vDiffuse;
    if (kColorOp0.x != 1) {
        current = Stage(kColorOp0, kAlphaOp0, current, kHasTex0 ? texture(uTex0, vTex0) : vec4(1.0));
        if (kColorOp1.x != 1) current = Stage(kColorOp1, kAlphaOp1, current, kHasTex1 ? texture(uTex1, vTex1) : vec4(1.0));
    }
    if (kSpecularEnable) current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    if (kAlphaFunc != 8 && !Passes(kAlphaFunc, floor(current.a * 255.0 + 0.5), uAlphaRef)) discard;
    if (kFog.x != 0) {
        float f = vFogVertex;
        if (kFog.y == 3) f = clamp((uFogParams.y - vFogDistance) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
        else if (kFog.y == 1) f = clamp(exp(-uFogParams.z * vFogDistance), 0.0, 1.0);
        else if (kFog.y == 2) f = clamp(exp(-pow(uFogParams.z * vFogDistance, 2.0)), 0.0, 1.0);
        current.rgb = mix(uFogColor.rgb, current.rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = current;
}
)";

using K = ShaderKey;

// A stage's operation as the shader reads it: 1 (off) or 2 to 16; any other draws its first
// argument, as 2 does.
std::uint8_t Op(DWORD op) { return op >= 1 && op <= 16 ? static_cast<std::uint8_t>(op) : 2; }

// What an argument reads (its low four bits) and its complement and alpha-replicate flags.
std::uint8_t ArgOf(DWORD a) { return static_cast<std::uint8_t>(a & 63); }

bool ReadsTexel(std::uint8_t op, std::uint8_t a1, std::uint8_t a2) {
    return op == 13 || op == 15 || (a1 & 15) == 2 || (a2 & 15) == 2;
}

void Append(std::string& out, const char* decl, int a, int b, int c, int d = -1) {
    out += decl;
    out += '(';
    out += std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c);
    if (d >= 0) out += ", " + std::to_string(d);
    out += ");\n";
}

std::string Flag(const char* name, bool on) {
    return std::string("const bool ") + name + (on ? " = true;\n" : " = false;\n");
}

// Calls f(stage, op, arg 1, arg 2) for each stage that computes the alpha, in order: those
// before the first stage that is off, less those that pass the alpha through.
template <class F>
void ForEachAlphaStage(const ShaderKey& k, F f) {
    for (int i = 0; i < 2; ++i) {
        const std::size_t c = K::kColorOp0 + 3 * i, a = K::kAlphaOp0 + 3 * i;
        if (k.v[c] == 1) break;
        if (k.v[a] != 1) f(i, k.v[a], k.v[a + 1], k.v[a + 2]);
    }
}

}  // namespace

ShaderKey MakeShaderKey(const ShaderStates& s) {
    ShaderKey k;
    const DWORD* rs = s.renderStates;
    const bool fog = rs[D3DRS_FOGENABLE] != 0;
    k[K::kFogEnable] = fog;
    if (fog) {
        DWORD table = rs[D3DRS_FOGTABLEMODE];
        k[K::kFogTableMode] = table <= 3 ? static_cast<std::uint8_t>(table) : 0;
    }
    k[K::kPretransformed] = s.pretransformed;
    if (!s.pretransformed) {
        if (rs[D3DRS_LIGHTING]) {
            k[K::kLighting] = 1;
            const bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
            auto source = [&](DWORD v) -> std::uint8_t {
                if (!colorVertex) return 0;
                if (v == D3DMCS_COLOR1 && s.hasDiffuse) return 1;
                if (v == D3DMCS_COLOR2 && s.hasSpecular) return 2;
                return 0;
            };
            k[K::kEmissiveSource] = source(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
            k[K::kAmbientSource] = source(rs[D3DRS_AMBIENTMATERIALSOURCE]);
            k[K::kDiffuseSource] = source(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
        }
        // The distance and the vertex factor only reach the picture through fog.
        if (fog) {
            DWORD mode = rs[D3DRS_FOGVERTEXMODE];
            k[K::kFogVertexMode] = mode <= 3 ? static_cast<std::uint8_t>(mode) : 4;
            k[K::kRangeFog] = rs[D3DRS_RANGEFOGENABLE] != 0;
        }
    }

    for (int i = 0; i < 2; ++i) {
        const DWORD* t = s.stageStates[i];
        const std::size_t c = K::kColorOp0 + 3 * i, a = K::kAlphaOp0 + 3 * i;
        k.v[c] = Op(t[D3DTSS_COLOROP]);
        if (k.v[c] == 1) {
            k.v[a] = 1;
            break;  // this stage and the ones after it are off
        }
        k.v[c + 1] = ArgOf(t[D3DTSS_COLORARG1]);
        k.v[c + 2] = ArgOf(t[D3DTSS_COLORARG2]);
        k.v[a] = Op(t[D3DTSS_ALPHAOP]);
        if (k.v[a] != 1) {
            k.v[a + 1] = ArgOf(t[D3DTSS_ALPHAARG1]);
            k.v[a + 2] = ArgOf(t[D3DTSS_ALPHAARG2]);
        }
        const bool reads = ReadsTexel(k.v[c], k.v[c + 1], k.v[c + 2]) ||
                           (k.v[a] != 1 && ReadsTexel(k.v[a], k.v[a + 1], k.v[a + 2]));
        k.v[K::kHasTex0 + i] = reads && s.hasTexture[i];
    }
    // A stage 1 after a stage 0 that is off is never reached.
    if (k[K::kColorOp0] == 1) k.v[K::kColorOp0 + 3] = 1, k.v[K::kAlphaOp0 + 3] = 1;

    k[K::kSpecular] = rs[D3DRS_SPECULARENABLE] != 0;
    // A program without the test has no discard, which is what lets the driver draw a
    // blended sprite on its fast path.
    DWORD func = rs[D3DRS_ALPHATESTENABLE] && !AlphaTestChangesNothing(s) ? rs[D3DRS_ALPHAFUNC] : D3DCMP_ALWAYS;
    k[K::kAlphaFunc] = func >= 1 && func <= 7 ? static_cast<std::uint8_t>(func) : 8;
    return k;
}

bool AlphaTestChangesNothing(const ShaderStates& s) {
    const DWORD* rs = s.renderStates;
    if (!rs[D3DRS_ALPHATESTENABLE] || !rs[D3DRS_ALPHABLENDENABLE] || s.writesDepthOrStencil) return false;
    // The test compares the alpha in steps of 1/255 rounded; the target, one byte a channel,
    // takes the same alpha rounded or cut toward 0, so an alpha the test rounds to 0 blends
    // at a weight of exactly 0.
    const DWORD func = rs[D3DRS_ALPHAFUNC], ref = rs[D3DRS_ALPHAREF] & 0xFF;
    const bool rejectsOnlyZero = ((func == D3DCMP_GREATER || func == D3DCMP_NOTEQUAL) && ref == 0) ||
                                 (func == D3DCMP_GREATEREQUAL && ref == 1);
    if (!rejectsOnlyZero || rs[D3DRS_BLENDOP] != D3DBLENDOP_ADD) return false;
    const DWORD src = rs[D3DRS_SRCBLEND], dst = rs[D3DRS_DESTBLEND];
    // Source times its alpha, destination kept whole: an alpha of 0 adds nothing.
    return src == D3DBLEND_BOTHSRCALPHA ||
           (src == D3DBLEND_SRCALPHA && (dst == D3DBLEND_INVSRCALPHA || dst == D3DBLEND_ONE));
}

bool AlphaFollowsZeroDiffuse(const ShaderKey& k) {
    if (k[K::kLighting]) return false;
    bool zero = true;  // the alpha so far: the diffuse colour's
    ForEachAlphaStage(k, [&](int, std::uint8_t op, std::uint8_t arg1, std::uint8_t arg2) {
        // An argument is 0 when it reads the diffuse alpha, or the alpha so far while that is
        // 0, uncomplemented (replicating the alpha keeps it).
        auto zeroArg = [&](std::uint8_t arg) {
            if (arg & 16) return false;
            return (arg & 15) == 0 || ((arg & 15) == 1 && zero);
        };
        const bool a1 = zeroArg(arg1), a2 = zeroArg(arg2);
        if (op == 2) zero = a1;
        else if (op == 3) zero = a2;
        else if (op >= 4 && op <= 6) zero = a1 || a2;
        else if (op == 12 || (op == 16 && zero)) zero = a2;  // blends toward argument 2 by an alpha of 0
        else zero = false;
    });
    return zero;
}

bool AlphaIsOne(const ShaderKey& k, const AlphaInputs& in) {
    bool one = in.diffuse;  // the alpha so far: the diffuse colour's
    ForEachAlphaStage(k, [&](int stage, std::uint8_t op, std::uint8_t arg1, std::uint8_t arg2) {
        // A complemented argument is 0; replicating the alpha keeps it. A stage without a
        // texture to read reads 1.
        auto argOne = [&](std::uint8_t arg) {
            if (arg & 16) return false;
            switch (arg & 15) {
                case 0: return in.diffuse;
                case 2: return !k.v[K::kHasTex0 + stage] || in.texture[stage];
                case 3: return in.factor;
                case 4: return in.specular;
                default: return one;
            }
        };
        const bool a1 = argOne(arg1), a2 = argOne(arg2);
        if (op == 2) one = a1;
        else if (op == 3) one = a2;
        else if (op >= 4 && op <= 6) one = a1 && a2;  // 1 x 1, doubled or not, clamped to 1
        else if (op == 7) one = a1 || a2;             // 1 plus an alpha of at least 0, clamped
        else one = false;
    });
    return one;
}

bool AlphaTestPassesOpaque(DWORD func, DWORD ref) {
    ref &= 0xFF;
    switch (func) {
        case D3DCMP_NEVER: return false;
        case D3DCMP_LESS: return false;
        case D3DCMP_EQUAL: return ref == 255;
        case D3DCMP_LESSEQUAL: return ref == 255;
        case D3DCMP_GREATER: return ref < 255;
        case D3DCMP_NOTEQUAL: return ref != 255;
        default: return true;  // greater or equal, always
    }
}

namespace {

float FloatAt(const ScreenVertices& v, UINT i, int offset) {
    float f;
    std::memcpy(&f, v.data + static_cast<std::size_t>(i) * v.stride + static_cast<std::size_t>(offset), sizeof f);
    return f;
}

}  // namespace

bool SharesOneW(const ScreenVertices& v) {
    if (!v.data || v.count == 0 || v.position < 0) return false;
    const float w = FloatAt(v, 0, v.position + 12);
    for (UINT i = 1; i < v.count; ++i)
        if (FloatAt(v, i, v.position + 12) != w) return false;
    return w == w;  // not a NaN
}

bool TexelsOneToOne(const ScreenVertices& v) {
    if (!SharesOneW(v) || v.diffuse < 0 || v.texCoord < 0 || v.texWidth == 0 || v.texHeight == 0) return false;
    const BYTE* colour = v.data + v.diffuse;
    // Pixel centres lie on whole screen coordinates; there u * width - x (and v * height - y)
    // must be the same at every vertex and half-way between whole numbers. Doubles hold
    // these products exactly.
    auto offset = [&](UINT i, int axis, UINT size) {
        return static_cast<double>(FloatAt(v, i, v.texCoord + 4 * axis)) * size -
               static_cast<double>(FloatAt(v, i, v.position + 4 * axis));
    };
    const double du = offset(0, 0, v.texWidth), dv = offset(0, 1, v.texHeight);
    auto centred = [](double d) { return d - std::floor(d) == 0.5; };
    if (!centred(du) || !centred(dv)) return false;
    for (UINT i = 1; i < v.count; ++i) {
        if (std::memcmp(colour + static_cast<std::size_t>(i) * v.stride, colour, 4) != 0) return false;
        if (offset(i, 0, v.texWidth) != du || offset(i, 1, v.texHeight) != dv) return false;
    }
    return true;
}

std::string VertexShaderSource(const ShaderKey& k) {
    std::string s = "#version 330 core\n";
    s += Flag("kPretransformed", k[K::kPretransformed]);
    s += Flag("kLighting", k[K::kLighting]);
    Append(s, "const ivec3 kLightSource = ivec3", k[K::kEmissiveSource], k[K::kAmbientSource], k[K::kDiffuseSource]);
    Append(s, "const ivec4 kFog = ivec4", k[K::kFogEnable], k[K::kFogTableMode], k[K::kFogVertexMode], k[K::kRangeFog]);
    return s + kVertexBody;
}

std::string FragmentShaderSource(const ShaderKey& k) {
    std::string s = "#version 330 core\n";
    s += Flag("kHasTex0", k[K::kHasTex0]);
    s += Flag("kHasTex1", k[K::kHasTex1]);
    for (int i = 0; i < 2; ++i) {
        const std::size_t c = K::kColorOp0 + 3 * i, a = K::kAlphaOp0 + 3 * i;
        const std::string n = std::to_string(i);
        Append(s, ("const ivec3 kColorOp" + n + " = ivec3").c_str(), k.v[c], k.v[c + 1], k.v[c + 2]);
        Append(s, ("const ivec3 kAlphaOp" + n + " = ivec3").c_str(), k.v[a], k.v[a + 1], k.v[a + 2]);
    }
    s += Flag("kSpecularEnable", k[K::kSpecular]);
    s += "const int kAlphaFunc = " + std::to_string(k[K::kAlphaFunc]) + ";\n";
    s += Flag("kTexelsOneToOne", k[K::kTexelsOneToOne]);
    Append(s, "const ivec4 kFog = ivec4", k[K::kFogEnable], k[K::kFogTableMode], k[K::kFogVertexMode], k[K::kRangeFog]);
    return s + kFragmentBody;
}

}  // namespace platform::d3d
