// The one shader program of the OpenGL device: it does what the fixed-function states ask for
// (lighting without lights, two texture stages, specular add, fog, alpha test).
#pragma once

namespace platform::d3d {

inline constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec4 aTex0;
layout(location = 4) in vec4 aTex1;

uniform bool uPretransformed;
uniform vec4 uViewport;      // x, y, width, height in pixels
uniform vec2 uDepthRange;    // min z, max z
uniform mat4 uWorldView;
uniform mat4 uProj;
uniform bool uLighting;
uniform ivec4 uLightSource;  // emissive, ambient, diffuse: 0 material, 1 colour 1, 2 colour 2
uniform vec4 uMatEmissive;
uniform vec4 uMatAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uAmbientLight;
uniform ivec4 uFog;          // enabled, table mode, vertex mode, range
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
    if (uPretransformed) {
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
        vFogDistance = uFog.w != 0 ? length(eye.xyz) : eye.z;
        if (uLighting) {
            vec4 e = Pick(uLightSource.x, uMatEmissive);
            vec4 a = Pick(uLightSource.y, uMatAmbient);
            vec4 d = Pick(uLightSource.z, uMatDiffuse);
            vDiffuse = vec4(clamp(e.rgb + a.rgb * uAmbientLight.rgb, 0.0, 1.0), clamp(d.a, 0.0, 1.0));
            vSpecular = vec4(0.0, 0.0, 0.0, aSpecular.a);
        } else {
            vDiffuse = aDiffuse;
            vSpecular = aSpecular;
        }
    }
    vFogVertex = (uPretransformed || uFog.z == 0) ? vSpecular.a : FogFactor(uFog.z, vFogDistance);
    vTex0 = aTex0.xy;
    vTex1 = aTex1.xy;
}
)";

inline constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTex0;
in vec2 vTex1;
in float vFogDistance;
in float vFogVertex;

uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform bool uHasTex0;
uniform bool uHasTex1;
uniform ivec4 uColorOp[2];   // op, arg 1, arg 2
uniform ivec4 uAlphaOp[2];
uniform vec4 uTFactor;
uniform bool uSpecularEnable;
uniform ivec4 uFog;
uniform vec4 uFogParams;
uniform vec4 uFogColor;
uniform int uAlphaFunc;      // 8 (always) when the test is off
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

vec4 Stage(int i, vec4 current, vec4 texel) {
    ivec4 c = uColorOp[i];
    ivec4 a = uAlphaOp[i];
    vec3 rgb = clamp(Combine(c.x, Arg(c.y, current, texel), Arg(c.z, current, texel), texel, current).rgb, 0.0, 1.0);
    float alpha = current.a;
    if (a.x != 1) alpha = clamp(Combine(a.x, Arg(a.y, current, texel), Arg(a.z, current, texel), texel, current).a, 0.0, 1.0);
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
    if (uColorOp[0].x != 1) {
        current = Stage(0, current, uHasTex0 ? texture(uTex0, vTex0) : vec4(1.0));
        if (uColorOp[1].x != 1) current = Stage(1, current, uHasTex1 ? texture(uTex1, vTex1) : vec4(1.0));
    }
    if (uSpecularEnable) current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
    if (!Passes(uAlphaFunc, floor(current.a * 255.0 + 0.5), uAlphaRef)) discard;
    if (uFog.x != 0) {
        float f = vFogVertex;
        if (uFog.y == 3) f = clamp((uFogParams.y - vFogDistance) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
        else if (uFog.y == 1) f = clamp(exp(-uFogParams.z * vFogDistance), 0.0, 1.0);
        else if (uFog.y == 2) f = clamp(exp(-pow(uFogParams.z * vFogDistance, 2.0)), 0.0, 1.0);
        current.rgb = mix(uFogColor.rgb, current.rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = current;
}
)";

}  // namespace platform::d3d
