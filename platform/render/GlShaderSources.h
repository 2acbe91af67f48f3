#pragma once
// GLSL 3.30 core sources of the GL renderer's programs: lit primitives with fog, the sky
// gradient, and UI quads (rounded shapes, pictures, text, shadows). highp everywhere:
// llvmpipe drops whole objects with mediump.

namespace platform::shaders {

/// The mesh programs' sources follow "#version 330 core" and two switches, "#define TEXTURED"
/// and "#define SMOOTH" (0 or 1 each). A flat face has one normal, so its light is the same
/// at every vertex and is worked out there once, not for each of its pixels; a smooth shape
/// (a cylinder's side) renormalises its interpolated normal per pixel. Fog stays per pixel:
/// distance is not linear across a triangle (the ground is two of them, hundreds of metres).
inline constexpr const char* MESH_VERTEX_BODY = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec3 vView;
#if SMOOTH
out vec3 vNormal;
#else
out vec3 vLit;
#endif
#if TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vView = world.xyz - uEye;
#if SMOOTH
    vNormal = uNormalMatrix * aNormal;
#else
    float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uToSun), 0.0);
    vLit = uColor.rgb * (uAmbient + uSunColor * diffuse);
#endif
#if TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT_BODY = R"(precision highp float;
in vec3 vView;
#if SMOOTH
in vec3 vNormal;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#else
in vec3 vLit;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
#if SMOOTH
    float diffuse = max(dot(normalize(vNormal), uToSun), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uSunColor * diffuse);
#else
    vec3 lit = vLit;
#endif
    float alpha = uColor.a;
#if TEXTURED
    vec4 picture = texture(uTexture, vUv);
    lit *= picture.rgb;
    alpha *= picture.a;
#endif
    // uFog is (1 / range, -start / range), or zero without fog: then f is 0 and lit stays.
    float f = clamp(length(vView) * uFog.x + uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, f), alpha);
}
)";

/// The sky's ray is linear across the screen, so the vertices work it out and the pixels
/// only normalise it.
inline constexpr const char* SKY_VERTEX = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aCorner;
uniform vec3 uForward;
uniform vec3 uUp;
uniform vec3 uRight;
uniform vec2 uTanHalf;
out vec3 vRay;
void main() {
    vec2 ndc = aCorner * 2.0 - 1.0;
    vRay = uForward + uRight * ndc.x * uTanHalf.x + uUp * ndc.y * uTanHalf.y;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT = R"(#version 330 core
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float y = vRay.y * inversesqrt(dot(vRay, vRay));
    float t = clamp(y * 1.6 + 0.05, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(t)), 1.0);
}
)";

inline constexpr const char* UI_VERTEX = R"(#version 330 core
precision highp float;
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec4 uLinear;
uniform vec2 uOffset;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vCorner;
void main() {
    vLocal = uRect.xy + aCorner * uRect.zw;
    vCorner = aCorner;
    vec2 screen = vec2(uLinear.x * vLocal.x + uLinear.z * vLocal.y,
                       uLinear.y * vLocal.x + uLinear.w * vLocal.y) + uOffset;
    gl_Position = vec4(screen / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Built once per mode with "const int MODE = n; const int FILL = 0 or 1;" put before it:
/// 0 a rounded shape, 1 a picture, 2 text, 3 a soft shadow, 4 a square fill; FILL cuts a
/// rounded shape or a picture to its fill amount. One program per mode, since llvmpipe runs
/// both sides of a branch on a uniform and a big screen fill then pays for every mode (the
/// fill cut's arc tangent too, on every shape that has no cut).
inline constexpr const char* UI_FRAGMENT_BODY = R"(precision highp float;
in vec2 vLocal;
in vec2 vCorner;
uniform vec4 uBox;
uniform float uRadius;
uniform float uPixelsPerUnit;
uniform vec4 uColor;
uniform vec4 uColorBottom;
uniform float uBorder;
uniform vec4 uBorderColor;
uniform float uSoftness;
uniform vec4 uUv;
uniform ivec2 uFill;
uniform vec2 uFillAmount;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;

float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

bool Filled(vec2 uv) {
    float amount = uFillAmount.x;
    bool clockwise = uFillAmount.y > 0.5;
    int origin = uFill.y;
    if (uFill.x == 0) return origin == 1 ? uv.x >= 1.0 - amount : uv.x <= amount;
    if (uFill.x == 1) return origin == 1 ? uv.y >= 1.0 - amount : uv.y <= amount;
    vec2 pivot = vec2(0.5);
    float span = 2.0 * PI;
    if (uFill.x == 2) { pivot = vec2(0.0); span = 0.5 * PI; }
    if (uFill.x == 3) { pivot = vec2(0.5, 0.0); span = PI; }
    vec2 d = uv - pivot;
    float start = uFill.x == 2 ? 0.5 * PI : (uFill.x == 3 ? PI : 0.0);
    if (uFill.x == 4) start = origin == 0 ? -0.5 * PI : (origin == 1 ? 0.0 : (origin == 2 ? 0.5 * PI : PI));
    float a = atan(d.y, d.x) - start;
    if (clockwise) a = -a;
    a = mod(a, 2.0 * PI);
    return a <= amount * span;
}

void main() {
    if (MODE == 4) {
        // Square fills (backgrounds, overlays) cover most of the screen: no edge to smooth.
        fragColor = mix(uColorBottom, uColor, clamp(vCorner.y, 0.0, 1.0));
        return;
    }
    vec2 center = uBox.xy + uBox.zw * 0.5;
    float d = RoundBox(vLocal - center, uBox.zw * 0.5, uRadius);
    if (MODE == 3) {
        float a = 1.0 - smoothstep(-uSoftness, uSoftness, d);
        fragColor = vec4(uColor.rgb, uColor.a * a);
        return;
    }
    float coverage = clamp(0.5 - d * uPixelsPerUnit, 0.0, 1.0);
    vec2 uv = (vLocal - uBox.xy) / uBox.zw;
    if (FILL == 1 && !Filled(uv)) discard;
    vec4 color;
    if (MODE == 2) {
        color = vec4(uColor.rgb, uColor.a * texture(uTexture, vec2(vCorner.x, 1.0 - vCorner.y)).a);
        coverage = 1.0;
    } else {
        color = mix(uColorBottom, uColor, clamp(uv.y, 0.0, 1.0));
        if (MODE == 1) color *= texture(uTexture, uUv.xy + vec2(uv.x, 1.0 - uv.y) * uUv.zw);
        if (uBorder > 0.0) {
            float edge = clamp(0.5 + (d + uBorder) * uPixelsPerUnit, 0.0, 1.0);
            color = mix(color, uBorderColor, edge * uBorderColor.a);
        }
    }
    fragColor = vec4(color.rgb, color.a * coverage);
    if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace platform::shaders
