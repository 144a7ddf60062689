#pragma once

// GLSL 3.30 sources of the renderer's programs. Positions reaching these shaders are in world
// space; only the view matrix knows that OpenGL's axes differ from the world's. The machine
// draws in software, so shading is done per vertex wherever flat faces make that look the same,
// and fragment shaders are kept short.

namespace sky::gfx::shaders {

inline constexpr const char* kVersion = "#version 330 core\n";
// Put after kVersion to build the lit program that multiplies in a texture.
inline constexpr const char* kTexturedDefine = "#define TEXTURED\n";

// Linear fog by distance from the camera.
#define SKY_FOG_GLSL                                                                      \
  "uniform vec3 uCameraPosition;\n"                                                       \
  "uniform vec2 uFogRange;\n"                                                             \
  "uniform vec3 uFogColor;\n"                                                             \
  "float FogAmount(vec3 world) {\n"                                                       \
  "  float d = distance(world, uCameraPosition);\n"                                       \
  "  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
  "}\n"

// Sun, ambient and point lights on a face with normal n at world position p.
#define SKY_LIGHT_GLSL \
  "uniform vec3 uToSun;\n"                                                                       \
  "uniform vec3 uSunColor;\n"                                                                    \
  "uniform vec3 uAmbient;\n"                                                                     \
                                                                     \
  "uniform vec4 uLightPositionRange[8];\n" /* xyz position, w range */                           \
  "uniform vec3 uLightColor[8];\n"         /* colour times intensity */                          \
  "vec3 LightAt(vec3 p, vec3 n) {\n" /* Faces turned up catch more of the sky's light than those \
                                        facing down. */                                          \
  "  vec3 light = uAmbient * (0.8 + 0.2 * n.y) + uSunColor * max(dot(n, uToSun), 0.0);\n"        \
  /* A fixed count: software shading runs a loop with a uniform bound far slower. Unused */ \
  /* slots are black and out of range. */                                                \
  "  for (int i = 0; i < 8; ++i) {\n"                                                  \
  "    vec3 toLight = uLightPositionRange[i].xyz - p;\n"                                         \
  "    float d = length(toLight);\n"                                                             \
  "    float fade = clamp(1.0 - d / uLightPositionRange[i].w, 0.0, 1.0);\n"                      \
  "    light += uLightColor[i] * (fade * fade * max(dot(n, toLight / max(d, 1e-4)), 0.0));\n"    \
  "  }\n"                                                                                        \
  "  return light;\n"                                                                            \
  "}\n"

// Untextured meshes are coloured per face: every corner of a flat face has the face's normal,
// so the light is the face's own, and one colour per face (fog included) leaves the rasteriser
// nothing to interpolate. Textured meshes interpolate, to apply the fog after the texture.
inline constexpr const char* kLitVertex = SKY_FOG_GLSL SKY_LIGHT_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
#ifdef TEXTURED
out vec4 vLit;
out float vFog;
out vec2 vUv;
#else
flat out vec4 vColour;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 base = aColor * uTint;
  vec4 lit = vec4(base.rgb * LightAt(world.xyz, normalize(uNormalMatrix * aNormal)), base.a);
  float fog = FogAmount(world.xyz);
#ifdef TEXTURED
  vLit = lit;
  vFog = fog;
  vUv = aUv;
#else
  vColour = vec4(mix(lit.rgb, uFogColor, fog), lit.a);
#endif
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
#ifdef TEXTURED
in vec4 vLit;
in float vFog;
in vec2 vUv;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
#else
flat in vec4 vColour;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = vLit * texture(uTexture, vUv);
  fragColor = vec4(mix(c.rgb, uFogColor, vFog), c.a);
#else
  fragColor = vColour;
#endif
}
)";

inline constexpr const char* kWaterVertex = SKY_FOG_GLSL SKY_LIGHT_GLSL R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
uniform vec4 uWaterColor;
uniform vec3 uShallowColor;
uniform vec3 uSkyColor;
out float vFog;
// Flat: each triangle takes one corner's colour, which gives the sea its facets.
flat out vec4 vColour;
const vec2 kDirections[3] = vec2[3](vec2(0.96, 0.28), vec2(-0.37, 0.93), vec2(0.71, -0.7));
const vec3 kWaves = vec3(0.5, 0.3, 0.2);       // share of the height
const vec3 kFrequencies = vec3(1.0, 1.73, 2.9);  // times the longest wave's
const vec3 kSpeeds = vec3(1.1, 1.7, 2.3);
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float k = 6.2831853 / uWaveLength;
  // Far away the grid is too coarse to carry waves; let them calm down before it shows.
  float calm = clamp(1.0 - distance(world.xz, uCameraPosition.xz) / (uWaveLength * 40.0), 0.0, 1.0);
  float amplitude = uWaveHeight * calm;
  float h = 0.0;
  vec2 slope = vec2(0.0);
  for (int i = 0; i < 3; ++i) {
    float f = k * kFrequencies[i];
    float phase = dot(world.xz, kDirections[i]) * f + uTime * kSpeeds[i];
    h += kWaves[i] * sin(phase);
    slope += kWaves[i] * f * cos(phase) * kDirections[i];
  }
  world.y += h * amplitude;
  vec3 n = normalize(vec3(-slope.x * amplitude, 1.0, -slope.y * amplitude));
  vec3 toEye = normalize(uCameraPosition - world.xyz);
  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
  float crest = clamp(h * 0.5 + 0.5, 0.0, 1.0);
  vec3 body = mix(uWaterColor.rgb, uShallowColor, crest * crest * 0.7);
  vec3 lit = body * (uAmbient + uSunColor * (0.35 + 0.65 * max(dot(n, uToSun), 0.0)));
    // Sun glints: a tight highlight and a broad sheen around it (powers by squaring: cheap).
  float s = max(dot(n, normalize(uToSun + toEye)), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
  vec3 glint = uSunColor * (s32 * s32 * s32 * s32 * 0.6 + s16 * 0.06);
  vColour = vec4(mix(lit, uSkyColor, fresnel * 0.55) + glint, mix(uWaterColor.a, 1.0, fresnel));
  vFog = FogAmount(world.xyz);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kWaterFragment = R"(
in float vFog;
flat in vec4 vColour;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(vColour.rgb, uFogColor, vFog), vColour.a);
}
)";

// A dome of directions around the eye, coloured per vertex by the renderer: the rings sit close
// together near the horizon where the gradient changes fastest. The sun is a sprite drawn over it.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;  // rotation only: the sky is infinitely far away
out vec3 vColour;
void main() {
  vColour = aColor.rgb;
  vec4 p = uViewProjection * vec4(aDirection, 1.0);
  gl_Position = p.xyww;  // on the far plane, behind everything drawn
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColour;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColour, 1.0);
}
)";

inline constexpr const char* kSpriteVertex = SKY_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform int uFogMode;  // 0: none (screen), 1: blend into fog, 2: fade out (additive light)
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vec4 c = aColor;
  if (uFogMode != 0) {
    float fog = FogAmount(aPosition);
    if (uFogMode == 1) c.rgb = mix(c.rgb, uFogColor, fog);
    if (uFogMode == 2) c.a *= 1.0 - fog;
  }
  vColor = c;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

#undef SKY_FOG_GLSL
#undef SKY_LIGHT_GLSL

}  // namespace sky::gfx::shaders
